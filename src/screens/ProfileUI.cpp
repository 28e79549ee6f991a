/*
 * Builds the profile pop-up and runs it against the shared GS state. BuildProfile creates the
 * widgets and stores them in a ProfileUI, and Start then fills them from GS. Presses come back
 * through lambdas: an avatar step or a confirmed name changes GS first, then the widgets, and ends
 * in RefreshDashboard. closing_ is set on the way out and turns later steps, edits and closes into
 * no-ops. confirming_ is up only while the editor gives up the keyboard, so that one confirmation
 * is not handled twice.
 */
#include "screens/ProfileUI.h"

#include <cctype>
#include <charconv>
#include <cstdint>

#include "platform/ScreenStack.h"
#include "platform/Store.h"
#include "platform/World.h"
#include "screens/UiKit.h"
#include "state/GS.h"

ProfileUI* ProfileUI::Inst = nullptr;

namespace {
constexpr const char* kScreenName = "ProfileUI";

// The whole text must be one number that fits 32 bits. An empty text, "12a" and "3000000000" all
// give 0, as does " 5", because from_chars skips no leading space.
int32_t ParseInt32(const std::string& s) {
  int32_t v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && end == s.data() + s.size() ? v : 0;
}

// An end button that cannot step looks faded as well as not taking the press.
void SetStepEnabled(eng::Button* b, bool on) {
  b->interactable = on;
  // The group is optional: Arrow adds one to each end button, and a button without one only stops
  // taking presses.
  if (auto* look = b->GetNode()->Get<eng::FadingGroup>()) look->alpha = on ? 1.f : 0.35f;
}

// A text of spaces alone comes back empty, because the first loop runs up to the end.
// onUpdateUserName relies on that to refuse a blank name.
std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}
}  // namespace

// UpdateName must be set before this runs. The editor is hidden first, so Editing() is false and
// the first press of the edit button opens it. The statistics are read only here; a later change
// to them needs another call of setStatisticsData.
void ProfileUI::Start() {
  UpdateName->GetNode()->SetActive(false);
  OpenProfileScreen(true);
  setStatisticsData();
}

// The editor node's own active state is the only record of the mode. Whatever shows or hides that
// node therefore also decides what the next press of the edit button does.
bool ProfileUI::Editing() const {
  return UpdateName->GetNode()->ActiveSelf();
}

std::string ProfileUI::Calculaterate(const std::string& got, const std::string& from) {
  // Held in 64 bits because won * 100 can pass the 32-bit limit. For 5 won of 8 played, 500 / 8
  // gives "62%".
  const int64_t won = ParseInt32(got), played = ParseInt32(from);
  // This covers a player with no games as well as a played count that could not be read, since
  // both arrive as 0; it also keeps the division below from dividing by zero.
  if (played == 0) return "0%";
  return std::to_string(won * 100 / played) + "%";
}

// Works byte by byte and keeps the order: "Zoé-7!" becomes "Zo-7", with both UTF-8 bytes of the
// accented letter dropped.
std::string ProfileUI::FilterName(const std::string& text) {
  std::string kept;
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    // Bytes of 0x80 and up are parts of non-ASCII letters: they go too.
    if (u < 0x80 && (std::isalnum(u) || c == ' ' || c == '-')) kept += c;
  }
  return kept;
}

void ProfileUI::OpenProfileScreen(bool open) {
  GS* gs = GS::Inst;
  if (!gs) return;
  eng::World& w = GetWorld();
  if (open) {
    gs->PlaySFX(0);
    // The texts and the avatar are filled before the panel starts to appear, so it does not come
    // up with empty fields.
    SetProfileData();
    ui::PopIn(this, _blurBG, profileOBJ, closeBtn, closeRef, 0.2f);
    return;
  }
  // The node lives on for 0.3 s after a close. Without this check a second press in that time
  // would pop the screen and schedule the destruction again.
  if (closing_) return;
  closing_ = true;
  gs->PlaySFX(0);
  // The screen leaves the stack at once, while its node stays until the delayed Destroy so that
  // PopOut has something to move.
  w.screens.Pop(this);
  ui::PopOut(this, profileOBJ);
  Invoke(
      "Destroy", 0.3, [this] { GetWorld().Destroy(GetNode()); }, true);
}

// Besides the two texts this runs UpdateProfile, so merely opening the screen also stores the
// avatar index and notifies GS.
void ProfileUI::SetProfileData() {
  GS* gs = GS::Inst;
  userNameTxt->SetText(gs->myProfile.username);
  userCoinTxt->SetText(gs->FormatNumber(gs->myProfile.chip));
  UpdateProfile();
}

// Brings everything that depends on profilePicIndex into line: the end buttons, the current
// picture, the stored index and the dashboard. Call it after each change of the index.
void ProfileUI::UpdateProfile() {
  GS* gs = GS::Inst;
  // Signed on purpose: with no avatars count - 1 is -1 and the "next" button goes off, whereas an
  // unsigned size would wrap round to a huge number.
  const int count = static_cast<int>(gs->profileAvatars.size());
  // With one avatar or none there is nowhere to step to.
  SetStepEnabled(profileBtn[0], gs->profilePicIndex > 0);
  SetStepEnabled(profileBtn[1], gs->profilePicIndex < count - 1);
  // An index outside the list, or an empty list, gives a null picture instead of a read past the
  // end.
  gs->profile_pic = gs->profilePicIndex >= 0 && gs->profilePicIndex < count
                        ? gs->profileAvatars[gs->profilePicIndex]
                        : nullptr;
  gs->Store().SetInt(keys::kProfilePicIndex, gs->profilePicIndex);
  profileImg->picture = gs->profile_pic;
  RefreshDashboard();
  GetWorld().MarkDirty();
}

void ProfileUI::RefreshDashboard() {
  if (GS::Inst) GS::Inst->ProfileEdited();
}

// With five avatars "next" steps from 0 up to 4. At 4 it returns after the click sound, without
// storing or refreshing anything.
void ProfileUI::OnProfileUpdate(const std::string& str) {
  GS* gs = GS::Inst;
  if (!gs || closing_) return;
  gs->PlaySFX(0);
  const int count = static_cast<int>(gs->profileAvatars.size());
  // The end buttons are not pressable at the ends; a call from elsewhere still stays inside.
  if (str == "next" && gs->profilePicIndex < count - 1)
    ++gs->profilePicIndex;
  else if (str == "prev" && gs->profilePicIndex > 0)
    --gs->profilePicIndex;
  else
    return;
  UpdateProfile();
}

// One button serves both ways, and Editing() picks the branch: the first press swaps the name for
// the editor, the second takes the text over and swaps back.
void ProfileUI::onUpdateUserName() {
  GS* gs = GS::Inst;
  if (!gs || closing_) return;
  gs->PlaySFX(0);
  if (!Editing()) {
    UpdateName->GetNode()->SetActive(true);
    userNameTxt->GetNode()->SetActive(false);
    UpdateName->SetText(gs->myProfile.username);
    UpdateName->Focus(true);
    editImage->picture = editName[1];
  } else {
    const std::string name = Trim(UpdateName->GetText());
    // A name that is blank after trimming is dropped and the old one stays, but the editor closes
    // all the same.
    if (!name.empty()) {
      gs->myProfile.username = name;
      userNameTxt->SetText(name);
      RefreshDashboard();
    }
    // Giving up the keyboard ends the edit, which calls onEditorDone while the editor node is
    // still active. Without the flag that would enter this method again and confirm a second time.
    confirming_ = true;
    UpdateName->Focus(false);
    confirming_ = false;
    UpdateName->SetText("");
    UpdateName->GetNode()->SetActive(false);
    userNameTxt->GetNode()->SetActive(true);
    editImage->picture = editName[0];
  }
  GetWorld().MarkDirty();
}

void ProfileUI::onEditorDone() {
  // Enter confirms as the edit button does. Escape has closed the screen by now, and a closing
  // screen confirms nothing.
  if (confirming_ || !Editing()) return;
  // Editing() is known to be true here, so this call takes the confirming branch. Without the
  // check above, an end of edit arriving after the field was hidden would open the editor again.
  onUpdateUserName();
}

void ProfileUI::onUsernameValueChanged() {
  const std::string kept = FilterName(UpdateName->GetText());
  // Written back only when something was removed. Filtered text passes the filter unchanged, so
  // even if SetText reports a change of its own, the second pass writes nothing and the chain
  // ends.
  if (kept != UpdateName->GetText()) UpdateName->SetText(kept);
}

// Needs GS to exist. The counts go to Calculaterate as the same strings that are shown, and it
// parses them back.
void ProfileUI::setStatisticsData() {
  const PlayerDetail& p = GS::Inst->myProfile;
  const std::string played = std::to_string(p.gamePlay), won = std::to_string(p.gameWon);
  txt_ProfileGamesPlay->SetText(played);
  txt_ProfileGamesWon->SetText(won);
  txt_Success->SetText(Calculaterate(won, played));
}

namespace {

// Returns the value text on the right, which stays empty until setStatisticsData fills it. A
// larger y puts the row lower on the panel.
eng::Text* StatRow(eng::Node* panel, const std::string& name, const std::string& title, float y) {
  eng::Node* row = panel->AddChild(name);
  row->localPosition = {230, y, 0};
  ui::Picture(row, "Pill", "UI/option_pill", {0, 0, 0}, {420, 76});
  eng::Text* t = ui::Label(row, "Title", title, {-70, 0, 0}, {240, 50}, 28, ui::kCream);
  t->align = eng::Text::Align::Left;
  eng::Text* v = ui::Label(row, "Value", "", {130, 0, 0}, {140, 50}, 32, ui::kGold, true);
  v->align = eng::Text::Align::Right;
  return v;
}

// str is both the button's node name and the step it asks for, so it must be a word
// OnProfileUpdate knows. The lambda keeps its own copy.
eng::Button* Arrow(eng::Node* panel, ProfileUI* ui, const std::string& str, float x,
                   bool pointsRight) {
  eng::Button* b = ui::ButtonWith(panel, str, "UI/btn_round", "", {x, -60, 0}, {64, 64},
                                  [ui, str] { ui->OnProfileUpdate(str); });
  // SetStepEnabled looks for this group to fade the button at either end of the list.
  b->GetNode()->Add<eng::FadingGroup>();
  eng::Image* icon = ui::Picture(b->GetNode(), "Icon", "UI/icon_back", {0, 0, 0}, {36, 36});
  icon->raycastTarget = false;
  // The same back icon serves both buttons; half a turn makes it point right.
  if (pointsRight) icon->GetNode()->localEuler = {0, 0, 180};
  return b;
}

eng::Node* BuildProfile(eng::Node* parent) {
  eng::Node* root = parent->AddChild("ProfileUI");
  // With the pivot at the corner, children are placed from the root's corner, so {640, 360} is the
  // middle of the 1280 by 720 area.
  root->pivot = {0, 0};
  root->size = {1280, 720};
  root->SetWorldPosition({0, 0, 0});
  auto* ui = root->Add<ProfileUI>();
  eng::World* w = root->GetWorld();
  ui->_blurBG = ui::Dimmer(root, 0.7f);
  eng::Node* p = ui::Picture(root, "Panel", "UI/panel_help", {640, 360, 0}, {1000, 580})->GetNode();
  ui->profileOBJ = p->Add<eng::FadingGroup>();
  ui::Label(p, "Title", "Profile", {0, -236, 0}, {400, 56}, 40, ui::kGold, true);

  // Left: the avatar between its end buttons, the name with its editor, the balance.
  ui::Picture(p, "Frame", "UI/portrait_frame", {-240, -60, 0}, {236, 236})->raycastTarget = false;
  ui->profileImg = ui::Picture(p, "Avatar", "", {-240, -60, 0}, {200, 200});
  ui->profileImg->raycastTarget = false;
  ui->profileBtn[0] = Arrow(p, ui, "prev", -420, false);
  ui->profileBtn[1] = Arrow(p, ui, "next", -60, true);

  ui->userNameTxt =
      ui::Label(p, "Name", "", {-270, 100, 0}, {300, 54}, 32, eng::Color::White(), true);
  // The editor lies at the same spot as the name text. onUpdateUserName shows one and hides the
  // other, so move them together.
  eng::Image* field =
      ui::Picture(p, "NameEditor", "", {-270, 100, 0}, {310, 54}, {0.05f, 0.09f, 0.08f, 0.85f});
  field->cornerRadius = 10;
  ui->UpdateName = field->GetNode()->Add<eng::InputField>();
  ui->UpdateName->characterLimit = ProfileUI::kNameLimit;
  ui->UpdateName->textView =
      ui::Label(field->GetNode(), "Text", "", {0, 0, 0}, {290, 50}, 30, eng::Color::White());
  ui->UpdateName->textView->raycastTarget = false;
  ui->UpdateName->onValueChanged = [ui](const std::string&) { ui->onUsernameValueChanged(); };
  ui->UpdateName->onEndEdit = [ui](const std::string&) { ui->onEditorDone(); };
  ui->editButton = ui::ButtonWith(p, "Edit", "UI/btn_round", "", {-70, 100, 0}, {60, 60},
                                  [ui] { ui->onUpdateUserName(); });
  // Index 0 is the idle icon and index 1 the confirming tick, in the order onUpdateUserName uses.
  // Without a world both stay null.
  if (w) ui->editName = {w->resources.Load("UI/icon_edit"), w->resources.Load("UI/tick")};
  ui->editImage = ui::Picture(ui->editButton->GetNode(), "Icon", "", {0, 0, 0}, {36, 36});
  ui->editImage->picture = ui->editName[0];
  ui->editImage->raycastTarget = false;

  ui::Picture(p, "Coin", "UI/coin", {-340, 176, 0}, {44, 44})->raycastTarget = false;
  ui->userCoinTxt = ui::Label(p, "Coins", "", {-220, 176, 0}, {200, 50}, 32, ui::kGold, true);
  ui->userCoinTxt->align = eng::Text::Align::Left;

  // Right: the statistics.
  ui::Label(p, "StatsTitle", "Statistics", {230, -150, 0}, {300, 44}, 30, ui::kGold, true);
  ui->txt_ProfileGamesPlay = StatRow(p, "Played", "Games played", -70);
  ui->txt_ProfileGamesWon = StatRow(p, "Won", "Games won", 20);
  ui->txt_Success = StatRow(p, "Rate", "Win rate", 110);

  // PopIn receives this marker and the close button, which is built 80 units higher (-340 against
  // -260). Move both when the panel's corner moves.
  ui->closeRef = p->AddChild("CloseRef");
  ui->closeRef->localPosition = {470, -260, 0};
  ui->closeButton = ui::ButtonWith(p, "Close", "UI/btn_red", "", {470, -340, 0}, {68, 68},
                                   [ui] { ui->OpenProfileScreen(false); });
  ui->closeBtn = ui->closeButton->GetNode();
  ui::Picture(ui->closeBtn, "Icon", "UI/icon_close", {0, 0, 0}, {40, 40})->raycastTarget = false;
  return root;
}

}  // namespace

namespace coinche {

ProfileUI* OpenProfile(eng::Node* parent) {
  return ui::OpenPopupOnce<ProfileUI>(parent, GS::Inst ? GS::Inst->profilePrefeb : kScreenName,
                                      BuildProfile, kScreenName);
}

}  // namespace coinche
