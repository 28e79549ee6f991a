// Time of one Expert decision: its card at every stage of a deal, and its
// speech in the auction. Besides the mean per call, each run reports the
// median and the slowest decision over a fixed set of positions.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "robots/Levels.h"
#include "robots/SeatPositions.h"

namespace {

using robots_test::Position;

// Positions after `played` cards, for seeds 1 to n.
std::vector<std::unique_ptr<Position>> Corpus(int played, int n, bool auction) {
  std::vector<std::unique_ptr<Position>> out;
  for (int seed = 1; seed <= n; ++seed) {
    auto p = std::make_unique<Position>(static_cast<uint64_t>(seed), played);
    if (auction) p->deal.contract.fixed = false;
    out.push_back(std::move(p));
  }
  return out;
}

template <typename Decide>
void Measure(benchmark::State& state, const std::vector<std::unique_ptr<Position>>& corpus, Decide decide) {
  std::vector<double> micros;
  size_t i = 0;
  for (auto _ : state) {
    const Position& p = *corpus[i++ % corpus.size()];
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(decide(p.View()));
    micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(micros.begin(), micros.end());
  state.counters["median_us"] = micros[micros.size() / 2];
  state.counters["max_us"] = micros.back();
}

// Cards played before the decision: the first lead, early, middle and late in the deal.
void BM_ExpertCard(benchmark::State& state) {
  const auto corpus = Corpus(static_cast<int>(state.range(0)), 200, false);
  Measure(state, corpus, [](const robots::SeatView& v) { return robots::ExpertCard(v); });
}
BENCHMARK(BM_ExpertCard)->Arg(0)->Arg(1)->Arg(6)->Arg(13)->Arg(19)->Arg(26)->Arg(30);

void BM_ExpertSpeak(benchmark::State& state) {
  const auto corpus = Corpus(0, 200, true);
  Measure(state, corpus, [](const robots::SeatView& v) { return robots::ExpertSpeak(v).value; });
}
BENCHMARK(BM_ExpertSpeak);

}  // namespace

BENCHMARK_MAIN();
