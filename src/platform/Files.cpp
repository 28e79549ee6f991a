#include "platform/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace eng {

bool CopyFileByRename(const std::string& from, const std::string& to, std::string* why) {
  std::ifstream in(from, std::ios::binary);
  if (!in) {
    *why = "cannot read " + from;
    return false;
  }
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string temp = to + ".XXXXXX";
  // mkstemp creates the name itself (O_EXCL), so no link can stand in its place.
  int fd = mkstemp(temp.data());
  if (fd < 0) {
    *why = std::strerror(errno);
    return false;
  }
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  const int writeErr = errno;
  const bool written = done == bytes.size() && fsync(fd) == 0;
  close(fd);
  if (!written || std::rename(temp.c_str(), to.c_str()) != 0) {
    *why = std::strerror(written ? errno : writeErr);
    unlink(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace eng
