// The end-of-game panel: who won, what each seat is paid, what the profile,
// the quests and the store keep, the two ways on, the achievement and the log.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../scenarios/TableFixture.h"
#include "platform/Json.h"
#include "quests/QuestManager.h"
#include "screens/Preloader.h"
#include "state/GPGSIds.h"
#include "state/GameLog.h"
#include "state/Hooks.h"
#include "table/ScoreUI.h"
#include "table/WinUI.h"
#include "services/LeaderboardManager.h"

namespace {

// Lets a table run until the stakes are taken, freezes it, writes the totals wanted and opens the
// end-of-game panel. Payouts, profile, quest, store and log are then compared with snapshots made
// after the stakes left, so the differences are the panel's work alone. The later tests leave the
// panel by Continue, Exit or the back key and follow the change of scene on simulated time. The
// winner is never passed in: it follows from the totals and the target.
constexpr int64_t kStake = 1000;
constexpr int kTarget = 500;

class RecordingGamesService : public IGamesServiceManager {
 public:
  void AuthenticateGplusService() override {}
  // Empty ids are recorded too, so a game that earns nothing still leaves an entry.
  void UnLockAchivement(const std::string& id) override { unlocked.push_back(id); }
  std::vector<std::string> unlocked;
};

// A table at a 1000 stake and a 500 target whose first deal is stopped right
// after the stakes were taken; the tests set the totals and open the panel.
class WinTable : public TableFixture {
 protected:
  void SetUp() override {
    StartTable(11, kStake, kTarget);
    // The played-games count going to 1 marks the moment the stakes are taken. Freezing earlier
    // would leave the seats unstaked, and every expected balance would be off by 1000.
    ASSERT_TRUE(RunUntil([this] { return Gs().myProfile.gamePlay == 1; }, 5)) << "the stakes were never taken";
    Dist().StopAllSequences();
    Dist().CancelInvoke();
    ASSERT_NE(WinUI::Inst, nullptr);
    for (int k = 0; k < 4; ++k) seatChips[k] = Gs().SeatChip(k);
    profileBefore = Gs().myProfile;
    // The fallback text tells a profile that was never stored from one stored with some content.
    storedBefore = store.GetString(keys::kMyProfile, "<none>");
  }
  void TearDown() override {
    // The achievement test hooks in an object local to its body, so the regular service is put
    // back before the rest of the game is torn down.
    if (GS::Inst && LeaderboardManager::Inst) GS::Inst->hooks.gamesService = LeaderboardManager::Inst;
  }

  WinUI& Win() { return *WinUI::Inst; }
  // Overwrites the totals instead of playing deals, then opens the panel as the game would.
  // Settling depends on the panel's opened flag: a second Finish on the same panel pays only if
  // the test clears that flag first.
  void Finish(int us, int them) {
    DistributUI::Inst->model.score.usTotalPoint = us;
    DistributUI::Inst->model.score.themTotalPoint = them;
    coinche::OpenWinUI();
    Run(0.6);  // the fade-in
  }
  std::string ShownName(int seat) { return Play()._players[seat]->_playerName->GetText(); }
  int64_t WonQuestCount() { return QuestManager::Inst->DailyQuests[1].AchievedValue; }

  int64_t seatChips[4] = {};
  PlayerDetail profileBefore;
  std::string storedBefore;
};

struct WinnerCase {
  const char* name;
  int us, them;
  bool usWin;
};
void PrintTo(const WinnerCase& c, std::ostream* os) { *os << c.us << " to " << c.them; }

class WinnerRule : public WinTable, public ::testing::WithParamInterface<WinnerCase> {};

TEST_P(WinnerRule, DecidesThePanelThePayoutAndTheProfile) {
  const WinnerCase& c = GetParam();
  const int64_t wonQuest = WonQuestCount();
  Finish(c.us, c.them);

  EXPECT_EQ(Win()._pointLbl->GetText(),
            std::to_string(c.us) + " <color=black>vs</color> " + std::to_string(c.them));
  // The first three objects belong to a win and the last three to a loss, so the wrong set being
  // shown fails as surely as the right one being hidden.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Win()._winnerObjs[i]->ActiveSelf(), c.usWin == (i < 3)) << "object " << i;
  // With an empty name, the winners' label could match without naming anyone.
  ASSERT_FALSE(ShownName(1).empty());
  EXPECT_EQ(Win()._winUserLbl->GetText(), c.usWin ? "You and " + ShownName(2) + " Win"
                                                  : ShownName(1) + " and " + ShownName(3) + " Win");

  for (int k = 0; k < 4; ++k) {
    // Partners sit opposite each other: seats 0 and 2 are us, 1 and 3 are them. For seat 1 after a
    // loss, false == false makes it a winner.
    const bool winner = (k % 2 == 0) == c.usWin;
    WinPlayer* line = Win()._playerList[k];
    EXPECT_EQ(line->_name->GetText(), ShownName(k));
    EXPECT_EQ(line->_profilePic->picture, Play()._players[k]->_playerDP->picture);
    // A losing line shows the stake as "- 1000", yet the balance checked next does not move,
    // because that stake had already left the seat. A winner is credited 2000, twice the stake.
    EXPECT_EQ(line->_chips->GetText(), winner ? "+ 2000" : "- 1000") << "seat " << k;
    EXPECT_EQ(Gs().SeatChip(k), seatChips[k] + (winner ? 2 * kStake : 0)) << "seat " << k;
  }

  const PlayerDetail& p = Gs().myProfile;
  EXPECT_EQ(p.chip, profileBefore.chip + (c.usWin ? 2 * kStake : 0));
  EXPECT_EQ(p.gameWon, profileBefore.gameWon + (c.usWin ? 1 : 0));
  EXPECT_EQ(WonQuestCount(), wonQuest + (c.usWin ? 1 : 0));
  // Counted when the stakes were taken, not here.
  EXPECT_EQ(p.gamePlay, 1);
  // Stays as it was even after a win, although the chips have just grown by 2000.
  EXPECT_EQ(p.highestChip, profileBefore.highestChip);
  if (c.usWin) {
    // Saved at once: leaving the app on the panel keeps the payout.
    auto stored = PlayerDetailFromJson(std::get<std::string>(store.Flushed().at(keys::kMyProfile)));
    // Read from what was flushed, not just set, since only that outlives the app. Comparing the
    // JSON texts covers all stored fields at once.
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(ToJson(*stored), ToJson(p));
  } else {
    EXPECT_EQ(store.GetString(keys::kMyProfile, "<none>"), storedBefore) << "a lost game saved the profile";
  }
}

// With a target of 500, exactly 500 counts as reached. When both sides are past it the higher
// total wins, and a level 520 to 520 goes to us.
INSTANTIATE_TEST_SUITE_P(
    Totals, WinnerRule,
    ::testing::Values(WinnerCase{"UsPastTheTarget", 512, 430, true}, WinnerCase{"ThemPastTheTarget", 430, 612, false},
                      WinnerCase{"BothPastAndLevel", 520, 520, true}, WinnerCase{"BothPastThemAhead", 510, 530, false},
                      WinnerCase{"BothPastUsAhead", 640, 505, true}, WinnerCase{"UsExactlyOnTheTarget", 500, 499, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WinTable, OpeningTwicePaysOnce) {
  Finish(512, 430);
  // The panel is still marked as opened, so this second call must pay nothing and add no win.
  coinche::OpenWinUI();
  Run(0.6);
  EXPECT_EQ(Gs().myProfile.chip, profileBefore.chip + 2 * kStake);
  EXPECT_EQ(Gs().myProfile.gameWon, profileBefore.gameWon + 1);
  EXPECT_EQ(Gs().SeatChip(2), seatChips[2] + 2 * kStake);
}

struct AchievementCase {
  int wonBefore;
  bool usWin;
  std::string expected;
};

TEST_F(WinTable, AchievementOfTheWinCountGoesToTheGamesService) {
  // A win is added before the achievement is looked up: 2 becomes 3 and earns beginner, while 1
  // becomes 2 and earns nothing. A loss looks up the unchanged count, so 5 gives beginner again
  // where a win, making it 6, gives intermediate.
  const AchievementCase cases[] = {{0, true, ""},
                                   {1, true, ""},
                                   {2, true, GPGSIds::achievement_beginner},
                                   {5, true, GPGSIds::achievement_intermediate},
                                   {20, true, GPGSIds::achievement_king},
                                   {5, false, GPGSIds::achievement_beginner},
                                   {2, false, ""}};
  RecordingGamesService games;
  Gs().hooks.gamesService = &games;
  for (const AchievementCase& c : cases) {
    Gs().myProfile.gameWon = c.wonBefore;
    // Without this, the second and later rounds would be taken for a panel already settled and
    // would unlock nothing.
    Win().opened = false;  // the same panel stands in for one game after another
    Finish(c.usWin ? 600 : 300, c.usWin ? 300 : 600);
    ASSERT_FALSE(games.unlocked.empty());
    EXPECT_EQ(games.unlocked.back(), c.expected) << c.wonBefore << (c.usWin ? " then a win" : " then a loss");
  }
  // One call for each game, whether or not the id is empty.
  EXPECT_EQ(games.unlocked.size(), std::size(cases));
}

TEST_F(WinTable, ContinueWithExactlyTheStakeStartsTheNextGame) {
  Gs().myProfile.chip = kStake;
  Finish(300, 600);  // lost: nothing comes back
  // The reference turns false when the old table is destroyed. Without it, the wait could not tell
  // the new table from the old one.
  eng::Ref<PlayUI> oldTable(&Play());
  world.input.Tap(Win().continueButton->GetNode());
  ASSERT_TRUE(RunUntil([&] { return !oldTable && PlayUI::Inst && WinUI::Inst && !WinUI::Inst->opened; }, 2));
  EXPECT_TRUE(world.Toasts().empty());
  Run(0.05);
  EXPECT_FALSE(Preloader::Inst->On()) << "the indicator stayed over the new table";
  ASSERT_TRUE(RunUntil([this] { return Gs().myProfile.gamePlay == 2; }, 5));
  // The 1000 chips just cover the new stake, so having exactly the stake is enough to go on.
  EXPECT_EQ(Gs().myProfile.chip, 0);
}

TEST_F(WinTable, ContinueWithLessThanTheStakeStaysWithAToast) {
  Finish(300, 600);
  // Set after the panel has settled, leaving 999, one chip short.
  Gs().myProfile.chip = kStake - 1;
  eng::Ref<PlayUI> table(&Play());
  world.input.Tap(Win().continueButton->GetNode());
  Run(2);
  ASSERT_EQ(world.Toasts().size(), 1u);
  EXPECT_EQ(world.Toasts()[0].text, "You do not enough coins to continue! please exit");
  // Still the same table: a reload would have cleared the reference even though the scene name
  // stayed "Play".
  EXPECT_TRUE(table);
  EXPECT_TRUE(Win().opened);
  EXPECT_EQ(world.SceneName(), "Play");
  // The way out still works.
  world.input.Tap(Win().exitButton->GetNode());
  EXPECT_TRUE(RunUntil([this] { return world.SceneName() == "Dashboard"; }, 1));
}

TEST_F(WinTable, ExitShowsTheBusyIndicatorThenLeavesForTheLobby) {
  Finish(512, 430);
  world.input.Tap(Win().exitButton->GetNode());
  Run(0.05);
  ASSERT_NE(Preloader::Inst, nullptr);
  EXPECT_TRUE(Preloader::Inst->On());
  Run(0.5);
  EXPECT_EQ(world.SceneName(), "Play");
  // The scene is still the table 0.55 s after the tap and the lobby by 0.85 s, which leaves the
  // busy indicator time to be seen.
  Run(0.3);
  EXPECT_EQ(world.SceneName(), "Dashboard");
  world.Step(1.0 / 60);  // the lobby stands in for the end of the run here, so step by hand
  EXPECT_FALSE(Preloader::Inst->On()) << "the indicator stayed over the lobby";
}

// The game is over and paid: the back key leaves as Exit does, and does
// nothing once a button has been pressed.
TEST_F(WinTable, EscapeLeavesAsExitDoes) {
  Finish(512, 430);
  EXPECT_EQ(world.screens.TopName(), "WinUI");
  // Has to follow the same timeline as a tap on Exit: indicator first, lobby later.
  world.input.BackKey();
  Run(0.05);
  EXPECT_TRUE(Preloader::Inst->On());
  Run(0.5);
  EXPECT_EQ(world.SceneName(), "Play");
  Run(0.3);
  EXPECT_EQ(world.SceneName(), "Dashboard");
}

TEST_F(WinTable, EscapeAfterPlayAgainStaysAtTheTableAndTheLogShowsTheScreens) {
  namespace fs = std::filesystem;
  // The process id keeps test processes running side by side from writing to the same log.
  const fs::path log = fs::path(testing::TempDir()) / ("win-screens-" + std::to_string(::getpid()) + ".jsonl");
  fs::remove(log);
  gamelog::Open(log.string());
  Finish(512, 430);
  world.input.Tap(Win().continueButton->GetNode());
  // Pressed before any frame has run, while the panel is still up. Continue has already been
  // chosen, so the key must not send the player to the lobby as well.
  world.input.BackKey();
  ASSERT_TRUE(RunUntil([this] { return WinUI::Inst && !WinUI::Inst->opened && PlayUI::Inst; }, 2));
  Run(1);
  EXPECT_EQ(world.SceneName(), "Play");
  EXPECT_EQ(world.screens.Names(), (std::vector<std::string>{"PlayUI"}));
  gamelog::Close();

  std::ifstream in(log);
  std::vector<std::string> seen;
  for (std::string line; std::getline(in, line);)
    if (line.rfind(R"({"ev":"screen")", 0) == 0 || line.rfind(R"({"ev":"scene")", 0) == 0) seen.push_back(line);
  fs::remove(log);
  // The log is opened after the table was built, so it begins with the panel's push. Both screens
  // are popped before the scene loads again, and no Dashboard line may appear.
  EXPECT_EQ(seen, (std::vector<std::string>{R"({"ev":"screen","push":"WinUI"})", R"({"ev":"screen","pop":"WinUI"})",
                                            R"({"ev":"screen","pop":"PlayUI"})", R"({"ev":"scene","name":"Play"})",
                                            R"({"ev":"screen","push":"PlayUI"})"}));
}

TEST_F(WinTable, GameEndEventCarriesTheSettledChips) {
  namespace fs = std::filesystem;
  const fs::path log = fs::path(testing::TempDir()) / ("win-log-" + std::to_string(::getpid()) + ".jsonl");
  fs::remove(log);
  gamelog::Open(log.string());
  Finish(430, 612);
  gamelog::Close();

  std::ifstream in(log);
  std::string line, last;
  while (std::getline(in, line))
    if (line.rfind(R"({"ev":"game_end",)", 0) == 0) last = line;
  fs::remove(log);
  ASSERT_FALSE(last.empty()) << "no game_end line";
  auto j = eng::ParseJson(last);
  ASSERT_TRUE(j.has_value());
  std::vector<std::string> keys;
  for (auto it = j->begin(); it != j->end(); ++it) keys.push_back(it.key());
  // The order counts as well as the names: it is not alphabetical, so the parsed object has to
  // keep the order in which the line was written.
  EXPECT_EQ(keys, (std::vector<std::string>{"ev", "winner", "totals", "chips", "profile_chip"}));
  EXPECT_EQ((*j)["winner"], "them");
  EXPECT_EQ((*j)["totals"], eng::Json::parse("[430,612]"));
  // Them win 612 to 430, so seats 1 and 3 must already carry their 2000. The event therefore has
  // to be written after the payout.
  for (int k = 0; k < 4; ++k)
    EXPECT_EQ((*j)["chips"][k].get<int64_t>(), seatChips[k] + (k % 2 == 1 ? 2 * kStake : 0)) << "seat " << k;
  EXPECT_EQ((*j)["profile_chip"].get<int64_t>(), profileBefore.chip);
}

}  // namespace
