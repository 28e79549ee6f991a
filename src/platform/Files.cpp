/*
 * Reads whole files into memory and replaces files by filling a temporary sibling and renaming it
 * over the target; a copy chains the two, so the entire source is in memory before the target
 * changes.
 */
#include "platform/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace eng {

bool ReadWholeFile(const std::string& path, std::string* out, std::string* why) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *why = "cannot read " + path;
    return false;
  }
  out->assign((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    *why = "cannot read " + path;
    return false;
  }
  return true;
}

bool WriteFileByRename(const std::string& to, std::string_view bytes, std::string* why) {
  // The temporary file shares the target's folder because rename cannot cross file systems.
  std::string temp = to + ".XXXXXX";
  // mkstemp creates the name itself (O_EXCL), so no link can stand in its place.
  int fd = mkstemp(temp.data());
  if (fd < 0) {
    *why = std::strerror(errno);
    return false;
  }
  // write may take fewer bytes than asked: if it takes 4 of 10, the next pass sends the remaining
  // 6. A call interrupted by a signal is simply repeated.
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  const int writeErr = errno;
  // The bytes must be on disk before the rename gives them the real name, or a crash could leave
  // that name on incomplete data.
  const bool written = done == bytes.size() && fsync(fd) == 0;
  close(fd);
  if (!written || std::rename(temp.c_str(), to.c_str()) != 0) {
    *why = std::strerror(written ? errno : writeErr);
    unlink(temp.c_str());
    return false;
  }
  return true;
}

bool CopyFileByRename(const std::string& from, const std::string& to, std::string* why) {
  std::string bytes;
  if (!ReadWholeFile(from, &bytes, why)) return false;
  return WriteFileByRename(to, bytes, why);
}

}  // namespace eng
