// The web build's program: the same game as the desktop's main(), hosted by
// the browser. The page's script turns its query string into command-line
// arguments, mounts the data folder from IndexedDB, and calls main(); main
// builds the run on the heap and hands one turn of the frame loop to the
// browser's animation frames, then returns (the browser's event loop owns the
// thread; nothing the loop needs may live on main's stack).
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Boot.h"
#include "app/Options.h"
#include "platform/FrameLoop.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/Widgets.h"
#include <nlohmann/json.hpp>
#include "platform/Store.h"
#include "platform/World.h"
#include "platform/sdl/Frontend.h"
#include "platform/web/Browser.h"
#include "state/GameLog.h"
#include "state/RunOptions.h"

namespace fs = std::filesystem;

namespace coinche::app {
namespace {

constexpr double kHeadlessStep = 1.0 / 60;
// How many frames a commit still being copied to IndexedDB may hold the
// drawing back: the copy takes a few milliseconds, and a credit must be
// stored before its toast shows; a copy that hangs must not freeze the page.
constexpr int kMostHeldFrames = 30;

EM_JS(void, JsPause, (double seconds), {
  const page = Module.coinchePage;
  if (page) page.sleep(seconds);
});
EM_JS(void, JsFinished, (int code, const char* why), {
  const page = Module.coinchePage;
  if (page) page.finished(code, UTF8ToString(why));
});

// The browser as the frame loop sees it: input through SDL's event pump,
// frames at the display's pace, and a sleep that pauses the animation frames
// until the next input or timer, so a page at rest uses no CPU.
class BrowserHost final : public eng::FrameHost {
 public:
  BrowserHost(eng::World& world, eng::sdl::Frontend& frontend) : world_(world), frontend_(frontend) {}
  bool PumpEvents() override { return frontend_.PumpEvents(); }
  void Render() override {
    if (eng::web::DataSyncing() && held_ < kMostHeldFrames) {
      ++held_;
      world_.MarkDirty();  // drawn once the store is in IndexedDB
      return;
    }
    held_ = 0;
    frontend_.Render();
  }
  void WaitForEvent(double seconds) override {
    if (seconds > eng::FrameLoop::kFrameSeconds && !eng::web::DataSyncing()) JsPause(seconds);
  }
  double Now() override { return emscripten_get_now() / 1000.0; }

 private:
  eng::World& world_;
  eng::sdl::Frontend& frontend_;
  int held_ = 0;
};

// Everything a run holds, in the order it is built (destroyed in reverse).
struct WebRun {
  Options options;
  std::unique_ptr<eng::BufferedStore> store;
  std::unique_ptr<coinche::Services> services;
  std::unique_ptr<eng::web::WebDevice> device;
  eng::SilentSoundPlayer silentSound;
  std::unique_ptr<eng::web::WebVibration> vibration;
  std::unique_ptr<eng::World> world;
  std::unique_ptr<eng::sdl::Frontend> frontend;
  std::unique_ptr<BrowserHost> host;
  std::unique_ptr<eng::FrameLoop> loop;
  bool ended = false;
};

WebRun* gRun = nullptr;

eng::web::WebDevice::Network DeviceNetwork(NetworkOverride n) {
  switch (n) {
    case NetworkOverride::On:
      return eng::web::WebDevice::Network::On;
    case NetworkOverride::Off:
      return eng::web::WebDevice::Network::Off;
    case NetworkOverride::Auto:
      break;
  }
  return eng::web::WebDevice::Network::Auto;
}

// The options of the command line that mean something in a page; the others
// name files and folders of a desktop.
std::string UnusableOption(const Options& o) {
  if (!o.dataDir.empty()) return "data-dir";
  if (!o.screenshotDir.empty()) return "screenshot-dir";
  if (!o.recordInput.empty()) return "record-input";
  if (!o.inputScript.empty()) return "input-script";
  if (!o.replay.empty()) return "replay";
  if (!o.savesDir.empty()) return "saves-dir";
  if (o.printStore) return "print-store";
  return {};
}

// Whatever ended the run, what the player earned reaches IndexedDB.
void Finish(WebRun& run, int code) {
  if (run.ended) return;
  run.ended = true;
  run.world->Suspend();
  std::string why;
  if (!run.store->Flush()) {
    why = "progress of this run could not be saved: " + run.store->LastError();
    if (code == 0) code = 1;
  }
  eng::web::SyncDataToBrowser();
  gamelog::Close();
  eng::log::Info("exit " + std::to_string(code));
  JsFinished(code, why.c_str());
}

void Turn(void* arg) {
  auto& run = *static_cast<WebRun*>(arg);
  bool going = false;
  try {
    going = run.loop->Turn();
  } catch (const std::exception& e) {
    eng::log::Error(std::string("stopped: ") + e.what());
  }
  if (!going) {
    emscripten_cancel_main_loop();
    Finish(run, run.world->ExitCode());
  }
}

int RunHeadless(WebRun& run) {
  eng::World& world = *run.world;
  const double step = kHeadlessStep * run.options.timeScale;
  while (!world.QuitRequested()) {
    world.Step(step);
    if (run.options.quitAfter && world.clock.GameTime() >= *run.options.quitAfter) break;
  }
  return world.ExitCode();
}

int Start(const Options& o) {
  if (std::string bad = UnusableOption(o); !bad.empty()) {
    JsFinished(2, ("--" + bad + " has no meaning in the browser").c_str());
    return 2;
  }
  auto run = std::make_unique<WebRun>();
  run->options = o;
  const fs::path data(eng::web::kDataDir);
  std::error_code ec;
  fs::create_directories(data, ec);
  eng::log::OpenFile((data / "coinche.log").string());
  eng::log::Info("coinche " COINCHE_VERSION " starting in the browser");

  std::string storeError, storeReadWhy;
  run->store = eng::SqliteStore::Open((data / "prefs.sqlite").string(), &storeError, &storeReadWhy);
  if (!run->store) {
    eng::log::Warn("playing on without saving: " + storeError);
    auto memory = std::make_unique<eng::MemoryStore>();
    memory->SetFlushFails(true, "the store could not be read at start: " + storeReadWhy);
    run->store = std::move(memory);
  }
  // Written through: every commit is copied to IndexedDB at once.
  run->store->onCommitted = [] { eng::web::SyncDataToBrowser(); };

  run->services = std::make_unique<coinche::Services>((data / "analytics.jsonl").string());
  run->services->gamesService.Configure((data / "saves").string(), (data / "leaderboard.json").string());
  houseads::ConfigureFailures(run->services->advertising.config, o.adsFail, nullptr);
  run->device = std::make_unique<eng::web::WebDevice>(DeviceNetwork(o.network));

  if (!o.gameLog.empty()) {
    gamelog::Open(o.gameLog);
    if (!gamelog::Enabled()) eng::log::Warn("cannot open the game log " + o.gameLog);
  }

  run->world = std::make_unique<eng::World>();
  eng::World& world = *run->world;
  const uint64_t seed = o.seed.value_or(static_cast<uint64_t>(emscripten_get_now() * 1000) ^
                                        static_cast<uint64_t>(emscripten_random() * 4294967296.0));
  world.Seed(seed);
  eng::log::Info("seed " + std::to_string(seed));
  if (o.now) world.clock.SetWallStart(*o.now);
  world.resources.SetRoot(COINCHE_ASSET_DIR);
  world.store = run->store.get();
  world.device = run->device.get();
  world.sound = &run->silentSound;

  eng::sdl::FrontendOptions fo;
  fo.headless = o.headless;
  fo.renderer = o.renderer;
  fo.title = "Coinche";
  fo.windowWidth = std::max(1, eng::web::WindowWidth());
  fo.windowHeight = std::max(1, eng::web::WindowHeight());
  fo.holdFrameRate = false;  // the browser paces the frames
  if (!o.headless) {
    std::string error;
    run->frontend = eng::sdl::Frontend::Create(world, fo, &error);
    if (!run->frontend) {
      JsFinished(1, ("cannot start the drawing: " + error).c_str());
      return 1;
    }
    world.sound = &run->frontend->Sound();
    run->vibration = std::make_unique<eng::web::WebVibration>(&run->frontend->Vibration());
    world.vibration = run->vibration.get();
  }

  coinche::Boot(world, *run->services, RunOptionsOf(o));

  gRun = run.release();  // lives as long as the page
  if (o.headless) {
    Finish(*gRun, RunHeadless(*gRun));
    return gRun->world->ExitCode();
  }
  gRun->host = std::make_unique<BrowserHost>(world, *gRun->frontend);
  gRun->loop = std::make_unique<eng::FrameLoop>(world, *gRun->host, o.timeScale);
  gRun->loop->QuitAfter(o.quitAfter);
  // Unwinds main: from here on the browser calls Turn once an animation frame.
  emscripten_set_main_loop_arg(Turn, gRun, 0, 1);
  return 0;
}

}  // namespace
}  // namespace coinche::app

// The page's hooks, called from its script.
extern "C" {

EMSCRIPTEN_KEEPALIVE void coinche_back() {
  if (auto* run = coinche::app::gRun; run && !run->ended) {
    run->world->input.BackKey();
    run->world->MarkDirty();
  }
}

// The page is hidden or closing: store everything now.
EMSCRIPTEN_KEEPALIVE void coinche_suspend() {
  if (auto* run = coinche::app::gRun; run && !run->ended) {
    run->world->Suspend();
    run->store->Flush();
    eng::web::SyncDataToBrowser();
  }
}

// What --print-store prints; the caller frees it.
EMSCRIPTEN_KEEPALIVE char* coinche_store() {
  auto* run = coinche::app::gRun;
  std::string json = run ? run->store->ToJson() : "{}";
  char* out = static_cast<char*>(std::malloc(json.size() + 1));
  std::memcpy(out, json.c_str(), json.size() + 1);
  return out;
}

// The top screen's name, or the scene's when no screen is up.
EMSCRIPTEN_KEEPALIVE char* coinche_screen() {
  auto* run = coinche::app::gRun;
  std::string name;
  if (run) name = run->world->screens.Empty() ? run->world->SceneName() : run->world->screens.TopName();
  char* out = static_cast<char*>(std::malloc(name.size() + 1));
  std::memcpy(out, name.c_str(), name.size() + 1);
  return out;
}

// Every button a finger can press right now, as a JSON list of its node's
// name, its label's text and its centre in design pixels (1280 x 720): only those the hit test
// reaches at their centre, interactable and on screen. For the page's tests,
// which then press them with real touches.
EMSCRIPTEN_KEEPALIVE char* coinche_targets() {
  auto* run = coinche::app::gRun;
  nlohmann::json list = nlohmann::json::array();
  if (run) {
    eng::World& world = *run->world;
    std::vector<eng::Node*> stack{world.Root()};
    while (!stack.empty()) {
      eng::Node* n = stack.back();
      stack.pop_back();
      if (!n->ActiveSelf() || n->PendingDestroy()) continue;
      for (const auto& kid : n->Children()) stack.push_back(kid.get());
      auto* button = n->Get<eng::Button>();
      if (!button || !button->IsInteractable()) continue;
      const eng::Vec2 c = eng::Input::CentreOf(n);
      if (c.x < 0 || c.y < 0 || c.x > eng::World::kDesignWidth || c.y > eng::World::kDesignHeight) continue;
      eng::Node* hit = world.input.HitTest(c);
      bool reached = false;
      for (eng::Node* h = hit; h && !reached; h = h->Parent()) reached = h == n;
      if (!reached) continue;
      const auto* label = n->GetInChildren<eng::Text>();
      list.push_back({{"name", n->name}, {"label", label ? label->Plain() : std::string()}, {"x", c.x}, {"y", c.y}});
    }
  }
  const std::string json = list.dump();
  char* out = static_cast<char*>(std::malloc(json.size() + 1));
  std::memcpy(out, json.c_str(), json.size() + 1);
  return out;
}

// Frames drawn and turns run so far, for the page's measurements.
EMSCRIPTEN_KEEPALIVE double coinche_renders() {
  auto* run = coinche::app::gRun;
  return run && run->loop ? static_cast<double>(run->loop->Renders()) : 0;
}
EMSCRIPTEN_KEEPALIVE double coinche_steps() {
  auto* run = coinche::app::gRun;
  return run && run->loop ? static_cast<double>(run->loop->Steps()) : 0;
}

// Ends the sleep early: input arrived or the page came back.
EMSCRIPTEN_KEEPALIVE void coinche_wake() {
  if (auto* run = coinche::app::gRun; run && run->world) run->world->MarkDirty();
}

}  // extern "C"

int main(int argc, char** argv) {
  using namespace coinche::app;
  ParseResult parsed = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.ok) {
    JsFinished(2, parsed.error.c_str());
    return 2;
  }
  try {
    return Start(parsed.options);
  } catch (const std::exception& e) {
    eng::log::Error(std::string("stopped: ") + e.what());
    JsFinished(1, e.what());
    return 1;
  }
}
