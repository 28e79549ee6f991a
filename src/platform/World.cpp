#include "platform/World.h"

#include <algorithm>
#include <bit>

#include "platform/Log.h"
#include "platform/Widgets.h"

namespace eng {
namespace {
World* gCurrent = nullptr;
}

World::World() : root_(std::make_unique<Node>("Root")) {
  tweens.FollowClock(&clock);
  root_->world_ = this;
  root_->size = {kDesignWidth, kDesignHeight};
  root_->pivot = {0, 0};
  previous_ = gCurrent;
  gCurrent = this;
}

World::~World() {
  // Destroy hooks run while the world is still whole.
  for (auto& c : root_->children_) DestroyNow(c.get());
  root_.reset();
  if (gCurrent == this) gCurrent = previous_;
}

World* World::Current() {
  return gCurrent;
}

void World::Seed(uint64_t seed) {
  runSeed_ = seed;
  random.Seed(seed);
  streams_.clear();
}

Random& World::Stream(const std::string& name) {
  auto& s = streams_[name];
  if (!s) s = std::make_unique<Random>(DeriveSeed(runSeed_, name));
  return *s;
}

Node* World::CreateNode(std::string name, Node* parent) {
  return (parent ? parent : root_.get())->AddChild(std::move(name));
}

void World::Destroy(Node* n) {
  if (!n || n == root_.get() || n->pendingDestroy_ || !n->Alive()) return;
  std::vector<Node*> stack{n};
  while (!stack.empty()) {
    Node* x = stack.back();
    stack.pop_back();
    x->pendingDestroy_ = true;
    for (auto& c : x->children_) stack.push_back(c.get());
  }
  destroyQueue_.push_back(Ref<Node>(n));
  MarkDirty();
}

void World::Destroy(Node* n, double delay) {
  if (!n) return;
  if (delay <= 0) return Destroy(n);
  delayedDestroys_.push_back({Ref<Node>(n), clock.GameTime() + delay});
}

void World::KeepAcrossScenes(Node* n) {
  if (!n) return;
  if (n->parent_ != root_.get()) n->SetParent(root_.get(), true);
  n->survivesScene = true;
}

void World::RegisterScene(const std::string& name, std::function<void(World&)> build) {
  scenes_[name] = std::move(build);
}

void World::LoadScene(const std::string& name) {
  if (!scenes_.count(name)) {
    log::Error("no scene named " + name);
    return;
  }
  pendingScene_ = name;
  MarkDirty();
}

void World::RegisterTemplate(const std::string& name, Template build) {
  templates_[name] = std::move(build);
}

Node* World::Instantiate(const std::string& name, Node* parent) {
  auto it = templates_.find(name);
  if (it == templates_.end() || !it->second) {
    log::Error("no template named " + name);
    return nullptr;
  }
  return it->second(parent ? parent : root_.get());
}

void World::ShowToast(const std::string& text, int durationCode) {
  double len = durationCode == 1 ? 3.5 : 2.0;
  // A new toast replaces the one showing, as on the phone.
  toasts_.clear();
  toasts_.push_back({text, clock.RealTime(), clock.RealTime() + len});
  log::Info("toast: " + text);
  MarkDirty();
}

void World::Collect(Node* n, std::vector<Behaviour*>& out) const {
  for (auto& b : n->behaviours_) out.push_back(b.get());
  for (auto& c : n->children_) Collect(c.get(), out);
}

const std::vector<Behaviour*>& World::Ordered() const {
  if (!orderValid_) {
    ordered_.clear();
    Collect(root_.get(), ordered_);
    updaters_.clear();
    mayOwn_.assign((ordered_.size() + 63) / 64, 0);
    for (size_t i = 0; i < ordered_.size(); ++i) {
      Behaviour* b = ordered_[i];
      b->orderIndex_ = i;
      if (b->Owns()) mayOwn_[i >> 6] |= uint64_t{1} << (i & 63);
      if (!b->started_ || b->updates_) updaters_.push_back(b);
    }
    shownEpoch_ = 0;
    orderValid_ = true;
  }
  return ordered_;
}

void World::Step(double realDt) {
  clock.Advance(realDt);
  input.BeginFrame();
  // busy_ already holds what changed since the last frame (input, a test's pokes).
  // The list is only marked stale while the frame runs: behaviours added
  // during it wait for the next frame, as they always have.
  const std::vector<Behaviour*>& list = Ordered();
  const size_t count = list.size();
  // Start before the first update; then update. Only the behaviours that may
  // still do either are visited; the list is copied, as a frame's Update may
  // add behaviours (they wait for the next frame).
  // Of those, the ones shown as the frame starts: a hidden subtree costs nothing.
  if (shownEpoch_ != activeEpoch_) {
    shown_.clear();
    for (Behaviour* b : updaters_)
      if (!b->node_->pendingDestroy_ && b->node_->ActiveInHierarchy()) shown_.push_back(b);
    shownEpoch_ = activeEpoch_;
  }
  updateList_.assign(shown_.begin(), shown_.end());
  const uint64_t epoch = activeEpoch_;
  bool wide = false;   // the rest of the frame looks at every behaviour that may update
  bool spent = false;  // some behaviour started and has no Update
  for (size_t k = 0;; ++k) {
    // Something was shown or hidden by the last Update: the rest of the frame
    // looks at all that may update, as it always has, so that a behaviour
    // shown by an earlier one still starts in this frame.
    if (!wide && k > 0 && activeEpoch_ != epoch) {
      wide = true;
      const size_t after = updateList_[k - 1]->orderIndex_;
      updateList_.resize(k);
      for (Behaviour* x : updaters_)
        if (x->orderIndex_ > after) updateList_.push_back(x);
    }
    if (k >= updateList_.size()) {
      visits_ = k;
      break;
    }
    Behaviour* b = updateList_[k];
    if (b->started_ && !b->updates_) {
      spent = true;
      continue;
    }
    Node* n = b->node_;
    if (n->pendingDestroy_ || !b->enabled || !n->ActiveInHierarchy()) continue;
    // A wake-up the behaviour asked for is spent once its Update has looked.
    if (b->wakeAt_ >= 0 && clock.RealTime() + 1e-9 >= b->wakeAt_) b->wakeAt_ = -1;
    try {
      if (!b->started_) {
        b->started_ = true;
        busy_ = true;
        b->Start();
      }
      if (!n->pendingDestroy_) b->Update();
      if (!b->updates_) spent = true;
    } catch (const std::exception& e) {
      log::Error("update of " + n->name + " failed: " + e.what());
    }
  }
  // Drop the behaviours that will never update again, unless the tree changed
  // meanwhile (the next Ordered() rebuilds both lists).
  if (spent && orderValid_) {
    std::erase_if(updaters_, [](const Behaviour* b) { return b->started_ && !b->updates_; });
    std::erase_if(shown_, [](const Behaviour* b) { return b->started_ && !b->updates_; });
  }
  bool ran = false;
  // In order, the next set bit each time: one set during the loop further on
  // (a call that gave another behaviour a timer) is still reached this frame.
  for (size_t i = 0; i < count; ++i) {
    const uint64_t ahead = mayOwn_[i >> 6] >> (i & 63);
    if (!ahead) {
      i = (i | 63);  // the loop's ++i moves to the next word
      continue;
    }
    i += static_cast<size_t>(std::countr_zero(ahead));
    if (i >= count) break;
    Behaviour* b = list[i];
    if (!b->Owns()) {
      mayOwn_[i >> 6] &= ~(uint64_t{1} << (i & 63));  // until it takes another
      continue;
    }
    if (b->node_->pendingDestroy_) continue;
    ran |= b->TickOwned();
  }
  // What a sequence or delayed call did may not have marked anything: draw it.
  if (ran) MarkDirty();
  if (tweens.Count() > 0) busy_ = true;
  tweens.Tick(clock);
  for (auto& d : delayedDestroys_) {
    if (d.node && clock.GameTime() + 1e-9 >= d.due) {
      Destroy(d.node.Get());
      d.node = Ref<Node>();
    }
  }
  std::erase_if(delayedDestroys_, [](const Delayed& d) { return !d.node; });
  if (std::erase_if(toasts_, [&](const Toast& t) { return clock.RealTime() >= t.until; }) > 0)
    MarkDirty();
  if (input.BackPressed() || !input.Typed().empty() || input.Backspaces() > 0) busy_ = true;
  if (!destroyQueue_.empty()) busy_ = true;
  FlushDestroys();
  screens.Flush();
  input.EndFrame();
  if (!pendingScene_.empty()) SwitchScene();
  lastBusy_ = busy_;
  busy_ = false;
}

void World::DestroyNow(Node* n) {
  // Hooks of the deepest nodes first, then the node itself.
  for (auto& c : n->children_) DestroyNow(c.get());
  for (auto& b : n->behaviours_) {
    if (!b->life_->alive) continue;
    try {
      b->OnDestroy();
    } catch (const std::exception& e) {
      log::Error("destroy of " + n->name + " failed: " + e.what());
    }
    b->Detached();
    b->life_->alive = false;
    b->sequences_.StopAll();
    b->timers_.clear();
  }
  n->pendingDestroy_ = true;
  n->life_->alive = false;
}

void World::FlushDestroys() {
  // A destroy hook may destroy more; loop until the queue is empty.
  while (!destroyQueue_.empty()) {
    auto queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& r : queue) {
      Node* n = r.Get();
      if (!n) continue;
      DestroyNow(n);
      if (Node* p = n->parent_) {
        auto& sib = p->children_;
        auto it = std::find_if(sib.begin(), sib.end(), [&](auto& c) { return c.get() == n; });
        if (it != sib.end()) {
          auto owned = std::move(*it);
          sib.erase(it);
          owned.reset();
          StructureChanged();
        }
      }
    }
  }
}

void World::SwitchScene() {
  std::string name = std::move(pendingScene_);
  pendingScene_.clear();
  for (auto& c : root_->children_)
    if (!c->survivesScene) Destroy(c.get());
  FlushDestroys();
  screens.Flush();  // the old scene's screens leave before the new one is announced
  tweens.Clear();   // tweens of survivors continue only if restarted by their owners
  scene_ = name;
  toastY = kToastY;
  log::Info("scene " + name);
  try {
    scenes_[name](*this);
  } catch (const std::exception& e) {
    log::Error("building scene " + name + " failed: " + e.what());
  }
  if (onSceneLoaded) onSceneLoaded(name);
  screens.Flush();  // the screens the builders opened
  MarkDirty();
}

void World::RunFor(double seconds, double step) {
  double end = clock.RealTime() + seconds - 1e-9;
  while (clock.RealTime() < end && !quit_) {
    SkipIdleFrames(step, end);
    if (clock.RealTime() < end) Step(step);
  }
}

bool World::RunUntil(const std::function<bool()>& done, double maxSeconds, double step) {
  double end = clock.RealTime() + maxSeconds;
  while (!done()) {
    if (clock.RealTime() >= end || quit_) return done();
    // Short of the end: the frame that reaches it still runs and is checked.
    SkipIdleFrames(step, end - step);
    Step(step);
  }
  return true;
}

bool World::DueNextFrame(double& real, double& game) const {
  if (tweens.Count() > 0 || !pendingScene_.empty() || !destroyQueue_.empty()) return true;
  if (input.BackPressed() || !input.Typed().empty() || input.Backspaces() > 0) return true;
  if (input.GesturesWaiting()) return true;
  for (const Behaviour* b : Ordered()) {
    const Node* n = b->node_;
    if (n->pendingDestroy_) continue;
    // A behaviour that has yet to start starts in the next frame it is shown.
    if (!b->started_ && b->enabled && n->ActiveInHierarchy()) return true;
    if (b->wakeAt_ >= 0 && b->enabled && n->ActiveInHierarchy()) real = std::min(real, b->wakeAt_);
    if (!b->Owns()) continue;
    if (b->sequences_.DueEveryFrame(real, game)) return true;
    for (auto& t : b->timers_) {
      if (t.cancelled) continue;
      (t.realTime ? real : game) = std::min(t.realTime ? real : game, t.due);
    }
  }
  for (auto& t : toasts_) real = std::min(real, t.until);
  for (auto& d : delayedDestroys_) game = std::min(game, d.due);
  game = std::min(game, input.scriptedDue);
  return false;
}

uint64_t World::SkipIdleFrames(double step, double untilReal, double untilGame) {
  if (LastFrameBusy() || step <= 0 || quit_) return 0;
  double real = 1e300, game = 1e300;
  if (DueNextFrame(real, game)) return 0;
  uint64_t skipped = 0;
  for (;;) {
    Clock next = clock;
    next.Advance(step);
    // The same tolerance as the waits themselves: stop one frame early rather than late.
    if (next.RealTime() + 1e-9 >= real || next.GameTime() + 1e-9 >= game) break;
    if (next.RealTime() >= untilReal || next.GameTime() >= untilGame) break;
    clock = next;
    ++skipped;
  }
  return skipped;
}

double World::IdleFor() const {
  if (dirty_) return 0;
  double real = 1e300, game = 1e300;
  if (DueNextFrame(real, game)) return 0;
  double wait = std::max(0.0, real - clock.RealTime());
  if (game < 1e300 && clock.TimeScale() > 0)
    wait = std::min(wait, std::max(0.0, (game - clock.GameTime()) / clock.TimeScale()));
  return std::min(wait, 1e9);
}

size_t World::NodeCount() const {
  size_t c = 0;
  std::vector<const Node*> stack{root_.get()};
  while (!stack.empty()) {
    const Node* n = stack.back();
    stack.pop_back();
    ++c;
    for (auto& ch : n->children_) stack.push_back(ch.get());
  }
  return c;
}

}  // namespace eng
