/*
 * Drives the busy indicator on simulated time: switching it on brings it in front of its siblings,
 * and switching it on again restarts its countdown.
 */
#include <gtest/gtest.h>

#include "platform/World.h"
#include "screens/Preloader.h"

namespace {

TEST(Preloader, SwitchesItselfOffFifteenSecondsAfterTheLastSwitchOn) {
  eng::World world;
  world.resources.SetRoot(COINCHE_ASSET_DIR);
  Preloader* p = coinche::CreatePreloader(world);
  world.CreateNode("SceneThing");  // drawn after the indicator until it moves to the front
  world.Step(1.0 / 60);
  EXPECT_FALSE(p->On());
  p->PreloaderOnOff(true);
  EXPECT_TRUE(p->On());
  EXPECT_EQ(p->GetNode()->SiblingIndex(), world.Root()->ChildCount() - 1);
  world.RunFor(10);
  p->PreloaderOnOff(true);
  // Now 24 s after the first switch-on but only 14 s after the second.
  world.RunFor(14);
  EXPECT_TRUE(p->On());
  world.RunFor(1.1);
  EXPECT_FALSE(p->On());
  p->PreloaderOnOff(true);
  p->PreloaderOnOff(false);
  world.RunFor(16);
  EXPECT_FALSE(p->On());
}

}  // namespace
