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
#include "screens/UiKit.h"
#include "sdl/PixelTools.h"

namespace {

bool Goldish(Rgb c) {
  return c.r > 140 && c.g > 90 && c.r > c.b + 60;
}

class LobbyShots : public LobbyFixture {
 protected:
  void SetUp() override {
    LobbyFixture::SetUp();
    // The dashboard's place: the felt under the pop-ups.
    ui::Picture(Canvas(), "Felt", "UI/felt", {640, 360, 0}, {1280, 720});
    eng::sdl::FrontendOptions o;
    o.headless = true;
    std::string error;
    frontend_ = eng::sdl::Frontend::Create(world, o, &error);
    ASSERT_NE(frontend_, nullptr) << error;
  }
  // Saves the frame as `name`.png and reads it back.
  std::unique_ptr<Png> Shot(const std::string& name) {
    const char* keep = std::getenv("COINCHE_SCREENSHOT_DIR");
    const std::string path =
        keep && *keep ? std::string(keep) + "/" + name + ".png" : dir_ / (name + ".png");
    EXPECT_TRUE(frontend_->SaveScreenshot(path));
    auto png = std::make_unique<Png>(path);
    EXPECT_TRUE(png->Ok());
    return png;
  }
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

}  // namespace
