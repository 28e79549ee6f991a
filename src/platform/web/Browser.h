// The machine as a phone's browser gives it: reachability from navigator.onLine,
// a device id kept in the browser's storage, links in a new tab, vibration
// through navigator.vibrate, the screen kept awake with a wake lock, and the
// store's folder kept in IndexedDB. The page's script (index.html's glue)
// mounts that folder and reads it back before the game starts.
#pragma once
#include <string>

#include "platform/Services.h"

namespace eng::web {

// Where the page mounts the IndexedDB-backed folder.
inline constexpr const char* kDataDir = "/data";

class WebDevice final : public IDevice {
 public:
  enum class Network { Auto, On, Off };
  explicit WebDevice(Network n = Network::Auto) : network_(n) {}
  bool NetworkReachable() override;
  std::string DeviceId() override;
  std::string ProductName() override { return "Coinche"; }
  std::string Version() override { return COINCHE_VERSION; }
  std::string CacheDir() override;
  void KeepScreenAwake(bool on) override;
  bool OpenLink(const std::string& url) override;
  void Share(const std::string& filePath, const std::string& subject, const std::string& text) override;
  bool IsAppInstalled(const std::string&) override { return false; }

 private:
  Network network_;
};

// navigator.vibrate where the browser has it, else the given fallback (the
// front end's shake of the view).
class WebVibration final : public IVibration {
 public:
  explicit WebVibration(IVibration* fallback) : fallback_(fallback) {}
  void Vibrate() override;

 private:
  IVibration* fallback_;
};

// Copies the data folder to IndexedDB now; a copy asked for while one runs
// follows it, so the last commit always lands.
void SyncDataToBrowser();
// A copy is under way or queued.
bool DataSyncing();

// The page's layout viewport in CSS pixels.
int WindowWidth();
int WindowHeight();

}  // namespace eng::web
