// Drawing the table list through the SDL front end: at rest, and while its
// row is dragged (every button's width follows its place, so the row lays
// itself out again each frame). Software renderer on the dummy driver.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "lobby/TableSelection.h"
#include "platform/sdl/Frontend.h"
#include "scenarios/HeadlessLobby.h"
#include "screens/UiKit.h"

namespace {

std::unique_ptr<eng::sdl::Frontend> TableList(HeadlessLobby& lobby, benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  ui::Picture(lobby.Canvas(), "Felt", "UI/felt", {640, 360, 0}, {1280, 720});
  eng::sdl::FrontendOptions o;
  o.renderer = "software";
  std::string error;
  auto frontend = eng::sdl::Frontend::Create(lobby.world, o, &error);
  if (!frontend) {
    state.SkipWithError(error.c_str());
    return nullptr;
  }
  GS::Inst->myProfile.chip = 50000;
  coinche::OpenTableSelection(lobby.Canvas());
  lobby.world.RunFor(1.0);
  frontend->Render();  // pictures and text rasterised once
  return frontend;
}

void BM_TableListAtRest(benchmark::State& state) {
  HeadlessLobby lobby;
  auto frontend = TableList(lobby, state);
  if (!frontend) return;
  for (auto _ : state) frontend->Render();
}

// One frame of a finger dragging the row: input, update (widths and layout) and drawing.
void BM_TableListDragged(benchmark::State& state) {
  HeadlessLobby lobby;
  auto frontend = TableList(lobby, state);
  if (!frontend) return;
  eng::Input& in = lobby.world.input;
  eng::Vec2 at{640, 330};
  float dir = -1;
  in.PointerDown(0, at);
  for (auto _ : state) {
    if (at.x < 200 || at.x > 1080) dir = -dir;
    at.x += dir * 12;
    in.PointerMove(0, at);
    lobby.world.Step(1.0 / 60);
    frontend->Render();
  }
  in.PointerUp(0, at);
}

BENCHMARK(BM_TableListAtRest)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_TableListDragged)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
