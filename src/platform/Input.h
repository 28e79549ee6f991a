// Pointer input: hit test by drawing order, then enter, exit, down, up,
// click (with a time stamp and a click count), drag begin, drag and drag end
// delivered to the nearest behaviour that takes pointer events. Mouse and
// touch both arrive here as pointers; tests inject the same calls.
#pragma once
#include <functional>
#include <map>

#include "platform/Math.h"
#include "platform/Node.h"

namespace eng {

struct PointerEvent {
  int pointerId = 0;
  Vec2 position;       // design pixels
  Vec2 pressPosition;
  Vec2 delta;          // since the last event of this pointer
  double clickTime = 0;  // real time of the click
  int clickCount = 1;
  Node* hitNode = nullptr;  // the topmost node under the pointer
  bool pressed = false;     // a finger on the screen or a mouse button held
};

class World;

class Input {
 public:
  explicit Input(World& world) : world_(world) {}

  void PointerDown(int id, Vec2 p);
  void PointerMove(int id, Vec2 p);
  void PointerUp(int id, Vec2 p);
  void PointerCancel(int id);
  void BackKey() { backPressed_ = true; }
  void TextEntered(const std::string& utf8) { typed_ += utf8; }
  void Backspace() { ++backspaces_; }

  // Only the first pointer counts while multi-touch is off.
  void SetMultiTouch(bool on) { multiTouch_ = on; }
  bool MultiTouch() const { return multiTouch_; }

  // Read by the game during the frame; cleared at the end of each frame.
  bool BackPressed() const { return backPressed_; }
  const std::string& Typed() const { return typed_; }
  int Backspaces() const { return backspaces_; }
  void EndFrame() {
    backPressed_ = false;
    typed_.clear();
    backspaces_ = 0;
  }

  // The topmost node taking input at the point, and the behaviour that handles it.
  Node* HitTest(Vec2 p) const;
  Behaviour* HandlerFor(Node* hit) const;

  // Test helpers: a full tap (down then up) on the centre of a node, a drag by an offset.
  void Tap(Node* n, int id = 0);
  void Drag(Node* n, Vec2 offset, int steps = 6, int id = 0);
  static Vec2 CentreOf(const Node* n);

  float dragThreshold = 10.f;
  double doubleClickSeconds = 0.35;

 private:
  struct PointerState {
    Vec2 last, press;
    Ref<Behaviour> pressTarget, hover;
    bool pressed = false, dragging = false;
    Node* pressHit = nullptr;
  };
  bool Accept(int id, bool press);
  PointerEvent Make(int id, Vec2 p, const PointerState& s, Node* hit) const;

  World& world_;
  std::map<int, PointerState> pointers_;
  bool multiTouch_ = true;
  int firstPointer_ = -1;
  bool backPressed_ = false;
  std::string typed_;
  int backspaces_ = 0;
  Ref<Behaviour> lastClickTarget_;
  double lastClickTime_ = -10;
  int clickCount_ = 0;
};

}  // namespace eng
