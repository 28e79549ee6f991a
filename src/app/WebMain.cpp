// The web build's program: the desktop's run (app::Game), hosted by a page.
// The page's script turns its query string into command-line arguments,
// mounts the data folder from IndexedDB, and calls main(); main opens the
// game with the page as its host and hands its Turn to the browser's
// animation frames, then returns (the browser's event loop owns the thread;
// nothing the loop needs may live on main's stack).
#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/Options.h"
#include "platform/FrameLoop.h"
#include "platform/Log.h"
#include "platform/Store.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "platform/sdl/Frontend.h"
#include "platform/web/Browser.h"

namespace coinche::app {
namespace {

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
class BrowserFrames final : public eng::FrameHost {
 public:
  BrowserFrames(eng::World& world, eng::sdl::Frontend& frontend)
      : world_(world), frontend_(frontend) {}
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

// The page: its viewport is the window, its device the browser's, its frames
// the browser's animation frames, and the data folder is copied to IndexedDB
// after every commit. The page's script holds the one-tab lock.
class Page final : public GameHost {
 public:
  std::string MissingDisplay() override { return {}; }
  std::unique_ptr<eng::IDevice> OpenDevice(const Options& o) override {
    return std::make_unique<eng::web::WebDevice>(DeviceNetwork(o.network));
  }
  void PlaceWindow(eng::sdl::FrontendOptions& fo, const std::filesystem::path&) override {
    fo.windowWidth = std::max(1, eng::web::WindowWidth());
    fo.windowHeight = std::max(1, eng::web::WindowHeight());
    fo.holdFrameRate = false;  // the browser paces the frames
  }
  void Connect(eng::World& world, eng::sdl::Frontend* window, eng::IDevice&) override {
    if (!window) return;
    world.sound = &window->Sound();
    vibration_ = std::make_unique<eng::web::WebVibration>(&window->Vibration());
    world.vibration = vibration_.get();
  }
  std::unique_ptr<eng::FrameHost> LoopHost(eng::World& world, eng::sdl::Frontend& window) override {
    return std::make_unique<BrowserFrames>(world, window);
  }
  // Written through: every commit is copied to IndexedDB at once.
  void StoreOpened(eng::BufferedStore& store) override {
    store.onCommitted = [] { eng::web::SyncDataToBrowser(); };
  }
  void Stored() override { eng::web::SyncDataToBrowser(); }

 private:
  std::unique_ptr<eng::web::WebVibration> vibration_;
};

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

// The run lives as long as the page: the browser calls Turn once an
// animation frame, long after main returned.
Page gPage;
Game* gGame = nullptr;
bool gEnded = false;

// Whatever ended the run, what the player earned reaches IndexedDB.
void End() {
  if (gEnded) return;
  gEnded = true;
  const int code = gGame->Finish();
  JsFinished(code, code == 0 ? "" : eng::log::LastError().c_str());
}

void Turn(void*) {
  bool going = false;
  try {
    going = gGame->Turn();
  } catch (const std::exception& e) {
    eng::log::Error(std::string("stopped: ") + e.what());
  }
  if (!going) {
    emscripten_cancel_main_loop();
    End();
  }
}

int Start(Options o) {
  if (std::string bad = UnusableOption(o); !bad.empty()) {
    JsFinished(2, ("--" + bad + " has no meaning in the browser").c_str());
    return 2;
  }
  o.dataDir = eng::web::kDataDir;  // the page mounted it from IndexedDB
  int code = 0;
  std::unique_ptr<Game> game = Game::Open(o, code, gPage);
  if (!game) {
    JsFinished(code, eng::log::LastError().c_str());
    return code;
  }
  gGame = game.release();
  if (o.headless) {
    while (gGame->Turn()) {
    }
    End();
    return code;
  }
  // Unwinds main: from here on the browser calls Turn once an animation frame.
  emscripten_set_main_loop_arg(Turn, nullptr, 0, 1);
  return 0;
}

bool Live() {
  return gGame && !gEnded;
}

char* Copied(const std::string& text) {
  char* out = static_cast<char*>(std::malloc(text.size() + 1));
  std::memcpy(out, text.c_str(), text.size() + 1);
  return out;
}

}  // namespace
}  // namespace coinche::app

// The page's hooks, called from its script.
extern "C" {

EMSCRIPTEN_KEEPALIVE void coinche_back() {
  using namespace coinche::app;
  if (!Live()) return;
  gGame->World().input.BackKey();
  gGame->World().MarkDirty();
}

// The page is hidden or closing: store everything now.
EMSCRIPTEN_KEEPALIVE void coinche_suspend() {
  if (coinche::app::Live()) coinche::app::gGame->Suspend();
}

// What --print-store prints; the caller frees it.
EMSCRIPTEN_KEEPALIVE char* coinche_store() {
  auto* game = coinche::app::gGame;
  return coinche::app::Copied(game ? game->Store().ToJson() : "{}");
}

// The top screen's name, or the scene's when no screen is up.
EMSCRIPTEN_KEEPALIVE char* coinche_screen() {
  auto* game = coinche::app::gGame;
  std::string name;
  if (game) {
    eng::World& world = game->World();
    name = world.screens.Empty() ? world.SceneName() : world.screens.TopName();
  }
  return coinche::app::Copied(name);
}

// Every button a finger can press right now, as a JSON list of its node's
// name, its label's text and its centre in design pixels (1280 x 720): only
// those the hit test reaches at their centre, interactable and on screen. For
// the page's tests, which then press them with real touches.
EMSCRIPTEN_KEEPALIVE char* coinche_targets() {
  nlohmann::json list = nlohmann::json::array();
  if (auto* game = coinche::app::gGame) {
    eng::World& world = game->World();
    std::vector<eng::Node*> stack{world.Root()};
    while (!stack.empty()) {
      eng::Node* n = stack.back();
      stack.pop_back();
      if (!n->ActiveSelf() || n->PendingDestroy()) continue;
      for (const auto& kid : n->Children()) stack.push_back(kid.get());
      auto* button = n->Get<eng::Button>();
      if (!button || !button->IsInteractable()) continue;
      const eng::Vec2 c = eng::Input::CentreOf(n);
      if (c.x < 0 || c.y < 0 || c.x > eng::World::kDesignWidth || c.y > eng::World::kDesignHeight)
        continue;
      eng::Node* hit = world.input.HitTest(c);
      bool reached = false;
      for (eng::Node* h = hit; h && !reached; h = h->Parent()) reached = h == n;
      if (!reached) continue;
      const auto* label = n->GetInChildren<eng::Text>();
      list.push_back({{"name", n->name},
                      {"label", label ? label->Plain() : std::string()},
                      {"x", c.x},
                      {"y", c.y}});
    }
  }
  return coinche::app::Copied(list.dump());
}

// Frames drawn and turns run so far, for the page's measurements.
EMSCRIPTEN_KEEPALIVE double coinche_renders() {
  auto* game = coinche::app::gGame;
  return game && game->Loop() ? static_cast<double>(game->Loop()->Renders()) : 0;
}
EMSCRIPTEN_KEEPALIVE double coinche_steps() {
  auto* game = coinche::app::gGame;
  return game && game->Loop() ? static_cast<double>(game->Loop()->Steps()) : 0;
}

// Ends the sleep early: input arrived or the page came back.
EMSCRIPTEN_KEEPALIVE void coinche_wake() {
  if (coinche::app::Live()) coinche::app::gGame->World().MarkDirty();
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
