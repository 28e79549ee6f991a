/*
 * Sends each log line to an in-memory capture, to stderr when echo is on and to the log file once
 * one is open; errors are also remembered on their own.
 */
#include "platform/Log.h"

#include <cstdio>
#include <fstream>

namespace eng::log {
namespace {
std::ofstream gFile;
bool gEcho = false;
std::string gLast;
std::string gLastError;
std::string gCaptured;
constexpr size_t kCaptureLimit = 64 * 1024;

void Write(const char* level, const std::string& line) {
  gLast = line;
  // The size is checked before appending, so the last line may run past the limit. Later lines are
  // left out of the capture but still reach the other outputs.
  if (gCaptured.size() < kCaptureLimit) gCaptured += std::string(level) + line + "\n";
  if (gEcho) std::fprintf(stderr, "%s%s\n", level, line.c_str());
  if (gFile.is_open()) {
    gFile << level << line << '\n';
    gFile.flush();
  }
}
}  // namespace

void Info(const std::string& line) { Write("", line); }
void Warn(const std::string& line) { Write("warning: ", line); }
void Error(const std::string& line) {
  gLastError = line;
  Write("error: ", line);
}

void OpenFile(const std::string& path) {
  // Opening a stream that is already open fails, so the old file is closed first.
  if (gFile.is_open()) gFile.close();
  gFile.open(path, std::ios::app);
}
void SetEcho(bool toStderr) { gEcho = toStderr; }
const std::string& LastLine() { return gLast; }
const std::string& LastError() { return gLastError; }
void ClearCapture() {
  gCaptured.clear();
  gLast.clear();
  gLastError.clear();
}
std::string Captured() { return gCaptured; }

}  // namespace eng::log
