/*
 * Turns pointer, key and text calls into callbacks on behaviours and into flags the game reads
 * during a frame. A pointer call is noted for onEvent, passes Accept, is hit-tested against the
 * node tree and goes to the nearest behaviour that takes pointers, while pointers_ remembers what
 * each pointer hovers and pressed. BeginFrame and EndFrame bracket the frame: between them events
 * are stamped at once, and a Tap or Drag waits for the next frame.
 */
#include "platform/Input.h"
#include <algorithm>

#include "platform/Widgets.h"
#include "platform/World.h"

namespace eng {
namespace {

// Topmost first: walk in reverse drawing order.
Node* HitIn(Node* n, Vec2 p) {
  if (!n->ActiveSelf() || n->PendingDestroy()) return nullptr;
  // With blocksInput off the whole subtree lets the touch through to what lies behind, so this
  // comes before the children.
  if (auto* g = n->FirstOfKind<FadingGroup>(Behaviour::kFadingGroup); g && !g->blocksInput)
    return nullptr;
  // What a scroll view clips away cannot be touched either.
  if (auto* sv = n->FirstOfKind<ScrollView>(Behaviour::kScrollView);
      sv && sv->clipContent && !n->ContainsWorldPoint(p))
    return nullptr;
  auto& kids = n->Children();
  // A child that is hit wins over its parent, even where it sticks out of the parent's own
  // rectangle.
  for (int i = static_cast<int>(kids.size()) - 1; i >= 0; --i)
    if (Node* hit = HitIn(kids[i].get(), p)) return hit;
  if (!n->HasKind(Behaviour::kGraphic)) return nullptr;
  for (auto& b : n->Behaviours()) {
    if (!(b->Kinds() & Behaviour::kGraphic)) continue;
    auto* g = static_cast<const Graphic*>(b.get());
    if (g->enabled && g->raycastTarget && n->ContainsWorldPoint(p)) return n;
  }
  return nullptr;
}

}  // namespace

Node* Input::HitTest(Vec2 p) const {
  Node* hit = HitIn(world_.Root(), p);
  return world_.screens.Blocks(hit) ? nullptr : hit;
}

// Between frames the time of the handling frame is not known yet, so the event waits in between_
// for BeginFrame to stamp it. Without onEvent nothing is kept.
void Input::Note(InputEvent e) {
  if (!onEvent) return;
  if (!inFrame_) {
    between_.push_back(std::move(e));
    return;
  }
  e.t = world_.clock.GameTime();
  onEvent(e);
}

void Input::BeginFrame() {
  // Set first, so that events from the gestures and from beforeFrame are stamped at once, after
  // the waiting ones.
  inFrame_ = true;
  const double now = world_.clock.GameTime();
  auto waiting = std::move(between_);
  between_.clear();
  for (InputEvent& e : waiting) {
    e.t = now;
    if (onEvent) onEvent(e);
  }
  // Moved out before the loop: a handler that calls Tap or Drag adds to the emptied gestures_, not
  // to the list being walked.
  auto gestures = std::move(gestures_);
  gestures_.clear();
  for (const Gesture& g : gestures) Perform(g);
  if (beforeFrame) beforeFrame(now);
}

void Input::BackKey() {
  Note({InputEvent::Kind::Key, 0, 0, {}, "Escape"});
  backPressed_ = true;
  world_.screens.Back();
  world_.MarkDirty();
}

void Input::TextEntered(const std::string& utf8) {
  Note({InputEvent::Kind::Text, 0, 0, {}, utf8});
  typed_ += utf8;
}

void Input::Backspace() {
  Note({InputEvent::Kind::Key, 0, 0, {}, "Backspace"});
  ++backspaces_;
}

void Input::Key(const std::string& name) {
  Note({InputEvent::Kind::Key, 0, 0, {}, name});
  keys_.push_back(name);
  world_.MarkDirty();
}

bool Input::KeyPressed(const std::string& name) const {
  return std::find(keys_.begin(), keys_.end(), name) != keys_.end();
}

void Input::Inject(const InputEvent& e) {
  switch (e.kind) {
    case InputEvent::Kind::Down:
      return PointerDown(e.pointerId, e.position);
    case InputEvent::Kind::Move:
      return PointerMove(e.pointerId, e.position);
    case InputEvent::Kind::Up:
      return PointerUp(e.pointerId, e.position);
    case InputEvent::Kind::Key:
      // BackKey and Backspace note themselves as Key events, so a recorded one must go back to its
      // own method; Key would only list the name.
      if (e.text == "Escape") return BackKey();
      if (e.text == "Backspace") return Backspace();
      return Key(e.text);
    case InputEvent::Kind::Text:
      return TextEntered(e.text);
  }
}

Behaviour* Input::HandlerFor(Node* hit) const {
  // Climbs towards the root, so a press on a label inside a button reaches the button.
  for (Node* n = hit; n; n = n->Parent())
    for (auto& b : n->Behaviours())
      if (b->receivesPointer && b->enabled) return b.get();
  return nullptr;
}

// Single touch: only a press takes the slot, and only while it is free; a
// move or release of a pointer that never took it (hover, an ignored second
// finger) must not take it, or every later touch would be ignored.
bool Input::Accept(int id, bool press) {
  if (multiTouch_) return true;
  if (firstPointer_ < 0) {
    if (press) firstPointer_ = id;
    return true;
  }
  return id == firstPointer_;
}

PointerEvent Input::Make(int id, Vec2 p, const PointerState& s, Node* hit) const {
  PointerEvent e;
  e.pointerId = id;
  e.position = p;
  e.pressPosition = s.press;
  // Callers build the event before they move last on; PointerDown sets last first, for a delta of
  // zero.
  e.delta = p - s.last;
  e.clickTime = world_.clock.RealTime();
  e.hitNode = hit;
  e.pressed = s.pressed;
  return e;
}

void Input::PointerMove(int id, Vec2 p) {
  Note({InputEvent::Kind::Move, 0, id, p, {}});
  if (!Accept(id, false)) return;
  auto& s = pointers_[id];
  Node* hit = HitTest(p);
  Behaviour* h = HandlerFor(hit);
  PointerEvent e = Make(id, p, s, hit);
  // What the pointer is over changes with or without a press: a finger
  // sliding across cards enters each of them.
  if (s.hover.Get() != h) {
    if (auto* old = s.hover.Get()) old->OnPointerExit(e);
    s.hover = Ref<Behaviour>(h);
    if (h) h->OnPointerEnter(e);
  }
  if (auto* t = s.pressed ? s.pressTarget.Get() : nullptr) {
    // With the default threshold of 10, a move of (6, 8) from the press has length 10 and starts
    // the drag. The same move then also gives OnDrag.
    if (!s.dragging && (p - s.press).Length() >= dragThreshold) {
      s.dragging = true;
      t->OnBeginDrag(e);
    }
    if (s.dragging && s.pressTarget.Get()) s.pressTarget.Get()->OnDrag(e);
  }
  s.last = p;
  world_.MarkDirty();
}

void Input::PointerDown(int id, Vec2 p) {
  Note({InputEvent::Kind::Down, 0, id, p, {}});
  if (!Accept(id, true)) return;
  auto& s = pointers_[id];
  Node* hit = HitTest(p);
  Behaviour* h = HandlerFor(hit);
  s.press = s.last = p;
  s.pressed = true;
  s.dragging = false;
  s.pressHit = hit;
  PointerEvent e = Make(id, p, s, hit);
  // A touch enters what it lands on.
  if (s.hover.Get() != h) {
    if (auto* old = s.hover.Get()) old->OnPointerExit(e);
    s.hover = Ref<Behaviour>(h);
    if (h) h->OnPointerEnter(e);
  }
  s.pressTarget = Ref<Behaviour>(h);
  if (h && s.pressTarget.Get()) h->OnPointerDown(e);
  world_.MarkDirty();
}

void Input::PointerUp(int id, Vec2 p) {
  Note({InputEvent::Kind::Up, 0, id, p, {}});
  if (!Accept(id, false)) return;
  auto& s = pointers_[id];
  if (!s.pressed) return;
  Node* hit = HitTest(p);
  Behaviour* h = HandlerFor(hit);
  PointerEvent e = Make(id, p, s, hit);
  Behaviour* t = s.pressTarget.Get();
  if (t) t->OnPointerUp(e);
  // Asked again, since the target may be gone after OnPointerUp.
  if (t && s.pressTarget.Get()) {
    if (s.dragging) {
      t->OnEndDrag(e);
    } else if (h == t) {
      // A click needs a release over the pressed behaviour with no drag begun. Each is timed from
      // the one before: with the default 0.35, clicks at 1.0, 1.3 and 1.6 seconds count 1, 2, 3,
      // and one at 2.0 counts 1 again.
      double now = world_.clock.RealTime();
      if (lastClickTarget_.Get() == t && now - lastClickTime_ <= doubleClickSeconds)
        ++clickCount_;
      else
        clickCount_ = 1;
      lastClickTarget_ = Ref<Behaviour>(t);
      lastClickTime_ = now;
      e.clickCount = clickCount_;
      t->OnPointerClick(e);
    }
  }
  s.pressed = false;
  s.dragging = false;
  s.pressTarget = Ref<Behaviour>();
  s.last = p;
  if (id == firstPointer_) firstPointer_ = -1;
  world_.MarkDirty();
}

void Input::PointerCancel(int id) {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return;
  PointerEvent e = Make(id, it->second.last, it->second, nullptr);
  // A cancelled drag is ended, but there is no OnPointerUp and no click.
  if (auto* t = it->second.pressTarget.Get(); t && it->second.dragging) t->OnEndDrag(e);
  pointers_.erase(it);
  if (id == firstPointer_) firstPointer_ = -1;
}

Vec2 Input::CentreOf(const Node* n) {
  Rect r = n->LocalRect();
  return n->WorldMatrix().Apply({r.x + r.w / 2, r.y + r.h / 2});
}

void Input::Perform(const Gesture& g) {
  PointerDown(g.id, g.points.front());
  for (size_t i = 1; i < g.points.size(); ++i) PointerMove(g.id, g.points[i]);
  PointerUp(g.id, g.points.back());
}

void Input::Tap(Node* n, int id) {
  if (!n) return;
  Gesture g{id, {CentreOf(n)}};
  if (inFrame_)
    gestures_.push_back(std::move(g));
  else
    Perform(g);
}

void Input::Drag(Node* n, Vec2 offset, int steps, int id) {
  if (!n) return;
  const Vec2 c = CentreOf(n);
  Gesture g{id, {c}};
  // An offset of 60 in 6 steps gives moves to 10, 20 and on to 60 from the centre. The points are
  // fixed now, so a node that moves before the next frame is not followed.
  for (int i = 1; i <= steps; ++i) g.points.push_back(c + offset * (static_cast<float>(i) / steps));
  if (inFrame_)
    gestures_.push_back(std::move(g));
  else
    Perform(g);
}

}  // namespace eng
