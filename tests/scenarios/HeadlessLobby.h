// A booted game sitting in the lobby: the long-lived objects run, no table is
// launched, and a plain full-screen canvas stands in for the dashboard's, so
// the lobby's pop-ups open over it as they do in the game. Shared by the
// scenario tests and the benchmarks.
#pragma once
#include <functional>
#include <string>

#include "app/Boot.h"
#include "platform/Input.h"
#include "platform/World.h"
#include "scenarios/HeadlessWorld.h"
#include "state/GS.h"

struct HeadlessLobby : HeadlessWorld {
  explicit HeadlessLobby(uint64_t seed = 5) {
    world.Seed(seed);
    RunOptions opt;
    opt.headless = true;
    opt.tableStart = true;
    coinche::Boot(world, services, opt);
    // This run stays in the lobby: whatever would start a table at once is switched off.
    if (eng::Node* launcher = world.Root()->Find("TableLauncher"))
      for (auto& b : launcher->Behaviours()) b->enabled = false;
    world.RegisterScene("Lobby", [](eng::World& w) {
      eng::Node* canvas = w.CreateNode("Canvas");
      canvas->pivot = {0, 0};
      canvas->size = {1280, 720};
    });
    world.LoadScene("Lobby");
    world.Step(1.0 / 60);
  }
  eng::Node* Canvas() const { return world.Root()->Find("Canvas"); }
};
