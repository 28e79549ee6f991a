// A background monitor of the connection: every few seconds it fetches
// BaseURL + "check" and publishes Speed (1 usable, 0 after three failed
// probes in a row) and RespTime (0 after a success, 100 after a failure).
// One probe at a time, each with the turn's own time-out; an answer that
// comes after its turn has ended counts for nothing.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/Node.h"
#include "platform/Task.h"
#include "platform/Web.h"
#include "platform/Single.h"

class NetworkCheck : public eng::Single<NetworkCheck> {
 public:
  static NetworkCheck* Inst;
  static int Speed;
  static float RespTime;
  static constexpr int kMissLimit = 2;

  int MissCounter = 0;
  bool isPongReceived = false;
  // Slow mode: 3 s for each probe instead of 2 s.
  bool is_Robot = false;
  std::string BaseURL;  // ends with "/"

  NetworkCheck(eng::IWeb& web, std::string baseUrl, bool slowMode);
  void Awake() override;
  void Start() override;

  bool IsInternetConnection() const;
  eng::Task CheckInternetSpeed();
  // Starts one probe for the current turn, unless the last one is still under way.
  void PingOnServer();

  int probesSent = 0;
  int turns = 0;
  // The machine's own clock in seconds, set for a headless run: its simulated time
  // runs many times faster than a server should be asked, so probes are paced on
  // this clock too, at most one a turn of it. Unset, the game's real time paces them.
  std::function<double()> machineSeconds;

 private:
  double TurnSeconds() const { return is_Robot ? 3.0 : 2.0; }
  eng::IWeb& web_;
  std::shared_ptr<eng::WebReply> probe_;
  int probeTurn_ = -1;
  double lastProbeAt_ = -1e300;  // on machineSeconds
};
