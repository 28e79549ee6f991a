// A table run headless for the benchmarks: world, in-memory store, silent
// sound, the game booted straight to a table with the autoplayer in the
// user's seat. Simulated time, as fast as the CPU allows.
#pragma once
#include <cstdint>

#include "platform/Analytics.h"
#include "platform/Services.h"
#include "platform/Store.h"
#include "platform/World.h"
#include "state/Boot.h"
#include "state/GS.h"
#include "table/PlayUI.h"
#include "table/ScoreUI.h"

struct HeadlessTable {
  eng::World world;
  eng::MemoryStore store;
  eng::RecordingSoundPlayer sound;
  eng::RecordingVibration vibration;
  eng::DesktopDevice device{eng::DesktopDevice::Network::Off};
  eng::FileAnalytics analytics{""};

  HeadlessTable(uint64_t seed, int target) {
    world.store = &store;
    world.sound = &sound;
    world.vibration = &vibration;
    device.launchLinks = false;
    world.device = &device;
    world.resources.SetRoot(COINCHE_ASSET_DIR);
    world.random.Seed(seed);
    RunOptions opt;
    opt.tableStart = true;
    opt.autoplay = true;
    opt.headless = true;
    opt.stake = 500;
    opt.target = target;
    coinche::Boot(world, &analytics, opt);
    world.RunUntil([] { return PlayUI::Inst != nullptr && ScoreUI::Inst != nullptr; }, 5);
  }
};
