// The rules screen: pages turned by swipes of more than 200 pixels, the ends
// holding, a tap settling the strip, the dots following, and its fades.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "scenarios/LobbyFixture.h"
#include "screens/HelpUI.h"

namespace {

// Drives the rules screen with simulated fingers, taps and keys, then checks that its page number,
// strip, scrollbar, dots and arrows agree. HelpUI::Inst is the state the tests share: it is set
// once the screen is open and null again after the closing fade, so the helpers that read it need
// Open() first. The tests move time on themselves with Run and Step, and each action is followed
// by a wait before anything is read.
class Help : public LobbyFixture {
 protected:
  HelpUI* Open() {
    coinche::OpenHelp(Canvas());
    Run(1.2);  // background and panel faded in
    return HelpUI::Inst;
  }
  // A finger across the middle of the page, `dx` design pixels sideways.
  void Swipe(float dx) {
    // Starting half of dx back keeps the drag centred on x = 640: a dx of -300 runs from 790 to
    // 490.
    const eng::Vec2 from{640 - dx / 2, 330};
    world.input.PointerDown(0, from);
    // Five moves, one a frame; the last already covers the whole dx, so the release adds no
    // distance of its own.
    for (int i = 1; i <= 5; ++i) {
      world.input.PointerMove(0, from + eng::Vec2{dx * i / 5, 0});
      world.Step(kFrame);
    }
    world.input.PointerUp(0, from + eng::Vec2{dx, 0});
    Run(0.3);  // the strip settles in 0.2 s
  }
  // The page the strip shows, from where its content stands.
  float PageShown() const {
    eng::Node* content = world.Root()->FindDeep("Pages")->Find("Content");
    // The content stands at x = -480 on page 0 and 960 further left for each page: at -2400 this
    // gives 2. Between pages the result is a fraction.
    return (-480.f - content->localPosition.x) / 960.f;
  }
  int WhiteDot() const {
    // The count guards the index: with no white dot or with several the answer is -1, which
    // matches no page.
    int white = -1, count = 0;
    for (size_t i = 0; i < HelpUI::Inst->Rounds.size(); ++i)
      if (HelpUI::Inst->Rounds[i]->color == eng::Color::White())
        white = static_cast<int>(i), ++count;
    return count == 1 ? white : -1;
  }
};

// Starting page, swipe distance and expected page; a negative dx, a finger moving left, turns
// forward.
struct SwipeCase {
  int from;
  float dx;
  int to;
};

class HelpSwipe : public Help, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(HelpSwipe, TurnsPastTwoHundredPixelsAndHoldsAtTheEnds) {
  const SwipeCase c = GetParam();
  ASSERT_NE(Open(), nullptr);
  // Each -300 swipe turns one page, so the case walks to its start as a player would; the ASSERT
  // below ends it if the walk went wrong.
  for (int i = 0; i < c.from; ++i) Swipe(-300);
  ASSERT_EQ(HelpUI::Inst->page, c.from);
  Swipe(c.dx);
  // The page number could change without the picture following, so the scrollbar, strip and dots
  // are held to the same page.
  EXPECT_EQ(HelpUI::Inst->page, c.to);
  EXPECT_NEAR(HelpUI::Inst->_scrolbar->value, c.to / HelpUI::Inst->noOfPage, 1e-3);
  EXPECT_NEAR(PageShown(), c.to, 1e-2);
  EXPECT_EQ(WhiteDot(), c.to);
}

// Exactly 200 pixels leaves the page and 201 turns it, in both directions. Outward swipes on pages
// 0 and 7 hold, however long.
INSTANTIATE_TEST_SUITE_P(Swipes, HelpSwipe,
                         ::testing::Values(SwipeCase{0, -201, 1}, SwipeCase{0, -200, 0},
                                           SwipeCase{0, 201, 0}, SwipeCase{3, 201, 2},
                                           SwipeCase{3, 200, 3}, SwipeCase{3, -200, 3},
                                           SwipeCase{3, -201, 4}, SwipeCase{6, -201, 7},
                                           SwipeCase{7, -201, 7}, SwipeCase{7, -900, 7},
                                           SwipeCase{7, 201, 6},
                                           SwipeCase{3, 0, 3}));

// Besides swipes: the arrows at the pages' sides, the Left and Right keys and
// a tap on a dot, each holding at the ends.
TEST_F(Help, ArrowsKeysAndDotsTurnThePages) {
  ASSERT_NE(Open(), nullptr);
  HelpUI& ui = *HelpUI::Inst;
  // Both helpers return an action to run later, since the table is built before its first step.
  // The button and key name are captured by value because the parameters are gone by then.
  auto tap = [&](eng::Button* b) { return [this, b] { world.input.Tap(b->GetNode()); }; };
  auto key = [this](const char* k) { return [this, k] { world.input.Key(k); }; };
  // Taken from the number of dots, so the steps follow the page count. They press dots 3 and last
  // - 1, hence the minimum.
  const int last = static_cast<int>(ui.dotButtons.size()) - 1;
  ASSERT_GE(last, 3);
  struct Step {
    const char* what;
    std::function<void()> act;
    int page;
  };
  // The steps share one screen and each starts where the one before it ended, so their order
  // matters. The final page, 3, is also what the pop-up check below expects.
  const Step steps[] = {
      {"next arrow", tap(ui.nextButton), 1},   {"right key", key("Right"), 2},
      {"left key", key("Left"), 1},            {"previous arrow", tap(ui.prevButton), 0},
      {"previous at the first page", tap(ui.prevButton), 0},
      {"left key at the first page", key("Left"), 0},
      {"the dot before the last", tap(ui.dotButtons[last - 1]), last - 1}, {"right key", key("Right"), last},
      {"right key at the last page", key("Right"), last},
      {"next at the last page", tap(ui.nextButton), last},
      {"the first dot", tap(ui.dotButtons[0]), 0}, {"the fourth dot", tap(ui.dotButtons[3]), 3},
  };
  for (const Step& st : steps) {
    SCOPED_TRACE(st.what);
    st.act();
    Run(0.3);
    EXPECT_EQ(ui.page, st.page);
    EXPECT_NEAR(PageShown(), st.page, 1e-2);
    EXPECT_EQ(WhiteDot(), st.page);
    // An arrow goes dead at its own end, so the taps there also show that a disabled button turns
    // nothing.
    EXPECT_EQ(ui.prevButton->interactable, st.page > 0);
    EXPECT_EQ(ui.nextButton->interactable, st.page < last);
  }
  // A key is the rules' only while they are the top screen.
  eng::Node* other = world.CreateNode("Other");
  world.screens.PushPopup("Other", other->Add<eng::FadingGroup>(), [] { return true; }, other);
  Run(0.1);
  world.input.Key("Right");
  Run(0.3);
  EXPECT_EQ(ui.page, 3) << "a key under another pop-up turned the page";
}

TEST_F(Help, ATapSettlesTheStripOnItsPage) {
  ASSERT_NE(Open(), nullptr);
  Swipe(-300);
  Swipe(-300);
  // Moves the strip past page 4 while the page number stays 2. The tap must therefore return to
  // the kept page, not to the nearest one.
  HelpUI::Inst->_scrolbar->SetValue(0.9f);  // left between pages
  Run(0.1);
  EXPECT_GT(PageShown(), 4);
  Swipe(0);
  EXPECT_NEAR(PageShown(), 2, 1e-2);
}

TEST_F(Help, OpensInTwoFadesAndClosesWithEscape) {
  coinche::OpenHelp(Canvas());
  coinche::OpenHelp(Canvas());  // once only
  // Stops just short of the panel's 0.5 s delay: the background is past half, while the panel must
  // still be at exactly 0.
  Run(0.45);
  ASSERT_NE(HelpUI::Inst, nullptr);
  EXPECT_GT(HelpUI::Inst->_blurBG->alpha, 0.5f);
  EXPECT_EQ(HelpUI::Inst->helpOBJ->alpha, 0.f) << "the panel shows before its 0.5 s delay";
  Run(0.8);
  EXPECT_GT(HelpUI::Inst->helpOBJ->alpha, 0.99f);
  // A single name shows that the second OpenHelp call added no second screen.
  EXPECT_EQ(world.screens.Names(), std::vector<std::string>{"HelpUI"});
  world.input.BackKey();
  Run(0.2);
  ASSERT_NE(HelpUI::Inst, nullptr);
  EXPECT_LT(HelpUI::Inst->helpOBJ->alpha, 0.5f);
  Run(0.2);
  EXPECT_EQ(HelpUI::Inst, nullptr) << "still there 0.4 s after closing";
  EXPECT_TRUE(world.screens.Empty());
}

TEST_F(Help, PlayNowStartsTheDashboardsQuickPlay) {
  int started = 0;
  HelpUI::PlayNow = [&] { ++started; };
  ASSERT_NE(Open(), nullptr);
  Tap(HelpUI::Inst->playButton->GetNode());
  EXPECT_EQ(started, 1);
  EXPECT_NE(HelpUI::Inst, nullptr) << "the rules stay until the scene changes";
  // PlayNow is static and its lambda refers to the local counter, so it is emptied before the
  // counter goes out of scope.
  HelpUI::PlayNow = nullptr;
}

}  // namespace
