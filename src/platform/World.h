// The world: the node tree, the clock, tweens, input, scenes, templates,
// toasts and the machine's services, advanced one frame at a time.
//
// A frame: input already queued -> Start/Update of behaviours -> their
// sequences and delayed calls -> tweens -> deferred destroys -> scene change.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/Input.h"
#include "platform/Node.h"
#include "platform/Notice.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/ScreenStack.h"
#include "platform/Tween.h"

namespace eng {

class IKeyValueStore;
class ISoundPlayer;
class IVibration;
class IDevice;

struct Toast {
  std::string text;
  double shownAt;  // real time
  double until;
};

class World {
 public:
  static constexpr float kDesignWidth = 1280.f;
  static constexpr float kDesignHeight = 720.f;

  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world of this run (the last one created that still lives).
  static World* Current();

  Clock clock;
  Tweens tweens;
  ScreenStack screens;
  Input input{*this};
  Resources resources;
  // The rules' stream: the table reseeds it at every deal (see Stream).
  Random random;

  // Seeds the run: `random` and every named stream derive from this seed.
  void Seed(uint64_t seed);
  uint64_t RunSeed() const { return runSeed_; }
  // A stream of its own for one kind of draw ("effects", "hints", "autoplay",
  // "table"), seeded from the run's seed and its name.
  Random& Stream(const std::string& name);

  // Services, owned by whoever set up the run.
  IKeyValueStore* store = nullptr;
  ISoundPlayer* sound = nullptr;
  IVibration* vibration = nullptr;
  IDevice* device = nullptr;

  Node* Root() const { return root_.get(); }
  Node* CreateNode(std::string name, Node* parent = nullptr);
  void Destroy(Node* n);
  void Destroy(Node* n, double delaySeconds);  // game time
  void KeepAcrossScenes(Node* n);

  // Scenes are built by functions; loading happens at the end of the frame.
  void RegisterScene(const std::string& name, std::function<void(World&)> build);
  void LoadScene(const std::string& name);
  const std::string& SceneName() const { return scene_; }
  bool HasScene(const std::string& name) const { return scenes_.count(name) > 0; }
  std::function<void(const std::string&)> onSceneLoaded;

  // Templates build a subtree under a parent and return its top node.
  using Template = std::function<Node*(Node* parent)>;
  void RegisterTemplate(const std::string& name, Template build);
  bool HasTemplate(const std::string& name) const { return templates_.count(name) > 0; }
  Node* Instantiate(const std::string& name, Node* parent);

  // Toasts: duration code 1 is long (3.5 s), any other code short (2 s).
  void ShowToast(const std::string& text, int durationCode);
  const std::vector<Toast>& Toasts() const { return toasts_; }
  // The toasts' centre line in design pixels; a scene that needs the lower
  // screen (the table's hand) moves it, and every scene load puts it back.
  static constexpr float kToastY = 620.f;
  float toastY = kToastY;

  // Advances the clock by realDt seconds and runs one frame.
  void Step(double realDt);
  // Headless helper: runs frames of 1/60 s until the time has passed or the predicate holds.
  // Frames in which nothing is due are skipped (see SkipIdleFrames).
  void RunFor(double realSeconds, double step = 1.0 / 60);
  bool RunUntil(const std::function<bool()>& done, double maxRealSeconds, double step = 1.0 / 60);

  // Simulated time: when the last frame did nothing and nothing is due,
  // moves the clock over the frames of `step` seconds that would have passed
  // idle, exactly as stepping would have moved it, and stops before the first
  // frame with something due or the first that reaches one of the limits.
  // Returns the number of frames skipped. Behaviours' Updates are taken to
  // react to change; one that watches the clock tells when by WakeAt.
  uint64_t SkipIdleFrames(double step, double untilRealTime, double untilGameTime = 1e300);
  // False when the last frame ran no code of the game's: no update that
  // changed anything, no sequence, delayed call, tween, input or scene change.
  bool LastFrameBusy() const { return lastBusy_ || busy_; }

  void Quit(int code) {
    quit_ = true;
    exitCode_ = code;
  }
  bool QuitRequested() const { return quit_; }
  int ExitCode() const { return exitCode_; }

  // Seconds of real time until something is due (0: animate now). Lets the
  // window loop sleep while nothing moves.
  double IdleFor() const;
  void MarkDirty() {
    dirty_ = true;
    busy_ = true;
  }
  bool TakeDirty() {
    bool d = dirty_;
    dirty_ = false;
    return d;
  }

  size_t NodeCount() const;
  // Behaviours the last frame looked at for a Start or an Update: those of
  // hidden subtrees are not among them.
  size_t LastFrameVisits() const { return visits_; }

  // A moment worth a screenshot ("stakes", "sorted", ...); the app decides what to do with it.
  std::function<void(const std::string&)> onMoment;
  void Moment(const std::string& name) {
    if (onMoment) onMoment(name);
  }
  // Asked before the program ends or goes to the background: everything the
  // player has earned must reach the store.
  std::function<void()> onSuspend;
  void Suspend() {
    if (onSuspend) onSuspend();
  }

  // The game out of the player's sight: a minimised or hidden window, a
  // phone's app switched away, a browser tab in the background. The frames go
  // on; what counts time for the player (the chip bonus) holds it meanwhile.
  bool InBackground() const { return background_; }
  void SetBackground(bool on) {
    if (on == background_) return;
    background_ = on;
    backgroundChanged.Raise(on);
  }
  Notice<bool> backgroundChanged;

 private:
  friend class Node;
  friend class Behaviour;
  // The behaviours in tree order, rebuilt only after the tree changed.
  const std::vector<Behaviour*>& Ordered() const;
  void Collect(Node* n, std::vector<Behaviour*>& out) const;
  void StructureChanged() { orderValid_ = false; }
  // A behaviour took a delayed call or a sequence: a frame must visit it.
  void NoteOwner(const Behaviour* b) {
    const size_t i = b->orderIndex_;
    if (i < ordered_.size() && ordered_[i] == b) mayOwn_[i >> 6] |= uint64_t{1} << (i & 63);
  }
  void ActivityChanged() { ++activeEpoch_; }
  // Whether anything needs the very next frame; otherwise the earliest real
  // and game times at which something falls due.
  bool DueNextFrame(double& real, double& game) const;
  void FlushDestroys();
  void DestroyNow(Node* n);
  void SwitchScene();

  std::unique_ptr<Node> root_;
  std::vector<Ref<Node>> destroyQueue_;
  struct Delayed {
    Ref<Node> node;
    double due;
  };
  std::vector<Delayed> delayedDestroys_;
  std::map<std::string, std::function<void(World&)>> scenes_;
  std::map<std::string, Template> templates_;
  std::string scene_, pendingScene_;
  std::vector<Toast> toasts_;
  uint64_t runSeed_ = 0;
  std::map<std::string, std::unique_ptr<Random>> streams_;
  mutable std::vector<Behaviour*> ordered_;
  // The behaviours of ordered_ that may still start or update, in the same
  // order; one that has started and turned out not to update leaves it.
  mutable std::vector<Behaviour*> updaters_;
  // Beside ordered_, a bit a behaviour: clear where it is known to own no
  // delayed call or sequence, so a frame need not look at it.
  mutable std::vector<uint64_t> mayOwn_;
  // The updaters_ shown (active in the hierarchy) as of activity epoch shownEpoch_.
  std::vector<Behaviour*> shown_;
  mutable uint64_t shownEpoch_ = 0;
  mutable bool orderValid_ = false;
  std::vector<Behaviour*> updateList_;  // this frame's copy of shown_
  size_t visits_ = 0;
  uint64_t activeEpoch_ = 1;
  bool busy_ = true;  // since the last frame ended
  bool lastBusy_ = true;
  bool quit_ = false;
  int exitCode_ = 0;
  bool dirty_ = true;
  bool background_ = false;
  World* previous_ = nullptr;
};

}  // namespace eng
