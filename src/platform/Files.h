// Reading and writing the files of our own folders (the data folder, the
// saved-games folder) when another program or person may have put anything
// there: a link to a secret, a named pipe that never answers, a folder, a
// device that never ends, a sparse file of gigabytes. A read opens the name
// itself (never the target of a link), never blocks, and takes only a regular
// file of a bounded size; a write goes to a temporary file we created and is
// renamed into place, so a link at the name is replaced, never written through.
#pragma once
#include <cstddef>
#include <ctime>
#include <string>
#include <string_view>

namespace eng {

// How a file may be read: its largest size, and whether a symbolic link is
// followed (only for files the player named on the command line).
struct ReadLimits {
  size_t maxBytes = 1 << 20;
  bool followLinks = false;
};

enum class ReadStatus {
  Read,     // *out holds the whole file
  Missing,  // no file of that name
  Refused,  // *why says why, naming the file: not a regular file, too large, unreadable
};

// The whole file, when it is a regular file within the limits.
ReadStatus ReadFileSafely(const std::string& path, const ReadLimits& limits, std::string* out,
                          std::string* why);

// "" when `path` is missing or a regular file (never following a link), else why
// not, naming the file: for files opened by a library that takes only a name.
std::string NotARegularFile(const std::string& path);

// Writes `bytes` to `to` through a fresh hidden temporary file beside it
// (".<name>.tmp-XXXXXX"), synced, and a rename, so a crash leaves the old file or
// the new one, never half of one. False with *why.
bool WriteFileByRename(const std::string& to, std::string_view bytes, std::string* why);

// Copies `from` (read within `limits`) over `to` the same way.
bool CopyFileByRename(const std::string& from, const std::string& to, const ReadLimits& limits,
                      std::string* why);

// Deletes the temporary files that WriteFileByRename left in `folder` when the
// program was killed mid-write, once they are older than `olderThanSeconds`
// (another copy sharing the folder may be writing a younger one). The count removed.
int RemoveStaleTemporaries(const std::string& folder, std::time_t now, int olderThanSeconds = 600);

// A file that lines are appended to (logs): opened without following a link or
// blocking, only when it is a regular file. Each Append is one write.
class AppendFile {
 public:
  AppendFile() = default;
  AppendFile(const AppendFile&) = delete;
  AppendFile& operator=(const AppendFile&) = delete;
  ~AppendFile() { Close(); }

  bool Open(const std::string& path, std::string* why, bool followLinks = false);
  bool IsOpen() const { return fd_ >= 0; }
  // False when the bytes could not all be written (a full disk, a size limit).
  bool Append(std::string_view bytes);
  void Close();

 private:
  int fd_ = -1;
};

}  // namespace eng
