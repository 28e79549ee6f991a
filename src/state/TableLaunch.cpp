// Seating a table from the robot roster and switching to the table screen.
#include <algorithm>

#include "platform/Log.h"
#include "platform/World.h"
#include "state/GS.h"
#include "state/Scenes.h"

namespace {
// Reloads of the roster before a launch gives up: the roster text never
// changes during a run, so a second reload cannot help; the bound only keeps
// a bad roster from hanging the launch.
constexpr int kMaxRosterReloads = 3;
}  // namespace

TablePlayerUIInfo GS::getRobo(bool isShuffle) {
  if (isShuffle) Shuffle(ROBODetails.RoboPlayerDetails);
  for (auto& r : ROBODetails.RoboPlayerDetails) {
    if (r->chip <= _tableInfo.boot_amount) continue;
    bool seated = std::any_of(_playersUIInfo.begin(), _playersUIInfo.end(),
                              [&](const TablePlayerUIInfo& s) { return s.detail && s.detail->userId == r->userId; });
    if (seated) continue;
    TablePlayerUIInfo seat;
    seat.detail = r;
    seat.pp = RobotPicture(r->userId);
    return seat;
  }
  // Only reachable with a roster that cannot seat a table; an empty seat is
  // safer than a crash.
  eng::log::Error("no robot can take a seat at this table");
  TablePlayerUIInfo empty;
  empty.detail->username = "Robot";
  return empty;
}

void GS::LoadGameWithTableInfo(int64_t bootAmount) {
  if (launchPending_) {
    eng::log::Info("a table is already being launched; second launch ignored");
    return;
  }
  launchError.clear();
  hooks.busy->PreloaderOnOff(true);
  _tableInfo.boot_amount = bootAmount;
  for (int attempt = 0;; ++attempt) {
    _playersUIInfo.clear();
    TablePlayerUIInfo user;
    user.detail = std::make_shared<RobotDetail>();
    user.detail->userId = 0;
    user.detail->username = myProfile.username;
    // The user's coins stay in the wallet; the seat reads them from there (SeatChip).
    user.pp = profile_pic;
    _playersUIInfo.push_back(user);
    Shuffle(ROBODetails.RoboPlayerDetails);
    int rich = static_cast<int>(std::count_if(ROBODetails.RoboPlayerDetails.begin(), ROBODetails.RoboPlayerDetails.end(),
                                              [&](auto& r) { return r->chip > 5 * bootAmount; }));
    if (rich >= 3) break;
    if (attempt >= kMaxRosterReloads) {
      launchError = "Not enough players can afford this table right now.";
      eng::log::Error("table launch stopped: fewer than three robots can afford a stake of " +
                      std::to_string(bootAmount) + " even after reloading the roster");
      hooks.busy->PreloaderOnOff(false);
      ShowToastMsg(launchError, 2);
      return;
    }
    ReInitRobot();
  }
  for (int i = 0; i < 3; ++i) _playersUIInfo.push_back(getRobo(false));
  _Dealer = Rng().Range(0, 3);
  launchPending_ = true;
  StartSequence(LoadPlayScene(), "LoadPlayScene");
}

void GS::LoadGameWithExistingTableInfo() {
  if (launchPending_) return;
  hooks.busy->PreloaderOnOff(true);
  for (int k = 1; k <= 3 && k < static_cast<int>(_playersUIInfo.size()); ++k) {
    // The broke robot still holds its seat while the new one is drawn, so it cannot be drawn again.
    if (_playersUIInfo[k].detail->chip < _tableInfo.boot_amount) _playersUIInfo[k] = getRobo(true);
  }
  launchPending_ = true;
  StartSequence(LoadPlayScene(), "LoadPlayScene");
}

eng::Task GS::LoadPlayScene() {
  co_await eng::WaitReal{GetWorld().Stream("effects").Uniform(0.6f, 0.8f)};
  enterCoins = myProfile.chip;
  hooks.quests->UpdateQuest(QuestType::_PlayGame, 1);
  GetWorld().LoadScene(scenes::kPlay);
  // The scene changes at the end of this frame; until then a tap still lands on the old screens.
  co_await eng::NextFrame{};
  launchPending_ = false;
}
