#include "platform/WindowFit.h"

#include <algorithm>

#include "platform/Json.h"

namespace eng {
namespace {

// The room for the window's content: the usable area less its frame.
WindowRect Room(const WindowRect& usable, const WindowFrame& frame) {
  return {usable.x + frame.left, usable.y + frame.top, usable.w - frame.left - frame.right,
          usable.h - frame.top - frame.bottom};
}

// A window larger than the room keeps its top left corner (and title bar) on the screen.
int Centred(int start, int room, int size) {
  return start + std::max(0, (room - size) / 2);
}

}  // namespace

WindowRect FitWindow(const WindowRect& usable, int displayW, int displayH,
                     const WindowFrame& frame) {
  const WindowRect room = Room(usable, frame);
  const int w = std::min(room.w, displayW), h = std::min(room.h, displayH);
  // Whole 16:9 steps, so the design's pixels scale evenly in both directions.
  const int step = std::max(std::min(w / 16, h / 9), kSmallestWindowWidth / 16);
  const WindowRect fit{0, 0, 16 * step, 9 * step};
  return {Centred(room.x, room.w, fit.w), Centred(room.y, room.h, fit.h), fit.w, fit.h};
}

WindowRect KeepOnScreen(const WindowRect& saved, const WindowRect& usable,
                        const WindowFrame& frame) {
  const WindowRect room = Room(usable, frame);
  WindowRect r = saved;
  r.w = std::max(kSmallestWindowWidth, std::min(r.w, room.w));
  r.h = std::max(kSmallestWindowHeight, std::min(r.h, room.h));
  // Inside the room where it fits; a window larger than the room starts at its corner.
  r.x = std::max(room.x, std::min(r.x, room.x + room.w - r.w));
  r.y = std::max(room.y, std::min(r.y, room.y + room.h - r.h));
  return r;
}

std::string WindowRectToJson(const WindowRect& r) {
  Json j;
  j["x"] = r.x;
  j["y"] = r.y;
  j["w"] = r.w;
  j["h"] = r.h;
  return j.dump();
}

std::optional<WindowRect> WindowRectFromJson(const std::string& text) {
  const auto j = ParseJson(text);
  WindowRect r;
  if (!j || !ReadInt(*j, "x", r.x) || !ReadInt(*j, "y", r.y) || !ReadInt(*j, "w", r.w) ||
      !ReadInt(*j, "h", r.h))
    return std::nullopt;
  if (r.w < kSmallestWindowWidth || r.h < kSmallestWindowHeight) return std::nullopt;
  for (int v : {r.x, r.y, r.w, r.h})
    if (v < -kFarthestWindowCoordinate || v > kFarthestWindowCoordinate) return std::nullopt;
  return r;
}

}  // namespace eng
