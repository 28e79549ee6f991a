/*
 * Sends each log line through one Write, which keeps it in memory for LastLine and Captured,
 * echoes it to stderr when asked and appends it to the file once one is open. The state is shared
 * by the whole process.
 */
#include "platform/Log.h"

#include <cstdio>

#include "platform/Files.h"

namespace eng::log {
namespace {
AppendFile gFile;
bool gEcho = false;
std::string gLast;
std::string gLastError;
std::string gCaptured;
constexpr size_t kCaptureLimit = 64 * 1024;

void Write(const char* level, const std::string& line) {
  gLast = line;
  // The size is checked before appending, so the last line kept may run past the limit.
  if (gCaptured.size() < kCaptureLimit) gCaptured += std::string(level) + line + "\n";
  if (gEcho) std::fprintf(stderr, "%s%s\n", level, line.c_str());
  if (gFile.IsOpen()) gFile.Append(std::string(level) + line + "\n");
}
}  // namespace

void Info(const std::string& line) { Write("", line); }
void Warn(const std::string& line) { Write("warning: ", line); }
void Error(const std::string& line) {
  gLastError = line;
  Write("error: ", line);
}

void Notice(const std::string& line) {
  Write("warning: ", line);
  // With echo on, Write has already printed the line, so it is not printed twice.
  if (!gEcho) std::fprintf(stderr, "coinche: warning: %s\n", line.c_str());
}

bool OpenFile(const std::string& path, std::string* why) {
  std::string ignored;
  return gFile.Open(path, why != nullptr ? why : &ignored);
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
