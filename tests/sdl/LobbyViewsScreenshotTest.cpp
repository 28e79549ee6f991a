// The lobby's pop-ups drawn by the real front end headless, read back from
// the screenshots. Set COINCHE_SCREENSHOT_DIR to keep the pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "lobby/PrivateTable.h"
#include "lobby/TableSelection.h"
#include "platform/sdl/Frontend.h"
#include "scenarios/LobbyFixture.h"
#include "screens/HelpUI.h"
#include "screens/ProfileUI.h"
#include "screens/RateUs.h"
#include "screens/SettingUI.h"
#include "screens/UiKit.h"
#include "sdl/PixelTools.h"

namespace {

bool Goldish(Rgb c) {
  return c.r > 140 && c.g > 90 && c.r > c.b + 60;
}

bool GreenTick(Rgb c) {
  return c.g > 120 && c.g > c.r + 40 && c.g > c.b + 30;
}

class LobbyShots : public LobbyFixture {
 protected:
  void SetUp() override {
    LobbyFixture::SetUp();
    // The dashboard's place: the felt under the pop-ups.
    ui::Picture(Canvas(), "Felt", "UI/felt", {640, 360, 0}, {1280, 720});
    frontend_ = HeadlessFrontend(world);
    ASSERT_NE(frontend_, nullptr);
  }
  std::unique_ptr<Png> Shot(const std::string& name) { return SaveShot(*frontend_, dir_, name); }
  // Share of sampled pixels in a box (design pixels) that pass `test`.
  static int Percent(const Png& png, int x0, int y0, int x1, int y1,
                     const std::function<bool(Rgb)>& test) {
    int hit = 0, n = 0;
    for (int y = y0; y < y1; y += 4)
      for (int x = x0; x < x1; x += 4, ++n) hit += test(png.At(x, y));
    return n ? hit * 100 / n : 0;
  }
  TempDir dir_;
  std::unique_ptr<eng::sdl::Frontend> frontend_;
};

TEST_F(LobbyShots, TableList) {
  SetBalance(50000);
  coinche::OpenTableSelection(Canvas());
  Run(1.0);
  auto png = Shot("table_list");
  // The centred table's tile has its gold frame; a far one is smaller but drawn.
  eng::Node* centre = PlayTableUI::Inst->tableButtons[5]->GetNode();
  const eng::Vec2 c = eng::Input::CentreOf(centre);
  EXPECT_GT(Percent(*png, int(c.x) - 116, int(c.y) - 100, int(c.x) - 111, int(c.y) + 100, Goldish),
            40)
      << "no gold frame at the centre table's left edge";
  // A table standing on the row's left edge shows only its right half.
  eng::Node* row = PlayTableUI::Inst->row->GetNode();
  const eng::Vec2 rowCentre = eng::Input::CentreOf(row);
  const float left = rowCentre.x - row->size.x / 2;
  eng::Node* edge = PlayTableUI::Inst->tableButtons[2]->GetNode();
  PlayTableUI::Inst->row->content->localPosition.x += left - eng::Input::CentreOf(edge).x;
  world.Step(kFrame);
  ASSERT_NEAR(eng::Input::CentreOf(edge).x, left, 2);
  auto cut = Shot("table_list_edge");
  const int cy = int(eng::Input::CentreOf(edge).y);
  EXPECT_EQ(Percent(*cut, int(left) - 24, cy - 75, int(left) - 4, cy + 75, Goldish), 0)
      << "drawn past the row's edge";
  EXPECT_GT(Percent(*cut, int(left) + 4, cy - 75, int(left) + 24, cy + 75, Goldish), 3)
      << "the half inside is missing";
}

TEST_F(LobbyShots, PrivateTable) {
  SetBalance(50000);
  Gs()._tableInfo.boot_amount = 10000;
  coinche::OpenPrivateTable(Canvas());
  Run(1.0);
  auto png = Shot("private_table");
  // The slider is filled in gold up to the knob at 10,000 (index 6 of 8 positions) and empty beyond
  // it.
  eng::Node* track = PrivateUI::Inst->betSlider->GetNode();
  const eng::Vec2 c = eng::Input::CentreOf(track);
  const float knobX = PrivateUI::Inst->betSlider->handleNode->WorldPosition().x;
  EXPECT_NEAR(knobX, c.x - 320 + 640 * 6.f / 8.f, 1);
  EXPECT_GT(Percent(*png, int(c.x) - 300, int(c.y) - 4, int(knobX) - 40, int(c.y) + 4, Goldish),
            60);
  EXPECT_EQ(Percent(*png, int(knobX) + 40, int(c.y) - 4, int(c.x) + 300, int(c.y) + 4, Goldish), 0);
}

TEST_F(LobbyShots, RulesPages) {
  coinche::OpenHelp(Canvas());
  Run(1.2);
  for (int page = 0; page <= 6; ++page) {
    ASSERT_EQ(HelpUI::Inst->page, page);
    auto png = Shot("rules_" + std::to_string(page));
    // The dot of this page is white, its neighbour dark.
    const eng::Vec2 dot = eng::Input::CentreOf(HelpUI::Inst->Rounds[page]->GetNode());
    const Rgb on = png->At(int(dot.x), int(dot.y));
    EXPECT_GT(on.r + on.g + on.b, 700) << "page " << page;
    const eng::Vec2 other =
        eng::Input::CentreOf(HelpUI::Inst->Rounds[page == 0 ? 1 : 0]->GetNode());
    const Rgb off = png->At(int(other.x), int(other.y));
    EXPECT_LT(off.r + off.g + off.b, 60) << "page " << page;
    // Swipe left to the next page.
    world.input.PointerDown(0, {900, 330});
    for (int i = 1; i <= 4; ++i) {
      world.input.PointerMove(0, {900.f - 100 * i, 330});
      world.Step(kFrame);
    }
    world.input.PointerUp(0, {500, 330});
    Run(0.4);
  }
}

TEST_F(LobbyShots, RatingPrompt) {
  coinche::OpenRateUs(Canvas());
  Run(0.6);
  world.input.Tap(RateUs::Inst->star[3]->GetNode());
  Run(0.1);
  auto png = Shot("rating_prompt");
  // Four gold stars and one grey.
  for (int i = 0; i < 5; ++i) {
    const eng::Vec2 c = eng::Input::CentreOf(RateUs::Inst->star[i]->GetNode());
    const Rgb px = png->At(int(c.x), int(c.y) + 6);
    EXPECT_EQ(Goldish(px), i <= 3) << "star " << i << " " << px.r << "," << px.g << "," << px.b;
  }
}

TEST_F(LobbyShots, Profile) {
  Gs().profilePicIndex = 0;
  Gs().myProfile.username = "Jean-Luc";
  Gs().myProfile.gamePlay = 3;
  Gs().myProfile.gameWon = 2;
  coinche::OpenProfile(Canvas());
  Run(1.0);
  auto first = Shot("profile");
  // At the first avatar "prev" is drawn faded beside "next".
  auto brightness = [&](eng::Button* b) {
    const eng::Vec2 c = eng::Input::CentreOf(b->GetNode());
    int sum = 0;
    for (int d = -20; d <= 20; d += 4) {
      const Rgb px = first->At(int(c.x) + d, int(c.y));
      sum += px.r + px.g + px.b;
    }
    return sum;
  };
  EXPECT_LT(brightness(ProfileUI::Inst->profileBtn[0]) * 10,
            brightness(ProfileUI::Inst->profileBtn[1]) * 7);
  world.input.Tap(ProfileUI::Inst->profileBtn[1]->GetNode());
  Run(0.1);
  auto second = Shot("profile_next");
  // The avatar box shows another picture after "next".
  const eng::Vec2 c = eng::Input::CentreOf(ProfileUI::Inst->profileImg->GetNode());
  int changed = 0, n = 0;
  for (int y = int(c.y) - 90; y < int(c.y) + 90; y += 6)
    for (int x = int(c.x) - 90; x < int(c.x) + 90; x += 6, ++n) {
      const Rgb a = first->At(x, y), b = second->At(x, y);
      changed += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 60;
    }
  EXPECT_GT(changed * 100 / n, 20) << "the avatar looks the same after next";
  // The win rate is written in gold.
  eng::Node* rate = ProfileUI::Inst->txt_Success->GetNode();
  const eng::Vec2 r = eng::Input::CentreOf(rate);
  EXPECT_GT(Percent(*first, int(r.x) - 70, int(r.y) - 20, int(r.x) + 70, int(r.y) + 20, Goldish),
            3);
  // Editing, the edit button shows the green tick that confirms.
  world.input.Tap(ProfileUI::Inst->editButton->GetNode());
  world.input.TextEntered(" 2!");
  Run(0.1);
  auto editing = Shot("profile_editing");
  const eng::Vec2 e = eng::Input::CentreOf(ProfileUI::Inst->editButton->GetNode());
  EXPECT_GT(
      Percent(*editing, int(e.x) - 16, int(e.y) - 16, int(e.x) + 16, int(e.y) + 16, GreenTick), 10);
}

TEST_F(LobbyShots, Settings) {
  Gs().isSoundOn = true;
  Gs().isVibrateOn = false;
  coinche::OpenSetting(Canvas());
  Run(1.2);
  auto png = Shot("settings");
  const eng::Vec2 on = eng::Input::CentreOf(SettingUI::Inst->soundButton->GetNode());
  const eng::Vec2 off = eng::Input::CentreOf(SettingUI::Inst->vibrateButton->GetNode());
  EXPECT_GT(
      Percent(*png, int(on.x) - 20, int(on.y) - 20, int(on.x) + 20, int(on.y) + 20, GreenTick), 10)
      << "no tick on the sound switch";
  EXPECT_EQ(
      Percent(*png, int(off.x) - 20, int(off.y) - 20, int(off.x) + 20, int(off.y) + 20, GreenTick),
      0)
      << "a tick on the vibration switch that is off";
}

}  // namespace
