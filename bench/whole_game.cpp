// One whole game to 1000 points, headless: from the table screen's start
// through every deal to the end-of-game panel's payout, with the autoplayer in
// the user's seat. Simulated time, as fast as the CPU allows; CPU time is what
// is reported.
#include <benchmark/benchmark.h>

#include <memory>

#include "HeadlessTable.h"
#include "hand/DistributUI.h"
#include "table/WinUI.h"

namespace {


bool GameOver() { return WinUI::Inst && WinUI::Inst->opened; }

void BM_WholeGame(benchmark::State& state) {
  uint64_t seed = 1;
  double simulated = 0, deals = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto table = std::make_unique<HeadlessTable>(seed++, 1000);
    const double start = table->world.clock.RealTime();
    state.ResumeTiming();

    const bool done = table->world.RunUntil(GameOver, 4 * 3600);

    state.PauseTiming();
    if (!done) state.SkipWithError("the game did not finish");
    simulated += table->world.clock.RealTime() - start;
    deals += ScoreUI::Inst ? DistributUI::Inst->model.score.roundNumber + 1 : 0;
    table.reset();
    state.ResumeTiming();
  }
  state.counters["simulated_s"] = benchmark::Counter(simulated, benchmark::Counter::kAvgIterations);
  state.counters["deals"] = benchmark::Counter(deals, benchmark::Counter::kAvgIterations);
}

// The same eight seeds in every repetition, so the repetitions compare like with like.
BENCHMARK(BM_WholeGame)->Unit(benchmark::kMillisecond)->Iterations(8)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
