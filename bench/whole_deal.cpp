// One whole deal, headless: from the table screen's start (stakes, the deal,
// the auction) through eight tricks to the row on the score card, with the
// autoplayer in the user's seat. Simulated time, as fast as the CPU allows.
#include <benchmark/benchmark.h>

#include <memory>

#include "HeadlessTable.h"

namespace {


bool DealEntered() {
  return ScoreUI::Inst && ScoreUI::Inst->_scorecellParent && ScoreUI::Inst->_scorecellParent->ChildCount() > 0;
}

void BM_WholeDeal(benchmark::State& state) {
  uint64_t seed = 1;
  double simulated = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto table = std::make_unique<HeadlessTable>(seed++, 100000);
    const double start = table->world.clock.RealTime();
    state.ResumeTiming();

    const bool done = table->world.RunUntil(DealEntered, 30 * 60);

    state.PauseTiming();
    if (!done) {
      state.SkipWithError("the deal did not finish");
      break;
    }
    simulated += table->world.clock.RealTime() - start;
    table.reset();
    state.ResumeTiming();
  }
  state.counters["simulated_s"] = benchmark::Counter(simulated, benchmark::Counter::kAvgIterations);
}

BENCHMARK(BM_WholeDeal)->Unit(benchmark::kMillisecond)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
