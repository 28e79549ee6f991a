// The screen stack: pushes and pops wait for the end of the frame, a pop-up
// keeps pointer input and the back key from the screens below, and drawing
// order follows the stack.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ScreenStack.h"
#include "platform/Widgets.h"
#include "platform/World.h"

namespace eng {
namespace {

struct Owner : Behaviour {};

class ScreenStackTest : public ::testing::Test {
 protected:
  ScreenStackTest() {
    sub_ = w.screens.changed.Subscribe(
        [this](const ScreenChange& c) { notices.push_back((c.pushed ? "+" : "-") + c.name); });
  }

  // A 200 x 100 button centred at (x, y) that counts its clicks.
  Button* ButtonAt(Node* parent, float x, float y, int* clicks) {
    Node* n = w.CreateNode("Button", parent);
    n->size = {200, 100};
    n->SetWorldPosition({x, y, 0});
    n->Add<Image>();
    auto* b = n->Add<Button>();
    b->onClick = [clicks] { ++*clicks; };
    return b;
  }
  void TapAt(Vec2 p) {
    w.input.PointerDown(0, p);
    w.input.PointerUp(0, p);
  }
  void Frame() { w.Step(1.0 / 60); }

  World w;
  std::vector<std::string> notices;
  Subscription sub_;
};

TEST_F(ScreenStackTest, ChangesWaitForTheFrameEndAndAPopupKeepsTouchesFromBelow) {
  Node* table = w.CreateNode("Table");
  auto* tableOwner = table->Add<Owner>();
  int tableClicks = 0, popupClicks = 0;
  ButtonAt(table, 100, 100, &tableClicks);
  // The pop-up lies inside the table's tree, as a question asked over it does,
  // and covers none of the table's button: only the stack keeps touches off it.
  Node* popup = w.CreateNode("Popup", table);
  auto* popupOwner = popup->Add<Owner>();
  ButtonAt(popup, 640, 400, &popupClicks);
  Node* later = w.CreateNode("MadeLater", table);

  w.screens.PushScreen("Table", tableOwner, nullptr);
  w.screens.PushPopup("Popup", popupOwner, nullptr);
  EXPECT_TRUE(w.screens.Empty()) << "a push took effect before the frame ended";
  TapAt({100, 100});
  EXPECT_EQ(tableClicks, 1) << "the pop-up kept touches off before it was up";
  Frame();
  EXPECT_EQ(w.screens.Names(), (std::vector<std::string>{"Table", "Popup"}));
  EXPECT_EQ(notices, (std::vector<std::string>{"+Table", "+Popup"}));
  EXPECT_GT(popup->SiblingIndex(), later->SiblingIndex())
      << "the pop-up is not drawn over what came before it";

  TapAt({100, 100});
  TapAt({640, 400});
  EXPECT_EQ(tableClicks, 1) << "a touch reached the table under a pop-up";
  EXPECT_EQ(popupClicks, 1);

  w.screens.Pop(popupOwner);
  TapAt({100, 100});
  EXPECT_EQ(tableClicks, 1) << "the pop was not deferred";
  Frame();
  TapAt({100, 100});
  EXPECT_EQ(tableClicks, 2);
  EXPECT_EQ(w.screens.Names(), (std::vector<std::string>{"Table"}));

  // An owner holds one screen; a dead screen leaves by itself.
  w.screens.PushScreen("Table", tableOwner, nullptr);
  Frame();
  EXPECT_EQ(w.screens.Names().size(), 1u);
  w.Destroy(table);
  Frame();
  EXPECT_TRUE(w.screens.Empty());
  EXPECT_EQ(notices, (std::vector<std::string>{"+Table", "+Popup", "-Popup", "-Table"}));
}

TEST_F(ScreenStackTest, BackGoesTopFirstUntilUsedAndStopsAtAPopup) {
  std::vector<std::string> asked;
  auto handler = [&asked](const std::string& name, bool uses) {
    return [&asked, name, uses] {
      asked.push_back(name);
      return uses;
    };
  };
  Node* a = w.CreateNode("A");
  Node* b = w.CreateNode("B");
  Node* c = w.CreateNode("C");
  w.screens.PushScreen("A", a->Add<Owner>(), handler("A", true));
  w.screens.PushScreen("B", b->Add<Owner>(), handler("B", false));
  Frame();
  EXPECT_TRUE(w.screens.Back());
  EXPECT_EQ(asked, (std::vector<std::string>{"B", "A"}));

  asked.clear();
  auto* cOwner = c->Add<Owner>();
  w.screens.PushPopup("C", cOwner, handler("C", false));
  Frame();
  EXPECT_FALSE(w.screens.Back());
  EXPECT_EQ(asked, (std::vector<std::string>{"C"})) << "the back key went under a pop-up";

  // A handler that closes its own screen and opens another: both wait.
  asked.clear();
  w.screens.Pop(cOwner);
  Frame();
  Owner* dOwner = w.CreateNode("D")->Add<Owner>();
  Owner* bOwner = b->Get<Owner>();
  w.screens.Pop(bOwner);
  w.screens.PushScreen("B", bOwner, [&] {
    w.screens.Pop(bOwner);
    w.screens.PushPopup("D", dOwner, nullptr);
    EXPECT_EQ(w.screens.TopName(), "B");
    return true;
  });
  Frame();
  w.input.BackKey();
  EXPECT_TRUE(w.input.BackPressed());
  EXPECT_EQ(w.screens.TopName(), "B");
  Frame();
  EXPECT_EQ(w.screens.Names(), (std::vector<std::string>{"A", "D"}));
}

}  // namespace
}  // namespace eng
