// The lobby's scenario tests: a headless lobby with helpers to tap, run and
// read what the player would see.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "scenarios/HeadlessLobby.h"

class LobbyFixture : public ::testing::Test, protected HeadlessLobby {
 protected:
  void SetUp() override {
    ASSERT_NE(GS::Inst, nullptr);
    ASSERT_NE(Canvas(), nullptr);
  }

  static constexpr double kFrame = 1.0 / 60;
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
