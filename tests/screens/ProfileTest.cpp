// The profile screen over the real dashboard: the avatar carousel and its end
// buttons, the statistics, the name editor's filter, trim and empty name, and
// every change reaching the dashboard and the store.
#include <gtest/gtest.h>

#include <string>

#include "scenarios/AppFixture.h"
#include "screens/ProfileUI.h"

namespace {

// Works the profile screen over a running dashboard and checks that a new avatar or name shows on
// the screen, on the dashboard, in the game state behind Gs() and in the store. StartLobby must
// come before Open, which taps the dashboard's own button. After that, presses and typing go
// through world.input and take a frame before the results are read. Ui() follows ProfileUI::Inst,
// which is null once the closing fade has ended, so it may be used only while the screen is up.
class Profile : public AppFixture {
 protected:
  ProfileUI& Open() {
    Tap("profile");
    Run(0.8);
    EXPECT_NE(ProfileUI::Inst, nullptr);
    return *ProfileUI::Inst;
  }
  ProfileUI& Ui() { return *ProfileUI::Inst; }
  void Press(eng::Button* b) { world.input.Tap(b->GetNode()); }
  // Reads the flushed values, so an index that was set but never written out fails. A key that is
  // absent or holds another type throws, which fails the test too.
  int StoredIndex() const { return std::get<int>(store.Flushed().at(keys::kProfilePicIndex)); }
  std::string StoredName() const {
    auto p = PlayerDetailFromJson(store.GetString(keys::kMyProfile, ""));
    // A profile that cannot be parsed reads as an empty name, which no test here expects.
    return p ? p->username : "";
  }
  // Types into the open name editor as the keyboard would.
  void Type(const std::string& text) {
    world.input.TextEntered(text);
    world.Step(kFrame);
  }
  static constexpr double kFrame = 1.0 / 60;
};

TEST_F(Profile, TheCarouselStepsToEachEndAndStopsThere) {
  StartLobby();
  Gs().profilePicIndex = 0;
  const int count = static_cast<int>(Gs().profileAvatars.size());
  ASSERT_GE(count, 8);
  Open();
  // Each pass checks avatar i before pressing next, so the last pass presses at the end of the
  // list: with 8 avatars, eight presses make seven steps.
  for (int i = 0; i < count; ++i) {
    SCOPED_TRACE("avatar " + std::to_string(i));
    EXPECT_EQ(Ui().profileBtn[0]->interactable, i > 0);
    EXPECT_EQ(Ui().profileBtn[1]->interactable, i < count - 1);
    EXPECT_EQ(Ui().profileImg->picture, Gs().profileAvatars[i]);
    EXPECT_EQ(Dash().profilePic->picture, Gs().profileAvatars[i]) << "the dashboard shows another";
    // On the first pass nothing has been pressed yet, so index 0 must already be in the store.
    EXPECT_EQ(StoredIndex(), i);
    Press(Ui().profileBtn[1]);
    world.Step(kFrame);
  }
  EXPECT_EQ(Gs().profilePicIndex, count - 1) << "next went past the last avatar";
  // One press more than there are steps back, so the last one lands on the first avatar. The comma
  // keeps the frame step inside the loop.
  for (int i = count - 1; i >= 0; --i) Press(Ui().profileBtn[0]), world.Step(kFrame);
  EXPECT_EQ(Gs().profilePicIndex, 0) << "prev went before the first avatar";
  EXPECT_EQ(StoredIndex(), 0);
}

TEST_F(Profile, ShortAvatarListsNeverStepOutside) {
  struct Case {
    int avatars, index;
    bool prev, next;
  };
  const Case cases[] = {
      {0, 0, false, false}, {1, 0, false, false}, {2, 0, false, true}, {2, 1, true, false}};
  StartLobby();
  // A copy, not a reference: the loop refills the game's list from it, and a vector must not be
  // assigned from its own elements.
  const auto all = Gs().profileAvatars;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.avatars) + " avatars at " + std::to_string(c.index));
    Gs().profileAvatars.assign(all.begin(), all.begin() + c.avatars);
    Gs().profilePicIndex = c.index;
    Open();
    EXPECT_EQ(Ui().profileBtn[0]->interactable, c.prev);
    EXPECT_EQ(Ui().profileBtn[1]->interactable, c.next);
    EXPECT_EQ(Ui().profileImg->picture, c.avatars ? all[c.index] : nullptr);
    // Called from outside the buttons, the steps still stay in the list.
    Ui().OnProfileUpdate("next");
    Ui().OnProfileUpdate("next");
    Ui().OnProfileUpdate("prev");
    Ui().OnProfileUpdate("prev");
    EXPECT_GE(Gs().profilePicIndex, 0);
    // Two steps each way are enough to run past both ends of these lists. The max lets an empty
    // list expect 0 instead of -1.
    EXPECT_LE(Gs().profilePicIndex, std::max(0, c.avatars - 1));
    world.input.BackKey();
    Run(0.5);
    // The next case can open its own screen only once this one is gone.
    ASSERT_EQ(ProfileUI::Inst, nullptr);
  }
}

TEST_F(Profile, TheWinRateIsTruncatedToWholePerCent) {
  struct Case {
    const char *won, *played, *shown;
  };
  // 2 of 3 is 66.67 and shows 66%; 199 of 200 is 99.5 and shows 99%. Nothing played gives 0%
  // rather than a division by zero. The largest 32-bit int is there because multiplying it by 100
  // would not fit in 32 bits.
  const Case cases[] = {{"0", "0", "0%"},
                        {"5", "0", "0%"},
                        {"1", "3", "33%"},
                        {"2", "3", "66%"},
                        {"3", "3", "100%"},
                        {"199", "200", "99%"},
                        {"2147483647", "2147483647", "100%"},
                        // A number read only in part counts as none.
                        {"3x", "3", "0%"},
                        {"2", "3 games", "0%"},
                        {"2", "3.0", "0%"}};
  for (const Case& c : cases)
    EXPECT_EQ(ProfileUI::Calculaterate(c.won, c.played), c.shown) << c.won << " of " << c.played;

  StartLobby();
  Gs().myProfile.gamePlay = 3;
  Gs().myProfile.gameWon = 2;
  Open();
  EXPECT_EQ(Ui().txt_ProfileGamesPlay->GetText(), "3");
  EXPECT_EQ(Ui().txt_ProfileGamesWon->GetText(), "2");
  EXPECT_EQ(Ui().txt_Success->GetText(), "66%");
  EXPECT_EQ(Ui().userCoinTxt->GetText(), Gs().FormatNumber(Gs().myProfile.chip));
}

TEST_F(Profile, TheEditorKeepsLettersDigitsSpacesAndHyphensAsTheyAreTyped) {
  struct Case {
    const char *typed, *kept;
  };
  // The accented letter and the currency sign are UTF-8 sequences of two and three bytes and must
  // go whole, leaving no stray byte. Of the twenty letters in the last case the first sixteen
  // stay.
  const Case cases[] = {
      {"Jean-Luc 2", "Jean-Luc 2"},       {"Bob!!", "Bob"},
      {"Zo\xC3\xA9 \xE2\x82\xAC", "Zo "}, {"a_b.c@d#e", "abcde"},
      {"tab\there", "tabhere"},           {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOP"}};
  StartLobby();
  Open();
  Press(Ui().editButton);
  world.Step(kFrame);
  ASSERT_TRUE(Ui().Editing());
  EXPECT_EQ(Ui().UpdateName->GetText(), Gs().myProfile.username) << "the editor opens on the name";
  EXPECT_TRUE(Ui().UpdateName->Focused());
  EXPECT_EQ(Ui().editImage->picture, Ui().editName[1]);
  for (const Case& c : cases) {
    // The editor opens on the current name, and leftover text would also use up the sixteen
    // characters, so each case starts empty.
    Ui().UpdateName->SetText("");
    Type(c.typed);
    EXPECT_EQ(Ui().UpdateName->GetText(), c.kept) << "typed \"" << c.typed << "\"";
  }
}

TEST_F(Profile, AConfirmedNameIsTrimmedAndAnEmptyOneChangesNothing) {
  struct Case {
    const char *typed, *name;
  };
  // The cases run in order: the blank and the empty entry expect the Ann left by the first. Only
  // outer spaces go; the one inside "Jo Lee-2" stays.
  const Case cases[] = {
      {"  Ann  ", "Ann"}, {"   ", "Ann"}, {"", "Ann"}, {" Jo Lee-2 ", "Jo Lee-2"}};
  StartLobby();
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("typed \"") + c.typed + "\"");
    // The same button opens the editor here and confirms the name on the second press below.
    Press(Ui().editButton);
    world.Step(kFrame);
    Ui().UpdateName->SetText("");
    Type(c.typed);
    Press(Ui().editButton);
    world.Step(kFrame);
    EXPECT_FALSE(Ui().Editing());
    EXPECT_EQ(Ui().UpdateName->GetText(), "") << "the editor keeps its text";
    EXPECT_EQ(Ui().editImage->picture, Ui().editName[0]);
    EXPECT_EQ(Gs().myProfile.username, c.name);
    EXPECT_EQ(Ui().userNameTxt->GetText(), c.name);
    EXPECT_EQ(Dash().userName->GetText(), c.name) << "the dashboard shows another name";
    EXPECT_EQ(StoredName(), c.name) << "the store holds another name";
  }
  // Enter confirms as the button does.
  Press(Ui().editButton);
  world.Step(kFrame);
  Ui().UpdateName->SetText("");
  Type(" Max \r");
  EXPECT_FALSE(Ui().Editing());
  EXPECT_EQ(Dash().userName->GetText(), "Max");
  EXPECT_EQ(StoredName(), "Max");
}

TEST_F(Profile, CloseAndEscapeFadeItAwayAndCoinsNeverChange) {
  StartLobby();
  const int64_t coins = Gs().myProfile.chip;
  for (bool escape : {false, true}) {
    Open();
    Tap("profile");  // a second tap while it is up opens no second one
    world.Step(kFrame);
    EXPECT_EQ(world.screens.TopName(), "ProfileUI");
    if (escape) {
      // Escape while editing leaves the name as it was.
      Press(Ui().editButton);
      world.Step(kFrame);
      Type("Other");
      // One Escape does both: it drops the typed text and closes the whole screen.
      world.input.BackKey();
    } else {
      Press(Ui().closeButton);
    }
    world.Step(kFrame);
    ASSERT_NE(ProfileUI::Inst, nullptr);
    // While it fades the screen still exists but no longer takes input; it is gone 0.35 s later.
    EXPECT_FALSE(Ui().profileOBJ->interactable);
    Run(0.35);
    EXPECT_EQ(ProfileUI::Inst, nullptr);
    EXPECT_EQ(world.screens.TopName(), "Dashboard");
  }
  EXPECT_EQ(Gs().myProfile.chip, coins);
  EXPECT_EQ(StoredChip(), coins);
  // The name the profile started with, although "Other" was typed before Escape.
  EXPECT_EQ(Gs().myProfile.username, "Guest");
}

}  // namespace
