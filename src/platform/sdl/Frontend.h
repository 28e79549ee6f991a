// The desktop front end: a window (or an off-screen canvas when headless)
// that shows the world, feeds it mouse, touch and keys, plays its sounds and
// shakes the view when the game asks to vibrate. SDL stays behind this header.
//
// A typical loop:
//   while (fe->PumpEvents() && !world.QuitRequested()) {
//     world.Step(dt);
//     if (world.TakeDirty()) fe->Render();
//     fe->WaitForEvent(world.IdleFor());
//   }
// The app wires world.sound / world.vibration to Sound() / Vibration().
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Services.h"
#include "platform/WindowFit.h"
#include "platform/World.h"

namespace eng::sdl {

struct FrontendOptions {
  bool headless = false;          // no window; draws only when a screenshot is asked
  std::string renderer = "auto";  // "software" | "gpu" | "auto"
  std::string title = "Coinche";
  int windowWidth = 1280, windowHeight = 720;
  // Without vsync, presenting waits out the rest of a 1/60 s frame; a
  // benchmark of the drawing turns that off.
  bool holdFrameRate = true;
  // In software, a window frame redraws and presents only the region that changed.
  bool dirtyRects = true;
  // The window opens at the largest 16:9 size the screen has room for, or at
  // `savedWindow` kept on the screen, instead of windowWidth x windowHeight.
  bool fitDisplay = false;
  std::optional<WindowRect> savedWindow;
  // In a software window, blended pictures are written by the front end itself
  // and a frame's unchanged first layers kept as one picture: the same pixels
  // as SDL's own drawing, for a fraction of the CPU.
  bool ownBlits = true;
};

// The design point under a point of an output of outW x outH (window points
// or pixels alike: the letterbox is uniform, so both give the same answer).
Vec2 WindowToDesign(Vec2 p, int outW, int outH);

class Frontend {
 public:
  // nullptr and *error on failure (e.g. no display in window mode).
  static std::unique_ptr<Frontend> Create(World& world, const FrontendOptions& opt, std::string* error);
  ~Frontend();
  Frontend(const Frontend&) = delete;
  Frontend& operator=(const Frontend&) = delete;

  // Moves pending SDL events into world.input. False once the window was asked to close.
  bool PumpEvents();
  // Window mode: sleeps until the next input or `seconds`, whichever is first.
  void WaitForEvent(double seconds);
  // Draws the world into the window (window mode; nothing when headless).
  void Render();
  // Draws the current world and writes it as a PNG, with or without a window;
  // with drawFirst false, writes what the output holds from the last frame.
  bool SaveScreenshot(const std::string& pngPath, bool drawFirst = true);
  // Plays through SDL's audio queue; silent, but still a player, without an audio device or headless.
  ISoundPlayer& Sound();
  // Bytes of sound waiting to be played; -1 without an audio device.
  long QueuedSoundBytes() const;
  // A short shake of the view.
  IVibration& Vibration();
  void SetClipboard(const std::string& text);
  // Where the window is (its content), or was before it went full screen: what to remember.
  std::optional<WindowRect> WindowPlacement() const;
  // F11 and Alt+Enter switch between these.
  void SetFullscreen(bool on);
  bool Fullscreen() const;
  // The output pixels the last Render drew again (the whole output, a region, or nothing).
  Rect LastRegion() const;
  // The rectangles within it that were drawn and sent to the window.
  std::vector<Rect> LastRegions() const;

 private:
  struct Impl;
  explicit Frontend(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng::sdl
