// The games service's view over the real dashboard, drawn by the real front
// end, on both tabs. Set COINCHE_SCREENSHOT_DIR to keep the pictures.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/sdl/Frontend.h"
#include "scenarios/AppFixture.h"
#include "scenarios/TempFolder.h"
#include "screens/LeaderboardUI.h"
#include "sdl/PixelTools.h"
#include "services/LeaderboardManager.h"
#include "state/GPGSIds.h"

namespace {

class LeaderboardShots : public AppFixture {
 protected:
  void SetUp() override {
    frontend_ = HeadlessFrontend(world);
    ASSERT_NE(frontend_, nullptr);
    Online();
    StartLobby();
    services.gamesService.Configure(saves_ / "saves", saves_ / "leaderboard.json");
    LeaderboardManager::Inst->AuthenticateGplusService();
    Run(0.3);
    ASSERT_TRUE(LeaderboardManager::Inst->socialAuthenitcated());
  }
  TempDir dir_;
  TempFolder saves_;
  std::unique_ptr<eng::sdl::Frontend> frontend_;
};

TEST_F(LeaderboardShots, BothTabs) {
  Gs().myProfile.chip = 184250;
  Dash().SetuserDetail();
  Gs().myProfile.chip = 126400;
  Gs().myProfile.gameWon = 7;
  Dash().SetuserDetail();
  LeaderboardManager::Inst->UnLockAchivement(GPGSIds::achievement_beginner);
  LeaderboardManager::Inst->UnLockAchivement(GPGSIds::achievement_intermediate);
  Run(2.5);  // the first start's reminder toast has gone
  Tap("leaderboard");
  Run(1.0);
  ASSERT_NE(LeaderboardUI::Inst, nullptr);
  SaveShot(*frontend_, dir_, "leaderboard_board");
  EXPECT_EQ(LeaderboardUI::Inst->bestText->GetText(), Gs().FormatNumber(184250));

  world.input.Tap(LeaderboardUI::Inst->achievementsTab->GetNode());
  Run(0.3);
  auto shot = SaveShot(*frontend_, dir_, "leaderboard_achievements");
  // An unlocked medal is drawn in its colours; a locked one is dimmed under its padlock.
  auto brightness = [&](eng::Image* img) {
    const eng::Vec2 c = eng::Input::CentreOf(img->GetNode());
    const Rgb px = shot->At(int(c.x), int(c.y + 14));
    return px.r + px.g + px.b;
  };
  EXPECT_GT(brightness(LeaderboardUI::Inst->rows[1].medal),
            brightness(LeaderboardUI::Inst->rows[3].medal) + 60);
}

}  // namespace
