// Pointer input: hit test by drawing order, then enter, exit, down, up,
// click (with a time stamp and a click count), drag begin, drag and drag end
// delivered to the nearest behaviour that takes pointer events. Mouse and
// touch both arrive here as pointers; tests inject the same calls.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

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

// An event as it reached the game, kept for recording and playback.
struct InputEvent {
  enum class Kind { Down, Move, Up, Key, Text };
  Kind kind = Kind::Down;
  double t = 0;  // game time of the frame that handles it
  int pointerId = 0;
  Vec2 position;     // design pixels
  std::string text;  // Key: "Escape", "Backspace" or a letter key ("L"); Text: what was typed
};

class World;

class Input {
 public:
  explicit Input(World& world) : world_(world) {}

  void PointerDown(int id, Vec2 p);
  void PointerMove(int id, Vec2 p);
  void PointerUp(int id, Vec2 p);
  void PointerCancel(int id);
  // The back key goes to the screen stack, top first; the flag stays for the frame.
  void BackKey();
  void TextEntered(const std::string& utf8);
  void Backspace();
  // A key with no text of its own ("Space", "Right", a letter shortcut "L"), seen by the game for the frame.
  void Key(const std::string& name);
  // Feeds a recorded event in as if it had just arrived.
  void Inject(const InputEvent& e);

  // Every event that reaches the game, from a window, a test or the
  // autoplayer, is shown here once its frame's time is known: events that
  // arrive between frames are handled by the next one and carry its time.
  std::function<void(const InputEvent&)> onEvent;
  // Called at the start of every frame, once the clock has moved, with the
  // frame's game time: where recorded input is played back.
  std::function<void(double gameTime)> beforeFrame;
  // Game time from which a played-back event is due (none: a huge number),
  // so that frames with nothing else due are skipped up to it, not past it.
  double scriptedDue = 1e300;

  // Only the first pointer counts while multi-touch is off.
  void SetMultiTouch(bool on) { multiTouch_ = on; }
  bool MultiTouch() const { return multiTouch_; }

  // Read by the game during the frame; cleared at the end of each frame.
  bool BackPressed() const { return backPressed_; }
  const std::string& Typed() const { return typed_; }
  int Backspaces() const { return backspaces_; }
  bool KeyPressed(const std::string& name) const;
  void BeginFrame();
  void EndFrame() {
    backPressed_ = false;
    typed_.clear();
    backspaces_ = 0;
    keys_.clear();
    inFrame_ = false;
  }

  // The topmost node taking input at the point, and the behaviour that handles it.
  Node* HitTest(Vec2 p) const;
  Behaviour* HandlerFor(Node* hit) const;

  // Test helpers: a full tap (down then up) on the centre of a node, a drag by an offset.
  // Asked for during a frame (by an autoplayer), they land at the start of the
  // next, where a finger's would: a recorded run then plays back in its frames.
  void Tap(Node* n, int id = 0);
  void Drag(Node* n, Vec2 offset, int steps = 6, int id = 0);
  bool GesturesWaiting() const { return !gestures_.empty(); }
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
  void Note(InputEvent e);
  PointerEvent Make(int id, Vec2 p, const PointerState& s, Node* hit) const;

  World& world_;
  std::map<int, PointerState> pointers_;
  bool multiTouch_ = true;
  int firstPointer_ = -1;
  bool backPressed_ = false;
  std::string typed_;
  int backspaces_ = 0;
  std::vector<std::string> keys_;
  Ref<Behaviour> lastClickTarget_;
  double lastClickTime_ = -10;
  int clickCount_ = 0;
  bool inFrame_ = false;
  std::vector<InputEvent> between_;  // arrived between frames, not yet stamped
  // Down at the first point, through the others, up at the last.
  struct Gesture {
    int id;
    std::vector<Vec2> points;
  };
  std::vector<Gesture> gestures_;  // asked for during a frame, for the next
  void Perform(const Gesture& g);
};

}  // namespace eng
