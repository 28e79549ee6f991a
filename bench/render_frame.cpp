// Drawing one frame of the table screen through the SDL front end: the felt,
// four seats, eight cards in hand, three cards on the table, score board and
// texts. SDL's dummy video driver with the software renderer, so the figure
// is the CPU cost of a frame on a machine without a GPU (the worst case).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "HeadlessTable.h"
#include "hand/DistributUI.h"
#include "platform/sdl/Frontend.h"

namespace {

void BM_RenderTable(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  HeadlessTable table(7, 100000);
  eng::sdl::FrontendOptions o;
  o.renderer = "software";
  o.holdFrameRate = false;  // the CPU of drawing and presenting, not the display's pace
  std::string error;
  auto frontend = eng::sdl::Frontend::Create(table.world, o, &error);
  if (!frontend) {
    state.SkipWithError(error.c_str());
    return;
  }
  // Into trick play: hand, table cards and seats all on screen.
  table.world.RunUntil([] { return DistributUI::Inst && DistributUI::Inst->FourDeckCardList.size() >= 3; }, 120);
  frontend->Render();  // pictures and text rasterised once
  for (auto _ : state) frontend->Render();
}

BENCHMARK(BM_RenderTable)->Unit(benchmark::kMillisecond)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
