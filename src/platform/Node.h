// The object tree. A Node has a name, an active flag, a local transform, a
// size and pivot (for widgets), children in drawing order, and behaviours.
// Destroying a node is deferred to the end of the frame and takes its
// subtree; everything its behaviours started dies with it.
//
// Coordinates are design pixels (1280 x 720), x to the right and y down. A
// node's position is where its pivot lies in its parent's space, the origin
// of which is the parent's pivot.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/Math.h"
#include "platform/Task.h"

namespace eng {

class World;
class Node;
class Behaviour;
struct PointerEvent;

// Shared liveness flag; handles keep a copy and read it before every use.
struct Life {
  bool alive = true;
};

// A reference that knows when its target has died.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* p) : ptr_(p), life_(p ? p->LifeToken() : nullptr) {}  // NOLINT: implicit on purpose
  T* Get() const { return life_ && life_->alive ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool Alive() const { return Get() != nullptr; }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<Life> life_;
};

struct Affine {
  // x' = a x + c y + tx ; y' = b x + d y + ty
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Affine operator*(const Affine& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  Affine Inverse() const;
  static Affine Trs(Vec3 pos, float rotDegrees, Vec3 scale);
  // Euler degrees applied z, then x, then y, seen straight on: a turn about x
  // or y foreshortens the node (a coin flipping edge-on), about z turns it.
  static Affine Trs(Vec3 pos, Vec3 eulerDegrees, Vec3 scale);
};

class Behaviour {
 public:
  Behaviour() : life_(std::make_shared<Life>()) {}
  virtual ~Behaviour();
  Behaviour(const Behaviour&) = delete;
  Behaviour& operator=(const Behaviour&) = delete;

  Node* GetNode() const { return node_; }
  World& GetWorld() const;
  bool enabled = true;
  const std::shared_ptr<Life>& LifeToken() const { return life_; }
  bool Alive() const { return life_->alive; }

  virtual void Awake() {}
  virtual void Start() {}
  // The default does nothing and says so: the frame stops calling it.
  virtual void Update() { updates_ = false; }
  virtual void OnDestroy() {}

  // What the engine's own walks (the hit test, drawing) look for, known
  // without a cast: the widgets' constructors set their bits.
  enum Kind : uint8_t { kGraphic = 1, kImage = 2, kText = 4, kFadingGroup = 8, kScrollView = 16 };
  uint8_t Kinds() const { return kinds_; }

  // Pointer events; a behaviour opts in by setting receivesPointer.
  bool receivesPointer = false;
  virtual void OnPointerEnter(const PointerEvent&) {}
  virtual void OnPointerExit(const PointerEvent&) {}
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  virtual void OnPointerClick(const PointerEvent&) {}
  virtual void OnBeginDrag(const PointerEvent&) {}
  virtual void OnDrag(const PointerEvent&) {}
  virtual void OnEndDrag(const PointerEvent&) {}

  // Timed sequences owned by this behaviour.
  Sequencer::Id StartSequence(Task task, std::string name = {});
  void StopSequence(Sequencer::Id id) { sequences_.Stop(id); }
  void StopSequence(const std::string& name) { sequences_.Stop(name); }
  void StopAllSequences() { sequences_.StopAll(); }
  bool SequenceRunning(Sequencer::Id id) const { return sequences_.Running(id); }
  size_t SequenceCount() const { return sequences_.Count(); }

  // A behaviour whose delayed calls and sequences only keep time (a
  // countdown ticking while its screen is away, a probe of the connection)
  // sets this: they then ask for no frame to be drawn; what they change on
  // screen marks itself through its widgets.
  bool quietTimers = false;

  // Delayed and repeating calls, cancelled by name. Game time unless told.
  void Invoke(const std::string& name, double delay, std::function<void()> fn,
              bool realTime = false);
  void InvokeRepeating(const std::string& name, double delay, double rate, std::function<void()> fn,
                       bool realTime = false);
  void CancelInvoke(const std::string& name);
  void CancelInvoke();
  bool IsInvoking(const std::string& name) const;

  // An Update that watches the clock (rather than reacting to what changed)
  // says when it next needs to look, in real time; without it an idle window
  // or a headless jump over empty frames would look later than it asked.
  void WakeAt(double realTime) { wakeAt_ = realTime; }

 protected:
  // Right before Awake and right after OnDestroy, for the helpers that
  // register a behaviour while it lives (eng::Single).
  virtual void Attached() {}
  virtual void Detached() {}
  uint8_t kinds_ = 0;

 private:
  friend class Node;
  friend class World;
  struct Timer {
    std::string name;
    double due;
    double rate;  // 0: once
    bool realTime;
    std::function<void()> fn;
    bool cancelled = false;
  };
  // True when a sequence resumed or a delayed call ran.
  bool TickOwned();
  bool Owns() const { return !timers_.empty() || !sequences_.Empty(); }
  Node* node_ = nullptr;
  size_t orderIndex_ = 0;  // its place in the world's ordered list when last built
  double wakeAt_ = -1;
  std::shared_ptr<Life> life_;
  bool started_ = false;
  bool updates_ = true;
  Sequencer sequences_;
  std::vector<Timer> timers_;
};

class Node {
 public:
  explicit Node(std::string name = "Node");
  ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  std::string name;
  Vec3 localPosition;
  Vec3 localScale{1, 1, 1};
  Vec3 localEuler;  // degrees; z turns the node in the screen plane (clockwise), x and y tilt it
  Vec2 size{0, 0};
  Vec2 pivot{0.5f, 0.5f};
  bool survivesScene = false;

  // Tree.
  Node* Parent() const { return parent_; }
  const std::vector<std::unique_ptr<Node>>& Children() const { return children_; }
  int ChildCount() const { return static_cast<int>(children_.size()); }
  Node* Child(int i) const { return children_.at(i).get(); }
  Node* AddChild(std::string childName = "Node");
  // Moves this node under another parent (appended last); keepWorld keeps its world position and
  // scale.
  void SetParent(Node* newParent, bool keepWorld = false);
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  Node* Find(std::string_view path) const;  // "a/b/c" among descendants
  Node* FindDeep(std::string_view childName) const;
  bool IsAncestorOf(const Node* other) const;

  // Activity.
  bool ActiveSelf() const { return active_; }
  void SetActive(bool active);
  bool ActiveInHierarchy() const;

  // Transform.
  Affine LocalMatrix() const { return Affine::Trs(localPosition, localEuler, localScale); }
  Affine WorldMatrix() const;
  Vec3 WorldPosition() const;
  void SetWorldPosition(Vec3 p);
  Vec3 WorldScale() const;  // product of local scales up the tree
  // Local rectangle of the node's size around its pivot.
  Rect LocalRect() const { return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y}; }
  bool ContainsWorldPoint(Vec2 p) const;

  // Behaviours.
  template <class T, class... A>
  T* Add(A&&... args);
  template <class T>
  T* Get() const;
  template <class T>
  T* GetInParent() const;  // this node or the nearest ancestor
  template <class T>
  T* GetInChildren() const;  // this node or the first descendant, depth first
  const std::vector<std::unique_ptr<Behaviour>>& Behaviours() const { return behaviours_; }
  // Whether a behaviour of one of these kinds is on this node, and the first of a kind.
  bool HasKind(uint8_t kinds) const { return (kinds_ & kinds) != 0; }
  template <class T>
  T* FirstOfKind(Behaviour::Kind kind) const;

  World* GetWorld() const { return world_; }
  const std::shared_ptr<Life>& LifeToken() const { return life_; }
  bool Alive() const { return life_->alive; }
  bool PendingDestroy() const { return pendingDestroy_; }

 private:
  friend class World;
  friend class Behaviour;
  void AttachBehaviour(Behaviour* b);

  std::string path_;
  bool active_ = true;
  // ActiveInHierarchy as of the world's activity epoch `activeEpoch_`: the
  // answer holds until some node's active flag or parent changes.
  mutable bool activeCached_ = false;
  mutable uint64_t activeEpoch_ = 0;
  bool pendingDestroy_ = false;
  Node* parent_ = nullptr;
  World* world_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Behaviour>> behaviours_;
  uint8_t kinds_ = 0;  // the union of the behaviours' kinds
  std::shared_ptr<Life> life_;
};

template <class T>
T* Node::FirstOfKind(Behaviour::Kind kind) const {
  if (!(kinds_ & kind)) return nullptr;
  for (auto& b : behaviours_)
    if (b->Kinds() & kind) return static_cast<T*>(b.get());
  return nullptr;
}

template <class T, class... A>
T* Node::Add(A&&... args) {
  static_assert(std::is_base_of_v<Behaviour, T>);
  auto b = std::make_unique<T>(std::forward<A>(args)...);
  T* raw = b.get();
  behaviours_.push_back(std::move(b));
  AttachBehaviour(raw);
  return raw;
}

template <class T>
T* Node::Get() const {
  for (auto& b : behaviours_)
    if (auto* t = dynamic_cast<T*>(b.get())) return t;
  return nullptr;
}

template <class T>
T* Node::GetInParent() const {
  for (const Node* n = this; n; n = n->parent_)
    if (auto* t = n->Get<T>()) return t;
  return nullptr;
}

template <class T>
T* Node::GetInChildren() const {
  if (auto* t = Get<T>()) return t;
  for (auto& c : children_)
    if (auto* t = c->GetInChildren<T>()) return t;
  return nullptr;
}

}  // namespace eng
