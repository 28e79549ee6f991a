/*
 * Animates nodes and plain values over time. Each factory builds its tween through Make and hands
 * back a reference for chained setters. Tick then feeds every listed tween its real or game delta,
 * and Step turns elapsed time into eased progress, applies it to the node and runs the callbacks.
 * Callbacks may cancel or create tweens while the list is being walked, so cancelling only sets a
 * flag, new tweens wait in added_, and Tick erases and appends after its loop.
 */
#include "platform/Tween.h"

#include <algorithm>

#include "platform/Clock.h"
#include "platform/Log.h"

namespace eng {

Vec3 PathPoint(const std::vector<Vec3>& pts, float t) {
  if (pts.empty()) return {};
  if (pts.size() == 1 || t <= 0) return pts.front();
  if (t >= 1) return pts.back();
  // Every segment gets an equal share of t, whatever its length. With 4 points, t = 0.5 gives f =
  // 1.5, so i = 1 and u = 0.5: halfway between the second and third points.
  const int segments = static_cast<int>(pts.size()) - 1;
  float f = t * segments;
  int i = std::min(static_cast<int>(f), segments - 1);
  float u = f - i;
  // The curve needs a neighbour on both sides of a segment; at the ends the first or last point
  // stands in for the absent one.
  auto at = [&](int k) { return pts[std::clamp(k, 0, segments)]; };
  Vec3 p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
  float u2 = u * u, u3 = u2 * u;
  return 0.5f * ((2.f * p1) + (p2 - p0) * u + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * u2 +
                 (3.f * p1 - p0 - 3.f * p2 + p3) * u3);
}

void Tween::Apply(float e) {
  Node* n = target_.Get();
  if (!n) return;
  // At 1 the target itself: from + (to - from) * 1 can round off it.
  Vec3 v = e == 1.f ? to_ : Lerp(from_, to_, e);
  switch (kind_) {
    case Kind::MoveLocal: n->localPosition = v; break;
    case Kind::MoveWorld: n->SetWorldPosition(v); break;
    case Kind::MovePath: n->SetWorldPosition(PathPoint(path_, e)); break;
    case Kind::MovePathLocal: n->localPosition = PathPoint(path_, e); break;
    case Kind::Scale: n->localScale = v; break;
    case Kind::Rotate: n->localEuler = v; break;
    case Kind::Value: break;
  }
}

bool Tween::Step(double dt) {
  if (cancelled_ || Dead()) return false;
  elapsed_ += dt;
  if (elapsed_ < delay_) return true;
  // Not null here: Dead() has already ruled out a missing target.
  Node* n = target_.Get();
  // The start is read after the delay has run out, not when the tween was made, so a delayed tween
  // sets off from wherever the node is by then. Path and value tweens carry their own start.
  if (!started_) {
    started_ = true;
    switch (kind_) {
      case Kind::MoveLocal: from_ = n->localPosition; break;
      case Kind::MoveWorld: from_ = n->WorldPosition(); break;
      case Kind::Scale: from_ = n->localScale; break;
      case Kind::Rotate: from_ = n->localEuler; break;
      default: break;
    }
  }
  // Time past the delay counts at once: delay 0.5, duration 1 and elapsed 0.75 give t = 0.25. A
  // zero duration goes straight to the end, without dividing.
  float t = duration_ <= 0 ? 1.f : static_cast<float>((elapsed_ - delay_) / duration_);
  t = std::clamp(t, 0.f, 1.f);
  float e = Evaluate(ease_, t);
  Apply(e);
  if (onUpdate_) {
    float v = kind_ == Kind::Value ? Lerp(fromValue_, toValue_, e) : e;
    if (kind_ == Kind::Value && t >= 1) v = toValue_;
    onUpdate_(v);
    // The callback may have cancelled this tween or destroyed its node or owner; completion must
    // not be reported then.
    if (cancelled_ || Dead()) return false;
  }
  if (t >= 1) {
    // Marked as cancelled before the handler runs, so IsTweening and Count no longer include this
    // tween when the handler asks.
    auto done = std::move(onComplete_);
    onComplete_ = nullptr;
    cancelled_ = true;
    if (done && !Dead()) done();
    return false;
  }
  return true;
}

Tween& Tweens::Make(Tween::Kind kind, Node* n, float seconds) {
  auto t = std::make_unique<Tween>();
  t->id_ = nextId_++;
  t->kind_ = kind;
  t->target_ = Ref<Node>(n);
  t->SetDuration(seconds);
  // Between frames, the clock still shows the last one; during a frame, this one.
  t->madeInFrame_ = clock_ ? clock_->Frame() : 0;
  Tween& ref = *t;
  (ticking_ ? added_ : tweens_).push_back(std::move(t));
  // A null node still yields a tween to chain setters on; it never runs and the next sweep drops
  // it.
  if (!n) ref.cancelled_ = true;
  return ref;
}

Tween& Tweens::MoveLocal(Node* n, Vec3 to, float s) {
  auto& t = Make(Tween::Kind::MoveLocal, n, s);
  t.to_ = to;
  return t;
}
Tween& Tweens::Move(Node* n, Vec3 to, float s) {
  auto& t = Make(Tween::Kind::MoveWorld, n, s);
  t.to_ = to;
  return t;
}
Tween& Tweens::MovePath(Node* n, std::vector<Vec3> pts, float s) {
  auto& t = Make(Tween::Kind::MovePath, n, s);
  t.path_ = std::move(pts);
  if (t.path_.empty()) t.cancelled_ = true;
  return t;
}
Tween& Tweens::MovePathLocal(Node* n, std::vector<Vec3> pts, float s) {
  auto& t = Make(Tween::Kind::MovePathLocal, n, s);
  t.path_ = std::move(pts);
  if (t.path_.empty()) t.cancelled_ = true;
  return t;
}
Tween& Tweens::Scale(Node* n, Vec3 to, float s) {
  auto& t = Make(Tween::Kind::Scale, n, s);
  t.to_ = to;
  return t;
}
Tween& Tweens::Rotate(Node* n, Vec3 to, float s) {
  auto& t = Make(Tween::Kind::Rotate, n, s);
  t.to_ = to;
  return t;
}
Tween& Tweens::Value(Node* n, float from, float to, float s, std::function<void(float)> onStep) {
  auto& t = Make(Tween::Kind::Value, n, s);
  t.fromValue_ = from;
  t.toValue_ = to;
  t.onUpdate_ = std::move(onStep);
  return t;
}

void Tweens::Cancel(Node* n) {
  for (auto* list : {&tweens_, &added_})
    for (auto& t : *list)
      if (t->target_.Get() == n) t->cancelled_ = true;
}
void Tweens::Cancel(Tween::Id id) {
  for (auto* list : {&tweens_, &added_})
    for (auto& t : *list)
      if (t->id_ == id) t->cancelled_ = true;
}
bool Tweens::IsTweening(const Node* n) const {
  for (auto* list : {&tweens_, &added_})
    for (auto& t : *list)
      if (!t->cancelled_ && !t->Dead() && t->target_.Get() == n) return true;
  return false;
}
size_t Tweens::Count() const {
  size_t c = 0;
  for (auto* list : {&tweens_, &added_})
    for (auto& t : *list) c += (!t->cancelled_ && !t->Dead()) ? 1 : 0;
  return c;
}

void Tweens::Tick(const Clock& clock) {
  ticking_ = true;
  for (size_t i = 0; i < tweens_.size(); ++i) {
    Tween& t = *tweens_[i];
    const bool madeThisFrame = clock_ && t.madeInFrame_ == clock.Frame();
    // A tween made this frame is still stepped, with no time: it takes its start values now, and
    // one with neither delay nor duration completes.
    const double dt = madeThisFrame ? 0 : t.realTime_ ? clock.RealDelta() : clock.GameDelta();
    if (!t.Step(dt)) t.cancelled_ = true;
  }
  ticking_ = false;
  // Dead() is asked again because a later tween's callback may have destroyed the target of one
  // already stepped.
  std::erase_if(tweens_, [](const auto& t) { return t->cancelled_ || t->Dead(); });
  for (auto& t : added_) tweens_.push_back(std::move(t));
  added_.clear();
}

}  // namespace eng
