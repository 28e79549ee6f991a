// The dashboard at rest: a minute of the window's loop with nothing moving
// but the chip bonus countdown. The loop draws only when the world is dirty
// or something is due, and otherwise sleeps until the next due timer; here
// the sleep is simulated, so the figures are the frames drawn in a minute and
// the CPU those frames and the world's steps cost (through the software
// renderer on SDL's dummy driver, the machine without a GPU).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/Boot.h"
#include "lobby/DashboardUI.h"
#include "platform/sdl/Frontend.h"
#include "scenarios/HeadlessWorld.h"

namespace {

void BM_DashboardRestMinute(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  HeadlessWorld h;
  h.world.Seed(1);
  RunOptions opt;
  opt.headless = true;
  coinche::Boot(h.world, h.services, opt);
  eng::sdl::FrontendOptions o;
  o.renderer = "software";
  std::string error;
  auto frontend = eng::sdl::Frontend::Create(h.world, o, &error);
  if (!frontend) {
    state.SkipWithError(error.c_str());
    return;
  }
  h.world.RunUntil([] { return DashboardUI::Inst != nullptr; }, 10);
  h.world.RunFor(3.0);  // the splash's toast and the greeting are over
  frontend->Render();
  int64_t drawn = 0;
  for (auto _ : state) {
    // Fifty seconds of the first interval's countdown, scaled to a minute below.
    const double until = h.world.clock.RealTime() + 50;
    double dt = 1.0 / 60;
    while (h.world.clock.RealTime() < until) {
      // As the window does: step, then draw if the world asks, else sleep until the next due timer.
      h.world.Step(dt);
      const bool dirty = h.world.TakeDirty();
      const double idle = h.world.IdleFor();
      if (dirty || idle <= 0) {
        frontend->Render();
        ++drawn;
        dt = 1.0 / 60;
      } else {
        dt = std::min(idle, 0.5);
      }
    }
  }
  state.counters["frames_per_minute"] = benchmark::Counter(static_cast<double>(drawn) * 60 / 50 /
                                                           static_cast<double>(state.iterations()));
}

BENCHMARK(BM_DashboardRestMinute)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

}  // namespace

BENCHMARK_MAIN();
