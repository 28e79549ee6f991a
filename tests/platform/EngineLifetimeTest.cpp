// Lifetime of nodes and of everything their behaviours start: destroys are
// deferred to the end of the frame and take the subtree, hooks run once, and
// no sequence, delayed call or tween runs for an object once it is doomed.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/Notice.h"
#include "platform/Single.h"
#include "platform/World.h"

namespace eng {
namespace {

constexpr double kFrame = 0.25;  // exact in binary, so times add up exactly

// Counts OnDestroy calls and Updates of one behaviour.
struct Probe : Behaviour {
  std::string tag;
  std::vector<std::string>* log = nullptr;
  int* updatesOut = nullptr;  // readable after the probe is gone
  int updates = 0;
  int destroys = 0;
  void Update() override {
    ++updates;
    if (updatesOut) ++*updatesOut;
  }
  void OnDestroy() override {
    ++destroys;
    if (log) log->push_back(tag);
  }
};

// The game's singleton pattern: the newest instance registers itself, and
// only clears the slot when the slot still points to it.
struct Dealer : Single<Dealer> {
  static Dealer* Inst;
  bool sawItselfAwake = false;
  bool* sawItselfDestroyed = nullptr;  // readable after it is gone
  // Neither hook touches the slot. They only record whether it holds this instance at that moment,
  // which pins the order kept by the base: registered before Awake, cleared after OnDestroy.
  void Awake() override { sawItselfAwake = Inst == this; }
  void OnDestroy() override {
    if (sawItselfDestroyed) *sawItselfDestroyed = Inst == this;
  }
};
Dealer* Dealer::Inst = nullptr;

// Sets a counter when the coroutine frame holding it is destroyed.
struct FrameGuard {
  int* destroyed;
  explicit FrameGuard(int* d) : destroyed(d) {}
  // A copied guard would count the end of one coroutine frame twice, so copying is ruled out.
  FrameGuard(const FrameGuard&) = delete;
  ~FrameGuard() { ++*destroyed; }
};

TEST(EngineLifetime, DestroyWaitsForTheEndOfTheFrameAndTakesTheSubtree) {
  std::vector<std::string> order;  // outlives the world, whose end runs hooks
  World w;
  Node* top = w.CreateNode("top");
  Node* mid = top->AddChild("mid");
  Node* leaf = mid->AddChild("leaf");
  Node* bystander = w.CreateNode("bystander");
  auto* pTop = top->Add<Probe>();
  auto* pMid = mid->Add<Probe>();
  auto* pLeaf = leaf->Add<Probe>();
  pTop->tag = "top", pMid->tag = "mid", pLeaf->tag = "leaf";
  for (Probe* p : {pTop, pMid, pLeaf}) p->log = &order;
  bystander->Add<Probe>();
  int leafUpdates = 0;
  pLeaf->updatesOut = &leafUpdates;
  w.Step(kFrame);
  size_t before = w.NodeCount();

  // The raw pointers to mid, leaf and their probes dangle once the next step has run. These
  // references can still be asked afterwards, and one whose object has died gives null.
  Ref<Node> rTop(top), rLeaf(leaf);
  Ref<Behaviour> rLeafProbe(pLeaf);
  w.Destroy(mid);
  // Not yet gone: marked, still reachable, hooks not run.
  EXPECT_TRUE(rLeaf.Alive());
  // The mark spreads down from mid to its leaf at the moment of the call but never up, so top
  // stays unmarked.
  EXPECT_TRUE(leaf->PendingDestroy());
  EXPECT_FALSE(top->PendingDestroy());
  EXPECT_EQ(pLeaf->destroys, 0);
  ASSERT_EQ(leafUpdates, 1);

  w.Step(kFrame);
  EXPECT_EQ(leafUpdates, 1) << "a doomed node is not updated";
  EXPECT_FALSE(rLeaf.Alive());
  EXPECT_FALSE(rLeafProbe.Alive());
  EXPECT_EQ(rLeafProbe.Get(), nullptr);
  EXPECT_TRUE(rTop.Alive());
  EXPECT_EQ(top->ChildCount(), 0);
  // Exactly mid and leaf are gone. The count was taken before the call to Destroy, while both
  // still stood in the tree.
  EXPECT_EQ(w.NodeCount(), before - 2);
  EXPECT_EQ(order, (std::vector<std::string>{"leaf", "mid"})) << "deepest hooks first";
  EXPECT_EQ(pTop->destroys, 0);
}

TEST(EngineLifetime, OnDestroyRunsOnceHoweverOftenTheNodeIsDestroyed) {
  // Declared outside the world's block because the hook of byWorldEnd runs while the world is
  // being torn down and still writes here.
  std::map<std::string, int> calls;
  struct Counting : Behaviour {
    std::map<std::string, int>* calls;
    std::string key;
    void OnDestroy() override {
      ++(*calls)[key];
      GetWorld().Destroy(GetNode());  // destroying again from the hook
    }
  };
  {
    World w;
    auto make = [&](const std::string& key, Node* parent = nullptr) {
      Node* n = w.CreateNode(key, parent);
      auto* c = n->Add<Counting>();
      c->calls = &calls;
      c->key = key;
      return n;
    };
    Node* twice = make("twice");
    Node* parent = make("parent");
    Node* child = make("child", parent);
    Node* delayedToo = make("delayedToo");
    Node* byWorldEnd = make("byWorldEnd");
    (void)byWorldEnd;

    w.Destroy(twice);
    w.Destroy(twice);
    // The child is doomed twice, once by name and once as part of its parent's subtree, and must
    // still get a single hook call.
    w.Destroy(child);
    w.Destroy(parent);
    // The immediate destroy wins. When the half second is up the node is long gone, and the run of
    // 1.0 seconds goes past that moment to show that the late request does nothing.
    w.Destroy(delayedToo, 0.5);
    w.Destroy(delayedToo);
    w.RunFor(1.0, kFrame);
  }  // the world's end destroys what is left
  for (const char* key : {"twice", "parent", "child", "delayedToo", "byWorldEnd"})
    EXPECT_EQ(calls[key], 1) << key;
}

// Shows another node from its Update.
struct Revealer : Behaviour {
  Node* target = nullptr;
  void Update() override {
    if (target) target->SetActive(true);
    target = nullptr;
  }
};

struct StartCounter : Behaviour {
  int starts = 0, updates = 0;
  void Start() override { ++starts; }
  void Update() override { ++updates; }
};

TEST(EngineLifetime, HiddenSubtreesAreNotVisitedAndWhatAnUpdateShowsStartsThatFrame) {
  World w;
  Node* hidden = w.CreateNode("hidden");
  for (int i = 0; i < 50; ++i) w.CreateNode("under", hidden)->Add<StartCounter>();
  hidden->SetActive(false);
  auto* revealer = w.CreateNode("revealer")->Add<Revealer>();
  Node* later = w.CreateNode("later");  // after the revealer in the tree's order
  auto* shown = later->Add<StartCounter>();
  later->SetActive(false);
  w.Step(kFrame);
  // The parent called hidden and its 50 children are skipped, and so is later, which leaves one
  // visit.
  EXPECT_EQ(w.LastFrameVisits(), 1u) << "only the revealer is shown";
  EXPECT_EQ(shown->starts, 0);

  revealer->target = later;
  w.Step(kFrame);
  EXPECT_EQ(shown->starts, 1) << "shown by an earlier Update, it starts in the same frame";
  EXPECT_EQ(shown->updates, 1);
  w.Step(kFrame);
  EXPECT_EQ(w.LastFrameVisits(), 2u);
  EXPECT_EQ(shown->updates, 2);
  for (auto& c : hidden->Children()) EXPECT_EQ(c->Get<StartCounter>()->starts, 0);

  hidden->SetActive(true);
  w.Step(kFrame);
  // The revealer, later and the 50 children make 52. The parent called hidden is now shown too but
  // carries no behaviour, and it adds nothing to the count.
  EXPECT_EQ(w.LastFrameVisits(), 52u);
  for (auto& c : hidden->Children()) EXPECT_EQ(c->Get<StartCounter>()->starts, 1);
}

TEST(EngineLifetime, InstanceSlotIsClearedOnlyByTheInstanceItHolds) {
  World w;
  // The slot is static and shared by the tests in this program, so it is emptied before use.
  Dealer::Inst = nullptr;
  Node* first = w.CreateNode("first");
  first->Add<Dealer>();
  Node* second = w.CreateNode("second");
  auto* newer = second->Add<Dealer>();
  ASSERT_EQ(Dealer::Inst, newer);

  w.Destroy(first);
  w.Step(kFrame);
  EXPECT_EQ(Dealer::Inst, newer) << "an older instance must not clear the newer one";

  w.Destroy(second);
  EXPECT_EQ(Dealer::Inst, newer) << "cleared only when the destroy happens";
  w.Step(kFrame);
  EXPECT_EQ(Dealer::Inst, nullptr);
}

TEST(EngineLifetime, InstanceSlotHoldsTheInstanceFromItsAwakeToItsDestroyAndNoLonger) {
  bool sawItself = false;
  {
    World w;
    Dealer::Inst = nullptr;
    auto* d = w.CreateNode("table")->Add<Dealer>();
    EXPECT_TRUE(d->sawItselfAwake);
    d->sawItselfDestroyed = &sawItself;
    w.Destroy(d->GetNode());
    w.Step(kFrame);
    EXPECT_TRUE(sawItself) << "its own destroy hook still finds it";
    EXPECT_EQ(Dealer::Inst, nullptr);

    // The hooks that run after its own, in the same destroy, find it gone.
    struct Watcher : Behaviour {
      bool* sawDealer = nullptr;
      void OnDestroy() override { *sawDealer = Dealer::Inst != nullptr; }
    };
    // Starts as true, so the false expected below can only have been written by the watcher's
    // hook.
    bool sawDealer = true;
    Node* parent = w.CreateNode("parent");
    parent->Add<Watcher>()->sawDealer = &sawDealer;
    parent->AddChild("child")->Add<Dealer>();  // a child's hooks run before its parent's
    w.Destroy(parent);
    w.Step(kFrame);
    EXPECT_FALSE(sawDealer);

    // Left alive on purpose, so that the end of the world, and not a call to Destroy, has to clear
    // the slot.
    w.CreateNode("kept")->Add<Dealer>();
    ASSERT_NE(Dealer::Inst, nullptr);
  }
  EXPECT_EQ(Dealer::Inst, nullptr) << "a world that ends takes its instances' slots with it";
}

// How the owner of a sequence that awaits a sub-sequence goes away.
enum class Ending { DestroyNode, DestroyParent, StopById, StopByName, StopAll, WorldEnds };

struct Nested : Behaviour {
  int* destroyed = nullptr;
  int* pastWait = nullptr;
  Sequencer::Id id = 0;
  // Inner and Outer each hold a guard, so a sequence that dies whole adds 2 to the counter. A
  // count of 1 would mean that one of the two coroutine frames was leaked.
  Task Inner() {
    FrameGuard g(destroyed);
    co_await WaitReal{10};
    ++*pastWait;
  }
  Task Outer() {
    FrameGuard g(destroyed);
    // Waiting a frame first means that Inner is entered when Outer is resumed, not during the
    // StartSequence call.
    co_await NextFrame{};
    co_await Inner();
    ++*pastWait;
  }
  void Start() override { id = StartSequence(Outer(), "outer"); }
};

TEST(EngineLifetime, SequenceAwaitingASubSequenceDiesWholeWithItsOwner) {
  for (Ending how : {Ending::DestroyNode, Ending::DestroyParent, Ending::StopById, Ending::StopByName,
                     Ending::StopAll, Ending::WorldEnds}) {
    SCOPED_TRACE(static_cast<int>(how));
    int destroyed = 0, pastWait = 0;
    {
      World w;
      Node* holder = w.CreateNode("holder");
      Node* n = w.CreateNode("owner", holder);
      auto* b = n->Add<Nested>();
      b->destroyed = &destroyed;
      b->pastWait = &pastWait;
      w.RunFor(3 * kFrame, kFrame);  // now inside Inner's wait
      ASSERT_EQ(destroyed, 0);
      // The awaited Inner is part of the outer sequence and is not counted as one of its own.
      ASSERT_EQ(b->SequenceCount(), 1u);
      switch (how) {
        case Ending::DestroyNode: w.Destroy(n); break;
        case Ending::DestroyParent: w.Destroy(holder); break;
        case Ending::StopById: b->StopSequence(b->id); break;
        case Ending::StopByName: b->StopSequence(std::string("outer")); break;
        case Ending::StopAll: b->StopAllSequences(); break;
        case Ending::WorldEnds: break;
      }
      if (how != Ending::WorldEnds) {
        w.Step(kFrame);
        EXPECT_EQ(destroyed, 2) << "both coroutine frames are gone by the end of the frame";
        // Twenty seconds go well past Inner's wait of 10, so a timer left behind would resume the
        // sequence and raise pastWait.
        w.RunFor(20, kFrame);
      }
    }
    // When the world's end is the ending, this is the only check of the frames. For the others it
    // also shows that none was destroyed a second time.
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(pastWait, 0);
  }
}

// A sequence may stop its owner's sequences, itself included, before its
// first wait (the usual "stop everything, then play" reset).
struct SelfStopping : Behaviour {
  bool byName = false;
  int* destroyed = nullptr;
  int afterWait = 0;
  Task Run() {
    FrameGuard g(destroyed);
    // The stop is called from inside the coroutine it ends, whose frame is still in use. The call
    // returns here and the code runs on to the next co_await, so the frame may be freed only from
    // there on.
    if (byName)
      StopSequence(std::string("run"));
    else
      StopAllSequences();
    co_await WaitReal{0.1};
    ++afterWait;
  }
  void Start() override { StartSequence(Run(), "run"); }
};

TEST(EngineLifetime, SequenceStoppingItselfBeforeItsFirstWaitEndsThere) {
  for (bool byName : {false, true}) {
    SCOPED_TRACE(byName ? "by name" : "all");
    int destroyed = 0;
    World w;
    auto* b = w.CreateNode("n")->Add<SelfStopping>();
    // These fields can be set after Add because Start, which launches the sequence that reads
    // them, waits for the first step. Awake, by contrast, runs within Add.
    b->byName = byName;
    b->destroyed = &destroyed;
    w.RunFor(1, kFrame);
    EXPECT_EQ(b->afterWait, 0);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(b->SequenceCount(), 0u);
  }
}

// Every way a behaviour can call back into the game, logging what runs; one
// of them destroys the node at a chosen moment. Nothing of the node may run
// after that.
enum class Killer { Update, FirstSequence, SecondSequence, Invoke, TweenStep, TweenComplete, OtherBehaviour };

struct Doomed : Behaviour {
  Killer killer;
  std::vector<std::string>* log;
  Node* elsewhere;  // a node that outlives this one; an owned tween moves it
  int frame = 0;
  static constexpr int kKillFrame = 3;
  void Note(const std::string& what) {
    log->push_back(what);
  }
  // Each callback passes its own name, and only the chosen one acts, in frame 3. That leaves
  // earlier frames in which all the callbacks have started and the log fills normally.
  void Kill(Killer who) {
    if (who == killer && frame == kKillFrame) {
      Note("kill");
      GetWorld().Destroy(GetNode());
    }
  }
  // The name is taken by value so that it is copied into the coroutine frame. A reference to the
  // caller's temporary string would dangle after the first wait.
  Task Loop(std::string name, Killer who) {
    for (;;) {
      co_await NextFrame{};
      Note(name);
      Kill(who);
    }
  }
  void Start() override {
    StartSequence(Loop("seq1", Killer::FirstSequence));
    StartSequence(Loop("seq2", Killer::SecondSequence));
    // The interval equals one frame of the test, so the call comes due often enough to fall on the
    // kill frame.
    InvokeRepeating("tick", 0, 0.25, [this] {
      Note("invoke");
      Kill(Killer::Invoke);
    });
    Tweens& tw = GetWorld().tweens;
    // At 100 seconds this tween cannot finish during the test. It steps until the node dies, and a
    // step after that would land in the log.
    tw.Value(GetNode(), 0, 1, 100, [this](float) {
      Note("tween");
      Kill(Killer::TweenStep);
    });
    // Lands on the kill frame: started in frame 1, it runs in frames 2 and 3.
    tw.MoveLocal(GetNode(), {5, 5, 0}, 2 * 0.25f).OnComplete([this] {
      Note("complete");
      Kill(Killer::TweenComplete);
    });
    // The node being moved survives, so only the owner ties this tween to the behaviour. Without
    // SetOwner the callback would go on running with a this pointer to a destroyed object.
    tw.Value(elsewhere, 0, 1, 100, [this](float) { Note("owned-tween"); }).SetOwner(this);
  }
  void Update() override {
    ++frame;
    Note("update");
    Kill(Killer::Update);
  }
  void OnDestroy() override { Note("OnDestroy"); }
};

// A second behaviour on the same node, later in order.
struct Sidekick : Behaviour {
  // A plain pointer is enough because both behaviours sit on one node and die together. The
  // sidekick writes to the same log, so the test also sees whether a sibling runs after the kill.
  Doomed* doomed;
  Task Loop() {
    for (;;) {
      co_await NextFrame{};
      doomed->Note("sidekick-seq");
      doomed->Kill(Killer::OtherBehaviour);
    }
  }
  void Start() override { StartSequence(Loop()); }
  void Update() override { doomed->Note("sidekick-update"); }
};

TEST(EngineLifetime, NothingOfANodeRunsAfterItDestroysItself) {
  for (Killer killer : {Killer::Update, Killer::FirstSequence, Killer::SecondSequence, Killer::Invoke,
                        Killer::TweenStep, Killer::TweenComplete, Killer::OtherBehaviour}) {
    SCOPED_TRACE(static_cast<int>(killer));
    std::vector<std::string> log;
    World w;
    Node* elsewhere = w.CreateNode("elsewhere");
    Node* n = w.CreateNode("doomed");
    auto* d = n->Add<Doomed>();
    d->killer = killer;
    d->log = &log;
    d->elsewhere = elsewhere;
    n->Add<Sidekick>()->doomed = d;
    Ref<Node> rn(n);
    // The kill falls in frame 3, which leaves seven more frames for a stray callback to show
    // itself.
    w.RunFor(10 * kFrame, kFrame);

    EXPECT_FALSE(rn.Alive());
    ASSERT_GE(log.size(), 2u);
    auto kill = std::find(log.begin(), log.end(), "kill");
    ASSERT_NE(kill, log.end()) << "the chosen callback never ran";
    // Everything logged after the kill, in that frame or a later one, must be a single OnDestroy.
    // Even the callbacks still due in the kill frame have to be skipped.
    std::vector<std::string> after(kill + 1, log.end());
    EXPECT_EQ(after, std::vector<std::string>{"OnDestroy"});
    EXPECT_TRUE(w.tweens.IsTweening(elsewhere) == false) << "the owned tween died with its owner";
  }
}

// A tween of one node, owned by a behaviour on another node that dies mid-tween.
TEST(EngineLifetime, TweenOwnedByABehaviourOnAnotherNodeStopsWhenThatNodeDies) {
  World w;
  Node* card = w.CreateNode("card");
  Node* ownerNode = w.CreateNode("owner");
  auto* owner = ownerNode->Add<Probe>();
  int ownedSteps = 0, ownedCompletes = 0, freeSteps = 0, freeCompletes = 0;

  w.tweens.MoveLocal(card, {400, 0, 0}, 1.f)
      .SetEase(Ease::Linear)
      .SetOwner(owner)
      .OnUpdate([&](float) { ++ownedSteps; })
      .OnComplete([&] { ++ownedCompletes; });
  // Not owned: keeps running on the surviving card.
  w.tweens.Rotate(card, {0, 0, 90}, 1.f).OnUpdate([&](float) { ++freeSteps; }).OnComplete([&] {
    ++freeCompletes;
  });

  w.RunFor(2 * kFrame, kFrame);
  ASSERT_EQ(ownedSteps, 2);
  // Read just before the owner is destroyed. It has to be above 0, or a card that never moved
  // would pass the later check that it stands still.
  float xAtDeath = card->localPosition.x;
  EXPECT_GT(xAtDeath, 0.f);

  w.Destroy(ownerNode);
  // Eight frames are 2 seconds, twice the length of either tween, so the free rotation has time to
  // finish and the owned move would have reached 400 had it gone on.
  w.RunFor(8 * kFrame, kFrame);
  EXPECT_EQ(ownedSteps, 2);
  EXPECT_EQ(ownedCompletes, 0);
  EXPECT_EQ(card->localPosition.x, xAtDeath) << "the owned tween must not move the card any more";
  EXPECT_EQ(freeCompletes, 1);
  EXPECT_EQ(card->localEuler.z, 90.f);
  EXPECT_GT(freeSteps, 2);
  EXPECT_EQ(w.tweens.Count(), 0u);
}

// Listeners of a notice that destroy one another while it is raised.
struct Listener : Behaviour {
  Notice<int>* notice;
  std::vector<std::string>* log;
  Ref<Node> victim;
  // Held as a member so that the subscription ends with the behaviour. The lambda captures this
  // and must not be called after that.
  Subscription sub;
  void Start() override {
    sub = notice->Subscribe([this](int v) {
      log->push_back(GetNode()->name + ":" + std::to_string(v));
      // The victim listener never has a target set, and the killer's is dead by the second raise,
      // so Destroy is handed null here and has to accept it.
      GetWorld().Destroy(victim.Get());
    });
  }
};

TEST(EngineLifetime, DestroyDuringANoticeRaiseLeavesNoDanglingSubscriber) {
  // Declared before the world, so it is destroyed after it, and the listeners still alive at the
  // end can drop their subscriptions from a notice that exists.
  Notice<int> notice;
  std::vector<std::string> log;
  World w;
  auto make = [&](const std::string& name) {
    auto* l = w.CreateNode(name)->Add<Listener>();
    l->notice = &notice;
    l->log = &log;
    return l;
  };
  Listener* killer = make("killer");
  Listener* victim = make("victim");
  Listener* suicidal = make("suicidal");
  killer->victim = victim->GetNode();
  suicidal->victim = suicidal->GetNode();
  // Listeners subscribe in Start, so a frame has to pass before the notice has anyone to reach.
  w.Step(kFrame);
  ASSERT_EQ(notice.Count(), 3);

  // The killer and the suicidal listener doom nodes while the notice is still going through its
  // list. The destroys wait for the end of the frame, so two of the three subscriptions go in the
  // step that follows.
  notice.Raise(1);
  w.Step(kFrame);
  EXPECT_EQ(notice.Count(), 1) << "destroyed listeners take their subscriptions with them";
  log.clear();
  notice.Raise(2);
  EXPECT_EQ(log, std::vector<std::string>{"killer:2"});
}

TEST(EngineLifetime, SceneChangeKeepsOnlySurvivorsAndBuildsTheNewSceneForTheNextFrame) {
  std::vector<std::string> destroyedTags;
  int oldCompletes = 0, survivorTicks = 0;
  World w;
  Probe* newProbe = nullptr;
  Dealer* newDealer = nullptr;

  struct Ticker : Behaviour {
    int* ticks;
    Task Run() {
      for (;;) {
        co_await WaitReal{kFrame};
        ++*ticks;
      }
    }
    void Start() override { StartSequence(Run()); }
  };

  w.RegisterScene("lobby", [&](World& world) {
    Node* panel = world.CreateNode("panel");
    auto* p = panel->Add<Probe>();
    p->tag = "panel";
    p->log = &destroyedTags;
    auto* q = panel->AddChild("row")->Add<Probe>();
    q->tag = "row";
    q->log = &destroyedTags;
    // Keeps the slot filled when the table scene is built, so the new Dealer takes it over from
    // one that is on its way out.
    panel->Add<Dealer>();
    world.tweens.MoveLocal(panel, {100, 0, 0}, 1.f).OnComplete([&] { ++oldCompletes; });
    Node* music = world.CreateNode("music");
    music->Add<Ticker>()->ticks = &survivorTicks;
    world.KeepAcrossScenes(music);
  });
  w.RegisterScene("table", [&](World& world) {
    Node* seat = world.CreateNode("seat");
    newProbe = seat->Add<Probe>();
    newDealer = seat->Add<Dealer>();
  });

  w.LoadScene("lobby");
  // LoadScene only asks for the change. The step carries it out, and the objects built by the
  // scene function exist only after it.
  w.Step(kFrame);
  ASSERT_EQ(w.SceneName(), "lobby");
  w.RunFor(2 * kFrame, kFrame);
  Node* music = w.Root()->Find("music");
  ASSERT_NE(music, nullptr);
  int ticksBefore = survivorTicks;
  ASSERT_GT(ticksBefore, 0);

  w.LoadScene("table");
  w.Step(kFrame);
  EXPECT_EQ(w.SceneName(), "table");
  EXPECT_EQ(w.Root()->Find("panel"), nullptr);
  EXPECT_EQ(w.Root()->Find("music"), music);
  // Sorted because this test asks only which hooks ran, not in what order.
  std::sort(destroyedTags.begin(), destroyedTags.end());
  EXPECT_EQ(destroyedTags, (std::vector<std::string>{"panel", "row"}));
  ASSERT_NE(newProbe, nullptr);
  EXPECT_EQ(Dealer::Inst, newDealer) << "the old scene's instance must not clear the new one";
  EXPECT_EQ(newProbe->updates, 0) << "the new scene runs from the next frame";

  // One second is enough for the old panel's tween, which lasts 1 second and was already under
  // way, to complete if it had outlived its scene. It also gives the new probe exactly four
  // updates.
  w.RunFor(4 * kFrame, kFrame);
  EXPECT_EQ(newProbe->updates, 4);
  EXPECT_EQ(oldCompletes, 0);
  EXPECT_GT(survivorTicks, ticksBefore + 2) << "a survivor's sequences go on";
  EXPECT_EQ(destroyedTags.size(), 2u);
}

}  // namespace
}  // namespace eng
