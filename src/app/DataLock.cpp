/*
 * Holds an flock on coinche.lock for as long as the object lives: Take opens and locks the file,
 * then keeps the descriptor, which the destructor closes.
 */
#include "app/DataLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

namespace coinche::app {

DataLock::~DataLock() {
  if (fd_ >= 0) close(fd_);  // closing releases the lock
}

bool DataLock::Take(const std::string& dataDir, std::string* why) {
  const std::string path = (std::filesystem::path(dataDir) / "coinche.lock").string();
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    *why = "cannot open the lock file " + path + ": " + std::strerror(errno);
    return false;
  }
  // LOCK_NB makes a lock held elsewhere fail at once with EWOULDBLOCK instead of waiting for the
  // other copy to end.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved first, because pread and close may change errno before the message is chosen.
    const int err = errno;
    char pid[32] = {};
    ssize_t n = pread(fd, pid, sizeof pid - 1, 0);
    close(fd);
    std::string holder = n > 0 ? std::string(pid, static_cast<size_t>(n)) : std::string();
    while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' ')) holder.pop_back();
    *why = err == EWOULDBLOCK
               ? "another copy of coinche" + (holder.empty() ? std::string() : " (process " + holder + ")") +
                     " is using the data folder " + dataDir + "; close it first or pass another --data-dir"
               : "cannot lock " + path + ": " + std::strerror(err);
    return false;
  }
  // The holder's process id, for the second copy's message.
  const std::string me = std::to_string(getpid()) + "\n";
  if (ftruncate(fd, 0) != 0 || pwrite(fd, me.data(), me.size(), 0) < 0) {
    // The lock holds without the note.
  }
  // Stored only once the lock is held, so after a failed first Take the destructor has nothing to
  // close.
  fd_ = fd;
  return true;
}

}  // namespace coinche::app
