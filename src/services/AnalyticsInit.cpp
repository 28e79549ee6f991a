/*
 * Sets up an analytics sink once and then forwards events to it. Start defers the dependency
 * answer to a later call; only a good answer runs InitializeFirebase, whose last step raises the
 * flag that CustomeEvents checks. Until then, and whenever the network is down, events are lost.
 */
#include "services/AnalyticsInit.h"

#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/World.h"

AnalyticsInit* AnalyticsInit::Inst = nullptr;

void AnalyticsInit::Awake() {
  GetWorld().KeepAcrossScenes(GetNode());
}

void AnalyticsInit::Start() {
  // The dependency check answers on a later frame of the main thread.
  Invoke(
      "DependencyAnswer", 0.0,
      [this] {
        dependencyStatus =
            available_ ? DependencyStatus::Available : DependencyStatus::UnavailableOther;
        if (dependencyStatus == DependencyStatus::Available)
          InitializeFirebase();
        else
          eng::log::Error("Could not resolve all analytics dependencies: UnavailableOther");
      },
      true);
}

void AnalyticsInit::InitializeFirebase() {
  eng::log::Info("Enabling data collection.");
  sink_.SetCollectionEnabled(true);
  eng::log::Info("Set user properties.");
  sink_.SetUserProperty("sign_up_method", kSignUpMethod);
  // With no device the user id is left unset.
  if (eng::IDevice* d = GetWorld().device) sink_.SetUserId(d->DeviceId());
  sink_.SetSessionTimes(kMinimumSessionSeconds, kSessionTimeoutSeconds);
  firebaseInitialized = true;
}

bool AnalyticsInit::Online() const {
  eng::IDevice* d = GetWorld().device;
  return d && d->NetworkReachable();
}

void AnalyticsInit::CustomeEvents(const std::string& name,
                                  const std::vector<std::pair<std::string, std::string>>& fields) {
  if (!Online() || !firebaseInitialized) return;
  if (fields.empty()) {
    sink_.LogEvent(name);
    return;
  }
  // The fields travel as one parameter: level=3 and mode=solo become "data" holding
  // {"level":"3","mode":"solo"}. A repeated name keeps its last value.
  eng::Json data = eng::Json::object();
  for (const auto& [k, v] : fields) data[k] = v;
  sink_.LogEvent(name, {{"data", data.dump()}});
}
