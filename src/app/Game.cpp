#include "app/Game.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>

#include "app/Boot.h"
#include "app/DataLock.h"
#include "app/RunChecks.h"
#include "app/Stall.h"
#include "platform/Analytics.h"
#include "platform/FrameLoop.h"
#include "platform/InputScript.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/Store.h"
#include "platform/World.h"
#include "platform/sdl/Frontend.h"
#include "screens/SaveFailure.h"
#include "state/GameLog.h"
#include "state/ReplayLog.h"
#include "state/RunOptions.h"
#include "table/ReplayDirector.h"

namespace fs = std::filesystem;

namespace coinche::app {
namespace {

constexpr double kHeadlessStep = 1.0 / 60;
// Where the window was when the game last closed: a file of its own, since it
// belongs to this machine's screen rather than to the player's progress.
constexpr const char* kWindowFile = "window.json";

std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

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
  std::signal(SIGHUP, RequestStop);  // the terminal closed
}

void Fail(const std::string& message) {
  eng::log::Error(message);
  std::fprintf(stderr, "coinche: %s\n", message.c_str());
}

std::string ResolveDataDir(const Options& o) {
  if (!o.dataDir.empty()) return o.dataDir;
  return DefaultDataDir(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

// --saves-dir wins, then COINCHE_SAVES_DIR, then saves/ in the data folder.
std::string ResolveSavesDir(const Options& o, const fs::path& data) {
  if (!o.savesDir.empty()) return o.savesDir;
  if (const char* env = std::getenv("COINCHE_SAVES_DIR"); env != nullptr && env[0] != '\0')
    return env;
  return (data / "saves").string();
}

// --probe-url wins, then COINCHE_PROBE_URL; only web addresses are probed.
std::string ResolveProbeUrl(const Options& o) {
  if (!o.probeUrl.empty()) return o.probeUrl;
  const char* env = std::getenv("COINCHE_PROBE_URL");
  if (env == nullptr || env[0] == '\0') return {};
  const std::string url = env;
  if (url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0) return url;
  eng::log::Warn("COINCHE_PROBE_URL is not an http or https address; no connection probe");
  return {};
}

bool IsDir(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

// COINCHE_ASSETS wins; then the folder the build generated; then an assets
// folder beside the program, for a build that was copied elsewhere.
std::string ResolveAssetDir() {
  if (const char* env = std::getenv("COINCHE_ASSETS"); env != nullptr && env[0] != '\0') return env;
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

std::string StallMessage(bool autoplay) {
  return autoplay ? "the game made no progress for an hour of game time (no game event); stopping"
                  : "nothing happened for an hour of game time (no game event); stopping "
                    "(use --autoplay or --quit-after)";
}

int RunHeadless(eng::World& world, const Options& o) {
  const double step = kHeadlessStep * o.timeScale;
  const double quitAt = o.quitAfter.value_or(1e300);
  StallDetector stall;
  while (!world.QuitRequested() && !gStopRequested) {
    if (stall.Stalled(gamelog::EventCount(), world.clock.GameTime())) {
      Fail(StallMessage(o.autoplay));
      return 1;
    }
    // Frames with nothing due pass on the clock alone; they land on the same
    // 1/60 s grid as stepping, so every wait ends on the same frame. A run
    // with nothing ever due again skips no further than its stall deadline.
    world.SkipIdleFrames(step, 1e300, std::min(quitAt, stall.Deadline()));
    world.Step(step);
    if (o.quitAfter && world.clock.GameTime() >= *o.quitAfter) {
      world.Moment("quit");
      break;
    }
  }
  return world.ExitCode();
}

// The window as the frame loop sees it.
class WindowHost final : public eng::FrameHost {
 public:
  explicit WindowHost(eng::sdl::Frontend& frontend) : frontend_(frontend) {}
  bool PumpEvents() override { return frontend_.PumpEvents(); }
  void Render() override { frontend_.Render(); }
  void WaitForEvent(double seconds) override { frontend_.WaitForEvent(seconds); }
  double Now() override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }

 private:
  eng::sdl::Frontend& frontend_;
};

// How far a replay's "next trick" may run on undrawn: more than any trick takes.
constexpr int kLongestSkipFrames = 60 * 60 * 5;

int RunWindow(eng::World& world, eng::sdl::Frontend& frontend, const Options& o) {
  WindowHost host(frontend);
  eng::FrameLoop loop(world, host, o.timeScale);
  loop.QuitAfter(o.quitAfter);
  while (!gStopRequested && loop.Turn()) {
    // A replay going on to the next trick runs the game on simulated time, undrawn.
    for (int i = 0; i < kLongestSkipFrames && ReplayDirector::Inst &&
                    ReplayDirector::Inst->FastForward() && !world.QuitRequested();
         ++i)
      world.Step(kHeadlessStep);
  }
  eng::log::Info("window: " + std::to_string(loop.Renders()) + " frames drawn in " +
                 std::to_string(loop.Steps()) + " steps over " +
                 std::to_string(world.clock.RealTime()) + " s");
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
  // A log that cannot be replayed is refused before anything starts.
  replay::LoggedGame replayed;
  if (std::string why; !o.replay.empty() &&
                       !replay::ReadGameFile(o.replay, o.replayGame.value_or(1), replayed, why)) {
    Fail(why);
    return 1;
  }
  const bool replaying = !o.replay.empty();

  std::error_code ec;
  fs::create_directories(dataDir, ec);
  if (ec || !IsDir(dataDir)) {
    Fail("cannot create the data folder " + dataDir + ": " +
         (ec ? ec.message() : std::string("not a folder")));
    return 1;
  }
  const fs::path data(dataDir);
  DataLock dataLock;
  if (std::string why; !dataLock.Take(dataDir, &why)) {
    Fail(why);
    return 1;
  }
  eng::log::OpenFile((data / "coinche.log").string());
  eng::log::Info("coinche " COINCHE_VERSION " starting; data folder " + dataDir);

  // Services outlive the world: its nodes may still use them while it is torn down.
  std::string storeError;
  std::string storeReadWhy;
  std::unique_ptr<eng::BufferedStore> store;
  if (replaying) {
    // A replay plays with a profile of its own, thrown away at the end: the
    // player's coins, settings and quests are never read or written.
    store = std::make_unique<eng::MemoryStore>();
    ReplayDirector::PrepareStore(*store, replayed);
  } else {
    store = eng::SqliteStore::Open((data / "prefs.sqlite").string(), &storeError, &storeReadWhy,
                                   static_cast<int>(std::lround(o.storeWait * 1000)));
  }
  if (!store) {
    // The open has already logged why; the file stays as it is for the player to rescue.
    std::fprintf(stderr,
                 "coinche: %s\ncoinche: playing on without saving: nothing will be "
                 "saved this run and the file is left untouched\n",
                 storeError.c_str());
    eng::log::Warn("playing on without saving; prefs.sqlite left untouched");
    auto memory = std::make_unique<eng::MemoryStore>();
    // Every save then says it was not stored, and the run ends with 1.
    memory->SetFlushFails(true, "the store could not be read at start: " + storeReadWhy);
    store = std::move(memory);
  }
  SaveFailureReport saveFailures;
  coinche::Services services(replaying ? std::string() : (data / "analytics.jsonl").string());
  // A replay signs in nowhere and keeps no scores: it must leave the player's files as they were.
  if (!replaying)
    services.gamesService.Configure(ResolveSavesDir(o, data), (data / "leaderboard.json").string());
  houseads::ConfigureFailures(services.advertising.config, o.adsFail,
                              std::getenv("COINCHE_ADS_FAIL"));
  eng::DesktopDevice device(DeviceNetwork(o.network));
  device.launchLinks = !o.headless;
  eng::SilentSoundPlayer silentSound;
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
    gamelog::SetRuleEventsOnly(replaying);
    if (!gamelog::Enabled()) {
      Fail("cannot open the game log " + o.gameLog);
      return 1;
    }
  }

  eng::World world;
  // A replay draws its pauses (and the player's avatar) from one fixed seed, so
  // that it looks the same each time and a recorded Space or Right lands on the
  // same trick.
  const uint64_t seed = o.seed.value_or(replaying ? 1 : SeedFromClock());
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
  if (std::string why = MissingDisplay(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"),
                                       std::getenv("SDL_VIDEODRIVER"));
      !o.headless && !why.empty()) {
    Fail(why);
    return 1;
  }
  if (!o.headless || !o.screenshotDir.empty()) {
    eng::sdl::FrontendOptions fo;
    fo.headless = o.headless;
    fo.renderer = o.renderer;
    fo.title = "Coinche";
    fo.windowWidth = static_cast<int>(eng::World::kDesignWidth);
    fo.windowHeight = static_cast<int>(eng::World::kDesignHeight);
    fo.fitDisplay = true;
    fo.savedWindow = eng::WindowRectFromJson(ReadText(data / kWindowFile));
    std::string error;
    frontend = eng::sdl::Frontend::Create(world, fo, &error);
    if (!frontend) {
      Fail((o.headless ? "cannot start the renderer for screenshots: " : "cannot open a window: ") +
           error + (o.headless ? "" : " (no display? try --headless)"));
      return 1;
    }
    if (!o.headless) {
      world.sound = &frontend->Sound();
      world.vibration = &frontend->Vibration();
      device.setClipboard = [f = frontend.get()](const std::string& text) {
        f->SetClipboard(text);
      };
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
    SaveFailureReport& saveFailures;
    ~Detach() {
      saveFailures.StopAlerts();  // a world being torn down can show nothing
      world.onMoment = nullptr;
      world.sound = &sound;
      world.vibration = &vibration;
      device.setClipboard = nullptr;
      recorder.Detach();
      script.Detach();
    }
  } detach{world, device, silentSound, noVibration, recorder, script, saveFailures};

  if (!o.screenshotDir.empty()) {
    fs::create_directories(o.screenshotDir, ec);
    if (ec || !IsDir(o.screenshotDir)) {
      Fail("cannot create the screenshot folder " + o.screenshotDir + ": " +
           (ec ? ec.message() : std::string("not a folder")));
      return 1;
    }
    if (std::string why = UnwritableFolder(o.screenshotDir); !why.empty()) {
      Fail("cannot write screenshots in " + o.screenshotDir + ": " + why);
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
  run.signIn = o.signIn;
  run.probeUrl = ResolveProbeUrl(o);
  run.rules = o.rules;
  if (replaying) {
    run.replay = true;
    run.tableStart = true;
    run.stake = replayed.boot;
    run.target = replayed.target;
  }
  if (!o.recordInput.empty()) recorder.Attach(world.input);
  if (!o.inputScript.empty()) script.Attach(world);
  saveFailures.Attach(*store, o.headless ? nullptr : &world);
  ReplayDirector* director = nullptr;
  if (replaying) {
    eng::Node* node = world.CreateNode("Replay");
    world.KeepAcrossScenes(node);
    director = node->Add<ReplayDirector>(std::move(replayed), o.headless);
  }
  coinche::Boot(world, services, run,
                director ? std::function<void()>([director] { director->SeatTable(); })
                         : std::function<void()>());
  InstallStopHandlers();  // after SDL, which installs its own

  int code = o.headless ? RunHeadless(world, o) : RunWindow(world, *frontend, o);

  if (gStopRequested) {
    eng::log::Info("stopped by signal " + std::to_string(gStopSignal.load()) + "; saving");
    code = 128 + gStopSignal.load();
  }
  // The window opens where the player left it next time.
  if (frontend && !o.headless)
    if (auto placed = frontend->WindowPlacement())
      if (std::ofstream out(data / kWindowFile, std::ios::trunc);
          !(out << eng::WindowRectToJson(*placed) << '\n'))
        eng::log::Warn("cannot remember the window's place in " + (data / kWindowFile).string());
  // Whatever ended the run, what the player earned reaches the disk.
  saveFailures.StopAlerts();
  world.Suspend();
  // A save that failed and a later one that stored it all leave nothing behind.
  bool told = false;
  if (director && director->Failed()) {
    Fail("cannot replay " + o.replay + ": " + director->Error());
    told = true;
    code = 1;
  } else if (director && o.headless && !o.quitAfter && code == 0 && !director->Finished()) {
    Fail("the replay of " + o.replay + " stopped before the game's end");
    told = true;
    code = 1;
  }
  if (!store->Flush()) {
    Fail("progress of this run could not be saved: " + store->LastError());
    told = true;
    if (code == 0) code = 1;
  }
  if (gamelog::WriteFailed() && code == 0) code = 1;
  gamelog::Close();
  if (code != 0 && world.QuitRequested()) {
    if (!told && !eng::log::LastError().empty())
      std::fprintf(stderr, "coinche: %s\n", eng::log::LastError().c_str());
    std::fprintf(stderr, "coinche: the game stopped with exit code %d; details in %s\n", code,
                 (data / "coinche.log").string().c_str());
  }
  eng::log::Info("exit " + std::to_string(code));
  return code;
}

}  // namespace coinche::app
