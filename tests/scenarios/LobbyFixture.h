// A booted game sitting in the lobby: the long-lived objects run, no table is
// launched, and a plain full-screen canvas stands in for the dashboard's, so
// the lobby's pop-ups open over it as they do in the game.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/Boot.h"
#include "platform/Input.h"
#include "platform/World.h"
#include "scenarios/HeadlessWorld.h"
#include "state/GS.h"

class LobbyFixture : public ::testing::Test, protected HeadlessWorld {
 protected:
  void SetUp() override {
    world.Seed(5);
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
    world.Step(kFrame);
    ASSERT_NE(GS::Inst, nullptr);
    ASSERT_NE(Canvas(), nullptr);
  }

  static constexpr double kFrame = 1.0 / 60;

  eng::Node* Canvas() const { return world.Root()->Find("Canvas"); }
  GS& Gs() { return *GS::Inst; }
  // Sets the balance as a stored profile would hold it.
  void SetBalance(int64_t chip) { Gs().myProfile.chip = chip; }
  void Run(double seconds) { world.RunFor(seconds); }
  bool RunUntil(const std::function<bool()>& done, double seconds) {
    return world.RunUntil(done, seconds);
  }
  void Tap(eng::Node* n) {
    ASSERT_NE(n, nullptr);
    world.input.Tap(n);
  }
  // What a finger at the centre of `n` would touch is `n` itself or inside it.
  bool Reachable(eng::Node* n) const {
    eng::Node* hit = const_cast<eng::World&>(world).input.HitTest(eng::Input::CentreOf(n));
    return hit && (hit == n || n->IsAncestorOf(hit));
  }
  int SoundsPlayed(const std::string& clip) const {
    int k = 0;
    for (auto& s : sound.played) k += s == clip;
    return k;
  }
};
