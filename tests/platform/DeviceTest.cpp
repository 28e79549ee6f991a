// The desktop device's reachability: the game asks at every deal and every
// ad, the system is asked at most once a second, and a forced answer never
// asks it at all.
#include <gtest/gtest.h>

#include "platform/Services.h"

namespace {

TEST(DeviceTest, ReachabilityAsksTheSystemAtMostOnceASecond) {
  eng::DesktopDevice device;
  int asked = 0;
  bool up = true;
  double now = 100;
  device.interfacesUp = [&] {
    ++asked;
    return up;
  };
  device.monotonicSeconds = [&] { return now; };
  struct Step {
    double at;
    bool systemSays;
    bool answer;
    int askedSoFar;
  };
  const Step steps[] = {
      {100.0, true, true, 1},   // the first question asks
      {100.0, true, true, 1},   // the same moment: the last answer stands
      {100.9, false, true, 1},  // within the second: not asked, the old answer
      {101.0, false, false, 2}, // a second on: asked again, the change seen
      {101.5, true, false, 2},
      {103.2, true, true, 3},
      {50.0, false, false, 4},  // a clock that went back asks rather than trust an old answer
  };
  for (const Step& s : steps) {
    now = s.at;
    up = s.systemSays;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(device.NetworkReachable(), s.answer) << "at " << s.at;
    EXPECT_EQ(asked, s.askedSoFar) << "at " << s.at;
  }
}

TEST(DeviceTest, AForcedAnswerNeverAsksTheSystem) {
  for (auto [forced, answer] : {std::pair{eng::DesktopDevice::Network::On, true},
                                std::pair{eng::DesktopDevice::Network::Off, false}}) {
    eng::DesktopDevice device(forced);
    int asked = 0;
    device.interfacesUp = [&] {
      ++asked;
      return !answer;
    };
    EXPECT_EQ(device.NetworkReachable(), answer);
    EXPECT_EQ(asked, 0);
  }
}

}  // namespace
