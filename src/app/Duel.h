// `coinche --duel A:B`: two robot levels measured against each other on
// duplicate deals. Every deal is played twice — level A on seats 0 and 2,
// then on 1 and 3, the same cards — headless and without a table screen,
// through the same rules and robots the table uses. It prints the mean
// points a deal of A over B with a 95% interval, the contracts made and the
// games won; its game log lets anyone check those figures.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "state/RobotLevel.h"

namespace coinche::duel {

struct Setup {
  RobotLevel a = RobotLevel::Expert;
  RobotLevel b = RobotLevel::Classic;
  int deals = 100;
  uint64_t seed = 1;
  std::string rules = "own";
  std::string gameLog;
  int target = 1000;  // the games the deals are played in
};

// One deal played, as its log tells it.
struct DealOutcome {
  int pair = 0;         // the duplicate pair, from 1
  int aSide = 0;        // 0: A holds seats 0 and 2; 1: seats 1 and 3
  bool thrownIn = false;
  int holder = -1;
  bool made = false;
  std::array<int, 2> points{};  // Us, Them: what the deal adds to the totals
};

struct Figures {
  int pairs = 0;
  double mean = 0, low = 0, high = 0;  // A over B a deal, with its 95% interval
  std::array<int, 2> held{}, made{};   // A, B: contracts held and made
  std::array<int, 2> games{};          // A, B: games won
};

// The figures of a duel from its deals and the winners of its finished games
// (true: A won).
Figures Tally(const std::vector<DealOutcome>& deals, const std::vector<bool>& gamesWonByA);
// The printed report.
std::string Report(const Setup& setup, const Figures& f);

// Plays the duel; prints the report on stdout. The exit code.
int Run(const Setup& setup);

}  // namespace coinche::duel
