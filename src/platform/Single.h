// The one live instance of a screen or manager, as `T::Inst`: set when the
// behaviour is attached (before its Awake) and cleared right after its
// OnDestroy, or when it is deleted without one, if it still points to it.
// A class derives from Single<T> (or Single<T, Base> for another behaviour
// base) instead of setting and clearing its Inst by hand.
#pragma once

#include "platform/Node.h"

namespace eng {

template <class T, class Base = Behaviour>
class Single : public Base {
 public:
  ~Single() override { Release(); }

 protected:
  void Attached() override {
    self_ = static_cast<T*>(this);
    T::Inst = self_;
  }
  void Detached() override { Release(); }

 private:
  void Release() {
    if (self_ && T::Inst == self_) T::Inst = nullptr;
    self_ = nullptr;
  }
  T* self_ = nullptr;
};

}  // namespace eng
