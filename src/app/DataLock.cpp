#include "app/DataLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/Files.h"

namespace coinche::app {

DataLock::~DataLock() {
  // Closing releases the locks.
  if (noteFd_ >= 0) close(noteFd_);
  if (dirFd_ >= 0) close(dirFd_);
}

bool DataLock::Take(const std::string& dataDir, std::string* why) {
  const std::string path = (std::filesystem::path(dataDir) / "coinche.lock").string();
  // The folder itself is locked: a file in it could be deleted while we run and
  // let a second copy take a fresh one, but the folder we opened cannot be swapped.
  const int dir = open(dataDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) {
    *why = "cannot open the data folder " + dataDir + ": " + std::strerror(errno);
    return false;
  }
  if (flock(dir, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    close(dir);
    std::string note, ignored;
    eng::ReadFileSafely(path, {64}, &note, &ignored);
    while (!note.empty() && (note.back() == '\n' || note.back() == ' ')) note.pop_back();
    const bool pid = !note.empty() && note.find_first_not_of("0123456789") == std::string::npos;
    *why = err == EWOULDBLOCK
               ? "another copy of coinche" + (pid ? " (process " + note + ")" : std::string()) +
                     " is using the data folder " + dataDir + "; close it first or pass another --data-dir"
               : "cannot lock the data folder " + dataDir + ": " + std::strerror(err);
    return false;
  }
  dirFd_ = dir;
  // The holder's process id, for the second copy's message; the file is locked too,
  // for an older copy of the game that knows only the file.
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
  if (fd >= 0) {
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      close(fd);
      *why = "another copy of coinche is using the data folder " + dataDir +
             "; close it first or pass another --data-dir";
      close(dirFd_);
      dirFd_ = -1;
      return false;
    }
    const std::string me = std::to_string(getpid()) + "\n";
    if (ftruncate(fd, 0) != 0 || pwrite(fd, me.data(), me.size(), 0) < 0) {
      // The lock holds without the note.
    }
    noteFd_ = fd;
  }
  return true;
}

}  // namespace coinche::app
