// A world with the desktop's headless services wired in: in-memory store,
// recording sound and vibration, no network, no links opened, the generated
// art, and the run's outside services (analytics kept in memory). Shared by
// the scenario tests and the benchmarks.
#pragma once
#include "app/Boot.h"
#include "platform/Analytics.h"
#include "platform/Services.h"
#include "platform/Store.h"
#include "platform/World.h"

// A base of their own, so that the services outlive the world.
struct RunServices {
  coinche::Services services{""};
};

struct HeadlessWorld : RunServices {
  eng::World world;
  eng::MemoryStore store;
  eng::RecordingSoundPlayer sound;
  eng::RecordingVibration vibration;
  eng::DesktopDevice device{eng::DesktopDevice::Network::Off};

  HeadlessWorld() {
    world.store = &store;
    world.sound = &sound;
    world.vibration = &vibration;
    device.launchLinks = false;
    world.device = &device;
    world.resources.SetRoot(COINCHE_ASSET_DIR);
  }
  // The house ads fill every ask, instead of pacing as a player meets them:
  // for tests of what an ad does once it is there.
  void AlwaysFill() { services.advertising.config.fill = houseads::Fill::Always; }

  HeadlessWorld(const HeadlessWorld&) = delete;
  HeadlessWorld& operator=(const HeadlessWorld&) = delete;
};
