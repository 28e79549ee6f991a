// Writing files a reader must never see half-written, nor follow a planted link.
#pragma once
#include <string>
#include <string_view>

namespace eng {

// Writes `bytes` to `to` through a fresh temporary file beside it, synced, and
// a rename, so a crash leaves the old file or the new one, never half of one,
// and a symbolic link at `to` is replaced, never written through. False with *why.
bool WriteFileByRename(const std::string& to, std::string_view bytes, std::string* why);

// Copies `from` over `to` the same way.
bool CopyFileByRename(const std::string& from, const std::string& to, std::string* why);

// The whole file; false with *why when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string* out, std::string* why);

}  // namespace eng
