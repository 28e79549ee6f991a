#include "platform/World.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/Widgets.h"

namespace eng {
namespace {
World* gCurrent = nullptr;
}

World::World() : root_(std::make_unique<Node>("Root")) {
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

World* World::Current() { return gCurrent; }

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
  dirty_ = true;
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
  dirty_ = true;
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
  dirty_ = true;
}

void World::Collect(Node* n, std::vector<Behaviour*>& out) {
  for (auto& b : n->behaviours_) out.push_back(b.get());
  for (auto& c : n->children_) Collect(c.get(), out);
}

void World::Step(double realDt) {
  clock.Advance(realDt);
  input.BeginFrame();
  scratch_.clear();
  Collect(root_.get(), scratch_);
  // Start before the first update; then update.
  for (Behaviour* b : scratch_) {
    Node* n = b->node_;
    if (n->pendingDestroy_ || !b->enabled || !n->ActiveInHierarchy()) continue;
    try {
      if (!b->started_) {
        b->started_ = true;
        b->Start();
      }
      if (!n->pendingDestroy_) b->Update();
    } catch (const std::exception& e) {
      log::Error("update of " + n->name + " failed: " + e.what());
    }
  }
  for (Behaviour* b : scratch_) {
    if (b->node_->pendingDestroy_) continue;
    b->TickOwned();
  }
  tweens.Tick(clock);
  for (auto& d : delayedDestroys_) {
    if (d.node && clock.GameTime() + 1e-9 >= d.due) {
      Destroy(d.node.Get());
      d.node = Ref<Node>();
    }
  }
  std::erase_if(delayedDestroys_, [](const Delayed& d) { return !d.node; });
  std::erase_if(toasts_, [&](const Toast& t) { return clock.RealTime() >= t.until; });
  FlushDestroys();
  screens.Flush();
  input.EndFrame();
  if (!pendingScene_.empty()) SwitchScene();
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
  tweens.Clear();  // tweens of survivors continue only if restarted by their owners
  scene_ = name;
  log::Info("scene " + name);
  try {
    scenes_[name](*this);
  } catch (const std::exception& e) {
    log::Error("building scene " + name + " failed: " + e.what());
  }
  if (onSceneLoaded) onSceneLoaded(name);
  screens.Flush();  // the screens the builders opened
  dirty_ = true;
}

void World::RunFor(double seconds, double step) {
  double end = clock.RealTime() + seconds - 1e-9;
  while (clock.RealTime() < end && !quit_) Step(step);
}

bool World::RunUntil(const std::function<bool()>& done, double maxSeconds, double step) {
  double end = clock.RealTime() + maxSeconds;
  while (!done()) {
    if (clock.RealTime() >= end || quit_) return done();
    Step(step);
  }
  return true;
}

double World::IdleFor() const {
  if (dirty_ || tweens.Count() > 0 || !pendingScene_.empty() || !destroyQueue_.empty()) return 0;
  double best = 1e9;
  // A behaviour under an inactive node does not start until the node shows,
  // so it wants no frame; its timers still count.
  std::vector<std::pair<const Node*, bool>> stack{{root_.get(), root_->ActiveSelf()}};
  while (!stack.empty()) {
    const auto [n, active] = stack.back();
    stack.pop_back();
    for (auto& b : n->behaviours_) {
      best = std::min(best, b->sequences_.SecondsUntilDue(clock));
      for (auto& t : b->timers_) {
        if (t.cancelled) continue;
        double now = t.realTime ? clock.RealTime() : clock.GameTime();
        double wait = t.due - now;
        if (!t.realTime) wait = clock.TimeScale() > 0 ? wait / clock.TimeScale() : 1e9;
        best = std::min(best, std::max(0.0, wait));
      }
      if (!b->started_ && active && b->enabled) best = 0;
    }
    for (auto& c : n->children_) stack.push_back({c.get(), active && c->ActiveSelf()});
  }
  for (auto& t : toasts_) best = std::min(best, std::max(0.0, t.until - clock.RealTime()));
  for (auto& d : delayedDestroys_) best = std::min(best, std::max(0.0, d.due - clock.GameTime()));
  return best;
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
