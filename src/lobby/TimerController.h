// The chip bonus countdown and the lobby's date questions. One instance lives
// for the whole run (it is made with the game state and survives every
// scene), so the countdown goes on while the player is at a table, and the
// restart after a collection happens even when the dashboard that paid it is
// gone by then.
//
// The intervals are real seconds: a table played at a faster pace does not
// hurry them, and time spent in the background (the window minimised) does
// not count towards them.
//
// The cycle: intervals of 60, 90, 120 and 180 s paying 100, 150, 200 and 300
// coins, then again from the first. An interval that has run out waits, armed,
// until the dashboard collects it; the next starts 3 s after the collection.
#pragma once
#include <string>

#include "platform/Node.h"
#include "platform/Notice.h"
#include "platform/Single.h"
#include "state/Dates.h"

class TimerController : public eng::Single<TimerController> {
 public:
  static TimerController* Inst;
  static constexpr double kRestartDelay = 3.0;  // seconds from a collection to the next interval

  int _index = 0;            // the current interval, an index into magicTime and respectiveCoins
  int _time = 0;             // seconds left; 0 once run out; 1 once collected
  int CollectTimeSpan = 0;   // the remaining seconds of the current interval
  int tmpTimeSpan = 0;       // CollectTimeSpan as it stood when the game went to the background
  std::string CollectTimer;  // the remaining time as "mm:ss"
  // The countdown moved (each second, and when an interval starts); the
  // dashboard shows it while it is up.
  eng::Notice<> countdown;
  // The next interval has begun after a collection: the bonus is waiting again.
  eng::Notice<> intervalStarted;

  void Awake() override;
  void Start() override;

  // The daily bonus test: true once the calendar day has changed since "LaunchDate".
  bool isAbleToCollect();
  void StartCollectChipTimer(int sec);
  void AfterCollectCoinStartTimer();
  void UpdateCollectTimer();
  // The game went out of sight (true) or came back: the countdown holds meanwhile.
  void OnBackground(bool inBackground);
  // The dashboard has paid this interval: it is marked collected, and the
  // next one starts kRestartDelay seconds later whatever screen is up then.
  void MarkCollected();
  bool RestartPending() const { return IsInvoking("AfterCollect"); }
  void checkAndDeleteKey(const std::string& key);
  static dates::LocalDateTime FetchCustomDate(int day, int month, int year);
  // The run's local date and time (the wall clock, which --now can shift).
  dates::LocalDateTime Now() const;
  // "mm:ss" of a number of seconds, each part at least two digits.
  static std::string TimerText(int seconds);

 private:
  void ApplyRatingExpiry();
  void StartTick(double firstIn);
  bool ticking_ = false;     // the interval counts down (possibly held in the background)
  double nextTickAt_ = 0;    // real time of the next tick while it runs
  double heldTickIn_ = 1.0;  // while held: how far the next tick was
  eng::Subscription backgroundSub_;
};
