/*
 * Implements the node tree, its transforms, and the timers and sequences that behaviours own.
 * Parents own their children through unique_ptr, and a shared life flag tells handles when a node
 * or behaviour has died. Changes to structure or activity are reported to the World, whose
 * activity epoch decides how long a cached ActiveInHierarchy answer holds. World transforms are
 * not cached: they are computed by walking up the parents on each call. TickOwned runs a
 * behaviour's sequences first, then its due timers, and stops once the node is being destroyed.
 */
#include "platform/Node.h"

#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "platform/World.h"

namespace eng {

Affine Affine::Inverse() const {
  float det = a * d - b * c;
  // A flattened matrix has no inverse, so the identity stands in and the division below never sees
  // a near-zero determinant.
  if (std::fabs(det) < 1e-12f) return {};
  float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
  // The new translation is the old one sent through the inverted axes and negated, so the point
  // (tx, ty) maps back to the origin.
  return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

Affine Affine::Trs(Vec3 pos, float rotDegrees, Vec3 scale) {
  float r = rotDegrees * 3.14159265358979f / 180.f;
  float cs = std::cos(r), sn = std::sin(r);
  // The first pair is where the x axis lands and the second where y lands. At 90 degrees x goes to
  // (0, 1), which is down the screen, hence clockwise.
  return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, pos.x, pos.y};
}

Affine Affine::Trs(Vec3 pos, Vec3 euler, Vec3 scale) {
  // A flat node needs one sine and cosine. The general form below reduces to the same matrix when
  // x and y are zero.
  if (euler.x == 0 && euler.y == 0) return Trs(pos, euler.z, scale);
  constexpr float kRad = 3.14159265358979f / 180.f;
  const float cx = std::cos(euler.x * kRad), sx = std::sin(euler.x * kRad);
  const float cy = std::cos(euler.y * kRad), sy = std::sin(euler.y * kRad);
  const float cz = std::cos(euler.z * kRad), sz = std::sin(euler.z * kRad);
  // Columns 0 and 1 of Ry * Rx * Rz, x and y rows only: where the node's own
  // x and y axes land on the screen under an orthographic view.
  const float m00 = cy * cz + sy * sx * sz, m01 = -cy * sz + sy * sx * cz;
  const float m10 = cx * sz, m11 = cx * cz;
  // With euler.y at 90 and the others at 0, m00 and m01 are about 0, so the node has no width: it
  // is edge-on.
  return {m00 * scale.x, m10 * scale.x, m01 * scale.y, m11 * scale.y, pos.x, pos.y};
}

// ---- Behaviour ----

Behaviour::~Behaviour() {
  // Refs share this flag, so from here on their Get returns null.
  life_->alive = false;
}

World& Behaviour::GetWorld() const {
  // Needs a behaviour already attached to a node that belongs to a world.
  return *node_->world_;
}

Sequencer::Id Behaviour::StartSequence(Task task, std::string name) {
  // A dead, unattached or dying owner starts nothing and gets 0 as the id.
  if (!life_->alive || !node_ || node_->PendingDestroy()) return 0;
  GetWorld().MarkDirty();  // it runs up to its first wait right now
  GetWorld().NoteOwner(this);
  return sequences_.Start(std::move(task), GetWorld().clock, node_->name, std::move(name));
}

void Behaviour::Invoke(const std::string& name, double delay, std::function<void()> fn,
                       bool realTime) {
  InvokeRepeating(name, delay, 0, std::move(fn), realTime);
}

void Behaviour::InvokeRepeating(const std::string& name, double delay, double rate,
                                std::function<void()> fn, bool realTime) {
  const Clock& c = GetWorld().clock;
  double now = realTime ? c.RealTime() : c.GameTime();
  GetWorld().NoteOwner(this);
  // A negative delay counts as none and a negative rate as 0, which means once. The call is made
  // from TickOwned, not from here.
  timers_.push_back(
      {name, now + std::max(0.0, delay), std::max(0.0, rate), realTime, std::move(fn)});
}

void Behaviour::CancelInvoke(const std::string& name) {
  // Timers are marked rather than erased, because this may be called from a timer while TickOwned
  // is walking the list.
  for (auto& t : timers_)
    if (t.name == name) t.cancelled = true;
}
void Behaviour::CancelInvoke() {
  for (auto& t : timers_) t.cancelled = true;
}
bool Behaviour::IsInvoking(const std::string& name) const {
  return std::any_of(timers_.begin(), timers_.end(),
                     [&](const Timer& t) { return t.name == name && !t.cancelled; });
}

bool Behaviour::TickOwned() {
  if (!Owns()) return false;
  World& w = GetWorld();
  // A sequence that destroys the node ends the tick for the others too.
  bool ran = sequences_.Tick(w.clock, node_->name, &node_->pendingDestroy_) && !quietTimers;
  // Index loop: a timer's call may add timers; those wait for a later frame.
  size_t n = timers_.size();
  for (size_t i = 0; i < n; ++i) {
    if (!life_->alive || node_->PendingDestroy()) return true;
    Timer& t = timers_[i];
    if (t.cancelled) continue;
    double now = t.realTime ? w.clock.RealTime() : w.clock.GameTime();
    if (now + 1e-9 < t.due) continue;
    ran = ran || !quietTimers;
    // Copied because the call may add timers, which can reallocate the list and leave t dangling.
    // For the same reason the handler below looks the name up by index.
    auto fn = t.fn;
    if (t.rate > 0) {
      t.due += t.rate;
      // Missed repeats are dropped, not caught up: with a rate of 1, a timer due at 5 and reached
      // at 8.3 next runs at 9.3.
      if (t.due < now) t.due = now + t.rate;
    } else {
      // Marked before the call, so inside it IsInvoking no longer counts this timer and the same
      // name can be scheduled again.
      t.cancelled = true;
    }
    try {
      if (fn) fn();
    } catch (const std::exception& e) {
      log::Error("delayed call " + timers_[i].name + " failed: " + e.what());
    }
  }
  std::erase_if(timers_, [](const Timer& t) { return t.cancelled; });
  return ran;
}

// ---- Node ----

Node::Node(std::string n) : name(std::move(n)), life_(std::make_shared<Life>()) {}

Node::~Node() {
  // Cleared first, so that handles to this node already read as dead while its children and
  // behaviours are torn down.
  life_->alive = false;
  // Children first, then our behaviours.
  children_.clear();
  behaviours_.clear();
}

void Node::AttachBehaviour(Behaviour* b) {
  // Set before Awake, which may call GetWorld. If Attached or Awake throws, the error is logged
  // and the behaviour stays on the node.
  b->node_ = this;
  kinds_ |= b->kinds_;
  if (world_) world_->StructureChanged();
  try {
    b->Attached();
    b->Awake();
  } catch (const std::exception& e) {
    log::Error("awake of " + name + " failed: " + e.what());
  }
}

Node* Node::AddChild(std::string childName) {
  auto c = std::make_unique<Node>(std::move(childName));
  c->parent_ = this;
  c->world_ = world_;
  Node* raw = c.get();
  children_.push_back(std::move(c));
  if (world_) {
    world_->StructureChanged();
    world_->MarkDirty();
  }
  return raw;
}

void Node::SetParent(Node* np, bool keepWorld) {
  // Moving under itself or a descendant would make a cycle. Naming the current parent just moves
  // the node to the end.
  if (!np || np == parent_ || np == this || IsAncestorOf(np)) {
    if (np == parent_ && np) SetAsLastSibling();
    return;
  }
  // Taken before the move, while the old parents still define them.
  Vec3 wp = WorldPosition();
  Vec3 ws = WorldScale();
  std::unique_ptr<Node> self;
  if (parent_) {
    auto& sib = parent_->children_;
    auto it = std::find_if(sib.begin(), sib.end(), [&](auto& p) { return p.get() == this; });
    if (it != sib.end()) {
      self = std::move(*it);
      sib.erase(it);
    }
  }
  if (!self) return;  // only nodes in a tree can move
  parent_ = np;
  np->children_.push_back(std::move(self));
  if (keepWorld) {
    Vec3 ps = np->WorldScale();
    // A world scale of 2 under a parent scaled by 4 gives 0.5. A parent scale of 0 cannot be
    // divided out, so 1 is used. localEuler is left as it was.
    localScale = {ps.x ? ws.x / ps.x : 1, ps.y ? ws.y / ps.y : 1, ps.z ? ws.z / ps.z : 1};
    SetWorldPosition(wp);
  }
  if (world_) {
    world_->StructureChanged();
    world_->ActivityChanged();
    world_->MarkDirty();
  }
}

int Node::SiblingIndex() const {
  if (!parent_) return 0;
  auto& sib = parent_->children_;
  for (size_t i = 0; i < sib.size(); ++i)
    if (sib[i].get() == this) return static_cast<int>(i);
  return 0;
}

void Node::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& sib = parent_->children_;
  int cur = SiblingIndex();
  index = std::clamp(index, 0, static_cast<int>(sib.size()) - 1);
  if (cur == index) return;
  auto self = std::move(sib[cur]);
  sib.erase(sib.begin() + cur);
  // The index is the final place, counted after removal: moving A to 2 in A B C D gives B C A D.
  sib.insert(sib.begin() + index, std::move(self));
  if (world_) {
    world_->StructureChanged();
    world_->MarkDirty();
  }
}

void Node::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()) - 1);
}
void Node::SetAsFirstSibling() {
  SetSiblingIndex(0);
}

Node* Node::Find(std::string_view path) const {
  const Node* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Node* next = nullptr;
    // The first child with the name is followed and there is no backtracking to a later namesake.
    // An empty path returns this node.
    for (auto& c : cur->children_)
      if (c->name == part) {
        next = c.get();
        break;
      }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<Node*>(cur);
}

Node* Node::FindDeep(std::string_view childName) const {
  for (auto& c : children_) {
    // A match inside an earlier child's subtree wins over a later direct child.
    if (c->name == childName) return c.get();
    if (auto* f = c->FindDeep(childName)) return f;
  }
  return nullptr;
}

bool Node::IsAncestorOf(const Node* other) const {
  // Starts at the parent, so a node is not its own ancestor.
  for (const Node* n = other ? other->parent_ : nullptr; n; n = n->parent_)
    if (n == this) return true;
  return false;
}

void Node::SetActive(bool active) {
  if (active == active_) return;
  active_ = active;
  if (world_) {
    world_->ActivityChanged();
    world_->MarkDirty();
  }
}

bool Node::ActiveInHierarchy() const {
  const uint64_t epoch = world_ ? world_->activeEpoch_ : 0;
  // Epoch 0 means there is nothing to cache against, so the answer is worked out afresh.
  if (epoch != 0 && activeEpoch_ == epoch) return activeCached_;
  bool active = active_ && (!parent_ || parent_->ActiveInHierarchy());
  activeCached_ = active;
  activeEpoch_ = epoch;
  return active;
}

Affine Node::WorldMatrix() const {
  Affine m = LocalMatrix();
  // Each parent goes on the left, so the node's own transform is applied first and the outermost
  // last.
  for (const Node* n = parent_; n; n = n->parent_) m = n->LocalMatrix() * m;
  return m;
}

Vec3 Node::WorldPosition() const {
  if (!parent_) return localPosition;
  Vec2 p = parent_->WorldMatrix().Apply(localPosition.xy());
  float z = localPosition.z;
  // Depth is a plain sum of the local z values; scale and tilt do not affect it.
  for (const Node* n = parent_; n; n = n->parent_) z += n->localPosition.z;
  return {p.x, p.y, z};
}

void Node::SetWorldPosition(Vec3 p) {
  if (!parent_) {
    localPosition = p;
    return;
  }
  // The reverse of WorldPosition: the point goes back through the parent's matrix, and the
  // ancestors' z is subtracted.
  Vec2 l = parent_->WorldMatrix().Inverse().Apply(p.xy());
  float z = p.z;
  for (const Node* n = parent_; n; n = n->parent_) z -= n->localPosition.z;
  localPosition = {l.x, l.y, z};
  if (world_) world_->MarkDirty();
}

Vec3 Node::WorldScale() const {
  Vec3 s = localScale;
  for (const Node* n = parent_; n; n = n->parent_)
    s = {s.x * n->localScale.x, s.y * n->localScale.y, s.z * n->localScale.z};
  return s;
}

bool Node::ContainsWorldPoint(Vec2 p) const {
  Affine m = WorldMatrix();
  // A node shrunk to nothing covers nothing.
  if (std::fabs(m.a * m.d - m.b * m.c) < 1e-9f) return false;
  // Testing in local space lets a turned node be checked against its plain rectangle.
  Vec2 l = m.Inverse().Apply(p);
  return LocalRect().Contains(l);
}

}  // namespace eng
