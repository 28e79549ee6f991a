// Pointer input: who gets the click, fading groups, hover, drag, double
// click and single-touch mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Widgets.h"
#include "platform/World.h"

namespace eng {
namespace {

// Writes every pointer event it gets into a shared log, prefixed by its name.
struct Recorder : Behaviour {
  std::string tag;
  std::vector<std::string>* log;
  std::vector<int> clickCounts;
  Recorder() { receivesPointer = true; }
  void Note(const char* what) { log->push_back(tag + ":" + what); }
  void OnPointerEnter(const PointerEvent&) override { Note("enter"); }
  void OnPointerExit(const PointerEvent&) override { Note("exit"); }
  void OnPointerDown(const PointerEvent&) override { Note("down"); }
  void OnPointerUp(const PointerEvent&) override { Note("up"); }
  void OnPointerClick(const PointerEvent& e) override {
    Note("click");
    clickCounts.push_back(e.clickCount);
  }
  void OnBeginDrag(const PointerEvent&) override { Note("begin"); }
  void OnDrag(const PointerEvent&) override { Note("drag"); }
  void OnEndDrag(const PointerEvent&) override { Note("end"); }
};

class InputScene : public ::testing::Test {
 protected:
  // Declared before w, so it is destroyed after it: recorders in the world keep a pointer to this
  // log.
  std::vector<std::string> log;
  World w;

  // A 200 x 100 picture centred at (x, y) with a button counting its clicks.
  Node* ButtonAt(const std::string& name, float x, float y, int* clicks, Node* parent = nullptr) {
    // The position is local to the parent, so a child at (0, 0) sits at its parent's centre. The
    // click handler holds the bare pointer, so the caller's counter must last as long as the
    // button can be clicked.
    Node* n = w.CreateNode(name, parent);
    n->size = {200, 100};
    n->localPosition = {x, y, 0};
    n->Add<Image>();
    n->Add<Button>()->onClick = [clicks] { ++*clicks; };
    return n;
  }
  Recorder* RecorderAt(const std::string& name, float x, float y) {
    Node* n = w.CreateNode(name);
    n->size = {200, 100};
    n->localPosition = {x, y, 0};
    n->Add<Image>();
    auto* r = n->Add<Recorder>();
    r->tag = name;
    r->log = &log;
    return r;
  }
  // Press and release at the same point with no frame step between, so the tap cannot turn into a
  // drag.
  void TapAt(Vec2 p, int id = 0) {
    w.input.PointerDown(id, p);
    w.input.PointerUp(id, p);
  }
};

TEST_F(InputScene, TopmostInDrawingOrderTakesTheClick) {
  int under = 0, over = 0;
  Node* a = ButtonAt("under", 300, 300, &under);
  Node* b = ButtonAt("over", 400, 300, &over);  // drawn after, overlapping a's right half
  (void)b;
  // under spans x 200 to 400 and over spans 300 to 500, so x 350 lies in both and x 220 in under
  // alone.
  const Vec2 overlap{350, 300}, onlyUnder{220, 300};

  TapAt(overlap);
  EXPECT_EQ(over, 1);
  EXPECT_EQ(under, 0);
  TapAt(onlyUnder);
  EXPECT_EQ(under, 1);

  a->SetAsLastSibling();  // now a is drawn on top
  TapAt(overlap);
  EXPECT_EQ(under, 2);
  EXPECT_EQ(over, 1);

  // A child is drawn over its parent.
  int child = 0;
  // The child covers 280 to 320 around a's centre. Its click must not reach the parent's button as
  // well, so under stays at 2.
  ButtonAt("child", 0, 0, &child, a)->size = {40, 40};
  TapAt({300, 300});
  EXPECT_EQ(child, 1);
  EXPECT_EQ(under, 2);
}

TEST_F(InputScene, FadingGroupThatDoesNotBlockLetsClicksThrough) {
  for (bool blocks : {true, false}) {
    SCOPED_TRACE(blocks);
    int under = 0, over = 0;
    // Both buttons cover the same rectangle, so drawing order alone would give the click to over
    // in both rounds; only blocksInput differs.
    ButtonAt("under", 640, 360, &under);
    Node* panel = w.CreateNode("panel");
    auto* group = panel->Add<FadingGroup>();
    group->blocksInput = blocks;
    group->alpha = 0.5f;
    ButtonAt("over", 640, 360, &over, panel);
    TapAt({640, 360});
    EXPECT_EQ(over, blocks ? 1 : 0);
    EXPECT_EQ(under, blocks ? 0 : 1);
    // Destroy is deferred, so the step below has to remove these buttons before the round's
    // counters, which their handlers point to, go out of scope.
    for (int i = w.Root()->ChildCount() - 1; i >= 0; --i) w.Destroy(w.Root()->Child(i));
    w.Step(0.1);
  }
}

TEST_F(InputScene, NonInteractableGroupMakesButtonsIgnoreClicks) {
  int clicks = 0;
  Node* screen = w.CreateNode("screen");
  auto* group = screen->Add<FadingGroup>();
  // The row has no group of its own, which puts the group two levels above the button: its flag
  // has to reach down through the plain node.
  Node* row = w.CreateNode("row", screen);
  Node* button = ButtonAt("ok", 640, 360, &clicks, row);
  group->interactable = false;
  w.input.Tap(button);
  button->Get<Button>()->Click();
  EXPECT_EQ(clicks, 0);
  Vec3 scaleBefore = button->localScale;
  w.input.PointerDown(0, Input::CentreOf(button));
  EXPECT_EQ(button->localScale, scaleBefore) << "an ignored button does not sink";
  w.input.PointerUp(0, Input::CentreOf(button));

  group->interactable = true;
  w.input.Tap(button);
  EXPECT_EQ(clicks, 1);
  // The group allows input again here, so this shows that the button's own flag is enough to
  // refuse a click.
  button->Get<Button>()->interactable = false;
  w.input.Tap(button);
  EXPECT_EQ(clicks, 1);
}

TEST_F(InputScene, HoverEntersAndExits) {
  RecorderAt("a", 300, 300);
  RecorderAt("b", 600, 300);
  w.input.PointerMove(0, {300, 300});
  w.input.PointerMove(0, {320, 310});  // still over a
  // A single move from a to b must log a's exit before b's enter.
  w.input.PointerMove(0, {600, 300});
  w.input.PointerMove(0, {1000, 600});  // over nothing
  EXPECT_EQ(log, (std::vector<std::string>{"a:enter", "a:exit", "b:enter", "b:exit"}));
}

TEST_F(InputScene, DragPastTheThresholdIsADragAndNotAClick) {
  struct Case {
    float distance;  // in thresholds
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {0.5f, {"r:enter", "r:down", "r:up", "r:click"}},
      {0.9f, {"r:enter", "r:down", "r:up", "r:click"}},
      {1.5f, {"r:enter", "r:down", "r:begin", "r:drag", "r:up", "r:end"}},
      {3.f, {"r:enter", "r:down", "r:begin", "r:drag", "r:drag", "r:up", "r:end"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    log.clear();
    Recorder* r = RecorderAt("r", 640, 360);
    // The two moves go to half and then the full distance. With 1.5 the first move is 0.75
    // thresholds and does nothing, and the second both begins and drags; with 3 the first move is
    // already 1.5, so the second adds another drag.
    float d = w.input.dragThreshold * c.distance;
    Vec2 start = Input::CentreOf(r->GetNode());
    w.input.PointerDown(0, start);
    w.input.PointerMove(0, start + Vec2{d / 2, 0});
    w.input.PointerMove(0, start + Vec2{d, 0});
    w.input.PointerUp(0, start + Vec2{d, 0});
    EXPECT_EQ(log, c.expected);
    w.Destroy(r->GetNode());
    w.Step(1);
  }
}

TEST_F(InputScene, QuickSecondClickCountsTwo) {
  struct Case {
    double gap;
    bool sameTarget;
    int secondCount;
  };
  // The longest gap for a double click therefore lies between 0.1 and 0.5 seconds, and a quick tap
  // on another node starts again at 1.
  const Case cases[] = {{0.1, true, 2}, {0.5, true, 1}, {0.1, false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.gap << (c.sameTarget ? " same" : " other"));
    log.clear();
    Recorder* a = RecorderAt("a", 300, 300);
    Recorder* b = RecorderAt("b", 700, 300);
    w.Step(1);  // well apart from any earlier click
    w.input.Tap(a->GetNode());
    w.Step(c.gap);
    Recorder* second = c.sameTarget ? a : b;
    w.input.Tap(second->GetNode());
    ASSERT_FALSE(second->clickCounts.empty());
    EXPECT_EQ(a->clickCounts.front(), 1);
    EXPECT_EQ(second->clickCounts.back(), c.secondCount);
    w.Destroy(a->GetNode());
    w.Destroy(b->GetNode());
    w.Step(0.1);
  }
}

TEST_F(InputScene, SingleTouchModeIgnoresASecondPointer) {
  int a = 0, b = 0;
  Node* na = ButtonAt("a", 300, 300, &a);
  Node* nb = ButtonAt("b", 700, 300, &b);
  w.input.SetMultiTouch(false);
  const Vec2 pa = Input::CentreOf(na), pb = Input::CentreOf(nb);

  // Second finger while the first is down: ignored. First lifts first.
  w.input.PointerDown(0, pa);
  w.input.PointerDown(1, pb);
  w.input.PointerUp(0, pa);
  // Its press was ignored, so this release must not click, even though the slot is free by now.
  w.input.PointerUp(1, pb);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);

  // Nothing is held now: the next touch counts, whatever its id.
  TapAt(pb, 0);
  EXPECT_EQ(b, 1);
  TapAt(pa, 1);
  EXPECT_EQ(a, 2);

  // A pointer that only hovers does not take the single slot either.
  w.input.PointerMove(2, {1200, 700});
  TapAt(pb, 3);
  EXPECT_EQ(b, 2);

  // With both fingers counted, each keeps its own press: the releases come in reverse order and
  // each button still gets one click.
  w.input.SetMultiTouch(true);
  w.input.PointerDown(0, pa);
  w.input.PointerDown(1, pb);
  w.input.PointerUp(1, pb);
  w.input.PointerUp(0, pa);
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 3);
}

TEST_F(InputScene, ButtonDestroyingItsOwnNodeOnClickIsSafe) {
  int clicks = 0;
  Node* n = ButtonAt("close", 640, 360, &clicks);
  Ref<Node> rn(n);
  n->Get<Button>()->onClick = [this, n, &clicks] {
    ++clicks;
    w.Destroy(n);
  };
  w.input.Tap(n);
  // n still points to a live object, since no frame has ended since the destroy.
  w.input.Tap(n);  // doomed: no longer hit
  w.Step(0.1);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(rn.Alive());
  TapAt({640, 360});
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace eng
