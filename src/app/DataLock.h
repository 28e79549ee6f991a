// One copy of the game per data folder: two copies would each overwrite the
// other's saves. The lock is an advisory lock on the folder itself (which no one
// can delete from under the running copy, unlike a file in it), so the system
// drops it when the holder dies, however it dies. coinche.lock in the folder
// holds the holder's process id, for the second copy's message.
#pragma once
#include <string>

namespace coinche::app {

class DataLock {
 public:
  DataLock() = default;
  DataLock(const DataLock&) = delete;
  DataLock& operator=(const DataLock&) = delete;
  ~DataLock();

  // Takes the lock on the folder; false with *why when another copy holds it
  // or the folder cannot be opened.
  bool Take(const std::string& dataDir, std::string* why);

 private:
  int dirFd_ = -1;
  int noteFd_ = -1;
};

}  // namespace coinche::app
