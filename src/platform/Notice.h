// A notice (event) with subscription tokens. A token unsubscribes when it is
// destroyed, so a subscriber that dies can never be called.
#pragma once
#include <functional>
#include <memory>
#include <vector>

namespace eng {

class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
  Subscription(Subscription&& o) noexcept : cancel_(std::move(o.cancel_)) { o.cancel_ = nullptr; }
  Subscription& operator=(Subscription&& o) noexcept {
    if (this != &o) {
      Reset();
      cancel_ = std::move(o.cancel_);
      o.cancel_ = nullptr;
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Reset(); }
  void Reset() {
    if (cancel_) {
      auto c = std::move(cancel_);
      cancel_ = nullptr;
      c();
    }
  }
  bool Active() const { return static_cast<bool>(cancel_); }

 private:
  std::function<void()> cancel_;
};

template <class... Args>
class Notice {
 public:
  Notice() : state_(std::make_shared<State>()) {}
  Notice(const Notice&) = delete;
  Notice& operator=(const Notice&) = delete;

  [[nodiscard]] Subscription Subscribe(std::function<void(Args...)> fn) {
    int id = ++state_->nextId;
    state_->entries.push_back({id, std::move(fn)});
    std::weak_ptr<State> weak = state_;
    return Subscription([weak, id] {
      if (auto s = weak.lock()) {
        // During a raise the entry is only emptied, so the raise's walk stays valid.
        if (s->raising > 0) {
          for (auto& e : s->entries)
            if (e.id == id) e.fn = nullptr;
        } else {
          std::erase_if(s->entries, [id](const Entry& e) { return e.id == id; });
        }
      }
    });
  }
  int Count() const {
    int n = 0;
    for (auto& e : state_->entries) n += e.fn ? 1 : 0;
    return n;
  }
  bool Empty() const { return Count() == 0; }
  // Calls every subscriber present when the raise starts; one that leaves
  // during the raise is not called afterwards.
  void Raise(Args... args) {
    auto s = state_;
    if (s->raising == 0) std::erase_if(s->entries, [](const Entry& e) { return !e.fn; });
    struct Depth {
      int& d;
      explicit Depth(int& x) : d(x) { ++d; }
      ~Depth() { --d; }
    } depth(s->raising);
    std::vector<int> ids;
    for (auto& e : s->entries) ids.push_back(e.id);
    for (int id : ids) {
      for (auto& e : s->entries) {
        if (e.id == id) {
          if (e.fn) {
            auto fn = e.fn;
            fn(args...);
          }
          break;
        }
      }
    }
  }

 private:
  struct Entry {
    int id;
    std::function<void(Args...)> fn;
  };
  struct State {
    int nextId = 0;
    int raising = 0;
    std::vector<Entry> entries;
  };
  std::shared_ptr<State> state_;
};

}  // namespace eng
