// The real table screen drawn by the front end once the hands are sorted, read
// back from the screenshot: felt, four seats, the user's eight cards face up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "hand/CardCell.h"
#include "platform/sdl/Frontend.h"
#include "screens/SettingUI.h"
#include "scenarios/TableFixture.h"
#include "sdl/PixelTools.h"

namespace {

bool Greenish(Rgb c) { return c.g > c.r + 15 && c.g > c.b + 5; }
bool NearWhite(Rgb c) { return c.r > 225 && c.g > 225 && c.b > 215; }

// A table drawn through the headless software renderer.
class TableScreenshot : public TableFixture {
 protected:
  std::unique_ptr<eng::sdl::Frontend> Frontend() {
    eng::sdl::FrontendOptions o;
    o.headless = true;
    std::string error;
    auto frontend = eng::sdl::Frontend::Create(world, o, &error);
    EXPECT_NE(frontend, nullptr) << error;
    return frontend;
  }
};

TEST_F(TableScreenshot, SortedHandIsDrawnOnTheFelt) {
  TempDir dir;
  auto frontend = Frontend();
  ASSERT_NE(frontend, nullptr);
  const std::string shot = dir / "sorted.png";
  bool saved = false;
  world.onMoment = [&](const std::string& moment) {
    if (moment == "sorted" && !saved) saved = frontend->SaveScreenshot(shot);
  };
  StartTable(21);
  ASSERT_TRUE(RunUntil([&] { return saved; }, 30)) << "no screenshot when the hand was sorted";
  world.onMoment = nullptr;

  Png png(shot);
  ASSERT_TRUE(png.Ok());
  ASSERT_EQ(png.W(), 1280);
  ASSERT_EQ(png.H(), 720);

  // Most of the table is felt.
  int green = 0, samples = 0;
  for (int y = 0; y < 720; y += 8)
    for (int x = 0; x < 1280; x += 8, ++samples) green += Greenish(png.At(x, y));
  EXPECT_GT(green * 100 / samples, 50);

  // Each of the user's cards shows a white face where its view lies.
  ASSERT_EQ(Dist().UserCards.size(), 8u);
  for (CardCell* v : Dist().UserCards) {
    const eng::Vec2 c = eng::Input::CentreOf(v->GetNode());
    int white = 0, n = 0;
    for (int dy = -50; dy <= 50; dy += 10)
      for (int dx = -40; dx <= 40; dx += 10, ++n) white += NearWhite(png.At(int(c.x) + dx, int(c.y) + dy));
    EXPECT_GT(white * 100 / n, 30) << v->_card->card_name << " at " << c.x << "," << c.y;
  }

  // The four seats are drawn over the felt: each name plate is a dark panel.
  for (int k = 0; k < 4; ++k) {
    const eng::Vec2 c = eng::Input::CentreOf(Play()._players[k]->GetNode());
    int dark = 0, n = 0;
    for (int dy = 66; dy <= 100; dy += 4)
      for (int dx = -80; dx <= 80; dx += 8, ++n) {
        const Rgb p = png.At(int(c.x) + dx, int(c.y) + dy);
        dark += p.r < 70 && p.g < 80 && p.b < 70;
      }
    EXPECT_GT(dark * 100 / n, 40) << "seat " << k;
  }
}

TEST_F(TableScreenshot, TheSettingsOpenOverTheTable) {
  TempDir dir;
  auto frontend = Frontend();
  ASSERT_NE(frontend, nullptr);
  StartTable(21);
  Run(3);
  eng::Node* button = Play().GetNode()->Find("Setting");
  ASSERT_NE(button, nullptr);
  world.input.Tap(button);
  Run(1.2);
  ASSERT_NE(SettingUI::Inst, nullptr);
  const std::string shot = dir / "table_settings.png";
  ASSERT_TRUE(frontend->SaveScreenshot(shot));
  Png png(shot);
  ASSERT_TRUE(png.Ok());
  // The sound switch's green tick is drawn above the table.
  const eng::Vec2 c = eng::Input::CentreOf(SettingUI::Inst->soundButton->GetNode());
  int tick = 0, n = 0;
  for (int dy = -16; dy <= 16; dy += 4)
    for (int dx = -16; dx <= 16; dx += 4, ++n) {
      const Rgb p = png.At(int(c.x) + dx, int(c.y) + dy);
      tick += p.g > 120 && p.g > p.r + 40 && p.g > p.b + 30;
    }
  EXPECT_GT(tick * 100 / n, 10);
  if (const char* keep = std::getenv("COINCHE_SCREENSHOT_DIR"); keep && *keep)
    std::filesystem::copy_file(shot, std::string(keep) + "/table_settings.png",
                               std::filesystem::copy_options::overwrite_existing);
}

}  // namespace

