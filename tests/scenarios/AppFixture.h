// The whole app run headless from its first scene: boots as a plain start
// does (splash, then the dashboard) on an in-memory store, optionally online
// and at a given wall-clock time. Tests press the dashboard's real buttons.
#pragma once
#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <string>

#include "app/Boot.h"
#include "lobby/DashboardUI.h"
#include "lobby/TimerController.h"
#include "platform/Store.h"
#include "scenarios/HeadlessWorld.h"
#include "state/GS.h"
#include "state/Records.h"

class AppFixture : public ::testing::Test, protected HeadlessWorld {
 protected:
  // A stored profile holding `chip` coins, as a returning player has.
  void StoreBalance(int64_t chip) {
    PlayerDetail p;
    p.chip = chip;
    store.SetString(keys::kMyProfile, ToJson(p));
    store.Flush();
  }

  void Online() { world.device = &onlineDevice; }
  // No video ever loads, so no free-coins offer comes up over the dashboard.
  void NoVideos() { services.advertising.config.fail[static_cast<size_t>(houseads::Format::Video)] = true; }

  // Boots the app and waits for the dashboard.
  void StartLobby(uint64_t seed = 1) {
    onlineDevice.launchLinks = false;
    world.Seed(seed);
    RunOptions opt;
    opt.headless = true;
    coinche::Boot(world, services, opt);
    ASSERT_TRUE(RunUntil([] { return DashboardUI::Inst != nullptr; }, 10))
        << "no dashboard after the splash";
    world.Step(1.0 / 60);  // its Start
  }

  bool RunUntil(const std::function<bool()>& done, double seconds) {
    return world.RunUntil(done, seconds);
  }
  void Run(double seconds) { world.RunFor(seconds); }
  void Tap(const std::string& str) {
    ASSERT_NE(DashboardUI::Inst, nullptr);
    eng::Button* b = DashboardUI::Inst->ButtonFor(str);
    ASSERT_NE(b, nullptr) << "no \"" << str << "\" button on the dashboard";
    world.input.Tap(b->GetNode());
  }

  GS& Gs() { return *GS::Inst; }
  DashboardUI& Dash() { return *DashboardUI::Inst; }
  TimerController& Timer() { return *TimerController::Inst; }
  // The balance the store holds, as the next run would read it.
  int64_t StoredChip() const {
    auto p = PlayerDetailFromJson(store.GetString(keys::kMyProfile, ""));
    return p ? p->chip : -1;
  }

  eng::DesktopDevice onlineDevice{eng::DesktopDevice::Network::On};
};
