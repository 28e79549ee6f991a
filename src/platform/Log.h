// Plain diagnostic log lines. Written to stderr (when verbose) and to the
// data folder's coinche.log once a sink is opened.
#pragma once
#include <string>

namespace eng::log {

void Info(const std::string& line);
void Warn(const std::string& line);
void Error(const std::string& line);

// Opens (appends to) the log file; lines before this go to stderr only.
void OpenFile(const std::string& path);
void SetEcho(bool toStderr);
// Tests read what was logged.
const std::string& LastLine();
// The last error logged, for a failed run's closing message.
const std::string& LastError();
void ClearCapture();
std::string Captured();

}  // namespace eng::log
