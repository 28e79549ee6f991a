// One engine frame of a busy screen: 500 nodes with pictures and texts, 200
// running tweens and 100 sequences waiting on game time. Measures World::Step
// alone (update, sequences, tweens, input, deferred destroys); drawing is the
// front end's and is not part of it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/Task.h"
#include "platform/Widgets.h"
#include "platform/World.h"

namespace {

class Waiter : public eng::Behaviour {
 public:
  void Start() override { StartSequence(Wait(), "Wait"); }

 private:
  eng::Task Wait() {
    for (;;) co_await eng::WaitGame{3600.0};
  }
};

struct BusyScreen {
  eng::World world;

  BusyScreen() {
    eng::Node* root = world.CreateNode("Screen");
    for (int i = 0; i < 500; ++i) {
      eng::Node* n = root->AddChild("Item" + std::to_string(i));
      n->localPosition = {static_cast<float>(i % 40) * 32.f, static_cast<float>(i / 40) * 56.f, 0};
      n->size = {30, 50};
      if (i % 5 == 0)
        n->Add<eng::Text>()->SetText("<color=#FFD75A>" + std::to_string(i) + "</color> pts");
      else
        n->Add<eng::Image>();
      if (i < 100) n->Add<Waiter>();
      if (i < 200) {
        world.tweens.MoveLocal(n, {640, 360, 0}, 3600.f).SetEase(eng::Ease::InOutSine);
      }
    }
    world.Step(1.0 / 60);  // starts, first sequence steps
  }
};

void BM_EngineFrame(benchmark::State& state) {
  BusyScreen screen;
  for (auto _ : state) screen.world.Step(1.0 / 60);
  state.counters["tweens"] = static_cast<double>(screen.world.tweens.Count());
}

BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
