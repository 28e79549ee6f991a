// Where the game's window opens: the largest 16:9 window that fits the
// display's usable area (the screen less its panels and docks, and less the
// window's own frame), centred there; or where the player left it, kept on
// the screen. Pure arithmetic, so the choice is tested without a display.
#pragma once
#include <optional>
#include <string>

namespace eng {

struct WindowRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const WindowRect&) const = default;
};

// The frame a window manager draws around the window's content.
struct WindowFrame {
  int top = 0, left = 0, bottom = 0, right = 0;
};

inline constexpr int kSmallestWindowWidth = 640, kSmallestWindowHeight = 360;
// No screen is this far from the origin nor this large: a stored place beyond it is not
// a window's, and its sums (the centre, the far edge) must stay within an int.
inline constexpr int kFarthestWindowCoordinate = 1 << 20;

// The content rectangle of a first window on a display of displayW x displayH
// whose usable area is `usable`.
WindowRect FitWindow(const WindowRect& usable, int displayW, int displayH,
                     const WindowFrame& frame = {});

// A remembered window, moved and shrunk as little as needed to lie within
// `usable` again (another screen, a smaller one), never below the smallest size.
WindowRect KeepOnScreen(const WindowRect& saved, const WindowRect& usable,
                        const WindowFrame& frame = {});

// The remembered window as a small JSON file's text, and back (nullopt for
// anything but a well-formed record of a window at least the smallest size).
std::string WindowRectToJson(const WindowRect& r);
std::optional<WindowRect> WindowRectFromJson(const std::string& text);

}  // namespace eng
