// The daily wheel drawn by the real front end headless, at each step a player
// sees: waiting, spinning, paid, and the closing form with "skip". Set
// COINCHE_SCREENSHOT_DIR to keep the pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "lobby/DailyBonusUI.h"
#include "platform/sdl/Frontend.h"
#include "scenarios/AppFixture.h"
#include "sdl/PixelTools.h"
#include "state/Dates.h"

namespace {

class WheelShots : public AppFixture {
 protected:
  void SetUp() override {
    store.SetString(keys::kLaunchDate,
                    dates::FormatDateTime(dates::LocalTime(world.clock.WallNow() - 86400)));
    store.Flush();
    frontend_ = HeadlessFrontend(world);
    ASSERT_NE(frontend_, nullptr);
    world.Seed(4);
    RunOptions opt;
    opt.headless = true;
    coinche::Boot(world, services, opt);
    ASSERT_TRUE(RunUntil([] { return DailyBonusUI::Inst && DailyBonusUI::Inst->show == 1; }, 5));
  }
  std::unique_ptr<Png> Shot(const std::string& name) { return SaveShot(*frontend_, dir_, name); }
  // The colours (to 1/8 of each channel) on a ring round the wheel's centre.
  static size_t RingColours(const Png& png, eng::Vec2 c, float r) {
    std::set<int> seen;
    for (int i = 0; i < 64; ++i) {
      const float a = i * 6.2831853f / 64;
      const Rgb p = png.At(int(c.x + r * std::cos(a)), int(c.y + r * std::sin(a)));
      seen.insert((p.r / 32) * 64 + (p.g / 32) * 8 + p.b / 32);
    }
    return seen.size();
  }
  TempDir dir_;
  std::unique_ptr<eng::sdl::Frontend> frontend_;
};

TEST_F(WheelShots, WaitingSpinningPaidAndClosing) {
  Run(1.5);
  SpinWheel& wheel = *SpinWheel::Inst;
  const eng::Vec2 c = eng::Input::CentreOf(wheel.wheel);
  auto waiting = Shot("wheel_waiting");
  // Eight sectors of their own colours between the hub and the rim.
  EXPECT_GE(RingColours(*waiting, c, 150), 8u);
  // The pointer above the wheel is red.
  const eng::Vec2 tip = eng::Input::CentreOf(wheel.GetNode()->Find("Pointer"));
  const Rgb pointer = waiting->At(int(tip.x), int(tip.y) - 10);
  EXPECT_GT(pointer.r, pointer.g + 60) << "no red pointer";

  world.input.Tap(wheel.spinBTN->GetNode());
  Run(2.0);
  Shot("wheel_spinning");
  EXPECT_NE(wheel.wheel->localEuler.z, 0.f);

  ASSERT_TRUE(RunUntil([&] { return wheel.Spun(); }, 8));
  Run(0.2);
  Shot("wheel_paid");

  ASSERT_TRUE(RunUntil([] { return DailyBonusUI::Inst->show == 2; }, 5));
  Run(2.5);
  auto closing = Shot("wheel_closing");
  const eng::Vec2 skip = eng::Input::CentreOf(DailyBonusUI::Inst->skipButton->GetNode());
  const Rgb s = closing->At(int(skip.x) - 60, int(skip.y));
  EXPECT_GT(s.r, s.b + 60) << "no gold skip button";
}

}  // namespace
