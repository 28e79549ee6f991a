#include "platform/sdl/Frontend.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten/html5.h>
#endif

#include <SDL.h>
#include <SDL_ttf.h>
#include <fcntl.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <numbers>
#include <vector>

#include "platform/Log.h"
#include "platform/Wav.h"
#include "platform/sdl/Painter.h"
#include "platform/sdl/Png.h"

namespace eng::sdl {
namespace {

constexpr double kFrame = 1.0 / 60;
// Waits at least this long are rests (the table waiting for the player, a
// countdown between its ticks), not gaps between frames.
constexpr double kRestSeconds = 0.25;

// While it lives, what the sound libraries print on stderr goes nowhere: on a
// machine without a sound card ALSA writes its probing there line by line;
// the outcome is logged once, with SDL's own reason.
class QuietStderr {
 public:
  QuietStderr() {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStderr() {
    std::fflush(stderr);
    if (saved_ >= 0) {
      dup2(saved_, STDERR_FILENO);
      close(saved_);
    }
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

// One voice: a new effect cuts the one playing, as the game expects. The
// effects are short WAV files, played through SDL's own audio queue: each is
// converted once to the device's format, and starting one clears the queue.
class QueueSound final : public ISoundPlayer {
 public:
  void Open() {
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      log::Warn(std::string("no audio (") + SDL_GetError() + "): sound is off");
      return;
    }
    subsystem_ = true;
    // The subsystem can start on a machine without a usable device; opening is the real test.
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have_, 0);
    if (device_ == 0) {
      log::Warn(std::string("no audio device (") + SDL_GetError() + "): sound is off");
      return;
    }
    SDL_PauseAudioDevice(device_, 0);
  }
  void Close() {
    if (device_ != 0) {
      SDL_CloseAudioDevice(device_);
      device_ = 0;
    }
    sounds_.clear();
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
  }
  void Play(const Clip* clip) override {
    if (device_ == 0 || muted_ || !clip) return;
    auto it = sounds_.find(clip->path);
    if (it == sounds_.end()) it = sounds_.emplace(clip->path, Load(clip->path)).first;  // a failure is kept too: logged once
    if (it->second.empty()) return;
    SDL_ClearQueuedAudio(device_);
    SDL_QueueAudio(device_, it->second.data(), static_cast<Uint32>(it->second.size()));
  }
  void Stop() override {
    if (device_ != 0) SDL_ClearQueuedAudio(device_);
  }
  void SetMute(bool mute) override {
    muted_ = mute;
    if (mute) Stop();
  }
  bool Muted() const override { return muted_; }
  long Queued() const { return device_ == 0 ? -1 : static_cast<long>(SDL_GetQueuedAudioSize(device_)); }

 private:
  // The clip's samples in the device's format, or nothing when it cannot be read.
  std::vector<Uint8> Load(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // SDL's reader believes a header's sizes; a damaged one is refused here first.
    if (std::string why; !WavLooksWhole(bytes, &why)) {
      log::Error("cannot load sound " + path + ": " + why);
      return {};
    }
    SDL_AudioSpec clipFormat;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, &clipFormat, &buf, &len)) {
      log::Error("cannot load sound " + path + ": " + SDL_GetError());
      return {};
    }
    std::vector<Uint8> out;
    SDL_AudioCVT cvt;
    const int built = SDL_BuildAudioCVT(&cvt, clipFormat.format, clipFormat.channels, clipFormat.freq, have_.format, have_.channels,
                                        have_.freq);
    if (built < 0) {
      log::Error("cannot convert sound " + path + ": " + SDL_GetError());
    } else {
      std::vector<Uint8> work(static_cast<size_t>(len) * static_cast<size_t>(std::max(1, cvt.len_mult)));
      std::copy(buf, buf + len, work.begin());
      cvt.buf = work.data();
      cvt.len = static_cast<int>(len);
      if (built == 0 || SDL_ConvertAudio(&cvt) == 0) {
        work.resize(built == 0 ? len : static_cast<size_t>(cvt.len_cvt));
        out = std::move(work);
      } else {
        log::Error("cannot convert sound " + path + ": " + SDL_GetError());
      }
    }
    SDL_FreeWAV(buf);
    return out;
  }

  bool subsystem_ = false, muted_ = false;
  SDL_AudioDeviceID device_ = 0;
  SDL_AudioSpec have_{};
  std::map<std::string, std::vector<Uint8>> sounds_;
};

// The desktop has no motor: the view shakes instead, on the world's real clock
// so a headless run and its screenshots agree with the window.
class ShakeVibration final : public IVibration {
 public:
  static constexpr double kSeconds = 0.25;
  explicit ShakeVibration(World& w) : world_(w) {}
  void Vibrate() override {
    start_ = world_.clock.RealTime();
    world_.MarkDirty();
  }
  bool Active() const {
    double t = world_.clock.RealTime() - start_;
    return start_ >= 0 && t >= 0 && t < kSeconds;
  }
  Vec2 Offset() const {
    if (!Active()) return {};
    double t = world_.clock.RealTime() - start_;
    float amp = static_cast<float>(6 * (1 - t / kSeconds));
    return {amp * static_cast<float>(std::sin(t * 2 * std::numbers::pi * 24)),
            0.5f * amp * static_cast<float>(std::cos(t * 2 * std::numbers::pi * 17))};
  }

 private:
  World& world_;
  double start_ = -1;
};

bool IsSoftwareGl(SDL_Renderer* r) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(r, &info) != 0 || std::string(info.name).rfind("opengl", 0) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned);
  constexpr unsigned kGlRenderer = 0x1F01;
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
  if (!name) return false;
  std::string s(reinterpret_cast<const char*>(name));
  log::Info("GL renderer: " + s);
  return s.find("llvmpipe") != std::string::npos || s.find("softpipe") != std::string::npos ||
         s.find("swrast") != std::string::npos;
}

SDL_Renderer* SoftwareRenderer(SDL_Window* w) {
  // The window surface itself must not be a GL emulation either.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
}

// A GPU shows up as a DRM render node; without one any GL is Mesa drawing
// on the CPU, and there is nothing to ask.
bool HasRenderNode() {
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec))
    if (e.path().filename().string().rfind("renderD", 0) == 0) return true;
  return false;
}

// With a render node the GL may still be a software one (a virtual GPU).
// A short-lived child opens it and reports, so that the GL libraries and
// their threads never load into this process unless they are used.
bool ChildFindsSoftwareGl() {
  pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    int code = 2;
    if (SDL_Init(SDL_INIT_VIDEO) == 0) {
      SDL_Window* w = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
      SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED) : nullptr;
      if (r) code = IsSoftwareGl(r) ? 1 : 0;
    }
    _exit(code);  // no exit handlers: they belong to the parent
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return false;
  return WEXITSTATUS(status) == 1;
}

// "auto": a GL that draws on the CPU (llvmpipe) costs ten times what SDL's
// own software renderer does for this game's 2D, and its libraries take
// memory and threads, so it is decided before the window exists.
bool WantsSoftware(const std::string& choice) {
  if (choice == "software") return true;
  if (choice == "gpu") return false;
#if defined(__EMSCRIPTEN__)
  return false;  // the browser's WebGL: a phone's GPU (MakeRenderer falls back to software)
#endif
  if (!HasRenderNode()) {
    log::Info("no GPU render node: using the software renderer");
    return true;
  }
  if (ChildFindsSoftwareGl()) {
    log::Info("software GL: using the software renderer");
    return true;
  }
  return false;
}

SDL_Renderer* MakeRenderer(SDL_Window* w, bool software, bool vsync) {
  if (software) return SoftwareRenderer(w);
  SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
  if (!r) r = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED);
  if (!r) {
    log::Warn(std::string("no accelerated renderer (") + SDL_GetError() + "): drawing in software");
    return SoftwareRenderer(w);
  }
  IsSoftwareGl(r);  // logs the GL's name
  return r;
}

}  // namespace

Vec2 WindowToDesign(Vec2 p, int outW, int outH) {
  Letterbox lb = FitDesign(outW, outH);
  if (lb.scale <= 0) return p;
  return {(p.x - lb.x) / lb.scale, (p.y - lb.y) / lb.scale};
}

// The content rectangle of the first window: the remembered one kept on the
// screen it was on (or the first), else the largest 16:9 that fits there.
WindowRect PlaceWindow(const FrontendOptions& opt, const WindowFrame& frame) {
  int display = 0;
  if (opt.savedWindow) {
    const SDL_Point centre{opt.savedWindow->x + opt.savedWindow->w / 2, opt.savedWindow->y + opt.savedWindow->h / 2};
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
      SDL_Rect b;
      if (SDL_GetDisplayBounds(i, &b) == 0 && SDL_PointInRect(&centre, &b)) display = i;
    }
  }
  SDL_Rect usable{0, 0, opt.windowWidth, opt.windowHeight}, bounds = usable;
  if (SDL_GetDisplayBounds(display, &bounds) != 0) bounds = usable;
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0) usable = bounds;
  const WindowRect area{usable.x, usable.y, usable.w, usable.h};
  return opt.savedWindow ? KeepOnScreen(*opt.savedWindow, area, frame) : FitWindow(area, bounds.w, bounds.h, frame);
}

struct Frontend::Impl {
  Impl(World& w, const FrontendOptions& o) : world(w), opt(o), shake(w) {}
  ~Impl() {
    // Textures before their renderer, the renderer before its window or
    // canvas, fonts before TTF, then the libraries, SDL last.
    painter.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (canvas) SDL_FreeSurface(canvas);
    if (window) SDL_DestroyWindow(window);
    sound.Close();
    if (ttf) TTF_Quit();
    if (sdl) SDL_Quit();
  }

  SDL_Rect Draw(bool partial = false, bool makeCopies = true) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    return painter->Draw(world, w, h, shake.Offset(), partial, makeCopies);
  }

  void Present(const SDL_Rect* region = nullptr) {
    if (region) {
      // The window surface keeps the rest of the last frame: send only what changed.
      SDL_RenderFlush(renderer);
      if (region->w > 0 && region->h > 0) SDL_UpdateWindowSurfaceRects(window, region, 1);
    } else {
      SDL_RenderPresent(renderer);
    }
    // Without vsync a busy animation would spin the CPU: hold frames to 60 a second.
    uint64_t now = SDL_GetTicks64();
    uint64_t due = lastPresent + static_cast<uint64_t>(kFrame * 1000);
    if (!vsync && opt.holdFrameRate && now < due) SDL_Delay(static_cast<Uint32>(due - now));
    lastPresent = SDL_GetTicks64();
  }

  // Seconds until the front end itself needs a frame: toast fades and the
  // shake move without the world knowing.
  double NextFrameIn() const {
    if (shake.Active()) return kFrame;
    double now = world.clock.RealTime(), best = 1e9;
    for (const Toast& t : world.Toasts()) {
      double fadeOut = t.until - kToastFadeOut;
      if (now < t.shownAt + kToastFadeIn || now >= fadeOut) return kFrame;
      best = std::min(best, fadeOut - now);
    }
    return best;
  }

  World& world;
  FrontendOptions opt;
  bool sdl = false, ttf = false, vsync = false;
  bool partial = false;  // software into the window surface: frames may redraw a region
  SDL_Rect lastRegion{0, 0, 0, 0};
  SDL_Window* window = nullptr;
  SDL_Surface* canvas = nullptr;  // headless drawing target
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<Painter> painter;
  QueueSound sound;
  ShakeVibration shake;
  std::map<SDL_FingerID, int> fingers;  // touch fingers -> pointer ids (the mouse is 0)
  int nextFinger = 1;
  uint64_t lastPresent = 0;
  std::optional<WindowRect> windowed;  // where the window was before it went full screen
};

Frontend::Frontend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Frontend::~Frontend() = default;

std::unique_ptr<Frontend> Frontend::Create(World& world, const FrontendOptions& opt, std::string* error) {
  auto impl = std::make_unique<Impl>(world, opt);
  Impl& d = *impl;  // on failure, ~Impl undoes whatever was set up
  auto fail = [&](const std::string& what) -> std::unique_ptr<Frontend> {
    if (error) *error = what;
    log::Error(what);
    return nullptr;
  };
  if (opt.renderer != "auto" && opt.renderer != "software" && opt.renderer != "gpu")
    return fail("unknown renderer '" + opt.renderer + "' (auto, software or gpu)");
  // Asked before SDL starts here: the probe's child must not inherit a display connection.
  const bool software = opt.headless || WantsSoftware(opt.renderer);
  // Headless needs no subsystem at all: a software renderer on a surface.
  if (SDL_Init(opt.headless ? 0 : SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    return fail(std::string("cannot start SDL: ") + SDL_GetError());
  d.sdl = true;
  if (TTF_Init() != 0) return fail(std::string("cannot start SDL_ttf: ") + TTF_GetError());
  d.ttf = true;
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");  // cards are drawn scaled down

  if (opt.headless) {
    // ARGB8888: the format SDL's software blitters and fills are fastest on (as a window's).
    d.canvas = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(World::kDesignWidth),
                                              static_cast<int>(World::kDesignHeight), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!d.canvas) return fail(std::string("cannot make the canvas: ") + SDL_GetError());
    d.renderer = SDL_CreateSoftwareRenderer(d.canvas);
    if (!d.renderer) return fail(std::string("cannot make the software renderer: ") + SDL_GetError());
  } else {
#if defined(__GLIBC__)
    // Pictures are large buffers that come and go with the screens; once a
    // few were freed glibc would raise its threshold and keep their memory in
    // the heap for good. Held at its default, they go back to the system.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, opt.holdFrameRate ? "1" : "0");
    // The window is made for the renderer it will have, so SDL never has to make it again.
#if defined(__EMSCRIPTEN__)
    // A canvas of device pixels, sized by the page's style sheet and followed
    // in PumpEvents: SDL's own high-DPI canvas leaves a software frame in its
    // top-left corner.
    Uint32 flags = software ? 0 : SDL_WINDOW_OPENGL;
#else
    Uint32 flags =
        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (software ? 0 : SDL_WINDOW_OPENGL);
#endif
    WindowRect at{static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED),
                  std::max(1, opt.windowWidth), std::max(1, opt.windowHeight)};
    if (opt.fitDisplay) at = PlaceWindow(opt, {});
    d.window = SDL_CreateWindow(opt.title.c_str(), at.x, at.y, at.w, at.h, flags);
    if (!d.window && !software)  // no GL at all: the renderer falls back to software
      d.window = SDL_CreateWindow(opt.title.c_str(), at.x, at.y, at.w, at.h, flags & ~SDL_WINDOW_OPENGL);
    if (!d.window) return fail(std::string("cannot open a window: ") + SDL_GetError());
    if (opt.fitDisplay) {
      // The window manager's frame is known only once the window is up: the
      // title bar must fit on the screen too, so the window is placed again.
      SDL_PumpEvents();
      WindowFrame frame;
      if (SDL_GetWindowBordersSize(d.window, &frame.top, &frame.left, &frame.bottom, &frame.right) == 0 &&
          (frame.top > 0 || frame.left > 0 || frame.bottom > 0 || frame.right > 0)) {
        const WindowRect framed = PlaceWindow(opt, frame);
        SDL_SetWindowSize(d.window, framed.w, framed.h);
        SDL_SetWindowPosition(d.window, framed.x, framed.y);
      }
    }
    d.renderer = MakeRenderer(d.window, software, opt.holdFrameRate);
    if (!d.renderer) return fail(std::string("cannot make a renderer: ") + SDL_GetError());
    SDL_RenderSetVSync(d.renderer, opt.holdFrameRate ? 1 : 0);  // the software renderer may still refuse
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(d.renderer, &info) == 0) {
      d.vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
      log::Info(std::string("renderer: ") + info.name + (d.vsync ? " (vsync)" : ""));
    }
    std::string icon = (std::filesystem::path(world.resources.Root()) / "UI" / "icon.png").string();
    if (std::filesystem::exists(icon)) {
      if (SDL_Surface* s = LoadPng(icon)) {
        SDL_SetWindowIcon(d.window, s);
        SDL_FreeSurface(s);
      }
    }
    SDL_StartTextInput();
    d.sound.Open();
  }
  d.painter = std::make_unique<Painter>(d.renderer, opt.ownBlits);
  if (d.window && opt.dirtyRects) {
    SDL_RendererInfo info;
    d.partial =
        SDL_GetRendererInfo(d.renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  }
  return std::unique_ptr<Frontend>(new Frontend(std::move(impl)));
}

std::optional<WindowRect> Frontend::WindowPlacement() const {
  const Impl& d = *impl_;
  if (!d.window) return std::nullopt;
  if (Fullscreen()) return d.windowed;
  WindowRect r;
  SDL_GetWindowPosition(d.window, &r.x, &r.y);
  SDL_GetWindowSize(d.window, &r.w, &r.h);
  return r;
}

bool Frontend::Fullscreen() const {
  return impl_->window && (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Frontend::SetFullscreen(bool on) {
  Impl& d = *impl_;
  if (!d.window || on == Fullscreen()) return;
  if (on) d.windowed = WindowPlacement();
  // The desktop's own mode: no mode switch, the letterbox scales the table.
  if (SDL_SetWindowFullscreen(d.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    log::Warn(std::string("cannot switch full screen: ") + SDL_GetError());
  else
    log::Info(on ? "full screen" : "windowed");
  d.painter->Invalidate();
  d.world.MarkDirty();
}

bool Frontend::PumpEvents() {
  Impl& d = *impl_;
  if (!d.window) return true;
  World& w = d.world;
  Input& in = w.input;
  int ww = 0, wh = 0;
  SDL_GetWindowSize(d.window, &ww, &wh);
  // Event positions are in window points; the letterbox maps them to design pixels.
  auto at = [&](float x, float y) { return WindowToDesign({x, y}, ww, wh); };
  bool open = true;
#if defined(__EMSCRIPTEN__)
  if (d.window) {
    // The canvas follows the page: its CSS size in device pixels.
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size("#canvas", &cssW, &cssH);
    const double ratio = emscripten_get_device_pixel_ratio();
    const int pw = std::max(1, static_cast<int>(cssW * ratio)), ph = std::max(1, static_cast<int>(cssH * ratio));
    if (pw != ww || ph != wh) {
      SDL_SetWindowSize(d.window, pw, ph);
      SDL_GetWindowSize(d.window, &ww, &wh);
      d.painter->Invalidate();
      w.MarkDirty();
    }
  }
#endif
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        open = false;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
        // Out of sight once minimised or hidden; a window merely behind
        // another, or without the focus, is still the player's to watch.
        w.SetBackground((SDL_GetWindowFlags(d.window) &
                         (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0);
        SDL_GetWindowSize(d.window, &ww, &wh);
        d.painter->Invalidate();
        w.MarkDirty();  // resized, exposed, restored: draw again
        break;
      // A touch also arrives as a made-up mouse event; the finger events already carry it.
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
          in.PointerDown(0, at(e.button.x, e.button.y));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
          in.PointerUp(0, at(e.button.x, e.button.y));
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) in.PointerMove(0, at(e.motion.x, e.motion.y));
        break;
      // Each notch of the wheel is a key of its own, so it records and plays back like one.
      case SDL_MOUSEWHEEL: {
        const int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        for (int i = 0; i < std::abs(notches); ++i) in.Key(notches > 0 ? "WheelUp" : "WheelDown");
        break;
      }
      case SDL_FINGERDOWN: {
        int id = d.nextFinger++;
        d.fingers[e.tfinger.fingerId] = id;
        in.PointerDown(id, at(e.tfinger.x * ww, e.tfinger.y * wh));
        break;
      }
      case SDL_FINGERMOTION:
        if (auto it = d.fingers.find(e.tfinger.fingerId); it != d.fingers.end())
          in.PointerMove(it->second, at(e.tfinger.x * ww, e.tfinger.y * wh));
        break;
      case SDL_FINGERUP:
        if (auto it = d.fingers.find(e.tfinger.fingerId); it != d.fingers.end()) {
          in.PointerUp(it->second, at(e.tfinger.x * ww, e.tfinger.y * wh));
          d.fingers.erase(it);
        }
        break;
      case SDL_KEYDOWN:
        switch (e.key.keysym.sym) {
          case SDLK_ESCAPE:
          case SDLK_AC_BACK:
            in.BackKey();
            break;
          case SDLK_BACKSPACE:
            in.Backspace();
            break;
          case SDLK_F11:
            if (!e.key.repeat) SetFullscreen(!Fullscreen());
            break;
          case SDLK_RETURN:
          case SDLK_KP_ENTER:
            if (e.key.keysym.mod & KMOD_ALT) {
              if (!e.key.repeat) SetFullscreen(!Fullscreen());
              break;
            }
            in.TextEntered("\n");  // text input never carries Enter; a field ends its edit on it
            break;
          case SDLK_SPACE:
            in.Key("Space");
            break;
          case SDLK_RIGHT:
            in.Key("Right");
            break;
          case SDLK_LEFT:
            in.Key("Left");
            break;
          case SDLK_UP:
            in.Key("Up");
            break;
          case SDLK_DOWN:
            in.Key("Down");
            break;
          case SDLK_l:
            if (!e.key.repeat) in.Key("L");  // held down, it is still one press
            break;
          default:
            break;
        }
        w.MarkDirty();
        break;
      case SDL_TEXTINPUT:
        in.TextEntered(e.text.text);
        w.MarkDirty();
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        w.Suspend();
        w.SetBackground(true);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        w.SetBackground(false);
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        d.painter->DropTextures();
        w.MarkDirty();
        break;
      default:
        break;
    }
  }
  return open;
}

void Frontend::WaitForEvent(double seconds) {
  Impl& d = *impl_;
  if (!d.window) return;
  // Capped so a wake-up is never far off even if the world misjudged.
  double wait = std::clamp(std::min(seconds, d.NextFrameIn()), 0.0, 1.0);
  // A rest, not a pause between frames: what is kept only to draw frames fast can go.
  if (wait >= kRestSeconds && d.painter->Trim()) {
#if defined(__GLIBC__)
    malloc_trim(0);  // the small blocks freed with them leave holes only trimming gives back
#endif
  }
  int ms = static_cast<int>(std::ceil(wait * 1000));
  if (ms > 0) SDL_WaitEventTimeout(nullptr, ms);
  if (d.NextFrameIn() <= kFrame) d.world.MarkDirty();  // our own animation wants this frame
}

void Frontend::Render() {
  Impl& d = *impl_;
  if (!d.window) return;
  if (!d.partial) {
    d.lastRegion = d.Draw();
    d.Present();
    return;
  }
  d.lastRegion = d.Draw(true);
  d.Present(&d.lastRegion);
}

Rect Frontend::LastRegion() const {
  const SDL_Rect& r = impl_->lastRegion;
  return {static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w),
          static_cast<float>(r.h)};
}

bool Frontend::SaveScreenshot(const std::string& pngPath, bool drawFirst) {
  Impl& d = *impl_;
  if (drawFirst) d.Draw(false, false);
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(d.renderer, &w, &h);
  std::error_code ec;
  auto dir = std::filesystem::path(pngPath).parent_path();
  if (!dir.empty()) std::filesystem::create_directories(dir, ec);
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  // Read back before presenting: after it the back buffer's content is undefined.
  bool ok = shot && SDL_RenderReadPixels(d.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0 &&
            SavePng(shot, pngPath);
  if (!ok) log::Error("cannot save screenshot " + pngPath + ": " + SDL_GetError());
  if (shot) SDL_FreeSurface(shot);
  if (d.window && drawFirst) d.Present();
  return ok;
}

ISoundPlayer& Frontend::Sound() { return impl_->sound; }
long Frontend::QueuedSoundBytes() const { return impl_->sound.Queued(); }
IVibration& Frontend::Vibration() { return impl_->shake; }

void Frontend::SetClipboard(const std::string& text) {
  if (!impl_->window) {
    log::Info("clipboard (headless): " + text);
    return;
  }
  if (SDL_SetClipboardText(text.c_str()) != 0) log::Error(std::string("cannot set the clipboard: ") + SDL_GetError());
}

}  // namespace eng::sdl
