// A table run headless for the benchmarks: the headless world with the game
// booted straight to a table and the autoplayer in the user's seat. Simulated time, as fast as the CPU allows.
#pragma once
#include <cstdint>

#include "scenarios/HeadlessWorld.h"
#include "app/Boot.h"
#include "state/GS.h"
#include "table/PlayUI.h"
#include "table/ScoreUI.h"

struct HeadlessTable : HeadlessWorld {
  HeadlessTable(uint64_t seed, int target) {
    world.Seed(seed);
    RunOptions opt;
    opt.tableStart = true;
    opt.autoplay = true;
    opt.headless = true;
    opt.stake = 500;
    opt.target = target;
    coinche::Boot(world, services, opt);
    world.RunUntil([] { return PlayUI::Inst != nullptr && ScoreUI::Inst != nullptr; }, 5);
  }
};
