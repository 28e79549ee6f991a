// The analytics manager: sets the sink up once at start-up (its dependency
// check answers on a later frame, as a real service's would) and then passes
// usage events on. Events are fire-and-forget: with no network, or before
// the set-up has finished, they are dropped, never queued.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/Analytics.h"
#include "platform/Node.h"
#include "platform/Single.h"

class AnalyticsInit : public eng::Single<AnalyticsInit>, public eng::IAnalytics {
 public:
  enum class DependencyStatus { Available, UnavailableOther };

  static AnalyticsInit* Inst;
  static constexpr const char* kSignUpMethod = "Tavrin Offline";
  static constexpr int kMinimumSessionSeconds = 10;
  static constexpr int kSessionTimeoutSeconds = 30 * 60;

  explicit AnalyticsInit(eng::IAnalytics& sink, bool dependenciesAvailable = true)
      : sink_(sink), available_(dependenciesAvailable) {}

  DependencyStatus dependencyStatus = DependencyStatus::UnavailableOther;
  bool firebaseInitialized = false;

  void Awake() override;
  void Start() override;
  void InitializeFirebase();
  // Sends the event when the network is up and the set-up is done; drops it otherwise.
  void CustomeEvents(const std::string& name,
                     const std::vector<std::pair<std::string, std::string>>& fields = {});

  // The game's side of the sink: every event goes through CustomeEvents.
  void LogEvent(const std::string& name,
                const std::vector<std::pair<std::string, std::string>>& params = {}) override {
    CustomeEvents(name, params);
  }
  void SetCollectionEnabled(bool on) override { sink_.SetCollectionEnabled(on); }
  void SetUserProperty(const std::string& name, const std::string& value) override {
    sink_.SetUserProperty(name, value);
  }
  void SetUserId(const std::string& id) override { sink_.SetUserId(id); }
  void SetSessionTimes(int minimumSeconds, int timeoutSeconds) override {
    sink_.SetSessionTimes(minimumSeconds, timeoutSeconds);
  }

 private:
  bool Online() const;
  eng::IAnalytics& sink_;
  bool available_;
};
