// Writing files a reader must never see half-written, nor follow a planted link.
#pragma once
#include <string>

namespace eng {

// Copies `from` over `to` through a fresh temporary file beside it and a rename,
// so a symbolic link at `to` is replaced, never written through. False with *why.
bool CopyFileByRename(const std::string& from, const std::string& to, std::string* why);

}  // namespace eng
