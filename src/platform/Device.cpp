#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/Log.h"
#include "platform/Services.h"

extern char** environ;

namespace eng {

namespace {

bool AnInterfaceIsUp() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool up = false;
  for (ifaddrs* a = list; a; a = a->ifa_next) {
    if (!a->ifa_addr) continue;
    if ((a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING) && !(a->ifa_flags & IFF_LOOPBACK)) {
      up = true;
      break;
    }
  }
  freeifaddrs(list);
  return up;
}

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

bool DesktopDevice::NetworkReachable() {
  if (network_ != Network::Auto) return network_ == Network::On;
  const double now = monotonicSeconds ? monotonicSeconds() : SteadySeconds();
  if (!asked_ || now - askedAt_ >= kReachableFor || now < askedAt_) {
    reachable_ = interfacesUp ? interfacesUp() : AnInterfaceIsUp();
    askedAt_ = now;
    asked_ = true;
  }
  return reachable_;
}

std::string DesktopDevice::DeviceId() {
  std::string raw;
  for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
    std::ifstream f(path);
    if (f && std::getline(f, raw) && !raw.empty()) break;
  }
  // Machines without a readable id all end up with the same device id.
  if (raw.empty()) raw = "unknown-machine";
  // FNV-1a over an app-specific salt and the id: stable per machine, useless elsewhere.
  auto fnv = [](const std::string& s, uint64_t h) {
    for (unsigned char c : s) {
      h ^= c;
      h *= 1099511628211ull;
    }
    return h;
  };
  uint64_t a = fnv("coinche-device:" + raw, 1469598103934665603ull);
  // The second hash starts from the first, so the two halves depend on each other. Together they
  // print as 32 hex digits, which fit the buffer with the terminator.
  uint64_t b = fnv(raw + ":coinche-device", a ^ 0x9E3779B97F4A7C15ull);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%016llx%016llx", static_cast<unsigned long long>(a),
                static_cast<unsigned long long>(b));
  return buf;
}

std::string DesktopDevice::Version() { return COINCHE_VERSION; }

std::string DesktopDevice::CacheDir() {
  namespace fs = std::filesystem;
  fs::path dir;
  // A relative XDG_CACHE_HOME is ignored and HOME is tried instead.
  if (const char* x = std::getenv("XDG_CACHE_HOME"); x && *x == '/')
    dir = fs::path(x) / "coinche";
  else if (const char* h = std::getenv("HOME"); h && *h)
    dir = fs::path(h) / ".cache" / "coinche";
  else
    return {};  // no folder of the user's own: a shared one could be anyone's
  std::error_code ec;
  // Only the parents are made here. The last folder is left to mkdir, which sets its mode as it
  // creates it; a failure in this step shows up there.
  fs::create_directories(dir.parent_path(), ec);
  // Only the user may read or plant files in it.
  if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return {};
  struct stat st {};
  // An existing folder gets past mkdir, so type and owner are checked here. lstat does not follow
  // a symbolic link, so a link in the folder's place is refused.
  if (lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid()) {
    log::Warn("the cache folder " + dir.string() + " is not a folder of this user's; no cache");
    return {};
  }
  return dir.string();
}

namespace {
namespace fs = std::filesystem;
// The game's own pages are files beside its assets; any other file is not
// for a browser to open on the game's word.
bool IsOwnPage(const std::string& url) {
  constexpr const char* kFile = "file://";
  if (url.rfind(kFile, 0) != 0) return false;
  std::string path = url.substr(std::strlen(kFile));
  path = path.substr(0, path.find('#'));
  const fs::path p(path);
  std::error_code ec;
  return p.is_absolute() && p.extension() == ".html" &&
         path.find("/../") == std::string::npos && fs::is_regular_file(p, ec);
}
}  // namespace

bool DesktopDevice::OpenLink(const std::string& url) {
  openedLinks.push_back(url);
  // Only web addresses and the game's own pages are handed to the system opener.
  if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0 && !IsOwnPage(url)) {
    log::Warn("refusing to open a link that is neither a web address nor a page of the game's");
    return false;
  }
  if (!launchLinks) return true;
  if (opener_ > 0) waitpid(opener_, nullptr, WNOHANG);  // the last one, if it has ended
  opener_ = -1;
  pid_t pid;
  std::string prog = "xdg-open";
  char* argv[] = {prog.data(), const_cast<char*>(url.c_str()), nullptr};
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
    log::Warn("cannot open a browser for the link");
    return false;
  }
  opener_ = pid;
  return true;
}

std::optional<bool> DesktopDevice::LinkOpened() {
  if (opener_ <= 0) return true;
  int status = 0;
  const pid_t r = waitpid(opener_, &status, WNOHANG);
  if (r == 0) return std::nullopt;
  opener_ = -1;
  // xdg-open answers non-zero when it found nothing to open the link with.
  const bool ok = r > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (!ok) log::Warn("the system opener found no browser for the link");
  return ok;
}

// Sharing puts the text on the clipboard, with the subject as a first line if there is one. Either
// callback may be unset.
void DesktopDevice::Share(const std::string&, const std::string& subject, const std::string& text) {
  std::string all = subject.empty() ? text : subject + "\n" + text;
  if (setClipboard) setClipboard(all);
  if (onShared) onShared(all);
}

bool DesktopDevice::IsAppInstalled(const std::string&) {
  // No phone apps on the desktop.
  return false;
}

}  // namespace eng
