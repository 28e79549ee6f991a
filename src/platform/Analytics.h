// Analytics and other outside services seen from the game. The desktop
// analytics appends one JSON line per event to a file in the data folder.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace eng {

class IAnalytics {
 public:
  virtual ~IAnalytics() = default;
  virtual void LogEvent(const std::string& name,
                        const std::vector<std::pair<std::string, std::string>>& params = {}) = 0;
  virtual void SetCollectionEnabled(bool on) = 0;
  virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
  virtual void SetUserId(const std::string& id) = 0;
  // Sessions shorter than the minimum are not counted; idle past the time-out ends one.
  virtual void SetSessionTimes(int minimumSeconds, int timeoutSeconds) = 0;
};

class FileAnalytics : public IAnalytics {
 public:
  explicit FileAnalytics(std::string path) : path_(std::move(path)) {}
  void LogEvent(const std::string& name,
                const std::vector<std::pair<std::string, std::string>>& params = {}) override;
  void SetCollectionEnabled(bool on) override { enabled_ = on; }
  void SetUserProperty(const std::string& name, const std::string& value) override;
  void SetUserId(const std::string& id) override { userId_ = id; }
  void SetSessionTimes(int minimumSeconds, int timeoutSeconds) override;
  const std::vector<std::string>& Events() const { return events_; }  // names, in order

 private:
  void Append(const std::string& line);
  std::string path_;
  std::string userId_;
  bool enabled_ = true;
  bool warned_ = false;  // a file that cannot be written is reported once
  std::vector<std::string> events_;
};

}  // namespace eng
