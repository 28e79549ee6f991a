// Drawing frames of the table screen through the SDL front end: the felt,
// four seats, eight cards in hand, three cards on the table, score board and
// texts. SDL's software renderer (on the dummy video driver unless a display
// is set), so the figure is the CPU cost of a frame on a machine without a
// GPU (the worst case). Presenting does not wait for the display's pace.
//
// BM_RenderTable: every frame drawn whole (the unchanged layers come from the
// picture kept of them). BM_RenderTableSdlBlits: the same with every picture
// drawn by SDL and nothing kept, as the window drew before. BM_RenderTableWholeCardMoves:
// one card moves and every frame is still drawn whole. BM_RenderOneCardMoves:
// one card moves over the still table, and only the region it crosses is redrawn.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "HeadlessTable.h"
#include "hand/CardCell.h"
#include "hand/DistributUI.h"
#include "platform/sdl/Frontend.h"

namespace {

struct TableOnScreen {
  std::unique_ptr<HeadlessTable> table;
  std::unique_ptr<eng::sdl::Frontend> frontend;
  std::string error;

  explicit TableOnScreen(bool dirtyRects, bool ownBlits = true) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    table = std::make_unique<HeadlessTable>(7, 100000);
    eng::sdl::FrontendOptions o;
    o.renderer = "software";
    o.holdFrameRate = false;
    o.dirtyRects = dirtyRects;
    o.ownBlits = ownBlits;
    frontend = eng::sdl::Frontend::Create(table->world, o, &error);
    if (!frontend) return;
    // Into trick play: hand, table cards and seats all on screen.
    table->world.RunUntil(
        [] { return DistributUI::Inst && DistributUI::Inst->model.deal.trick.size() >= 3; }, 120);
    table->world.RunFor(1.0);                        // the last throw lands
    for (int i = 0; i < 3; ++i) frontend->Render();  // pictures, text and copies made once
  }
};

void BM_RenderTable(benchmark::State& state) {
  TableOnScreen s(false);
  if (!s.frontend) return state.SkipWithError(s.error.c_str());
  for (auto _ : state) s.frontend->Render();
}

void BM_RenderTableSdlBlits(benchmark::State& state) {
  TableOnScreen s(false, false);
  if (!s.frontend) return state.SkipWithError(s.error.c_str());
  for (auto _ : state) s.frontend->Render();
}

// Up and back, a few pixels a frame, as a card lifted by a tap.
void LiftOneCard(benchmark::State& state, bool dirtyRects) {
  TableOnScreen s(dirtyRects);
  if (!s.frontend) return state.SkipWithError(s.error.c_str());
  DistributUI* d = DistributUI::Inst;
  eng::Node* card = d && !d->UserCards.empty() ? d->UserCards.front()->GetNode() : nullptr;
  if (!card) return state.SkipWithError("no card in hand");
  const eng::Vec3 rest = card->localPosition;
  double pixels = 0;
  int frame = 0;
  for (auto _ : state) {
    const float lift = static_cast<float>(frame++ % 16) * 3.f;
    card->localPosition = {rest.x, rest.y - lift, rest.z};
    s.frontend->Render();
    const eng::Rect r = s.frontend->LastRegion();
    pixels += r.w * r.h;
  }
  card->localPosition = rest;
  state.counters["region_px"] = benchmark::Counter(pixels, benchmark::Counter::kAvgIterations);
}

void BM_RenderTableWholeCardMoves(benchmark::State& state) {
  LiftOneCard(state, false);
}
void BM_RenderOneCardMoves(benchmark::State& state) {
  LiftOneCard(state, true);
}

BENCHMARK(BM_RenderTable)->Unit(benchmark::kMillisecond)->ReportAggregatesOnly(true);
BENCHMARK(BM_RenderTableSdlBlits)->Unit(benchmark::kMillisecond)->ReportAggregatesOnly(true);
BENCHMARK(BM_RenderTableWholeCardMoves)->Unit(benchmark::kMillisecond)->ReportAggregatesOnly(true);
BENCHMARK(BM_RenderOneCardMoves)->Unit(benchmark::kMillisecond)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
