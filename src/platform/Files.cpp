#include "platform/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace eng {
namespace {

// What a file that is not a regular one is, for the player's message.
const char* KindOf(mode_t mode) {
  if (S_ISLNK(mode)) return "a symbolic link (links are not followed here)";
  if (S_ISDIR(mode)) return "a folder, not a file";
  if (S_ISFIFO(mode)) return "a named pipe, not a file";
  if (S_ISSOCK(mode)) return "a socket, not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device, not a file";
  return "not a regular file";
}

std::string Refusal(const std::string& path, const std::string& what) {
  return path + " is " + what + "; not read";
}

// The cause of a failed open, naming the file. A link under O_NOFOLLOW fails with ELOOP.
std::string OpenFailure(const std::string& path, int err) {
  if (err == ELOOP) return Refusal(path, KindOf(S_IFLNK));
  return "cannot read " + path + ": " + std::strerror(err);
}

constexpr const char* kTempMark = ".tmp-";

}  // namespace

ReadStatus ReadFileSafely(const std::string& path, const ReadLimits& limits, std::string* out,
                          std::string* why) {
  out->clear();
  // O_NONBLOCK: opening a named pipe for reading would otherwise wait for a writer for ever.
  const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (limits.followLinks ? 0 : O_NOFOLLOW);
  const int fd = open(path.c_str(), flags);
  if (fd < 0) {
    if (errno == ENOENT) return ReadStatus::Missing;
    *why = OpenFailure(path, errno);
    return ReadStatus::Refused;
  }
  struct stat st {};
  ReadStatus status = ReadStatus::Refused;
  if (fstat(fd, &st) != 0) {
    *why = "cannot read " + path + ": " + std::strerror(errno);
  } else if (!S_ISREG(st.st_mode)) {
    *why = Refusal(path, KindOf(st.st_mode));
  } else if (static_cast<unsigned long long>(st.st_size) > limits.maxBytes) {
    // The size is the file's claim, sparse or not: nothing of it is read.
    *why = Refusal(path, "larger than " + std::to_string(limits.maxBytes) + " bytes (" +
                             std::to_string(st.st_size) + ")");
  } else {
    out->resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    // One byte more than the limit tells a file that grew while being read.
    char extra = 0;
    for (;;) {
      char* at = done < out->size() ? out->data() + done : &extra;
      const size_t want = done < out->size() ? out->size() - done : 1;
      const ssize_t n = read(fd, at, want);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        *why = "cannot read " + path + ": " + std::strerror(errno);
        break;
      }
      if (n == 0) {
        out->resize(done);
        status = ReadStatus::Read;
        break;
      }
      if (at == &extra) {
        *why = Refusal(path, "growing while it is read");
        break;
      }
      done += static_cast<size_t>(n);
    }
  }
  close(fd);
  if (status != ReadStatus::Read) out->clear();
  return status;
}

std::string NotARegularFile(const std::string& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return errno == ENOENT ? "" : OpenFailure(path, errno);
  if (S_ISREG(st.st_mode)) return "";
  return Refusal(path, KindOf(st.st_mode));
}

bool WriteFileByRename(const std::string& to, std::string_view bytes, std::string* why) {
  const std::filesystem::path target(to);
  // Hidden, and named so that a later run can tell it for ours and sweep it away.
  std::string temp =
      (target.parent_path() / ("." + target.filename().string() + kTempMark + "XXXXXX")).string();
  // mkstemp creates the name itself (O_EXCL), so no link can stand in its place.
  int fd = mkstemp(temp.data());
  if (fd < 0) {
    *why = std::strerror(errno);
    return false;
  }
  size_t done = 0;
  int writeErr = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      writeErr = n < 0 ? errno : ENOSPC;
      break;
    }
    done += static_cast<size_t>(n);
  }
  if (done == bytes.size() && fsync(fd) != 0) writeErr = errno;
  close(fd);
  // rename replaces a link at `to` with our file; it never writes to the link's target.
  if (writeErr != 0 || std::rename(temp.c_str(), to.c_str()) != 0) {
    *why = std::strerror(writeErr != 0 ? writeErr : errno);
    unlink(temp.c_str());
    return false;
  }
  return true;
}

bool CopyFileByRename(const std::string& from, const std::string& to, const ReadLimits& limits,
                      std::string* why) {
  std::string bytes;
  switch (ReadFileSafely(from, limits, &bytes, why)) {
    case ReadStatus::Read:
      return WriteFileByRename(to, bytes, why);
    case ReadStatus::Missing:
      *why = "no file " + from;
      return false;
    case ReadStatus::Refused:
      return false;
  }
  return false;
}

int RemoveStaleTemporaries(const std::string& folder, std::time_t now, int olderThanSeconds) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return 0;
  int removed = 0;
  while (const dirent* e = readdir(dir)) {
    const std::string name = e->d_name;
    // ".<name>.tmp-" and mkstemp's six characters.
    const size_t mark = name.rfind(kTempMark);
    if (name.size() < 2 || name[0] != '.' || mark == std::string::npos ||
        name.size() != mark + std::strlen(kTempMark) + 6)
      continue;
    struct stat st {};
    if (fstatat(dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
      continue;
    if (now - st.st_mtime < olderThanSeconds) continue;
    if (unlinkat(dirfd(dir), e->d_name, 0) == 0) ++removed;
  }
  closedir(dir);
  return removed;
}

bool AppendFile::Open(const std::string& path, std::string* why, bool followLinks) {
  Close();
  const int flags = O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY |
                    (followLinks ? 0 : O_NOFOLLOW);
  const int fd = open(path.c_str(), flags, 0600);
  if (fd < 0) {
    // A named pipe with no reader fails to open for writing without blocking: ENXIO.
    *why = errno == ELOOP    ? path + " is " + KindOf(S_IFLNK) + "; not written"
           : errno == ENXIO ? path + " is " + KindOf(S_IFIFO) + "; not written"
                            : "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    *why = path + " is " + KindOf(st.st_mode) + "; not written";
    close(fd);
    return false;
  }
  // A regular file: writes may block (a slow disk) like any other.
  fcntl(fd, F_SETFL, O_WRONLY | O_APPEND);
  fd_ = fd;
  return true;
}

bool AppendFile::Append(std::string_view bytes) {
  if (fd_ < 0) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

void AppendFile::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

}  // namespace eng
