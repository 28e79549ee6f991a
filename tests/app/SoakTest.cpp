// Many whole games through the real program, seeded runs one after another
// on the same data folder: after every game the books balance (stakes out,
// payouts in, for the player and for every robot), and the store one run
// leaves is the one the next run starts from.
#include <optional>

#include "ProgramFixture.h"
#include "platform/Json.h"
#include "quests/QuestManager.h"
#include "state/Records.h"

namespace {

using programtest::Outcome;
using programtest::ReadAll;
namespace fs = std::filesystem;

// What the player's profile should hold, worked out from the logged results alone. It is carried
// from run to run and never read back from the store, so an error in the store cannot hide itself.
struct Books {
  int64_t chip = 50000;  // a new player's
  int64_t highestChip = 0;
  int gamePlay = 0;
  int gameWon = 0;
};

struct SoakRun {
  uint64_t seed;
  int64_t stake;
  int target;
  int games;
};

class SoakTest : public programtest::ProgramTest {
 protected:
  std::vector<eng::Json> Events(const fs::path& log) {
    std::vector<eng::Json> out;
    std::ifstream in(log);
    std::string line;
    while (std::getline(in, line)) {
      auto j = eng::ParseJson(line);
      // The event name must be the first key of the line, not just present. The order of the tests
      // matters: begin() is reached only for a parsed object.
      EXPECT_TRUE(j && j->is_object() && j->begin().key() == "ev") << line;
      if (j) out.push_back(std::move(*j));
    }
    return out;
  }

  // Checks one run's log game by game and carries the player's books on.
  void CheckGames(const std::vector<eng::Json>& events, const SoakRun& r, Books& books) {
    // Points into events while a game is open and is null between games, so a second game_end
    // without a new table is caught.
    const eng::Json* table = nullptr;
    // Copies from the finished game, kept for comparing the robots' chips when the next table
    // opens.
    std::optional<eng::Json> lastTable, lastEnd, lastDealTotals;
    int games = 0;
    for (const eng::Json& e : events) {
      const std::string ev = e["ev"].get<std::string>();
      if (ev == "table") {
        EXPECT_EQ(e["boot"].get<int64_t>(), r.stake);
        EXPECT_EQ(e["target"].get<int>(), r.target);
        EXPECT_EQ(e["seats"][0]["chip"].get<int64_t>(), books.chip) << "game " << games << ": the player sat down with other chips";
        // A robot that stays at the table keeps what it had at the end of the last game.
        if (lastTable && lastEnd) {
          for (int k = 1; k < 4; ++k) {
            // Only a robot with the same id in the same seat is held to its old chips; a newcomer
            // brings its own.
            if (e["seats"][k]["id"] == (*lastTable)["seats"][k]["id"]) {
              EXPECT_EQ(e["seats"][k]["chip"], (*lastEnd)["chips"][k]) << "game " << games << " seat " << k;
            }
          }
        }
        table = &e;
        // Forgets the last game's totals, so a game that ends without a deal of its own cannot
        // pass on them.
        lastDealTotals.reset();
      } else if (ev == "deal_end") {
        lastDealTotals = e["totals"];
      } else if (ev == "game_end") {
        ASSERT_NE(table, nullptr) << "game_end without a table";
        ASSERT_TRUE(lastDealTotals.has_value()) << "game_end without a deal";
        EXPECT_EQ(e["totals"], *lastDealTotals);
        const int us = e["totals"][0].get<int>(), them = e["totals"][1].get<int>();
        ASSERT_TRUE(us >= r.target || them >= r.target) << "the game ended short of the target";
        // If only one side reached the target it wins; if both did, the higher total wins and a
        // tie goes to us. At a target of 500, 480 : 510 is theirs, 520 : 540 is theirs and 520 :
        // 520 is ours.
        const bool usWin = us < r.target ? false : (them < r.target ? true : us >= them);
        EXPECT_EQ(e["winner"], usWin ? "us" : "them") << us << " : " << them;
        for (int k = 0; k < 4; ++k) {
          // Partners sit opposite each other: seats 0 and 2 are us, 1 and 3 are them.
          const bool winner = (k % 2 == 0) == usWin;
          // Each seat pays the stake and a winner gets two back. From 50000 at a stake of 500, a
          // winner ends with 50500 and a loser with 49500.
          EXPECT_EQ(e["chips"][k].get<int64_t>(),
                    (*table)["seats"][k]["chip"].get<int64_t>() - r.stake + (winner ? 2 * r.stake : 0))
              << "game " << games << " seat " << k;
        }
        // The peak is taken with the stake out and the payout not yet in, so this must come before
        // the chips change. A new player at a stake of 500 records 49500; winning that game shows
        // in the peak only at the next one.
        books.highestChip = std::max(books.highestChip, books.chip - r.stake);
        books.chip += usWin ? r.stake : -r.stake;
        books.gamePlay += 1;
        books.gameWon += usWin ? 1 : 0;
        EXPECT_EQ(e["profile_chip"].get<int64_t>(), books.chip) << "game " << games;
        lastTable = *table;
        lastEnd = e;
        table = nullptr;
        ++games;
      }
    }
    EXPECT_EQ(games, r.games);
  }

  void CheckStore(const fs::path& data, const Books& books) {
    Outcome o = Run({"--print-store", "--data-dir", data.string()});
    ASSERT_EQ(o.exitCode, 0) << o.err;
    auto store = eng::ParseJson(o.out);
    ASSERT_TRUE(store && store->is_object()) << o.out;
    // The profile is a string that itself holds JSON, so it is parsed a second time. The quests
    // below are stored the same way.
    auto profile = PlayerDetailFromJson((*store)["myProfile"].get<std::string>());
    ASSERT_TRUE(profile.has_value());
    EXPECT_EQ(profile->chip, books.chip);
    EXPECT_EQ(profile->highestChip, books.highestChip);
    EXPECT_EQ(profile->gamePlay, books.gamePlay);
    EXPECT_EQ(profile->gameWon, books.gameWon);
    auto quests = QuestDataFromJson((*store)["Quest"].get<std::string>());
    ASSERT_TRUE(quests.has_value());
    ASSERT_EQ(quests->DailyQuest.size(), 4u);
    ASSERT_EQ(quests->MilestoneQuest.size(), 4u);
    // In both lists the first quest counts games played and the second games won. The size checks
    // above keep these indexes in range.
    for (const auto* list : {&quests->DailyQuest, &quests->MilestoneQuest}) {
      EXPECT_EQ((*list)[0].AchievedValue, books.gamePlay);
      EXPECT_EQ((*list)[1].AchievedValue, books.gameWon);
    }
  }
};

TEST_F(SoakTest, SeededRunsBalanceTheBooksAfterEveryGameAndAcrossRestarts) {
  const fs::path data = scratch_ / "data";
  const SoakRun runs[] = {{3, 500, 500, 4}, {8, 1000, 500, 4}, {21, 2000, 1000, 2}, {34, 500, 500, 4}};
  // Kept outside the loop, like the data folder, so every run after the first must start from the
  // balance the one before it left.
  Books books;
  int index = 0;
  for (const SoakRun& r : runs) {
    SCOPED_TRACE("run " + std::to_string(index) + ", seed " + std::to_string(r.seed));
    const fs::path log = scratch_ / ("game" + std::to_string(index++) + ".jsonl");
    Outcome o = Run({"--headless", "--autoplay", "--games", std::to_string(r.games), "--table",
                     std::to_string(r.stake) + ":" + std::to_string(r.target), "--seed", std::to_string(r.seed),
                     "--data-dir", data.string(), "--game-log", log.string()});
    ASSERT_EQ(o.exitCode, 0) << o.err;
    CheckGames(Events(log), r, books);
    CheckStore(data, books);
    // A fatal assertion in a helper leaves only that helper. Going on with books that were not
    // fully updated would fail every later run for no new reason.
    if (HasFatalFailure()) return;
  }
  // 4 + 4 + 2 + 4 games, so no run was skipped.
  EXPECT_EQ(books.gamePlay, 14);
}

}  // namespace
