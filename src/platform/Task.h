// Timed sequences as C++20 coroutines. A Task is a move-only handle that owns
// its coroutine frame: destroying it destroys the frame with its locals (and
// any sub-sequence it is awaiting). Tasks are run by a Sequencer that belongs
// to a behaviour, so a sequence dies with the object that started it.
//
//   eng::Task Blink() { co_await eng::WaitReal{0.5}; ...; co_await Other(); }
#pragma once
#include <coroutine>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace eng {

class Clock;

struct WaitReal {
  double seconds;
};
struct WaitGame {
  double seconds;
};
struct NextFrame {};

// A value some other object hands to a waiting sequence: the flow awaits the
// user's bid, the bidding panel completes it. `co_await pending` suspends
// with nothing due (an idle window sleeps meanwhile) and resumes, with the
// value, on the first frame after Complete. A copy shares the same value.
template <class T>
class Pending {
 public:
  Pending() : s_(std::make_shared<State>()) {}
  // The first completion wins; later ones are ignored.
  void Complete(T value) {
    if (s_->done) return;
    s_->value = std::move(value);
    s_->done = true;
  }
  bool Done() const { return s_->done; }
  const T& Value() const { return s_->value; }
  // A fresh, not yet completed value (older copies keep the old one).
  void Reset() { s_ = std::make_shared<State>(); }
  std::shared_ptr<const bool> Flag() const { return std::shared_ptr<const bool>(s_, &s_->done); }

 private:
  struct State {
    bool done = false;
    T value{};
  };
  std::shared_ptr<State> s_;
};

class Task {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  enum class WaitKind { None, Real, Game, Frame, Signal };

  struct promise_type {
    WaitKind waitKind = WaitKind::None;
    double waitUntil = 0;
    uint64_t waitFrame = 0;
    std::shared_ptr<const bool> signal;  // WaitKind::Signal: resumes once it is true
    Handle child;                       // the sub-sequence being awaited, if any
    std::coroutine_handle<> parent;     // who awaits this one, if any
    std::exception_ptr error;

    Task get_return_object() { return Task(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(Handle h) noexcept {
        if (auto p = h.promise().parent) return p;
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    struct TimeAwaiter {
      promise_type* p;
      bool await_ready() const noexcept { return false; }
      void await_suspend(std::coroutine_handle<>) const noexcept {}
      void await_resume() const noexcept { p->waitKind = WaitKind::None; }
    };
    TimeAwaiter await_transform(WaitReal w);
    TimeAwaiter await_transform(WaitGame w);
    TimeAwaiter await_transform(NextFrame);

    template <class T>
    struct PendingAwaiter {
      Pending<T> pending;
      promise_type* p;
      bool await_ready() const noexcept { return false; }
      void await_suspend(std::coroutine_handle<>) const noexcept {}
      T await_resume() const {
        p->waitKind = WaitKind::None;
        p->signal.reset();
        return pending.Value();
      }
    };
    template <class T>
    PendingAwaiter<T> await_transform(Pending<T> pending);

    // The awaited Task object is a temporary of the co_await expression, kept in
    // this frame until the await ends, so it owns the sub-sequence meanwhile.
    struct SubAwaiter {
      Handle sub;
      promise_type* p;
      bool await_ready() const noexcept { return !sub || sub.done(); }
      std::coroutine_handle<> await_suspend(Handle self) noexcept {
        sub.promise().parent = self;
        p->child = sub;
        return sub;
      }
      void await_resume() {
        p->child = nullptr;
        if (sub && sub.promise().error) std::rethrow_exception(sub.promise().error);
      }
    };
    SubAwaiter await_transform(Task&& t);
  };

  Task() = default;
  Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Task& operator=(Task&& o) noexcept {
    if (this != &o) {
      Reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { Reset(); }

  bool Valid() const { return static_cast<bool>(h_); }
  bool Done() const { return !h_ || h_.done(); }
  void Reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  // Resumes the innermost awaited step if its wait is over. Returns false once
  // the whole sequence has finished (or failed; the failure is logged).
  bool Step(const Clock& clock, const std::string& ownerName, bool* resumed = nullptr);  // *resumed: it ran code
  // Real seconds until the next step is due (0: next frame).
  double SecondsUntilDue(const Clock& clock) const;
  // Adds this sequence's next due time to the earliest real and game times
  // seen; true when it is due every frame instead.
  bool DueEveryFrame(double& real, double& game) const;

 private:
  explicit Task(Handle h) : h_(h) {}
  Handle h_;
};

inline Task::promise_type::SubAwaiter Task::promise_type::await_transform(Task&& t) {
  return SubAwaiter{t.h_, this};
}

uint64_t CurrentStepFrame();  // the frame of the step in progress (0 outside one)

template <class T>
Task::promise_type::PendingAwaiter<T> Task::promise_type::await_transform(Pending<T> pending) {
  waitKind = WaitKind::Signal;
  signal = pending.Flag();
  waitFrame = CurrentStepFrame();
  return {std::move(pending), this};
}

// The sequences of one owner. Started sequences run at once up to their first
// wait, then once per frame until they finish or the owner is destroyed.
class Sequencer {
 public:
  using Id = uint64_t;
  Id Start(Task task, const Clock& clock, const std::string& ownerName, std::string name = {});
  // Steps every sequence once; stops stepping as soon as *halt turns true
  // (the owner was destroyed by one of them). True when any of them ran code.
  bool Tick(const Clock& clock, const std::string& ownerName, const bool* halt = nullptr);
  void Stop(Id id);
  void Stop(const std::string& name);
  void StopAll();
  bool Running(Id id) const;
  bool Running(const std::string& name) const;
  size_t Count() const;
  bool Empty() const { return entries_.empty(); }
  double SecondsUntilDue(const Clock& clock) const;  // a large number when idle
  bool DueEveryFrame(double& real, double& game) const;

 private:
  struct Entry {
    Id id;
    std::string name;
    Task task;
    bool stopped = false;
  };
  std::vector<std::unique_ptr<Entry>> entries_;
  Id nextId_ = 1;
  bool ticking_ = false;
};

}  // namespace eng
