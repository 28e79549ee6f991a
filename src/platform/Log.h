// Plain diagnostic log lines. Written to stderr (when verbose) and to the
// data folder's coinche.log once a sink is opened.
#pragma once
#include <string>

namespace eng::log {

void Info(const std::string& line);
void Warn(const std::string& line);
void Error(const std::string& line);
// A warning the player must see even without a window (a file refused in the
// data or saved-games folder): logged, and printed on stderr.
void Notice(const std::string& line);

// Opens (appends to) the log file; lines before this go to stderr only. False
// with *why when it is not a regular file that can be written (it is never followed as a link).
bool OpenFile(const std::string& path, std::string* why = nullptr);
void SetEcho(bool toStderr);
// Tests read what was logged.
const std::string& LastLine();
// The last error logged, for a failed run's closing message.
const std::string& LastError();
void ClearCapture();
std::string Captured();

}  // namespace eng::log
