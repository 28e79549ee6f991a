// The quest screen over the real dashboard drawn by the real front end, on
// both tabs. Set COINCHE_SCREENSHOT_DIR to keep the pictures.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "lobby/QuestUI.h"
#include "platform/sdl/Frontend.h"
#include "quests/QuestManager.h"
#include "scenarios/AppFixture.h"
#include "sdl/PixelTools.h"

namespace {

class QuestShots : public AppFixture {
 protected:
  void SetUp() override {
    frontend_ = HeadlessFrontend(world);
    ASSERT_NE(frontend_, nullptr);
    StartLobby();
  }
  TempDir dir_;
  std::unique_ptr<eng::sdl::Frontend> frontend_;
};

TEST_F(QuestShots, BothTabs) {
  QuestManager& q = *QuestManager::Inst;
  q.DailyQuests[0].AchievedValue = 7;   // 7 / 10
  q.DailyQuests[1].AchievedValue = 5;   // ready to claim
  q.DailyQuests[3].AchievedValue = 10;  // claimed
  q.DailyQuests[3].isCompleted = true;
  q.AchivementQuests[0].AchievedValue = 42;
  Tap("quest");
  Run(1.0);
  ASSERT_NE(QuestUI::Inst, nullptr);
  auto daily = SaveShot(*frontend_, dir_, "quests_daily");
  // The bar of 7 / 10 is filled to 70 %: gold-green inside it, the track beyond.
  eng::Node* bar = QuestUI::Inst->Rows()[0]->progressImage->GetNode();
  const eng::Vec2 c = eng::Input::CentreOf(bar);
  const Rgb in = daily->At(int(c.x - bar->size.x * 0.3f), int(c.y));
  const Rgb out = daily->At(int(c.x + bar->size.x * 0.35f), int(c.y));
  EXPECT_GT(in.r + in.g, out.r + out.g + 60) << "the filled part is no brighter than the track";

  world.input.Tap(QuestUI::Inst->btnMileStone->GetNode());
  Run(0.3);
  SaveShot(*frontend_, dir_, "quests_milestone");
  EXPECT_FALSE(QuestUI::Inst->DailyShown());
}

}  // namespace
