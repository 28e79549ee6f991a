// Cost of one robot decision on typical positions, and of one hand rating.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "robots/RobotMove.h"

namespace {

struct Position {
  std::vector<std::unique_ptr<CARD>> pool;
  RobotView view;
  int id = 1;

  CARD* Card(const std::string& name) {
    auto& c = pool.emplace_back(std::make_unique<CARD>());
    c->setCardDetail(name);
    if (c->card_type == view.trump) c->card_Rank = cardrules::TrumpRank(c->card_Value);
    return c.get();
  }
  void Hand(int seat, std::initializer_list<const char*> names) {
    for (const char* n : names) view.hands[seat].push_back(Card(n));
  }
  void Trick(std::initializer_list<const char*> names, int winner) {
    int seat = (id - static_cast<int>(names.size()) + 4) % 4;
    for (const char* n : names) {
      CARD* c = Card(n);
      c->_deckindex = seat++ % 4;
      view.trick.push_back(c);
    }
    view.trick[winner]->isHigh = true;
  }
};

// Full hands, first trick: seat 1 leads, looking for a safe top card.
Position Lead() {
  Position p;
  p.view.trump = CardType::S;
  p.id = 1;
  p.Hand(0, {"L_7", "L_14", "K_7", "K_8", "S_7", "S_14", "F_7", "F_8"});
  p.Hand(1, {"L_8", "L_13", "K_13", "K_10", "S_8", "S_11", "F_9", "F_10"});
  p.Hand(2, {"L_9", "L_11", "K_9", "K_14", "S_9", "S_12", "F_11", "F_12"});
  p.Hand(3, {"L_12", "L_10", "K_11", "K_12", "S_13", "S_10", "F_13", "F_14"});
  return p;
}

// Second player following a plain lead.
Position Second() {
  Position p;
  p.view.trump = CardType::S;
  p.id = 2;
  p.Hand(2, {"L_9", "L_11", "L_14", "K_9", "K_14", "S_9", "S_12", "F_11"});
  p.Trick({"L_13"}, 0);
  return p;
}

// Seat 3 last, void, with an opponent winning: the weak-hand discard.
Position SeatThreeLast() {
  Position p;
  p.view.trump = CardType::F;
  p.id = 3;
  p.Hand(3, {"K_8", "K_11", "S_7", "S_12", "F_7", "F_8"});
  p.Trick({"L_10", "L_7", "L_8"}, 0);
  return p;
}

// Third player, trumped by an opponent, cannot over-trump: a random plain discard.
Position ThirdTrumped() {
  Position p;
  p.view.trump = CardType::S;
  p.id = 1;
  p.Hand(1, {"K_8", "K_12", "S_7", "S_8", "F_9", "F_12"});
  p.Trick({"L_9", "S_10"}, 1);
  return p;
}

template <Position (*Make)()>
void BM_RobotChooseCard(benchmark::State& state) {
  Position p = Make();
  eng::Random random(42);
  RobotMove robots(random);
  for (auto _ : state) benchmark::DoNotOptimize(robots.RobotChooseCard(p.id, p.view));
}
BENCHMARK(BM_RobotChooseCard<Lead>)->Name("RobotChooseCard/lead");
BENCHMARK(BM_RobotChooseCard<Second>)->Name("RobotChooseCard/second");
BENCHMARK(BM_RobotChooseCard<ThirdTrumped>)->Name("RobotChooseCard/third_trumped");
BENCHMARK(BM_RobotChooseCard<SeatThreeLast>)->Name("RobotChooseCard/seat3_last");

void BM_getCardsList(benchmark::State& state) {
  Position p = Lead();
  const auto& hand = p.view.hands[1];
  for (auto _ : state) benchmark::DoNotOptimize(RobotMove::getCardsList(hand));
}
BENCHMARK(BM_getCardsList);

}  // namespace

BENCHMARK_MAIN();
