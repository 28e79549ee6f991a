// A whole table run headless: world, in-memory store, recording sound, the
// game state and the "Play" scene, seeded. Tests drive it with simulated
// time and injected input, and read what the player would see.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "hand/DistributUI.h"
#include "platform/Log.h"
#include "scenarios/HeadlessWorld.h"
#include "app/Boot.h"
#include "state/GS.h"
#include "table/PlayUI.h"

class TableFixture : public ::testing::Test, protected HeadlessWorld {
 protected:
  // Boots the game and launches a table; returns once the table screen runs.
  // dealer >= 0 fixes the dealer of the first deal.
  void StartTable(uint64_t seed, int64_t stake = 500, int target = 1000, int dealer = -1,
                  bool autoplay = false) {
    world.Seed(seed);
    RunOptions opt;
    opt.tableStart = true;
    opt.stake = stake;
    opt.target = target;
    opt.autoplay = autoplay;
    opt.headless = true;
    coinche::Boot(world, services, opt);
    world.Step(1.0 / 60);  // start-up of the long-lived objects and the launch
    ASSERT_NE(GS::Inst, nullptr);
    if (dealer >= 0) GS::Inst->_Dealer = dealer;
    ASSERT_TRUE(RunUntil(
        [] { return PlayUI::Inst && DistributUI::Inst && PlayUI::Inst->PlayersData.size() == 4; }, 5));
  }

  bool RunUntil(const std::function<bool()>& done, double seconds) { return world.RunUntil(done, seconds); }
  void Run(double seconds) { world.RunFor(seconds); }

  GS& Gs() { return *GS::Inst; }
  PlayUI& Play() { return *PlayUI::Inst; }
  DistributUI& Dist() { return *DistributUI::Inst; }
};
