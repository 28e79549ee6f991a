/*
 * Turns events, user properties and session times into JSON objects, one per line, appended to
 * path_ while collection is enabled. A failed write is logged once and is not reported to the
 * caller.
 */
#include "platform/Analytics.h"

#include <ctime>

#include "platform/Files.h"
#include "platform/Json.h"
#include "platform/Log.h"

namespace eng {

void FileAnalytics::Append(const std::string& line) {
  if (path_.empty()) return;
  // Opened afresh each time, like the phone's service: never through a link.
  AppendFile f;
  std::string why;
  // The reason stays empty when opening worked but writing failed, hence the fallback text below.
  if (!f.Open(path_, &why) || !f.Append(line + "\n")) {
    if (!warned_) log::Notice("analytics: " + (why.empty() ? "cannot write " + path_ : why));
    warned_ = true;
  }
}

void FileAnalytics::LogEvent(const std::string& name,
                             const std::vector<std::pair<std::string, std::string>>& params) {
  // Recorded before the test, so Events() lists names even while collection is off.
  events_.push_back(name);
  if (!enabled_) return;
  Json j;
  j["event"] = name;
  Json p = Json::object();
  for (auto& [k, v] : params) p[k] = v;
  j["params"] = p;
  if (!userId_.empty()) j["user"] = userId_;
  j["time"] = static_cast<int64_t>(std::time(nullptr));
  Append(j.dump());
}

void FileAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
  if (!enabled_) return;
  Json j;
  j["property"] = name;
  j["value"] = value;
  Append(j.dump());
}

void FileAnalytics::SetSessionTimes(int minimumSeconds, int timeoutSeconds) {
  if (!enabled_) return;
  Json j;
  j["session"] = {{"minimum", minimumSeconds}, {"timeout", timeoutSeconds}};
  Append(j.dump());
}

}  // namespace eng
