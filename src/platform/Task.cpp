/*
 * Runs coroutine sequences a step at a time, driven by a frame clock. An await inside a sequence
 * records on its promise what it waits for; a later step compares that record with the clock and
 * resumes the coroutine once it is met. A sequencer keeps the running sequences, steps them on
 * each tick and drops the finished ones. Stopping only marks an entry while a step is under way,
 * and the erasing follows when the outermost call ends. The current clock is shared through one
 * global, set just for the duration of a resume.
 */
#include "platform/Task.h"

#include <algorithm>

#include "platform/Clock.h"
#include "platform/Log.h"

namespace eng {
namespace {
const Clock* gClock = nullptr;  // the clock of the step in progress
}

uint64_t CurrentStepFrame() { return gClock ? gClock->Frame() : 0; }

Task::promise_type::TimeAwaiter Task::promise_type::await_transform(WaitReal w) {
  waitKind = WaitKind::Real;
  // The deadline is absolute: 2 seconds awaited at time 10 gives 12. Outside a step there is no
  // clock, so it counts from 0.
  waitUntil = (gClock ? gClock->RealTime() : 0) + w.seconds;
  waitFrame = gClock ? gClock->Frame() : 0;
  return {this};
}
Task::promise_type::TimeAwaiter Task::promise_type::await_transform(WaitGame w) {
  waitKind = WaitKind::Game;
  waitUntil = (gClock ? gClock->GameTime() : 0) + w.seconds;
  waitFrame = gClock ? gClock->Frame() : 0;
  return {this};
}
Task::promise_type::TimeAwaiter Task::promise_type::await_transform(NextFrame) {
  waitKind = WaitKind::Frame;
  waitFrame = gClock ? gClock->Frame() : 0;
  return {this};
}

// False means finished or failed, true means still waiting. The resumed flag is only ever set,
// never cleared, so one flag can gather the result of many calls.
bool Task::Step(const Clock& clock, const std::string& ownerName, bool* resumed) {
  if (!h_ || h_.done()) return false;
  // Only the innermost child holds the wait in force; its parents are suspended on it.
  Handle leaf = h_;
  while (leaf.promise().child) leaf = leaf.promise().child;
  auto& p = leaf.promise();
  bool ready = false;
  switch (p.waitKind) {
    case WaitKind::None: ready = true; break;
    // A wait always lasts at least until the next frame.
    case WaitKind::Real: ready = clock.Frame() > p.waitFrame && clock.RealTime() + 1e-9 >= p.waitUntil; break;
    // The 1e-9 absorbs rounding: 0.7 + 0.1 comes out just below 0.8 and would otherwise cost
    // another frame.
    case WaitKind::Game: ready = clock.Frame() > p.waitFrame && clock.GameTime() + 1e-9 >= p.waitUntil; break;
    case WaitKind::Frame: ready = clock.Frame() > p.waitFrame; break;
    case WaitKind::Signal: ready = clock.Frame() > p.waitFrame && p.signal && *p.signal; break;
  }
  if (!ready) return true;
  if (resumed) *resumed = true;
  // Steps can nest, since a resumed sequence may start another; the outer one needs its own clock
  // back afterwards.
  const Clock* saved = gClock;
  gClock = &clock;
  leaf.resume();
  gClock = saved;
  if (h_.done()) {
    if (h_.promise().error) {
      try {
        std::rethrow_exception(h_.promise().error);
      } catch (const std::exception& e) {
        log::Error("sequence of " + ownerName + " failed: " + e.what());
      } catch (...) {
        log::Error("sequence of " + ownerName + " failed");
      }
    }
    return false;
  }
  return true;
}

double Task::SecondsUntilDue(const Clock& clock) const {
  if (!h_ || h_.done()) return 1e9;
  Handle leaf = h_;
  while (leaf.promise().child) leaf = leaf.promise().child;
  const auto& p = leaf.promise();
  switch (p.waitKind) {
    case WaitKind::Real: return std::max(0.0, p.waitUntil - clock.RealTime());
    case WaitKind::Game:
      // With 3 game seconds left at time scale 2 this gives 1.5 real seconds. A stopped game clock
      // never gets there, and dividing by its scale must be avoided.
      return clock.TimeScale() <= 0 ? 1e9 : std::max(0.0, (p.waitUntil - clock.GameTime()) / clock.TimeScale());
    case WaitKind::Signal: return p.signal && *p.signal ? 0 : 1e9;
    default: return 0;
  }
}

// Lowers the two arguments to the earliest absolute deadlines, so the caller seeds them with large
// values.
bool Task::DueEveryFrame(double& real, double& game) const {
  if (!h_ || h_.done()) return false;
  Handle leaf = h_;
  while (leaf.promise().child) leaf = leaf.promise().child;
  const auto& p = leaf.promise();
  switch (p.waitKind) {
    case WaitKind::Real: real = std::min(real, p.waitUntil); return false;
    case WaitKind::Game: game = std::min(game, p.waitUntil); return false;
    // Waiting for another object: nothing is due until it answers.
    case WaitKind::Signal: return p.signal && *p.signal;
    default: return true;
  }
}

bool Sequencer::DueEveryFrame(double& real, double& game) const {
  // On true the walk ends early, leaving the deadlines incomplete.
  for (auto& e : entries_)
    if (!e->stopped && e->task.DueEveryFrame(real, game)) return true;
  return false;
}

double Sequencer::SecondsUntilDue(const Clock& clock) const {
  double best = 1e9;
  for (auto& e : entries_)
    if (!e->stopped) best = std::min(best, e->task.SecondsUntilDue(clock));
  return best;
}

Sequencer::Id Sequencer::Start(Task task, const Clock& clock, const std::string& ownerName,
                               std::string name) {
  auto e = std::make_unique<Entry>();
  e->id = nextId_++;
  e->name = std::move(name);
  e->task = std::move(task);
  // Stays valid if the step starts more sequences: the vector may reallocate, but the entry itself
  // does not move.
  Entry* raw = e.get();
  entries_.push_back(std::move(e));
  // Runs at once up to its first wait, like any started sequence. Meanwhile
  // it may stop this owner's sequences, itself included: they are only marked
  // until it is suspended, never destroyed while running.
  bool wasTicking = std::exchange(ticking_, true);
  if (!raw->task.Step(clock, ownerName)) raw->stopped = true;
  // Restored, not cleared: a start from within a tick must leave the erasing to that tick.
  ticking_ = wasTicking;
  // Copied first, as the erase below may destroy the entry.
  Id id = raw->id;
  if (!ticking_) std::erase_if(entries_, [](const auto& x) { return x->stopped; });
  return id;
}

bool Sequencer::Tick(const Clock& clock, const std::string& ownerName, const bool* halt) {
  if (entries_.empty()) return false;
  bool resumed = false;
  ticking_ = true;
  // Index loop: sequences started during the tick are appended and already ran once.
  size_t n = entries_.size();
  for (size_t i = 0; i < n && i < entries_.size(); ++i) {
    // Read again before each entry, so a sequence that sets it keeps the rest from running this
    // tick.
    if (halt && *halt) break;
    Entry* e = entries_[i].get();
    if (e->stopped) continue;
    if (!e->task.Step(clock, ownerName, &resumed)) e->stopped = true;
  }
  ticking_ = false;
  std::erase_if(entries_, [](const auto& x) { return x->stopped; });
  return resumed;
}

void Sequencer::Stop(Id id) {
  for (auto& e : entries_)
    if (e->id == id && !e->stopped) {
      e->stopped = true;
    }
  if (!ticking_) std::erase_if(entries_, [](const auto& x) { return x->stopped; });
}

void Sequencer::Stop(const std::string& name) {
  for (auto& e : entries_)
    if (e->name == name) e->stopped = true;
  if (!ticking_) std::erase_if(entries_, [](const auto& x) { return x->stopped; });
}

void Sequencer::StopAll() {
  for (auto& e : entries_) e->stopped = true;
  if (!ticking_) entries_.clear();
}

bool Sequencer::Running(Id id) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const auto& e) { return e->id == id && !e->stopped; });
}
bool Sequencer::Running(const std::string& name) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const auto& e) { return e->name == name && !e->stopped; });
}
// Stopped entries can linger until the tick ends, so the list's size would count too many.
size_t Sequencer::Count() const {
  return std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->stopped; });
}

}  // namespace eng
