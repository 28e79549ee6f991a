// One copy of the game per data folder: two copies would each overwrite the
// other's saves. The lock is an advisory lock on a file in the folder, so the
// system drops it when the holder dies, however it dies.
#pragma once
#include <string>

namespace coinche::app {

class DataLock {
 public:
  DataLock() = default;
  DataLock(const DataLock&) = delete;
  DataLock& operator=(const DataLock&) = delete;
  ~DataLock();

  // Takes the lock on <dataDir>/coinche.lock; false with *why when another
  // copy holds it or the file cannot be opened.
  bool Take(const std::string& dataDir, std::string* why);

 private:
  int fd_ = -1;
};

}  // namespace coinche::app
