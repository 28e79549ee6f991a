// One run of the game: data folder, services, the world, and the frame loop.
#pragma once
#include "app/Options.h"

namespace coinche::app {

// Returns the process exit code. Problems are reported on stderr before returning.
int RunGame(const Options& options);

}  // namespace coinche::app
