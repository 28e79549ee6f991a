#include "app/Game.h"

#include "app/Boot.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "platform/Analytics.h"
#include "platform/InputScript.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/Store.h"
#include "platform/World.h"
#include "platform/sdl/Frontend.h"
#include "state/GameLog.h"
#include "state/RunOptions.h"

namespace fs = std::filesystem;

namespace coinche::app {
namespace {

constexpr double kHeadlessStep = 1.0 / 60;
// A headless run that neither quits nor reaches --quit-after is stuck: give up
// after this much simulated time rather than spin forever.
constexpr double kHeadlessLimitSeconds = 10 * 3600;
constexpr double kMaxFrameSeconds = 0.1;  // a stall must not jump the game ahead
constexpr double kFrameSeconds = 1.0 / 60;
constexpr double kLongestSleep = 0.5;

// Ctrl-C or a polite kill ends the run the way closing the window does:
// the loop stops and what the player earned is saved on the way out.
// The run's exit code is the shell's usual 128 + the signal number.
std::atomic<int> gStopSignal{0};
std::atomic<bool> gStopRequested{false};

extern "C" void RequestStop(int sig) {
  gStopSignal = sig;
  gStopRequested = true;
}

void InstallStopHandlers() {
  std::signal(SIGINT, RequestStop);
  std::signal(SIGTERM, RequestStop);
}

void Fail(const std::string& message) {
  eng::log::Error(message);
  std::fprintf(stderr, "coinche: %s\n", message.c_str());
}

std::string ResolveDataDir(const Options& o) {
  if (!o.dataDir.empty()) return o.dataDir;
  return DefaultDataDir(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

bool IsDir(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

// COINCHE_ASSETS wins; then the folder the build generated; then an assets
// folder beside the program, for a build that was copied elsewhere.
std::string ResolveAssetDir() {
  if (const char* env = std::getenv("COINCHE_ASSETS"); env != nullptr && env[0] != '\0')
    return env;
  if (IsDir(COINCHE_ASSET_DIR)) return COINCHE_ASSET_DIR;
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    for (const fs::path& p : {exe.parent_path() / "assets",
                              exe.parent_path().parent_path() / "share" / "coinche" / "assets"})
      if (IsDir(p)) return p.string();
  }
  return COINCHE_ASSET_DIR;
}

std::string ScreenshotName(int index, const std::string& moment) {
  std::string safe;
  for (char c : moment) safe += (std::isalnum(static_cast<unsigned char>(c)) || c == '-') ? c : '_';
  char prefix[16];
  std::snprintf(prefix, sizeof prefix, "%03d_", index);
  return prefix + safe + ".png";
}

uint64_t SeedFromClock() {
  auto ns = std::chrono::system_clock::now().time_since_epoch();
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(ns).count());
}

eng::DesktopDevice::Network DeviceNetwork(NetworkOverride n) {
  switch (n) {
    case NetworkOverride::On:
      return eng::DesktopDevice::Network::On;
    case NetworkOverride::Off:
      return eng::DesktopDevice::Network::Off;
    case NetworkOverride::Auto:
      break;
  }
  return eng::DesktopDevice::Network::Auto;
}

int PrintStore(const std::string& dataDir) {
  // Reading only: no folder, log or database file is created.
  std::string error;
  auto store = eng::SqliteStore::Open((fs::path(dataDir) / "prefs.sqlite").string(), &error);
  if (!store) {
    std::fprintf(stderr, "coinche: %s\n", error.c_str());
    return 1;
  }
  std::printf("%s\n", store->ToJson().c_str());
  return 0;
}

int RunHeadless(eng::World& world, const Options& o) {
  const double step = kHeadlessStep * o.timeScale;
  const auto frameLimit = static_cast<uint64_t>(kHeadlessLimitSeconds / kHeadlessStep);
  for (uint64_t frame = 0; !world.QuitRequested() && !gStopRequested; ++frame) {
    if (frame >= frameLimit) {
      Fail("the headless run neither finished nor quit within 10 hours of simulated time "
           "(use --autoplay or --quit-after)");
      return 1;
    }
    world.Step(step);
    if (o.quitAfter && world.clock.GameTime() >= *o.quitAfter) {
      world.Moment("quit");
      break;
    }
  }
  return world.ExitCode();
}

int RunWindow(eng::World& world, eng::sdl::Frontend& frontend, const Options& o) {
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  double slept = 0;  // how long the loop chose to sleep last time round
  while (!world.QuitRequested() && !gStopRequested) {
    if (!frontend.PumpEvents()) break;  // the window was closed: a normal end
    auto frameStart = Clock::now();
    // A stall must not jump the game ahead, but a sleep the loop chose is time that passed:
    // clamping it would run the clock (and the chip bonus countdown) slow while at rest.
    double dt = std::min(std::chrono::duration<double>(frameStart - last).count(), slept + kMaxFrameSeconds);
    slept = 0;
    last = frameStart;
    world.Step(dt * o.timeScale);
    if (o.quitAfter && world.clock.GameTime() >= *o.quitAfter) {
      world.Moment("quit");
      break;
    }
    if (world.QuitRequested()) break;

    bool dirty = world.TakeDirty();
    double idle = world.IdleFor();
    if (dirty || idle <= 0) {
      frontend.Render();
      // Keep to about one frame a display refresh even when presenting does not wait.
      double spent = std::chrono::duration<double>(Clock::now() - frameStart).count();
      if (spent < kFrameSeconds) frontend.WaitForEvent(kFrameSeconds - spent);
    } else {
      // Nothing moves: sleep until input arrives or the next timer is due.
      slept = std::min(idle / o.timeScale, kLongestSleep);
      frontend.WaitForEvent(slept);
    }
  }
  return world.ExitCode();
}

}  // namespace

int RunGame(const Options& o) {
  const std::string dataDir = ResolveDataDir(o);
  if (dataDir.empty()) {
    Fail("no data folder: HOME is not set; pass --data-dir DIR");
    return 1;
  }
  if (o.printStore) return PrintStore(dataDir);

  std::error_code ec;
  fs::create_directories(dataDir, ec);
  if (ec || !IsDir(dataDir)) {
    Fail("cannot create the data folder " + dataDir + ": " +
         (ec ? ec.message() : std::string("not a folder")));
    return 1;
  }
  const fs::path data(dataDir);
  eng::log::OpenFile((data / "coinche.log").string());
  eng::log::Info("coinche " COINCHE_VERSION " starting; data folder " + dataDir);

  // Services outlive the world: its nodes may still use them while it is torn down.
  std::string storeError;
  std::unique_ptr<eng::IKeyValueStore> store =
      eng::SqliteStore::Open((data / "prefs.sqlite").string(), &storeError);
  if (!store) {
    // The open has already logged why; the file stays as it is for the player to rescue.
    std::fprintf(stderr, "coinche: %s\ncoinche: playing on without saving: nothing will be "
                 "saved this run and the file is left untouched\n", storeError.c_str());
    eng::log::Warn("playing on without saving; prefs.sqlite left untouched");
    store = std::make_unique<eng::MemoryStore>();
  }
  coinche::Services services((data / "analytics.jsonl").string());
  eng::DesktopDevice device(DeviceNetwork(o.network));
  device.launchLinks = !o.headless;
  eng::RecordingSoundPlayer silentSound;
  eng::RecordingVibration noVibration;

  // The script is read whole before anything runs: a bad line stops the run
  // before the game starts, named, rather than part way through it.
  eng::InputScript script;
  eng::InputRecorder recorder;
  if (std::string error; (!o.inputScript.empty() && !script.Load(o.inputScript, error)) ||
                         (!o.recordInput.empty() && !recorder.Open(o.recordInput, error))) {
    Fail(error);
    return 1;
  }

  if (!o.gameLog.empty()) {
    gamelog::Open(o.gameLog);
    if (!gamelog::Enabled()) {
      Fail("cannot open the game log " + o.gameLog);
      return 1;
    }
  }

  eng::World world;
  const uint64_t seed = o.seed.value_or(SeedFromClock());
  world.Seed(seed);
  eng::log::Info("seed " + std::to_string(seed) + " (replay with --seed " + std::to_string(seed) +
                 ")");
  if (o.now) world.clock.SetWallStart(*o.now);
  const std::string assets = ResolveAssetDir();
  if (!IsDir(assets)) {
    Fail("no assets folder at " + assets + "; set COINCHE_ASSETS to the folder of the game's art");
    return 1;
  }
  world.resources.SetRoot(assets);
  world.store = store.get();
  world.device = &device;
  world.sound = &silentSound;
  world.vibration = &noVibration;

  // Headless runs need SDL only to draw screenshots.
  std::unique_ptr<eng::sdl::Frontend> frontend;
  if (!o.headless || !o.screenshotDir.empty()) {
    eng::sdl::FrontendOptions fo;
    fo.headless = o.headless;
    fo.renderer = o.renderer;
    fo.title = "Coinche";
    fo.windowWidth = static_cast<int>(eng::World::kDesignWidth);
    fo.windowHeight = static_cast<int>(eng::World::kDesignHeight);
    std::string error;
    frontend = eng::sdl::Frontend::Create(world, fo, &error);
    if (!frontend) {
      Fail((o.headless ? "cannot start the renderer for screenshots: "
                       : "cannot open a window: ") +
           error + (o.headless ? "" : " (no display? try --headless)"));
      return 1;
    }
    if (!o.headless) {
      world.sound = &frontend->Sound();
      world.vibration = &frontend->Vibration();
      device.setClipboard = [f = frontend.get()](const std::string& text) { f->SetClipboard(text); };
    }
  }
  device.onShared = [&world](const std::string&) { world.ShowToast("Copied to the clipboard", 0); };

  // Before the front end goes (also when an exception unwinds), the world
  // falls back to silence: nodes torn down later may still play a sound.
  // The input record and script let go of the world's input before it goes.
  struct Detach {
    eng::World& world;
    eng::DesktopDevice& device;
    eng::ISoundPlayer& sound;
    eng::IVibration& vibration;
    eng::InputRecorder& recorder;
    eng::InputScript& script;
    ~Detach() {
      world.onMoment = nullptr;
      world.sound = &sound;
      world.vibration = &vibration;
      device.setClipboard = nullptr;
      recorder.Detach();
      script.Detach();
    }
  } detach{world, device, silentSound, noVibration, recorder, script};

  if (!o.screenshotDir.empty()) {
    fs::create_directories(o.screenshotDir, ec);
    if (ec || !IsDir(o.screenshotDir)) {
      Fail("cannot create the screenshot folder " + o.screenshotDir + ": " +
           (ec ? ec.message() : std::string("not a folder")));
      return 1;
    }
    world.onMoment = [&, index = 0](const std::string& moment) mutable {
      std::string file = (fs::path(o.screenshotDir) / ScreenshotName(++index, moment)).string();
      if (!frontend->SaveScreenshot(file)) eng::log::Warn("cannot save the screenshot " + file);
    };
  }

  RunOptions run;
  run.autoplay = o.autoplay;
  run.games = o.games;
  run.tableStart = o.tableStart;
  run.stake = o.stake;
  run.target = o.target;
  run.headless = o.headless;
  if (!o.recordInput.empty()) recorder.Attach(world.input);
  if (!o.inputScript.empty()) script.Attach(world);
  coinche::Boot(world, services, run);
  InstallStopHandlers();  // after SDL, which installs its own

  int code = o.headless ? RunHeadless(world, o) : RunWindow(world, *frontend, o);

  if (gStopRequested) {
    eng::log::Info("stopped by signal " + std::to_string(gStopSignal.load()) + "; saving");
    code = 128 + gStopSignal.load();
  }
  // Whatever ended the run, what the player earned reaches the disk.
  world.Suspend();
  if (!store->Flush()) eng::log::Error("the store could not be written at exit");
  gamelog::Close();
  if (code != 0 && world.QuitRequested())
    std::fprintf(stderr, "coinche: the game stopped with exit code %d; details in %s\n", code,
                 (data / "coinche.log").string().c_str());
  eng::log::Info("exit " + std::to_string(code));
  return code;
}

}  // namespace coinche::app
