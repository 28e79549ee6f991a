/*
 * Startup checks that return a reason for failure or an empty string; the folder check settles its
 * answer by creating, writing and deleting a real file.
 */
#include "app/RunChecks.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace coinche::app {

std::string MissingDisplay(const char* display, const char* waylandDisplay, const char* videoDriver) {
  auto set = [](const char* v) { return v != nullptr && v[0] != '\0'; };
  if (set(display) || set(waylandDisplay) || set(videoDriver)) return {};
  return "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set); run with --headless";
}

std::string UnwritableFolder(const std::string& dir) {
  // mkstemp overwrites the X's in place, leaving the real name for unlink.
  std::string probe = (std::filesystem::path(dir) / ".coinche-write-XXXXXX").string();
  int fd = mkstemp(probe.data());
  if (fd < 0) return std::strerror(errno);
  const bool written = write(fd, "x", 1) == 1;
  // Saved first, since close and unlink may change errno.
  const int err = errno;
  close(fd);
  unlink(probe.c_str());
  return written ? std::string() : std::strerror(err);
}

}  // namespace coinche::app
