// Checks made before a run starts, so that a run that could never show or
// write anything says so at once instead of running on in silence.
#pragma once
#include <string>

namespace coinche::app {

// Why a window cannot be shown ("" when it can): with no display at all SDL
// would fall back to drawing off screen, and the run would go on unseen.
// An SDL_VIDEODRIVER chosen on purpose is taken as it is.
std::string MissingDisplay(const char* display, const char* waylandDisplay, const char* videoDriver);

// Why no file can be written in `dir` ("" when one can): tries a file there.
std::string UnwritableFolder(const std::string& dir);

}  // namespace coinche::app
