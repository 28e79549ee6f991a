// The window the front end opens: fitted to the screen's usable area, or where
// it was left, and its place read back for the next run, also from full screen.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/World.h"
#include "platform/sdl/Frontend.h"

namespace {

std::optional<eng::WindowRect> Opened(const std::optional<eng::WindowRect>& saved,
                                      bool goFullScreen) {
  eng::World w;
  eng::sdl::FrontendOptions o;
  o.renderer = "software";
  o.holdFrameRate = false;
  o.fitDisplay = true;
  o.savedWindow = saved;
  std::string err;
  auto fe = eng::sdl::Frontend::Create(w, o, &err);
  EXPECT_NE(fe, nullptr) << err;
  if (!fe) return std::nullopt;
  const auto before = fe->WindowPlacement();
  if (goFullScreen) {
    fe->SetFullscreen(true);
    EXPECT_TRUE(fe->Fullscreen());
    // Full screen, the place to remember is still the window's.
    EXPECT_EQ(fe->WindowPlacement(), before);
    fe->SetFullscreen(false);
    EXPECT_FALSE(fe->Fullscreen());
  }
  return before;
}

TEST(WindowPlacementTest, OpensFittedOrWhereItWasLeft) {
  ASSERT_STREQ(std::getenv("SDL_VIDEODRIVER"), "dummy");
  // The screen as the front end will see it.
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Rect usable, bounds;
  ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
  ASSERT_EQ(SDL_GetDisplayBounds(0, &bounds), 0);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  const eng::WindowRect area{usable.x, usable.y, usable.w, usable.h};

  EXPECT_EQ(Opened(std::nullopt, false), eng::FitWindow(area, bounds.w, bounds.h));
  const eng::WindowRect left{20, 30, 700, 420};
  EXPECT_EQ(Opened(left, true), left);
  const eng::WindowRect offScreen{area.x + area.w + 500, area.y, 700, 420};
  EXPECT_EQ(Opened(offScreen, false), eng::KeepOnScreen(offScreen, area));
}

}  // namespace
