// The quest screen over the real dashboard: its rows, the bar in whole
// percents, CLAIM and CLAIMED, the milestone rollover, a claim paid once
// (through the wallet, with the quest stored in the same flush) and the
// interstitial odds of a close without a claim.
#include <gtest/gtest.h>

#include "lobby/QuestUI.h"
#include "quests/QuestManager.h"
#include "scenarios/AppFixture.h"
#include "state/Hooks.h"

namespace {

// Counts interstitials and swallows the banner calls. The advertising hook keeps a plain pointer
// to it, so a test that puts one from its own stack there has to hand the earlier pointer back
// before it ends.
struct CountingAds : IAdvertisingManager {
  void ShowBanner(AdPosition) override {}
  void destroyBanner() override {}
  void HideShowBanner(bool) override {}
  void ShowInterstial() override { ++interstitials; }
  int interstitials = 0;
};

class QuestScreen : public AppFixture {
 protected:
  QuestManager& Quests() { return *QuestManager::Inst; }
  Quest& Daily(QuestType t) { return Find(Quests().DailyQuests, t); }
  Quest& Milestone(QuestType t) { return Find(Quests().AchivementQuests, t); }
  // Returns a reference into the list itself, so a test that writes through it changes the quest
  // it found and not a copy. A type that is not in the list throws, which fails the test at once.
  static Quest& Find(std::vector<Quest>& list, QuestType t) {
    for (Quest& q : list)
      if (q.questType == t) return q;
    throw std::runtime_error("no such quest");
  }
  // The 0.7 seconds let the screen come up after the tap. The result is null when no screen
  // opened, so callers assert on it before they touch a row.
  QuestUI* Open() {
    Tap("quest");
    Run(0.7);
    return QuestUI::Inst;
  }
  // Searches only the rows of the tab now shown, by the name the player reads. The same name can
  // stand on both tabs, as "Play Games" does, so the tab has to be chosen first.
  Questcell* Row(const std::string& name) {
    for (Questcell* c : QuestUI::Inst->Rows())
      if (c->NameText->GetText() == name) return c;
    return nullptr;
  }
  // Looks at what has reached the flushed store, not at the manager's memory, so a claim that was
  // only made in memory does not count as saved. It is empty while no quest record has been
  // flushed.
  std::optional<QuestData> StoredQuests() const {
    auto it = store.Flushed().find(keys::kQuest);
    return it == store.Flushed().end() ? std::nullopt
                                       : QuestDataFromJson(std::get<std::string>(it->second));
  }
  // Gives -1 both for a profile never flushed and for one that does not parse, a value the
  // expected balance after a claim cannot be mistaken for.
  int64_t FlushedChip() const {
    auto it = store.Flushed().find(keys::kMyProfile);
    if (it == store.Flushed().end()) return -1;
    auto p = PlayerDetailFromJson(std::get<std::string>(it->second));
    return p ? p->chip : -1;
  }
};

TEST_F(QuestScreen, TheBarMovesInWholePercents) {
  struct Case {
    int64_t done, target;
    float fill;
  };
  // Percents are cut, never rounded up: 2 of 3 is 66.67 percent and fills 0.66, and 999 of 1000
  // stays at 0.99, so only a finished quest fills the bar. A target of 0 gives an empty bar
  // instead of a division by zero.
  for (const Case c : {Case{7, 10, 0.7f}, Case{2, 3, 0.66f}, Case{1, 3, 0.33f}, Case{10, 10, 1.f},
                       Case{0, 5, 0.f}, Case{3, 0, 0.f}, Case{999, 1000, 0.99f}})
    EXPECT_FLOAT_EQ(Questcell::Fill(c.done, c.target), c.fill) << c.done << " of " << c.target;
}

TEST_F(QuestScreen, OpensOnTheDailyTabWithEachQuestsStateInItsRow) {
  StartLobby();
  Daily(QuestType::_PlayGame).AchievedValue = 12;  // past the target of 10
  Daily(QuestType::_WonGame).AchievedValue = 2;
  Daily(QuestType::_ShareGame).AchievedValue = 10;
  Daily(QuestType::_ShareGame).isCompleted = true;
  ASSERT_NE(Open(), nullptr);
  EXPECT_TRUE(QuestUI::Inst->DailyShown());
  EXPECT_FALSE(QuestUI::Inst->btnDaily->interactable);
  ASSERT_EQ(QuestUI::Inst->Rows().size(), 4u);

  Questcell* play = Row("Play Games");
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(play->ProgressText->GetText(), "10 / 10");
  EXPECT_EQ(play->progressImage->fillAmount, 1.f);
  EXPECT_EQ(Daily(QuestType::_PlayGame).AchievedValue, 10) << "the record itself is lowered";
  EXPECT_EQ(play->claimBtnTxt->GetText(), "CLAIM");
  EXPECT_TRUE(play->_claimBtn->interactable);

  Questcell* won = Row("Won Games");
  EXPECT_EQ(won->ProgressText->GetText(), "2 / 5");
  EXPECT_FLOAT_EQ(won->progressImage->fillAmount, 0.4f);
  EXPECT_EQ(won->BonusText->GetText(), "15,000");
  // An unfinished quest carries the same CLAIM label as a finished one, so whether the button can
  // be pressed is all that tells the two apart. Only a quest already paid reads CLAIMED.
  EXPECT_EQ(won->claimBtnTxt->GetText(), "CLAIM");
  EXPECT_FALSE(won->_claimBtn->interactable);

  Questcell* share = Row("Share & Earn");
  EXPECT_EQ(share->claimBtnTxt->GetText(), "CLAIMED");
  EXPECT_FALSE(share->_claimBtn->interactable);
}

TEST_F(QuestScreen, AClaimPaysOnceAtItsTapClosesTheScreenAndStaysClaimed) {
  StartLobby();
  Daily(QuestType::_WonGame).AchievedValue = 5;
  Quests().SaveData();
  const int64_t before = Gs().myProfile.chip;
  int questCredits = 0;
  // Sums only the changes whose reason is "quest", so the wallet's other movements cannot hide a
  // second payment or look like one.
  auto sub = Gs().wallet.changed.Subscribe([&](const CoinChange& c) {
    if (c.reason == "quest") questCredits += static_cast<int>(c.delta);
  });
  ASSERT_NE(Open(), nullptr);
  Tap("quest");  // a second screen over the first is not opened
  world.Step(1.0 / 60);
  Questcell* won = Row("Won Games");
  ASSERT_NE(won, nullptr);
  Quest& quest = *won->_quest;
  world.input.Tap(won->_claimBtn->GetNode());
  // No frame passes between the two taps, so the second one arrives before the screen has had a
  // step in which to close.
  world.input.Tap(won->_claimBtn->GetNode());
  // Calls the claim directly, past the button, so the refusal to pay twice must sit in the claim
  // itself and not only in the button's state.
  QuestUI::Inst->onCollect(quest);  // a row left over from an older list
  // Paid and stored together, at the tap.
  EXPECT_EQ(questCredits, 15000);
  EXPECT_EQ(FlushedChip(), before + 15000);
  auto stored = StoredQuests();
  ASSERT_TRUE(stored);
  EXPECT_TRUE(Find(stored->DailyQuest, QuestType::_WonGame).isCompleted);
  Run(1.0);
  EXPECT_EQ(QuestUI::Inst, nullptr) << "the claim closes the screen";
  EXPECT_EQ(questCredits, 15000);
  EXPECT_EQ(Gs().myProfile.chip, before + 15000);

  ASSERT_NE(Open(), nullptr);
  EXPECT_EQ(Row("Won Games")->claimBtnTxt->GetText(), "CLAIMED");
  EXPECT_FALSE(Row("Won Games")->_claimBtn->interactable);
}

TEST_F(QuestScreen, ListingTheMilestonesRollsAClaimedOneOverToItsNextLevel) {
  StartLobby();
  Quest& play = Milestone(QuestType::_PlayGame);
  play.AchievedValue = 100;
  play.isCompleted = true;
  ASSERT_NE(Open(), nullptr);
  world.input.Tap(QuestUI::Inst->btnMileStone->GetNode());
  world.Step(1.0 / 60);
  EXPECT_FALSE(QuestUI::Inst->DailyShown());
  Questcell* row = Row("Play Games");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->ProgressText->GetText(), "0 / 125");
  EXPECT_EQ(row->BonusText->GetText(), "18,750");
  EXPECT_EQ(row->claimBtnTxt->GetText(), "CLAIM");
  EXPECT_FALSE(row->_claimBtn->interactable);
  // Back to the daily tab and again to the milestones: rolled over once only.
  world.input.Tap(QuestUI::Inst->btnDaily->GetNode());
  world.Step(1.0 / 60);
  world.input.Tap(QuestUI::Inst->btnMileStone->GetNode());
  world.Step(1.0 / 60);
  EXPECT_EQ(Row("Play Games")->ProgressText->GetText(), "0 / 125");
}

TEST_F(QuestScreen, AboutHalfTheClosesWithoutAClaimShowAnInterstitialAndAClaimNone) {
  StartLobby();
  CountingAds ads;
  IAdvertisingManager* const house = Gs().hooks.advertising;
  Gs().hooks.advertising = &ads;
  constexpr int kVisits = 200;
  for (int i = 0; i < kVisits; ++i) {
    ASSERT_NE(Open(), nullptr);
    world.input.Tap(QuestUI::Inst->closeButton->GetNode());
    ASSERT_TRUE(RunUntil([] { return QuestUI::Inst == nullptr; }, 2));
  }
  // With even odds 200 closes give 100 on average, with a standard deviation of about 7. The
  // bounds of 70 and 130 lie more than four deviations out, yet still catch odds that are clearly
  // wrong.
  EXPECT_GT(ads.interstitials, kVisits * 35 / 100);
  EXPECT_LT(ads.interstitials, kVisits * 65 / 100);

  const int before = ads.interstitials;
  Daily(QuestType::_PlayGame).AchievedValue = 10;
  ASSERT_NE(Open(), nullptr);
  world.input.Tap(Row("Play Games")->_claimBtn->GetNode());
  ASSERT_TRUE(RunUntil([] { return QuestUI::Inst == nullptr; }, 2));
  EXPECT_EQ(ads.interstitials, before) << "a claim's close shows none";
  Gs().hooks.advertising = house;
}

// The close's own draw from 0 to 9 decides: 0 to 4 show an interstitial, 5 to 9 none.
TEST_F(QuestScreen, ACloseWithoutAClaimShowsAnInterstitialOnADrawOfFourOrLess) {
  StartLobby();
  CountingAds ads;
  IAdvertisingManager* const house = Gs().hooks.advertising;
  Gs().hooks.advertising = &ads;
  for (const int draw : {0, 4, 5, 9, 3, 6}) {
    SCOPED_TRACE(draw);
    ASSERT_NE(Open(), nullptr);
    const int before = ads.interstitials;
    // The draw is forced after the screen is open, so nothing drawn while opening can use it up.
    // The values cover both ends of each half, 0 and 4, then 5 and 9, with 3 and 6 from inside
    // them.
    world.Stream("lobby").ForceNext({draw});
    world.input.Tap(QuestUI::Inst->closeButton->GetNode());
    ASSERT_TRUE(RunUntil([] { return QuestUI::Inst == nullptr; }, 2));
    EXPECT_EQ(ads.interstitials - before, draw <= 4 ? 1 : 0);
    world.Stream("lobby").ClearForced();
  }
  Gs().hooks.advertising = house;
}

}  // namespace
