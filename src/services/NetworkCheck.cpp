#include "services/NetworkCheck.h"

#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/World.h"

NetworkCheck* NetworkCheck::Inst = nullptr;
int NetworkCheck::Speed = 1;
float NetworkCheck::RespTime = 0;

namespace {
// The probe reads a short answer; anything longer is not the check page.
constexpr size_t kMaxProbeBody = 64 * 1024;
}  // namespace

NetworkCheck::NetworkCheck(eng::IWeb& web, std::string baseUrl, bool slowMode)
    : is_Robot(slowMode), BaseURL(std::move(baseUrl)), web_(web) {
  if (!BaseURL.empty() && BaseURL.back() != '/') BaseURL += '/';
}

void NetworkCheck::Awake() {
  Speed = 1;
  quietTimers = true;  // nothing of it is on screen: a probe draws no frame
}

void NetworkCheck::Start() {
  StartSequence(CheckInternetSpeed(), "CheckInternetSpeed");
}

bool NetworkCheck::IsInternetConnection() const {
  eng::IDevice* d = GetWorld().device;
  return d && d->NetworkReachable();
}

void NetworkCheck::PingOnServer() {
  // A probe that has not ended holds its place: probes never pile up.
  if (probe_ && !probe_->Done()) return;
  eng::WebLimits limits;
  limits.timeoutMs = static_cast<long>(TurnSeconds() * 1000);
  limits.maxBody = kMaxProbeBody;
  probe_ = web_.Get(BaseURL + "check", limits);
  probeTurn_ = turns;
  ++probesSent;
}

eng::Task NetworkCheck::CheckInternetSpeed() {
  co_await eng::WaitReal{2.0};
  for (;;) {
    if (!IsInternetConnection()) {
      co_await eng::WaitReal{1.0};
      continue;
    }
    // Too soon by the machine's clock: this turn is not probed, and counts for nothing.
    if (machineSeconds && machineSeconds() - lastProbeAt_ < TurnSeconds()) {
      co_await eng::WaitReal{TurnSeconds()};
      continue;
    }
    if (machineSeconds) lastProbeAt_ = machineSeconds();
    ++turns;
    isPongReceived = false;
    PingOnServer();
    co_await eng::WaitReal{TurnSeconds()};
    // The answer is read here, on the main thread, and only for the probe of this turn.
    if (probe_ && probeTurn_ == turns && probe_->Done()) isPongReceived = probe_->Ok();
    if (isPongReceived) {
      Speed = 1;
      MissCounter = 0;
      RespTime = 0;
    } else {
      ++MissCounter;
      if (MissCounter > kMissLimit) Speed = 0;
      RespTime = 100;
    }
  }
}
