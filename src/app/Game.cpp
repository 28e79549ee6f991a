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
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "app/Boot.h"
#include "app/DataLock.h"
#include "app/RunChecks.h"
#include "app/Stall.h"
#include "platform/Analytics.h"
#include "platform/Files.h"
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

// A window's place is a few dozen bytes; anything else there is not ours.
std::string ReadWindowFile(const fs::path& p) {
  std::string text, why;
  if (eng::ReadFileSafely(p.string(), {4096}, &text, &why) == eng::ReadStatus::Refused)
    eng::log::Notice(why + "; the window opens at its usual place");
  return text;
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

// Past a file-size limit (ulimit -f) a write fails with EFBIG and is reported
// like a full disk, instead of the system killing the run without a word.
void IgnoreFileSizeSignal() {
  std::signal(SIGXFSZ, SIG_IGN);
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

// Why a data folder could not be made, in words: "File exists" says nothing of a dangling link.
std::string DataFolderTrouble(const std::string& dir, const std::error_code& ec) {
  std::error_code lec;
  const fs::file_status st = fs::symlink_status(dir, lec);
  if (fs::is_symlink(st)) {
    std::error_code tec;
    const fs::path target = fs::read_symlink(dir, tec);
    return "it is a link to " + (tec ? std::string("somewhere") : target.string()) +
           ", which is not a folder";
  }
  if (fs::exists(st) && !fs::is_directory(st)) return "a file of that name is in the way";
  return ec ? ec.message() : std::string("not a folder");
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

// The desktop window as the frame loop sees it.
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

class Desktop final : public GameHost {
 public:
  std::string MissingDisplay() override {
    return app::MissingDisplay(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"),
                               std::getenv("SDL_VIDEODRIVER"));
  }
  std::unique_ptr<eng::IDevice> OpenDevice(const Options& o) override {
    auto device = std::make_unique<eng::DesktopDevice>(DeviceNetwork(o.network));
    device->launchLinks = !o.headless;
    return device;
  }
  void PlaceWindow(eng::sdl::FrontendOptions& fo, const fs::path& data) override {
    fo.fitDisplay = true;
    fo.savedWindow = eng::WindowRectFromJson(ReadWindowFile(data / kWindowFile));
  }
  // The device is the one OpenDevice made.
  void Connect(eng::World& world, eng::sdl::Frontend* window, eng::IDevice& device) override {
    auto& desktop = static_cast<eng::DesktopDevice&>(device);
    if (window) {
      world.sound = &window->Sound();
      world.vibration = &window->Vibration();
      desktop.setClipboard = [window](const std::string& text) { window->SetClipboard(text); };
    }
    desktop.onShared = [&world](const std::string&) {
      world.ShowToast("Copied to the clipboard", 0);
    };
  }
  void Disconnect(eng::IDevice& device) override {
    static_cast<eng::DesktopDevice&>(device).setClipboard = nullptr;
  }
  std::unique_ptr<eng::FrameHost> LoopHost(eng::World&, eng::sdl::Frontend& window) override {
    return std::make_unique<WindowHost>(window);
  }
  // The window opens where the player left it next time.
  void Closing(eng::sdl::Frontend& window, const fs::path& data) override {
    if (auto placed = window.WindowPlacement())
      if (std::string why; !eng::WriteFileByRename((data / kWindowFile).string(),
                                                   eng::WindowRectToJson(*placed) + "\n", &why))
        eng::log::Warn("cannot remember the window's place in " + (data / kWindowFile).string() +
                       ": " + why);
  }
};

}  // namespace

GameHost& DesktopHost() {
  static Desktop desktop;
  return desktop;
}

// Everything a run holds, in the order it is built: torn down in reverse, so
// the services outlive the world, whose nodes may still use them while it goes.
struct Game::Parts {
  Parts(const Options& options, GameHost& machine) : o(options), host(machine) {}
  ~Parts() {
    // Before the front end goes (also when an exception unwinds), the world
    // falls back to silence: nodes torn down later may still play a sound.
    // The input record and script let go of the world's input before it goes.
    saveFailures.StopAlerts();  // a world being torn down can show nothing
    if (world) {
      world->onMoment = nullptr;
      world->sound = &silentSound;
      world->vibration = &noVibration;
    }
    if (device) host.Disconnect(*device);
    recorder.Detach();
    script.Detach();
  }

  const Options o;
  GameHost& host;
  std::string dataDir;
  fs::path data;
  bool replaying = false;
  replay::LoggedGame replayed;
  DataLock dataLock;
  std::unique_ptr<eng::BufferedStore> store;
  SaveFailureReport saveFailures;
  std::optional<coinche::Services> services;
  std::unique_ptr<eng::IDevice> device;
  eng::SilentSoundPlayer silentSound;
  eng::RecordingVibration noVibration;
  eng::InputScript script;
  eng::InputRecorder recorder;
  std::optional<eng::World> world;
  std::unique_ptr<eng::sdl::Frontend> frontend;
  ReplayDirector* director = nullptr;

  // The loop's own state.
  std::unique_ptr<eng::FrameHost> loopHost;
  std::optional<eng::FrameLoop> frameLoop;
  StallDetector stall;
  bool running = true;
  int loopCode = 0;
};

Game::Game(const Options& options, GameHost& host) : p_(std::make_unique<Parts>(options, host)) {}
Game::~Game() = default;

std::unique_ptr<Game> Game::Open(const Options& options, int& exitCode, GameHost& host) {
  IgnoreFileSizeSignal();
  std::unique_ptr<Game> game(new Game(options, host));
  exitCode = 1;
  if (!game->OpenDataFolder(exitCode) || !game->OpenStore() || !game->OpenServices() ||
      !game->OpenFrontend())
    return nullptr;
  game->Start();
  exitCode = 0;
  return game;
}

bool Game::OpenDataFolder(int& exitCode) {
  Parts& p = *p_;
  const Options& o = p.o;
  p.dataDir = ResolveDataDir(o);
  if (p.dataDir.empty()) {
    Fail("no data folder: HOME is not set; pass --data-dir DIR");
    return false;
  }
  if (o.printStore) {
    exitCode = PrintStore(p.dataDir);
    return false;
  }
  // A log that cannot be replayed is refused before anything starts.
  if (std::string why; !o.replay.empty() &&
                       !replay::ReadGameFile(o.replay, o.replayGame.value_or(1), p.replayed, why)) {
    Fail(why);
    return false;
  }
  p.replaying = !o.replay.empty();

  p.data = p.dataDir;
  // A replay keeps its throw-away profile in memory and touches nothing in the
  // data folder, so it needs no lock on it and runs beside an open game.
  if (!p.replaying) {
    std::error_code ec;
    fs::create_directories(p.dataDir, ec);
    if (ec || !IsDir(p.dataDir)) {
      Fail("cannot create the data folder " + p.dataDir + ": " + DataFolderTrouble(p.dataDir, ec));
      return false;
    }
    if (std::string why; !p.dataLock.Take(p.dataDir, &why)) {
      Fail(why);
      return false;
    }
    if (std::string why; !eng::log::OpenFile((p.data / "coinche.log").string(), &why))
      std::fprintf(stderr, "coinche: warning: %s; this run keeps no log\n", why.c_str());
    // What a killed run was writing when it died is of no use to anyone.
    eng::RemoveStaleTemporaries(p.dataDir, std::time(nullptr), 0);
    eng::log::Info("coinche " COINCHE_VERSION " starting; data folder " + p.dataDir);
  } else {
    eng::log::Info("coinche " COINCHE_VERSION " replaying " + o.replay);
  }
  return true;
}

bool Game::OpenStore() {
  Parts& p = *p_;
  std::string storeError;
  std::string storeReadWhy;
  if (p.replaying) {
    // A replay plays with a profile of its own, thrown away at the end: the
    // player's coins, settings and quests are never read or written.
    p.store = std::make_unique<eng::MemoryStore>();
    ReplayDirector::PrepareStore(*p.store, p.replayed);
  } else {
    p.store = eng::SqliteStore::Open((p.data / "prefs.sqlite").string(), &storeError,
                                     &storeReadWhy,
                                     static_cast<int>(std::lround(p.o.storeWait * 1000)));
  }
  if (!p.store && eng::SqliteStore::WasHeldBusy(storeReadWhy)) {
    // The player's profile is there, only busy: a fresh one must not be played instead.
    Fail(storeError + "; not starting: close the other program and start again");
    return false;
  }
  if (!p.store) {
    // The open has already logged why; the file stays as it is for the player to rescue.
    std::fprintf(stderr,
                 "coinche: %s\ncoinche: playing on without saving: nothing will be "
                 "saved this run and the file is left untouched\n",
                 storeError.c_str());
    eng::log::Warn("playing on without saving; prefs.sqlite left untouched");
    auto memory = std::make_unique<eng::MemoryStore>();
    // Every save then says it was not stored, and the run ends with 1.
    memory->SetFlushFails(true, "the store could not be read at start: " + storeReadWhy);
    p.store = std::move(memory);
  }
  p.host.StoreOpened(*p.store);
  return true;
}

bool Game::OpenServices() {
  Parts& p = *p_;
  const Options& o = p.o;
  p.services.emplace(p.replaying ? std::string() : (p.data / "analytics.jsonl").string());
  // A replay signs in nowhere and keeps no scores: it must leave the player's files as they were.
  if (!p.replaying)
    p.services->gamesService.Configure(ResolveSavesDir(o, p.data),
                                       (p.data / "leaderboard.json").string());
  houseads::ConfigureFailures(p.services->advertising.config, o.adsFail,
                              std::getenv("COINCHE_ADS_FAIL"));
  houseads::ConfigureFill(p.services->advertising.config, o.adsFill,
                          std::getenv("COINCHE_ADS_FILL"));
  p.device = p.host.OpenDevice(o);

  // The script is read whole before anything runs: a bad line stops the run
  // before the game starts, named, rather than part way through it.
  if (std::string error; (!o.inputScript.empty() && !p.script.Load(o.inputScript, error)) ||
                         (!o.recordInput.empty() && !p.recorder.Open(o.recordInput, error))) {
    Fail(error);
    return false;
  }

  if (!o.gameLog.empty()) {
    gamelog::Open(o.gameLog);
    gamelog::SetRuleEventsOnly(p.replaying);
    if (!gamelog::Enabled()) {
      Fail("cannot open the game log " + o.gameLog);
      return false;
    }
  }
  return true;
}

bool Game::OpenFrontend() {
  Parts& p = *p_;
  const Options& o = p.o;
  eng::World& world = p.world.emplace();
  // A replay draws its pauses (and the player's avatar) from one fixed seed, so
  // that it looks the same each time and a recorded Space or Right lands on the
  // same trick.
  const uint64_t seed = o.seed.value_or(p.replaying ? 1 : SeedFromClock());
  world.Seed(seed);
  eng::log::Info("seed " + std::to_string(seed) + " (replay with --seed " + std::to_string(seed) +
                 ")");
  if (o.now) world.clock.SetWallStart(*o.now);
  const std::string assets = ResolveAssetDir();
  if (!IsDir(assets)) {
    Fail("no assets folder at " + assets + "; set COINCHE_ASSETS to the folder of the game's art");
    return false;
  }
  world.resources.SetRoot(assets);
  world.store = p.store.get();
  world.device = p.device.get();
  world.sound = &p.silentSound;
  world.vibration = &p.noVibration;

  // Headless runs need SDL only to draw screenshots.
  if (std::string why = o.headless ? std::string() : p.host.MissingDisplay(); !why.empty()) {
    Fail(why);
    return false;
  }
  if (!o.headless || !o.screenshotDir.empty()) {
    eng::sdl::FrontendOptions fo;
    fo.headless = o.headless;
    fo.renderer = o.renderer;
    fo.title = "Coinche";
    fo.windowWidth = static_cast<int>(eng::World::kDesignWidth);
    fo.windowHeight = static_cast<int>(eng::World::kDesignHeight);
    p.host.PlaceWindow(fo, p.data);
    std::string error;
    p.frontend = eng::sdl::Frontend::Create(world, fo, &error);
    if (!p.frontend) {
      Fail((o.headless ? "cannot start the renderer for screenshots: " : "cannot open a window: ") +
           error + (o.headless ? "" : " (no display? try --headless)"));
      return false;
    }
  }
  p.host.Connect(world, o.headless ? nullptr : p.frontend.get(), *p.device);

  if (!o.screenshotDir.empty()) {
    std::error_code ec;
    fs::create_directories(o.screenshotDir, ec);
    if (ec || !IsDir(o.screenshotDir)) {
      Fail("cannot create the screenshot folder " + o.screenshotDir + ": " +
           (ec ? ec.message() : std::string("not a folder")));
      return false;
    }
    if (std::string why = UnwritableFolder(o.screenshotDir); !why.empty()) {
      Fail("cannot write screenshots in " + o.screenshotDir + ": " + why);
      return false;
    }
    world.onMoment = [&p, index = 0](const std::string& moment) mutable {
      std::string file = (fs::path(p.o.screenshotDir) / ScreenshotName(++index, moment)).string();
      if (!p.frontend->SaveScreenshot(file)) eng::log::Warn("cannot save the screenshot " + file);
    };
  }
  return true;
}

void Game::Start() {
  Parts& p = *p_;
  const Options& o = p.o;
  eng::World& world = *p.world;
  RunOptions run = RunOptionsOf(o);
  run.probeUrl = ResolveProbeUrl(o);
  if (p.replaying) {
    run.replay = true;
    run.tableStart = true;
    run.stake = p.replayed.boot;
    run.target = p.replayed.target;
    // The logged table's robots, so the replayed table logs as it did.
    run.robots = p.replayed.robots.empty() ? RobotLevel::Classic : *robotlevel::FromWord(p.replayed.robots);
  }
  if (!o.recordInput.empty()) p.recorder.Attach(world.input);
  if (!o.inputScript.empty()) p.script.Attach(world);
  p.saveFailures.Attach(*p.store, o.headless ? nullptr : &world);
  if (auto* sqlite = dynamic_cast<eng::SqliteStore*>(p.store.get());
      sqlite && !sqlite->OpenNote().empty())
    p.saveFailures.ReportEmptyStore(sqlite->Path(), sqlite->OpenNote());
  if (p.replaying) {
    eng::Node* node = world.CreateNode("Replay");
    world.KeepAcrossScenes(node);
    p.director = node->Add<ReplayDirector>(std::move(p.replayed), o.headless);
  }
  coinche::Boot(world, *p.services, run,
                p.director ? std::function<void()>([d = p.director] { d->SeatTable(); })
                           : std::function<void()>());
  InstallStopHandlers();  // after SDL, which installs its own
  if (!o.headless) {
    p.loopHost = p.host.LoopHost(world, *p.frontend);
    p.frameLoop.emplace(world, *p.loopHost, o.timeScale);
    p.frameLoop->QuitAfter(o.quitAfter);
  }
}

bool Game::Turn() {
  Parts& p = *p_;
  if (!p.running) return false;
  eng::World& world = *p.world;
  const Options& o = p.o;
  auto end = [&p](int code) {
    p.running = false;
    p.loopCode = code;
    return false;
  };
  if (p.frameLoop) {
    if (gStopRequested || !p.frameLoop->Turn()) return end(world.ExitCode());
    // A replay going on to the next trick runs the game on simulated time, undrawn.
    for (int i = 0; i < kLongestSkipFrames && ReplayDirector::Inst &&
                    ReplayDirector::Inst->FastForward() && !world.QuitRequested();
         ++i)
      world.Step(kHeadlessStep);
    return true;
  }
  if (world.QuitRequested() || gStopRequested) return end(world.ExitCode());
  if (p.stall.Stalled(gamelog::EventCount(), world.clock.GameTime())) {
    Fail(StallMessage(o.autoplay));
    return end(1);
  }
  // Frames with nothing due pass on the clock alone; they land on the same
  // 1/60 s grid as stepping, so every wait ends on the same frame. A run
  // with nothing ever due again skips no further than its stall deadline.
  const double step = kHeadlessStep * o.timeScale;
  world.SkipIdleFrames(step, 1e300, std::min(o.quitAfter.value_or(1e300), p.stall.Deadline()));
  world.Step(step);
  if (o.quitAfter && world.clock.GameTime() >= *o.quitAfter) {
    world.Moment("quit");
    return end(world.ExitCode());
  }
  return true;
}

int Game::Finish() {
  Parts& p = *p_;
  const Options& o = p.o;
  eng::World& world = *p.world;
  // A host may end the run before the loop did (a closing browser page).
  if (p.running) {
    p.running = false;
    p.loopCode = world.ExitCode();
  }
  int code = p.loopCode;
  if (p.frameLoop)
    eng::log::Info("window: " + std::to_string(p.frameLoop->Renders()) + " frames drawn in " +
                   std::to_string(p.frameLoop->Steps()) + " steps over " +
                   std::to_string(world.clock.RealTime()) + " s");

  if (gStopRequested) {
    eng::log::Info("stopped by signal " + std::to_string(gStopSignal.load()) + "; saving");
    code = 128 + gStopSignal.load();
  }
  if (p.frontend && !o.headless && !p.replaying) p.host.Closing(*p.frontend, p.data);
  // Whatever ended the run, what the player earned reaches the disk.
  p.saveFailures.StopAlerts();
  world.Suspend();
  // A save that failed and a later one that stored it all leave nothing behind.
  bool told = false;
  ReplayDirector* director = p.director;
  if (director && director->Failed()) {
    Fail("cannot replay " + o.replay + ": " + director->Error());
    told = true;
    code = 1;
  } else if (director && o.headless && !o.quitAfter && code == 0 && !director->Finished()) {
    Fail("the replay of " + o.replay + " stopped before the game's end");
    told = true;
    code = 1;
  }
  if (!p.store->Flush()) {
    Fail("progress of this run could not be saved: " + p.store->LastError());
    told = true;
    if (code == 0) code = 1;
  }
  p.host.Stored();
  if (p.saveFailures.KeptAside() && code == 0) code = 1;  // the player's record was not read
  if (gamelog::WriteFailed() && code == 0) code = 1;
  gamelog::Close();
  if (code != 0 && world.QuitRequested()) {
    if (!told && !eng::log::LastError().empty())
      std::fprintf(stderr, "coinche: %s\n", eng::log::LastError().c_str());
    if (p.replaying)
      std::fprintf(stderr, "coinche: the replay stopped with exit code %d\n", code);
    else
      std::fprintf(stderr, "coinche: the game stopped with exit code %d; details in %s\n", code,
                   (p.data / "coinche.log").string().c_str());
  }
  eng::log::Info("exit " + std::to_string(code));
  return code;
}

void Game::Suspend() {
  Parts& p = *p_;
  if (!p.running) return;
  p.world->Suspend();
  p.store->Flush();
  p.host.Stored();
}

eng::World& Game::World() { return *p_->world; }
eng::BufferedStore& Game::Store() { return *p_->store; }
const eng::FrameLoop* Game::Loop() const { return p_->frameLoop ? &*p_->frameLoop : nullptr; }
bool Game::Running() const { return p_->running; }

int RunGame(const Options& options) {
  int code = 0;
  std::unique_ptr<Game> game = Game::Open(options, code);
  if (!game) return code;
  while (game->Turn()) {
  }
  return game->Finish();
}

}  // namespace coinche::app
