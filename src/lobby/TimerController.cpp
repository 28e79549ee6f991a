/*
 * Runs the chip bonus countdown in one-second ticks and answers date questions from stored keys.
 * Start begins the first interval; StartTick schedules UpdateCollectTimer, which counts
 * CollectTimeSpan down and cancels the tick at zero. MarkCollected schedules
 * AfterCollectCoinStartTimer, which moves to the next interval through the same
 * StartCollectChipTimer. OnBackground cancels the tick and later resumes it with the unfinished
 * part of a second.
 */
#include "lobby/TimerController.h"

#include <algorithm>
#include <cstdio>

#include "platform/Log.h"
#include "platform/Store.h"
#include "platform/World.h"
#include "state/GS.h"

TimerController* TimerController::Inst = nullptr;

namespace {
constexpr const char* kTick = "UpdateCollectTimer";
}

void TimerController::Awake() {
  GetWorld().KeepAcrossScenes(GetNode());
  // The countdown keeps time at the table too; only the dashboard shows it,
  // and its label asks for the frame when the text changes.
  quietTimers = true;
  backgroundSub_ = GetWorld().backgroundChanged.Subscribe([this](bool on) { OnBackground(on); });
}

void TimerController::Start() {
  // The countdown is never stored: every launch starts with the first interval.
  const int first = GS::Inst ? GS::Inst->magicTime[0] : 60;
  _index = 0;
  _time = first;
  StartCollectChipTimer(first);
  ApplyRatingExpiry();
}

// Calendar days decide, not hours: rated on the 1st, kPlayGames goes from the 5th (4 days) and the
// other two keys from the 9th (8 days). With kRateDate gone, later launches return at the first
// test.
void TimerController::ApplyRatingExpiry() {
  eng::IKeyValueStore* store = GetWorld().store;
  if (!store || !store->HasKey(keys::kRateDate)) return;
  const dates::LocalDateTime rated = dates::ParseOrEarliest(store->GetString(keys::kRateDate, ""));
  const dates::LocalDateTime now = Now();
  const long d = dates::CalendarDaysBetween(FetchCustomDate(rated.day, rated.month, rated.year),
                                            FetchCustomDate(now.day, now.month, now.year));
  if (d >= 4) checkAndDeleteKey(keys::kPlayGames);
  if (d >= 8) {
    checkAndDeleteKey(keys::kRate);
    checkAndDeleteKey(keys::kRateDate);
  }
}

// With no date stored, the call stores today and so answers false. Once the key exists it is only
// read here, so the answer stays true until a newer date is written elsewhere.
bool TimerController::isAbleToCollect() {
  eng::IKeyValueStore* store = GetWorld().store;
  if (!store) return false;
  if (!store->HasKey(keys::kLaunchDate)) {
    store->SetString(keys::kLaunchDate, dates::FormatDateTime(Now()));
    store->Flush();
  }
  const dates::LocalDateTime last = dates::ParseOrEarliest(store->GetString(keys::kLaunchDate, ""));
  const dates::LocalDateTime now = Now();
  return dates::CalendarDaysBetween(FetchCustomDate(last.day, last.month, last.year),
                                    FetchCustomDate(now.day, now.month, now.year)) > 0;
}

void TimerController::StartCollectChipTimer(int sec) {
  CollectTimeSpan = sec;
  CollectTimer = TimerText(CollectTimeSpan);
  countdown.Raise();
  ticking_ = true;
  // A fresh interval owes a full second before its first tick, even when it starts held.
  heldTickIn_ = 1.0;
  // Started while away (a restart falling due then): it waits for the return.
  if (GetWorld().InBackground())
    tmpTimeSpan = CollectTimeSpan;
  else
    StartTick(1.0);
}

void TimerController::StartTick(double firstIn) {
  // At most one tick runs: an interval only starts once the last one has stopped.
  CancelInvoke(kTick);
  nextTickAt_ = GetWorld().clock.RealTime() + firstIn;
  InvokeRepeating(
      kTick, firstIn, 1.0,
      [this] {
        nextTickAt_ += 1.0;
        UpdateCollectTimer();
      },
      true);
}

void TimerController::OnBackground(bool inBackground) {
  if (inBackground) {
    tmpTimeSpan = CollectTimeSpan;
    // With no tick running, heldTickIn_ must stay as it is: a repeated notice would otherwise
    // measure from a nextTickAt_ that is out of date.
    if (!IsInvoking(kTick)) return;
    // The part of a second already run is kept, so going away and back
    // neither loses nor gains time.
    heldTickIn_ = std::clamp(nextTickAt_ - GetWorld().clock.RealTime(), 0.0, 1.0);
    CancelInvoke(kTick);
    return;
  }
  CollectTimeSpan = tmpTimeSpan;
  // With a tick due at 12.0 and the game hidden at 11.7, 0.3 is held, so a return at 40.0 ticks at
  // 40.3.
  if (ticking_ && CollectTimeSpan > 0 && !IsInvoking(kTick)) StartTick(heldTickIn_);
}

void TimerController::UpdateCollectTimer() {
  if (CollectTimeSpan > 0) {
    _time -= 1;
    CollectTimeSpan -= 1;
  }
  if (CollectTimeSpan <= 0) {
    CollectTimeSpan = 0;
    _time = 0;
    ticking_ = false;
    CancelInvoke(kTick);
  }
  CollectTimer = TimerText(CollectTimeSpan);
  countdown.Raise();
}

void TimerController::AfterCollectCoinStartTimer() {
  const auto& times = GS::Inst ? GS::Inst->magicTime : std::array<int, 4>{60, 90, 120, 180};
  _index = _index >= 3 ? 0 : _index + 1;
  // Set before the call below, because that call raises countdown and listeners may read both
  // fields.
  _time = times[_index];
  StartCollectChipTimer(_time);
  intervalStarted.Raise();
}

void TimerController::MarkCollected() {
  _time = 1;
  // A restart already pending is left alone, so a repeated call does not add a second one.
  if (!IsInvoking("AfterCollect"))
    Invoke(
        "AfterCollect", kRestartDelay, [this] { AfterCollectCoinStartTimer(); }, true);
}

void TimerController::checkAndDeleteKey(const std::string& key) {
  eng::IKeyValueStore* store = GetWorld().store;
  if (!store) return;
  if (store->HasKey(key)) store->DeleteKey(key);
  store->Flush();
}

dates::LocalDateTime TimerController::FetchCustomDate(int day, int month, int year) {
  return {year, month, day, 0, 0, 0};
}

dates::LocalDateTime TimerController::Now() const {
  return dates::LocalTime(GetWorld().clock.WallNow());
}

// 75 gives "01:15"; minutes are not folded into hours, so 3600 gives "60:00".
std::string TimerController::TimerText(int seconds) {
  if (seconds < 0) seconds = 0;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d", seconds / 60, seconds % 60);
  return buf;
}
