// A seed replays a game: the same seed and the same play give the same game
// log byte for byte at the same moments, and touches that do not play a card
// — a tap raising a card, a hint — change nothing of it, nor any later deck.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "hand/CardCell.h"
#include "hand/DistributUI.h"
#include "hand/UserOptions.h"
#include "scenarios/HeadlessWorld.h"
#include "app/Boot.h"
#include "state/GameLog.h"
#include "table/ScoreUI.h"

namespace {

enum class Taps {
  None,
  Raise,  // single taps on the user's cards at the user's turns
  Play,   // double taps on a playable card: the user plays another card
  OtherPlayer,  // the autoplayer draws its own choices anew: other bids, other cards
  Bid,    // the user bids in hearts whenever the panel offers it
};

// Plays `deals` deals under the autoplayer and returns the game log.
std::vector<std::string> PlayDeals(uint64_t seed, int deals, Taps extraTaps = Taps::None,
                                   uint64_t* enteredAtFrame = nullptr) {
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("coinche_replay_" + std::to_string(::getpid()) + ".jsonl"))
                               .string();
  std::filesystem::remove(path);
  std::vector<std::string> lines;
  {
    auto headless = std::make_unique<HeadlessWorld>();
    eng::World& world = headless->world;
    world.Seed(seed);
    RunOptions opt;
    opt.tableStart = true;
    opt.autoplay = true;
    opt.headless = true;
    opt.target = 100000;
    gamelog::Open(path);
    coinche::Boot(world, headless->services, opt);
    if (extraTaps == Taps::OtherPlayer) world.Stream("autoplay").Seed(seed * 977 + 1);
    eng::Random taps(seed * 31 + 7);
    double lastTap = -1;
    int extra = 0;
    const bool done = world.RunUntil(
        [&] {
          DistributUI* d = DistributUI::Inst;
          UserOptions* panel = UserOptions::Inst;
          if (extraTaps == Taps::Bid && panel && panel->_optionsObj->ActiveInHierarchy() &&
              panel->suitButtons[0]->GetNode()->ActiveInHierarchy() && panel->_Canvas->interactable) {
            world.input.Tap(panel->suitButtons[0]->GetNode());
            ++extra;
          }
          if ((extraTaps == Taps::Raise || extraTaps == Taps::Play) && d && d->AwaitingCard() && !d->UserCards.empty() &&
              world.clock.RealTime() - lastTap > 0.6 && taps.Range(0, 9) == 0) {
            CardCell* v = d->UserCards[taps.Range(0, static_cast<int>(d->UserCards.size()) - 1)];
            if (extraTaps == Taps::Play) {
              for (CardCell* c : d->UserCards)
                if (c->card_Btn->interactable) v = c;
              world.input.Tap(v->GetNode());
              world.Step(1.0 / 60);
            }
            if (v->GetNode()->Alive() && !v->GetNode()->PendingDestroy()) world.input.Tap(v->GetNode());
            lastTap = world.clock.RealTime();
            ++extra;
          }
          return ScoreUI::Inst && ScoreUI::Inst->_scorecellParent->ChildCount() >= deals;
        },
        60 * 60);
    gamelog::Close();
    EXPECT_TRUE(done) << "the deals did not finish";
    // When the last deal was entered: every pause replays too.
    if (enteredAtFrame) *enteredAtFrame = world.clock.Frame();
    if (extraTaps == Taps::Raise || extraTaps == Taps::Play) {
      EXPECT_GT(extra, 5) << "too few taps to tell";
    }
    if (extraTaps == Taps::Bid) {
      EXPECT_GT(extra, 1) << "too few bids to tell";
    }
  }
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::filesystem::remove(path);
  return lines;
}

std::vector<std::string> Decks(const std::vector<std::string>& log) {
  std::vector<std::string> out;
  for (const auto& line : log)
    if (line.rfind(R"({"ev":"deal",)", 0) == 0) out.push_back(line.substr(line.find(R"("deck")")));
  return out;
}

TEST(Replay, SameSeedSameLogAndTapsThatPlayNothingChangeNothing) {
  uint64_t frameA = 0, frameB = 0;
  const auto first = PlayDeals(12, 3, Taps::None, &frameA);
  ASSERT_GT(first.size(), 100u);
  EXPECT_EQ(PlayDeals(12, 3, Taps::None, &frameB), first) << "the same seed played differently";
  EXPECT_EQ(frameB, frameA) << "the same seed played at another pace";
  // A raised card or a hint draws from streams of their own, never the game's.
  EXPECT_EQ(PlayDeals(12, 3, Taps::Raise), first) << "taps that played nothing changed the game";
  EXPECT_NE(PlayDeals(13, 3), first) << "another seed played the same game";
}

TEST(Replay, PlayingOtherwiseLeavesEveryLaterDeckAsItWas) {
  const auto first = PlayDeals(21, 4);
  for (Taps how : {Taps::Play, Taps::OtherPlayer, Taps::Bid}) {
    const auto other = PlayDeals(21, 4, how);
    ASSERT_NE(other, first) << "the user played as before";
    // Each deal is dealt and its hands sorted before anyone plays, so its
    // "deal" line holds the deck and the hands.
    auto a = Decks(first), b = Decks(other);
    const size_t n = std::min(a.size(), b.size());
    ASSERT_GE(n, 4u);
    a.resize(n);
    b.resize(n);
    EXPECT_EQ(b, a);
  }
}

}  // namespace
