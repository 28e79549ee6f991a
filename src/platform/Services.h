// Interfaces to the machine: sound, vibration and device facts. The desktop
// and headless implementations live beside them; a phone build swaps them.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Resources.h"

namespace eng {

class ISoundPlayer {
 public:
  virtual ~ISoundPlayer() = default;
  // Starting a clip replaces the one playing.
  virtual void Play(const Clip* clip) = 0;
  virtual void Stop() = 0;
  virtual void SetMute(bool mute) = 0;
  virtual bool Muted() const = 0;
};

// Remembers what was played; used headless and in tests.
class RecordingSoundPlayer : public ISoundPlayer {
 public:
  void Play(const Clip* clip) override {
    if (clip && !muted_) played.push_back(clip->name);
  }
  void Stop() override {}
  void SetMute(bool mute) override { muted_ = mute; }
  bool Muted() const override { return muted_; }
  std::vector<std::string> played;

 private:
  bool muted_ = false;
};

// No sound at all: what a run without a sound device plays through. It keeps
// nothing, so a run of any length stays the same size.
class SilentSoundPlayer : public ISoundPlayer {
 public:
  void Play(const Clip*) override {}
  void Stop() override {}
  void SetMute(bool mute) override { muted_ = mute; }
  bool Muted() const override { return muted_; }

 private:
  bool muted_ = false;
};

class IVibration {
 public:
  virtual ~IVibration() = default;
  virtual void Vibrate() = 0;
};

class RecordingVibration : public IVibration {
 public:
  void Vibrate() override { ++count; }
  int count = 0;
};

class IDevice {
 public:
  virtual ~IDevice() = default;
  // Any network reachability (a non-loopback interface that is up).
  virtual bool NetworkReachable() = 0;
  // An app-specific hash of the machine id, never the raw id.
  virtual std::string DeviceId() = 0;
  virtual std::string ProductName() = 0;
  virtual std::string Version() = 0;
  virtual std::string CacheDir() = 0;
  virtual void KeepScreenAwake(bool on) = 0;
  // Opens an address in the system's browser; never through a shell. False
  // when no browser could be started.
  virtual bool OpenLink(const std::string& url) = 0;
  // How the last OpenLink went, asked without waiting: true once a browser
  // took it, false when the opener found none, nullopt while it is still
  // deciding.
  virtual std::optional<bool> LinkOpened() { return true; }
  // Desktop: subject and text to the clipboard.
  virtual void Share(const std::string& filePath, const std::string& subject, const std::string& text) = 0;
  // Whether an app with that package name is installed; may throw.
  virtual bool IsAppInstalled(const std::string& packageName) = 0;
};

// The desktop device. Reachability can be forced on or off (--network).
class DesktopDevice : public IDevice {
 public:
  enum class Network { Auto, On, Off };
  explicit DesktopDevice(Network n = Network::Auto) : network_(n) {}
  // Reachability is asked of the system at most this often (real seconds):
  // the game asks at every deal and every ad, and the answer changes seldom.
  static constexpr double kReachableFor = 1.0;
  bool NetworkReachable() override;
  std::string DeviceId() override;
  std::string ProductName() override { return "Coinche"; }
  std::string Version() override;
  std::string CacheDir() override;
  void KeepScreenAwake(bool on) override { keepAwake = on; }
  bool OpenLink(const std::string& url) override;
  std::optional<bool> LinkOpened() override;
  void Share(const std::string& filePath, const std::string& subject, const std::string& text) override;
  bool IsAppInstalled(const std::string& packageName) override;

  bool keepAwake = false;
  bool launchLinks = true;  // off in headless runs: links are only recorded
  std::vector<std::string> openedLinks;
  std::function<void(const std::string&)> setClipboard;  // given by the front end
  std::function<void(const std::string&)> onShared;      // e.g. a toast
  // The system's own answer (an interface up) and a monotonic clock in
  // seconds; tests replace them.
  std::function<bool()> interfacesUp;
  std::function<double()> monotonicSeconds;

 private:
  Network network_;
  int opener_ = -1;  // the process opening the last link, until it has answered
  double askedAt_ = 0;
  bool asked_ = false, reachable_ = false;
};

}  // namespace eng
