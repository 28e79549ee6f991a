// Tweens: move (local, world, or along a smooth path), scale, rotate and
// value, each with a duration (default 1 s), delay, easing (default
// ease-out exponential), per-step and completion callbacks, real or game
// time. A tween belongs to its node and, when given, to an owner behaviour;
// it is dropped the moment either dies, before any callback could run.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Easing.h"
#include "platform/Node.h"

namespace eng {

class Clock;

class Tween {
 public:
  enum class Kind { MoveLocal, MoveWorld, MovePath, MovePathLocal, Scale, Rotate, Value };
  using Id = uint64_t;

  Tween& SetDuration(float seconds) { duration_ = seconds < 0 ? 0 : seconds; return *this; }
  Tween& SetDelay(float seconds) { delay_ = seconds < 0 ? 0 : seconds; return *this; }
  Tween& SetEase(Ease e) { ease_ = e; return *this; }
  Tween& SetRealTime(bool real = true) { realTime_ = real; return *this; }
  Tween& OnUpdate(std::function<void(float)> fn) { onUpdate_ = std::move(fn); return *this; }
  Tween& OnComplete(std::function<void()> fn) { onComplete_ = std::move(fn); return *this; }
  Tween& SetOwner(Behaviour* owner) { owner_ = Ref<Behaviour>(owner); hasOwner_ = owner; return *this; }
  Id GetId() const { return id_; }
  Node* Target() const { return target_.Get(); }

 private:
  friend class Tweens;
  bool Step(double dt);  // false when finished or dead
  bool Dead() const {
    Node* n = target_.Get();
    if (!n || n->PendingDestroy()) return true;
    if (!hasOwner_) return false;
    Behaviour* o = owner_.Get();
    return !o || !o->GetNode() || o->GetNode()->PendingDestroy();
  }
  void Apply(float eased);

  Id id_ = 0;
  Kind kind_ = Kind::MoveLocal;
  Ref<Node> target_;
  Ref<Behaviour> owner_;
  bool hasOwner_ = false;
  float duration_ = 1.f, delay_ = 0.f;
  Ease ease_ = Ease::OutExpo;
  bool realTime_ = false;
  double elapsed_ = 0;
  bool started_ = false, cancelled_ = false;
  uint64_t madeInFrame_ = 0;  // the clock's frame when it was made
  Vec3 from_, to_;
  float fromValue_ = 0, toValue_ = 0;
  std::vector<Vec3> path_;
  std::function<void(float)> onUpdate_;
  std::function<void()> onComplete_;
};

class Tweens {
 public:
  Tween& MoveLocal(Node* n, Vec3 to, float seconds = 1.f);
  Tween& Move(Node* n, Vec3 worldTo, float seconds = 1.f);
  // Passes through every point of the path; the first point is the start.
  Tween& MovePath(Node* n, std::vector<Vec3> worldPoints, float seconds = 1.f);
  Tween& MovePathLocal(Node* n, std::vector<Vec3> localPoints, float seconds = 1.f);
  Tween& Scale(Node* n, Vec3 to, float seconds = 1.f);
  Tween& Rotate(Node* n, Vec3 eulerTo, float seconds = 1.f);
  // The per-step callback receives the current value.
  Tween& Value(Node* n, float from, float to, float seconds, std::function<void(float)> onStep);

  void Cancel(Node* n);  // every tween on that node
  void Cancel(Tween::Id id);
  bool IsTweening(const Node* n) const;
  size_t Count() const;
  // A tween made during a frame (after its clock moved on) begins with the
  // next: the frame's time passed before it existed. Without a clock, every
  // tween takes the whole of the next tick.
  void FollowClock(const Clock* clock) { clock_ = clock; }
  void Tick(const Clock& clock);
  void Clear() { tweens_.clear(); added_.clear(); }

 private:
  Tween& Make(Tween::Kind kind, Node* n, float seconds);
  const Clock* clock_ = nullptr;
  std::vector<std::unique_ptr<Tween>> tweens_;
  std::vector<std::unique_ptr<Tween>> added_;  // made during a tick
  bool ticking_ = false;
  Tween::Id nextId_ = 1;
};

// Point on a Catmull-Rom spline through the points, t from 0 to 1.
Vec3 PathPoint(const std::vector<Vec3>& pts, float t);

}  // namespace eng
