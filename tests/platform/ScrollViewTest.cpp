// The scroll view: a drag moves the content and never clicks the button it
// started on, a fling coasts and settles inside the ends, what lies outside
// the viewport cannot be touched, and the position reads and sets as 0 to 1.
#include <gtest/gtest.h>

#include "platform/Input.h"
#include "platform/Widgets.h"
#include "platform/World.h"

namespace eng {
namespace {

constexpr double kFrame = 1.0 / 60;

class ScrollScene : public ::testing::Test {
 protected:
  // A 400 x 100 viewport at (640, 360) over a row of ten 100-wide buttons.
  void SetUp() override {
    Node* view = w.CreateNode("View");
    view->localPosition = {640, 360, 0};
    view->size = {400, 100};
    view->Add<Image>();
    sv = view->Add<ScrollView>();
    content = view->AddChild("Content");
    content->pivot = {0, 0.5f};
    content->localPosition = {-200, 0, 0};
    content->size = {1000, 100};
    for (int i = 0; i < 10; ++i) {
      Node* b = content->AddChild(std::string(1, static_cast<char>('0' + i)));
      b->localPosition = {50.f + 100 * i, 0, 0};
      b->size = {90, 90};
      b->Add<Image>();
      b->Add<Button>()->onClick = [this, i] { clicked.push_back(i); };
      buttons[i] = b;
    }
    sv->content = content;
    w.Step(kFrame);
  }
  void Settle(double seconds = 3) { w.RunFor(seconds); }
  // The content's left edge in the viewport's space.
  float Left() const { return content->localPosition.x + content->LocalRect().x; }

  World w;
  ScrollView* sv = nullptr;
  Node* content = nullptr;
  Node* buttons[10] = {};
  std::vector<int> clicked;
};

TEST_F(ScrollScene, ADragStartedOnAButtonScrollsAndNeverClicks) {
  w.input.Drag(buttons[1], {-150, 0}, 10);
  EXPECT_TRUE(clicked.empty());
  EXPECT_NEAR(Left(), -200 - 150, 1);
  w.input.Tap(buttons[3]);  // still a button to a plain tap
  EXPECT_EQ(clicked, std::vector<int>{3});
}

TEST_F(ScrollScene, AFlingCoastsThenRestsInsideTheEnds) {
  for (float dx : {-300.f, 2000.f, -5000.f}) {
    const float before = Left();
    Node* start = w.input.HitTest({640, 360});
    ASSERT_NE(start, nullptr);
    w.input.PointerDown(0, {640, 360});
    for (int i = 1; i <= 4; ++i) {
      w.input.PointerMove(0, {640 + dx * i / 4, 360});
      w.Step(kFrame);
    }
    w.input.PointerUp(0, {640 + dx, 360});
    const float released = Left();
    w.Step(kFrame);
    EXPECT_NE(Left(), released) << "no coasting after a fling of " << dx;
    Settle();
    EXPECT_EQ(sv->Velocity().x, 0.f);
    // At rest within the ends: the content's left edge from -800 (its end) to -200 (its start).
    EXPECT_GE(Left(), -800.f - 0.5f);
    EXPECT_LE(Left(), -200.f + 0.5f);
    EXPECT_NE(Left(), before);
  }
  EXPECT_NEAR(Left(), -800, 0.5f) << "a hard fling does not end at the end";
  EXPECT_NEAR(sv->NormalizedPosition().x, 1, 1e-3);
}

TEST_F(ScrollScene, WhatTheViewportCutsOffCannotBeTouched) {
  // Button 5 lies right of the viewport (its centre at x = 640 - 200 + 550).
  w.input.Tap(buttons[5]);
  EXPECT_TRUE(clicked.empty());
  sv->SetNormalizedPosition({1, 0});
  EXPECT_NEAR(Left(), -800, 1e-3);
  w.input.Tap(buttons[8]);
  EXPECT_EQ(clicked, std::vector<int>{8});
  sv->CentreOn({550, 0});  // button 5's centre
  EXPECT_NEAR(Input::CentreOf(buttons[5]).x, 640, 1e-3);
  EXPECT_NEAR(sv->NormalizedPosition().x, 350.f / 600.f, 1e-3);
}

TEST_F(ScrollScene, AScrollBarMovesTheViewAndFollowsIt) {
  Node* barNode = w.CreateNode("Bar");
  auto* bar = barNode->Add<ScrollBar>();
  bar->vertical = false;
  sv->horizontalScrollbar = bar;
  bar->SetValue(0.5f);
  w.Step(kFrame);
  EXPECT_NEAR(Left(), -500, 1e-3);
  w.input.Drag(buttons[3], {100, 0}, 4);
  Settle();
  EXPECT_NEAR(bar->value, sv->NormalizedPosition().x, 1e-4);
  EXPECT_LT(bar->value, 0.5f);
}

}  // namespace
}  // namespace eng
