// The connection monitor against a real HTTP server on 127.0.0.1: its turns
// run on the world's real-time clock, stepped here in step with the wall
// clock so that the server's delays and the probe's time-out meet as they
// would in a window.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "platform/Services.h"
#include "platform/Web.h"
#include "platform/World.h"
#include "scenarios/LocalHttpServer.h"
#include "services/NetworkCheck.h"

namespace {

struct Monitor {
  explicit Monitor(eng::IWeb& web, const std::string& base, bool slow,
                   eng::DesktopDevice::Network net = eng::DesktopDevice::Network::On)
      : device(net) {
    world.device = &device;
    check = world.CreateNode("NetworkCheck")->Add<NetworkCheck>(web, base, slow);
    world.Step(1.0 / 60);  // its Start
  }
  // Steps the world so that its clock never runs ahead of the wall clock.
  void RunRealTime(double seconds) {
    const auto start = std::chrono::steady_clock::now();
    for (double t = 0; t < seconds; t += 1.0 / 60) {
      world.Step(1.0 / 60);
      std::this_thread::sleep_until(start + std::chrono::duration<double>(t + 1.0 / 60));
    }
  }
  eng::DesktopDevice device;
  eng::World world;
  NetworkCheck* check = nullptr;
};

// The first probe goes 2 s after creation; a turn is 2 s (3 s in slow mode), and
// the next turn's probe goes as soon as one ends, so `turns` counts the one under way.
constexpr double kFirstTurnEnds = 2.0 + 2.0 + 0.2;

TEST(NetworkCheck, AnAnswerWithinTheTurnKeepsTheConnectionUsable) {
  LocalHttpServer server;
  server.Set("/up/check", {200, "ok", 0});
  eng::CurlWeb web;
  NetworkCheck::RespTime = 100;
  Monitor m(web, server.Url("/up"), false);  // the address gets its "/"
  m.RunRealTime(kFirstTurnEnds + 2.0);
  EXPECT_EQ(m.check->turns, 3);
  EXPECT_GE(server.Requests(), 2);
  EXPECT_EQ(NetworkCheck::Speed, 1);
  EXPECT_EQ(NetworkCheck::RespTime, 0);
  EXPECT_EQ(m.check->MissCounter, 0);
}

TEST(NetworkCheck, AnErrorStatusIsAMissAndTheThirdInARowDropsTheSpeed) {
  LocalHttpServer server;
  server.Set("/check", {503, "busy", 0});
  eng::CurlWeb web;
  Monitor m(web, server.Url("/"), false);
  m.RunRealTime(kFirstTurnEnds + 2.0);
  EXPECT_EQ(m.check->MissCounter, 2);
  EXPECT_EQ(NetworkCheck::Speed, 1) << "two misses leave the connection usable";
  EXPECT_EQ(NetworkCheck::RespTime, 100);
  m.RunRealTime(2.0);
  EXPECT_EQ(NetworkCheck::Speed, 0);
}

// Run on its own (in parallel with the test above), from where three misses leave it.
TEST(NetworkCheck, OneSuccessAfterThreeMissesBringsTheConnectionBack) {
  LocalHttpServer server;
  server.Set("/check", {200, "ok", 0});
  eng::CurlWeb web;
  Monitor m(web, server.Url("/"), false);
  NetworkCheck::Speed = 0;
  NetworkCheck::RespTime = 100;
  m.check->MissCounter = NetworkCheck::kMissLimit;
  m.RunRealTime(kFirstTurnEnds);
  EXPECT_EQ(NetworkCheck::Speed, 1) << "one success brings it back";
  EXPECT_EQ(m.check->MissCounter, 0);
  EXPECT_EQ(NetworkCheck::RespTime, 0);
}

// An answer 2.5 s after its probe: within a slow turn (3 s), past a normal one (2 s).
void AnswerAfterTwoAndAHalfSeconds(bool slow) {
  LocalHttpServer server;
  server.Set("/check", {200, "ok", 2.5});
  eng::CurlWeb web;
  NetworkCheck::RespTime = 50;
  Monitor m(web, server.Url("/"), slow);
  m.RunRealTime(2.0 + (slow ? 3.0 : 2.0) + 0.2);
  ASSERT_EQ(m.check->turns, 2);
  EXPECT_EQ(m.check->MissCounter, slow ? 0 : 1);
  EXPECT_EQ(NetworkCheck::RespTime, slow ? 0 : 100);
}

// Two tests rather than one loop, so that they run side by side.
TEST(NetworkCheck, AnAnswerAfterTwoAndAHalfSecondsIsAMissInANormalTurn) {
  AnswerAfterTwoAndAHalfSeconds(false);
}

TEST(NetworkCheck, AnAnswerAfterTwoAndAHalfSecondsArrivesInASlowTurn) {
  AnswerAfterTwoAndAHalfSeconds(true);
}

TEST(NetworkCheck, WithTheNetworkOffNothingIsSentAndTheValuesStay) {
  LocalHttpServer server;
  server.Set("/check", {200, "ok", 0});
  eng::CurlWeb web;
  Monitor m(web, server.Url("/"), false, eng::DesktopDevice::Network::Off);
  NetworkCheck::Speed = 0;
  NetworkCheck::RespTime = 100;
  m.world.RunFor(30);
  EXPECT_EQ(server.Requests(), 0);
  EXPECT_EQ(m.check->turns, 0);
  EXPECT_EQ(NetworkCheck::Speed, 0);
  EXPECT_EQ(NetworkCheck::RespTime, 100);
}

// Replies the test finishes by hand, for the order of turns and answers.
struct HandWeb : eng::IWeb {
  std::shared_ptr<eng::WebReply> Get(const std::string& url) override { return Get(url, {}); }
  std::shared_ptr<eng::WebReply> Get(const std::string& url,
                                     const eng::WebLimits& limits) override {
    urls.push_back(url);
    timeouts.push_back(limits.timeoutMs);
    replies.push_back(std::make_shared<eng::WebReply>());
    return replies.back();
  }
  std::vector<std::string> urls;
  std::vector<long> timeouts;
  std::vector<std::shared_ptr<eng::WebReply>> replies;
};

// Nothing of the monitor is on screen: its turns, answered or not, ask for no
// frame, or a resting page would redraw at every probe.
TEST(NetworkCheck, ItsTurnsDrawNoFrame) {
  for (bool answered : {true, false}) {
    HandWeb web;
    Monitor m(web, "http://probe.test/", false);
    m.world.TakeDirty();
    int dirtyFrames = 0;
    for (int i = 0; i < 60 * 10; ++i) {
      m.world.Step(1.0 / 60);
      if (answered)
        for (auto& r : web.replies)
          if (!r->Done()) r->Finish(true, "ok", {});
      dirtyFrames += m.world.TakeDirty() ? 1 : 0;
    }
    EXPECT_GE(m.check->turns, 4) << "turns ran meanwhile";
    if (answered) EXPECT_GE(web.urls.size(), 4u) << "probes went out meanwhile";
    EXPECT_EQ(dirtyFrames, 0) << (answered ? "answered" : "unanswered");
  }
}

TEST(NetworkCheck, AProbeStillUnderWayHoldsItsPlaceAndItsLateAnswerCountsForNothing) {
  HandWeb web;
  Monitor m(web, "http://probe.test/", false);
  m.world.RunFor(2.1);
  ASSERT_EQ(web.urls.size(), 1u);
  EXPECT_EQ(web.urls[0], "http://probe.test/check");
  EXPECT_EQ(web.timeouts[0], 2000) << "a probe may take no longer than its turn";
  m.world.RunFor(2.0);  // the first turn ends unanswered; the second starts no probe
  EXPECT_EQ(web.urls.size(), 1u);
  EXPECT_EQ(m.check->MissCounter, 1);
  web.replies[0]->Finish(true, "ok", {});  // the first turn's answer, late
  m.world.RunFor(2.0);
  EXPECT_EQ(m.check->MissCounter, 2) << "a late answer counted for a later turn";
  EXPECT_EQ(NetworkCheck::RespTime, 100);
  ASSERT_EQ(web.urls.size(), 2u) << "once the first probe ended, the next turn probes again";
  web.replies[1]->Finish(true, "ok", {});
  m.world.RunFor(2.0);
  EXPECT_EQ(m.check->MissCounter, 0);
  EXPECT_EQ(NetworkCheck::Speed, 1);
}

}  // namespace
