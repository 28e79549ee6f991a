// One run of the game, in its steps: open the data folder, the store, the
// services and the front end; then the loop, one frame at a time, so that an
// outside host can drive it (the desktop turns it in a loop of its own, a
// browser once per animation frame); then the save on the way out.
#pragma once
#include <memory>

#include "app/Options.h"

namespace coinche::app {

class Game {
 public:
  // The run, ready for its first frame; null when it ends before its loop
  // (--print-store, or a problem already reported on stderr), with
  // `exitCode` the process's exit code.
  static std::unique_ptr<Game> Open(const Options& options, int& exitCode);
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

 private:
  struct Parts;
  explicit Game(const Options& options);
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
