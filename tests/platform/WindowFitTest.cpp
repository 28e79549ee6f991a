/*
 * Checks window sizes and positions on plain rectangles, so no real screen is needed. A first
 * window is worked out from the usable area, the display size and the window's frame. A remembered
 * one is tested in two separate parts: its trip through JSON, and its fit to the present screen.
 * Expected rectangles are exact, so a change in rounding fails a case.
 */
#include <gtest/gtest.h>

#include "platform/WindowFit.h"

namespace eng {

// Has to sit in eng rather than the unnamed namespace below, because GoogleTest finds it by
// argument-dependent lookup.
void PrintTo(const WindowRect& r, std::ostream* os) {
  *os << r.w << "x" << r.h << " at " << r.x << "," << r.y;
}

namespace {

TEST(WindowFitTest, FirstWindowIsTheLargestSixteenByNineThatFitsCentred) {
  struct Case {
    const char* what;
    WindowRect usable;
    int displayW, displayH;
    WindowFrame frame;
    WindowRect want;
  };
  // With the 30-pixel title bar, 690 of 720 rows are left: 690 / 9 gives 76 whole steps, so
  // 1216x684. The spare 64 columns and 6 rows are halved, giving x = 32 and y = 30 + 3.
  const Case cases[] = {
      {"a 16:9 screen, no panels", {0, 0, 1920, 1080}, 1920, 1080, {}, {0, 0, 1920, 1080}},
      {"a small 16:9 screen", {0, 0, 800, 450}, 800, 450, {}, {0, 0, 800, 450}},
      {"a title bar on 1280x720", {0, 0, 1280, 720}, 1280, 720, {30, 0, 0, 0}, {32, 33, 1216, 684}},
      {"a panel and a frame", {0, 32, 1920, 1048}, 1920, 1080, {28, 2, 2, 2}, {56, 60, 1808, 1017}},
      {"a 4:3 screen: the width decides", {0, 0, 1024, 768}, 1024, 768, {}, {0, 96, 1024, 576}},
      {"an ultra-wide screen: the height decides",
       {0, 0, 3440, 1440},
       3440,
       1440,
       {},
       {440, 0, 2560, 1440}},
      {"a second screen to the right",
       {1920, 0, 1280, 1024},
       1280,
       1024,
       {},
       {1920, 152, 1280, 720}},
      {"sizes between 16:9 steps round down", {0, 0, 1366, 768}, 1366, 768, {}, {3, 1, 1360, 765}},
      {"never larger than the display", {0, 0, 4000, 3000}, 1600, 900, {}, {1200, 1050, 1600, 900}},
      {"a tiny screen still gets the smallest window",
       {0, 0, 600, 400},
       600,
       400,
       {},
       {0, 20, 640, 360}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FitWindow(c.usable, c.displayW, c.displayH, c.frame), c.want) << c.what;
}

TEST(WindowFitTest, ARememberedWindowIsKeptOnTheScreen) {
  const WindowRect screen{0, 0, 1280, 720};
  struct Case {
    const char* what;
    WindowRect saved, want;
  };
  // A width of 900 on 1280 leaves x at most 380, so 1000 is pulled back to that.
  const Case cases[] = {
      {"where it was", {100, 50, 900, 506}, {100, 50, 900, 506}},
      {"off the right edge", {1000, 50, 900, 506}, {380, 50, 900, 506}},
      {"on a screen no longer there", {-2000, -900, 900, 506}, {0, 0, 900, 506}},
      {"larger than this screen", {0, 0, 1920, 1080}, {0, 0, 1280, 720}},
      {"smaller than the smallest", {10, 10, 300, 200}, {10, 10, 640, 360}},
  };
  for (const Case& c : cases) EXPECT_EQ(KeepOnScreen(c.saved, screen), c.want) << c.what;
}

TEST(WindowFitTest, TheRememberedWindowReadsBackAndNothingElseDoes) {
  const WindowRect r{-40, 25, 1024, 576};
  EXPECT_EQ(WindowRectFromJson(WindowRectToJson(r)), r);
  // A width of 100 is refused here, although KeepOnScreen raises a width of 300 to 640. A negative
  // x, as in r, is valid.
  for (const char* bad :
       {"", "{", "[]", R"({"x":0,"y":0,"w":1024})", R"({"x":0,"y":0,"w":"1024","h":576})",
        R"({"x":0,"y":0,"w":100,"h":576})", R"({"x":0.5,"y":0,"w":1024,"h":576})",
        // Sums of these (the centre, the far edge) overflow an int.
        R"({"x":2147483647,"y":2147483647,"w":2147483647,"h":2147483647})",
        R"({"x":-2147483648,"y":0,"w":1024,"h":576})", R"({"x":0,"y":0,"w":1024,"h":2000000})"})
    EXPECT_FALSE(WindowRectFromJson(bad).has_value()) << bad;
}

}  // namespace
}  // namespace eng
