// One run of the game, in its steps: open the data folder, the store, the
// services and the front end; then the loop, one frame at a time, so that an
// outside host can drive it (the desktop turns it in a loop of its own, a
// browser once per animation frame); then the save on the way out.
#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "app/Options.h"

namespace eng {
class BufferedStore;
class FrameHost;
class FrameLoop;
class IDevice;
class World;
namespace sdl {
class Frontend;
struct FrontendOptions;
}  // namespace sdl
}  // namespace eng

namespace coinche::app {

// Where the machine under a run differs: the desktop's window, device and
// files, or a browser page's viewport, device, animation frames and
// IndexedDB copy of the data folder. Every step of the run is the same
// otherwise; a desktop run takes DesktopHost().
class GameHost {
 public:
  virtual ~GameHost() = default;
  // Why no window can open here, or empty.
  virtual std::string MissingDisplay() = 0;
  virtual std::unique_ptr<eng::IDevice> OpenDevice(const Options& o) = 0;
  // The window's size and place, and how it paces its frames.
  virtual void PlaceWindow(eng::sdl::FrontendOptions& fo, const std::filesystem::path& data) = 0;
  // The world is made: the window's sound and vibration are its own (no
  // window headless), and the device reaches the window and the world.
  virtual void Connect(eng::World& world, eng::sdl::Frontend* window, eng::IDevice& device) = 0;
  // The run is being torn down: the device lets go of the window.
  virtual void Disconnect(eng::IDevice&) {}
  virtual std::unique_ptr<eng::FrameHost> LoopHost(eng::World& world,
                                                   eng::sdl::Frontend& frontend) = 0;
  // The store is open; it is written through to wherever this machine keeps it.
  virtual void StoreOpened(eng::BufferedStore&) {}
  // The run is closing with its window still up (before the last save).
  virtual void Closing(eng::sdl::Frontend&, const std::filesystem::path& /*data*/) {}
  // The last save is done (or failed).
  virtual void Stored() {}
};

// The desktop's: a real window that remembers its place, the system's device.
GameHost& DesktopHost();

class Game {
 public:
  // The run, ready for its first frame; null when it ends before its loop
  // (--print-store, or a problem already reported on stderr), with
  // `exitCode` the process's exit code.
  static std::unique_ptr<Game> Open(const Options& options, int& exitCode,
                                    GameHost& host = DesktopHost());
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // One frame: the window's turn of its frame loop, or one step of simulated
  // time headless. False once the run is over (window closed, quit, stall,
  // --quit-after, a stop signal); it then stays false.
  bool Turn();
  // Ends the run, whether or not the loop did: remembers the window, stores
  // what the player earned, and gives the process's exit code.
  int Finish();
  // The run is going out of sight for a while (a hidden page): what the
  // player earned is stored now.
  void Suspend();

  eng::World& World();
  eng::BufferedStore& Store();
  // The window's frame loop; null headless.
  const eng::FrameLoop* Loop() const;
  bool Running() const;

 private:
  struct Parts;
  Game(const Options& options, GameHost& host);
  bool OpenDataFolder(int& exitCode);
  bool OpenStore();
  bool OpenServices();
  bool OpenFrontend();
  void Start();

  std::unique_ptr<Parts> p_;
};

// Open, Turn until the run is over, Finish. Returns the process exit code.
int RunGame(const Options& options);

}  // namespace coinche::app
