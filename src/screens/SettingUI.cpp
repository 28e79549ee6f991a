/*
 * Builds the settings pop-up and applies each choice to GS as it is pressed. BuildSetting lays out
 * the rows with default captions, and Start replaces them with the current values. Each button
 * sends its name to OnSettingBtnClick, which changes GS first and then the row that shows it.
 * Closing plays the way out, then has GS store its preferences and destroys the node.
 */
#include "screens/SettingUI.h"

#include "platform/ScreenStack.h"
#include "platform/Services.h"
#include "platform/Store.h"
#include "platform/World.h"
#include "screens/UiKit.h"
#include "state/GS.h"

SettingUI* SettingUI::Inst = nullptr;

namespace {
constexpr const char* kScreenName = "SettingUI";
constexpr const char* kConnected = "CONNECTED";
constexpr const char* kConnect = "CONNECT";
}  // namespace

void SettingUI::OnDestroy() {
  // The banner comes back as the screen goes, closed or taken with its scene.
  if (bannerHidden_ && GS::Inst) GS::Inst->hooks.advertising->HideShowBanner(true);
}

void SettingUI::Start() {
  GS* gs = GS::Inst;
  eng::World& w = GetWorld();
  ui::PopIn(this, _blurBG, settingOBJ, closeBtn, closeRef, 0.5f);
  // Until this point the choice rows carry the captions they were built with, such as Normal for
  // the speed, whatever the player has chosen.
  if (gs) {
    SoundOnOff->SetActive(gs->isSoundOn);
    VibrateOnOff->SetActive(gs->isVibrateOn);
    speedText->SetText(speed::Name(gs->gameSpeed));
    rulesText->SetText(ruleset::Name(gs->ruleSet));
    robotsText->SetText(robotlevel::Name(gs->robotLevel));
  }
  // The device is optional; without one the line shows only its "Version : " prefix.
  version->SetText("Version : " + (w.device ? w.device->Version() : std::string()));
  if (gs) {
    gs->hooks.advertising->HideShowBanner(false);
    // Remembered so that OnDestroy brings the banner back only if this screen hid it. A screen
    // destroyed before Start, or started without GS, leaves the banner alone.
    bannerHidden_ = true;
  }
  // The sign-in finishes outside this screen, so the caption is read again every second.
  RefreshCaption();
  InvokeRepeating(
      "Caption", 1.0, 1.0, [this] { RefreshCaption(); }, true);
}

// Only a stored value of exactly 1 reads as connected; a missing key or a missing GS reads as not
// connected.
void SettingUI::RefreshCaption() {
  GS* gs = GS::Inst;
  const bool connected = gs && gs->Store().GetInt(keys::kPlayGames, 0) == 1;
  const std::string caption = connected ? kConnected : kConnect;
  // The comparison keeps the once-a-second call from asking for a redraw when nothing has changed.
  if (gPlusText->GetText() != caption) {
    gPlusText->SetText(caption);
    GetWorld().MarkDirty();
  }
}

// The strings are the names given to the buttons in the builders below, so a new row needs its
// name here as well. An unknown name only plays the click and asks for a redraw.
void SettingUI::OnSettingBtnClick(const std::string& str) {
  GS* gs = GS::Inst;
  if (!gs || closing_) return;
  gs->PlaySFX(0);
  eng::World& w = GetWorld();
  if (str == "sound") {
    gs->isSoundOn = !gs->isSoundOn;
    SoundOnOff->SetActive(gs->isSoundOn);
    // The flag alone does not silence the sound source, so its mute is set to match; a GS without
    // a source keeps just the flag.
    if (gs->SFX) gs->SFX->SetMute(!gs->isSoundOn);
  } else if (str == "vibrate") {
    gs->isVibrateOn = !gs->isVibrateOn;
    VibrateOnOff->SetActive(gs->isVibrateOn);
    // A buzz as it comes on tells the player what the switch does.
    if (gs->isVibrateOn && w.vibration) w.vibration->Vibrate();
  } else if (str == "speed") {
    // The caption is read back from GS after the change, so it shows the value GS holds rather
    // than the one asked for.
    gs->SetGameSpeed(speed::Next(gs->gameSpeed));
    speedText->SetText(speed::Name(gs->gameSpeed));
  } else if (str == "rules") {
    gs->SetRuleSet(ruleset::Next(gs->ruleSet));
    rulesText->SetText(ruleset::Name(gs->ruleSet));
    // At a table the deal under way keeps its rules.
    if (gs->atTable()) ToastHelper::ShowToast("The new rules apply from the next deal", 2);
  } else if (str == "robots") {
    // Stored on close with the switches; the table playing now keeps its robots.
    gs->robotLevel = robotlevel::Next(gs->robotLevel);
    robotsText->SetText(robotlevel::Name(gs->robotLevel));
    if (gs->AtTable()) ToastHelper::ShowToast("The robots change at the next table.", 1);
  } else if (str == "gplus") {
    eng::IKeyValueStore& store = gs->Store();
    // Any stored value but 0 is cleared, which disconnects; 0 starts the sign-in instead. The
    // setting is flushed here at once and does not wait for the screen to close.
    if (store.GetInt(keys::kPlayGames, 0) != 0)
      store.SetInt(keys::kPlayGames, 0);
    else
      gs->AuthenticateGPG();
    store.Flush();
    // A disconnection shows straight away. A sign-in that is still running leaves the caption as
    // it is until the repeating refresh finds the stored value changed.
    RefreshCaption();
  } else if (str == "close") {
    Close();
  }
  // Still valid after "close", because the node is destroyed only after a delay.
  w.MarkDirty();
}

// closing_ goes up first, so presses during the 0.3 s before the node goes are ignored and the
// screen is popped only once.
void SettingUI::Close() {
  closing_ = true;
  GetWorld().screens.Pop(this);
  ui::PopOut(this, settingOBJ);
  Invoke(
      "Destroy", 0.3,
      [this] {
        // GS is looked up again because this runs later, when it may be gone. The preferences are
        // stored before the node is destroyed.
        if (GS* gs = GS::Inst) gs->updatePrefsData(false);
        GetWorld().Destroy(GetNode());
      },
      true);
}

namespace {

// One switch row: an icon, its name, and a tick box whose tick is the "on" mark.
eng::Node* SwitchRow(eng::Node* panel, SettingUI* ui, const std::string& name,
                     const std::string& icon, const std::string& title, float y,
                     eng::Button** button) {
  // name does three jobs: it labels the row, labels the button and is the string the press sends.
  // The lambda keeps its own copy, since the parameter is gone by the time of a press.
  eng::Node* row = panel->AddChild(name + "Row");
  row->localPosition = {0, y, 0};
  ui::Picture(row, "Pill", "UI/option_pill", {0, 0, 0}, {440, 76});
  ui::Picture(row, "Icon", icon, {-168, 0, 0}, {48, 48})->raycastTarget = false;
  ui::Label(row, "Title", title, {-30, 0, 0}, {220, 50}, 30, ui::kCream, true)->raycastTarget =
      false;
  *button = ui::ButtonWith(row, name, "UI/tick_box", "", {160, 0, 0}, {60, 60},
                           [ui, name] { ui->OnSettingBtnClick(name); });
  eng::Image* mark = ui::Picture((*button)->GetNode(), "On", "UI/tick", {0, 0, 0}, {46, 46});
  mark->raycastTarget = false;
  // The tick's own node is returned and becomes SoundOnOff or VibrateOnOff, so SetActive on it
  // shows or hides the tick while the box stays.
  return mark->GetNode();
}

// A choice row: its button names the choice and steps to the next one.
void ChoiceRow(eng::Node* panel, SettingUI* ui, const std::string& name, const std::string& icon,
               const std::string& title, const std::string& caption, float y, eng::Button** button,
               eng::Text** text) {
  // Hands back the button and its caption through the two pointers, both of which must be valid.
  // The caption is a child of the button, and its raycast target is off so that it does not take
  // presses meant for the button.
  eng::Node* row = panel->AddChild(name + "Row");
  row->localPosition = {0, y, 0};
  ui::Picture(row, "Pill", "UI/option_pill", {0, 0, 0}, {440, 76});
  ui::Picture(row, "Icon", icon, {-168, 0, 0}, {48, 48})->raycastTarget = false;
  ui::Label(row, "Title", title, {-60, 0, 0}, {160, 50}, 30, ui::kCream, true)->raycastTarget = false;
  *button = ui::ButtonWith(row, name, "UI/btn_green", "", {112, 0, 0}, {168, 58},
                           [ui, name] { ui->OnSettingBtnClick(name); });
  *text = ui::Label((*button)->GetNode(), "Name", caption, {0, -2, 0}, {160, 50}, 26, eng::Color::White(), true);
  (*text)->raycastTarget = false;
}

// The robots row: its button names the level and steps to the next one.
void RobotsRow(eng::Node* panel, SettingUI* ui, float y) {
  eng::Node* row = panel->AddChild("robotsRow");
  row->localPosition = {0, y, 0};
  ui::Picture(row, "Pill", "UI/option_pill", {0, 0, 0}, {440, 76});
  ui::Picture(row, "Icon", "UI/icon_games", {-168, 0, 0}, {48, 48})->raycastTarget = false;
  ui::Label(row, "Title", "Robots", {-60, 0, 0}, {160, 50}, 30, ui::kCream, true)->raycastTarget = false;
  ui->robotsButton = ui::ButtonWith(row, "robots", "UI/btn_green", "", {112, 0, 0}, {168, 58},
                                    [ui] { ui->OnSettingBtnClick("robots"); });
  // Classic is only the caption to begin with; Start puts in the level GS holds.
  ui->robotsText = ui::Label(ui->robotsButton->GetNode(), "Name", robotlevel::Name(RobotLevel::Classic),
                             {0, -2, 0}, {160, 50}, 26, eng::Color::White(), true);
  ui->robotsText->raycastTarget = false;
}

eng::Node* BuildSetting(eng::Node* parent) {
  eng::Node* root = parent->AddChild("SettingUI");
  root->pivot = {0, 0};
  root->size = {1280, 720};
  root->SetWorldPosition({0, 0, 0});
  auto* ui = root->Add<SettingUI>();
  eng::FadingGroup* dim = ui::Dimmer(root, 0.7f);
  ui->_blurBG = dim;
  eng::Node* p = ui::Picture(root, "Panel", "UI/panel_rate", {640, 360, 0}, {640, 664})->GetNode();
  ui->settingOBJ = p->Add<eng::FadingGroup>();
  ui::Label(p, "Title", "Settings", {0, -274, 0}, {400, 56}, 40, ui::kGold, true);
  // The five rows stand 78 units apart, at -200, -122, -44, 34 and 112. With pills 76 high that
  // leaves a gap of 2, so an extra row means moving the ones below it and the button at 196.
  ui->SoundOnOff = SwitchRow(p, ui, "sound", "UI/icon_sound", "Sound", -200, &ui->soundButton);
  ui->VibrateOnOff =
      SwitchRow(p, ui, "vibrate", "UI/icon_vibrate", "Vibration", -122, &ui->vibrateButton);
  ChoiceRow(p, ui, "speed", "UI/icon_speed", "Speed", speed::Name(GameSpeed::Normal), -44, &ui->speedButton,
            &ui->speedText);
  RobotsRow(p, ui, 34);
  ChoiceRow(p, ui, "rules", "UI/icon_rules", "Rules", ruleset::Name(RuleSet::Own), 112, &ui->rulesButton,
            &ui->rulesText);
  ui->gplusButton = ui::ButtonWith(p, "gplus", "UI/btn_green", "", {0, 196, 0}, {360, 80},
                                   [ui] { ui->OnSettingBtnClick("gplus"); });
  eng::Node* g = ui->gplusButton->GetNode();
  ui::Picture(g, "Icon", "UI/icon_games", {-130, -2, 0}, {48, 48})->raycastTarget = false;
  ui->gPlusText =
      ui::Label(g, "Caption", kConnect, {26, -2, 0}, {260, 60}, 30, eng::Color::White(), true);
  ui->gPlusText->raycastTarget = false;
  ui->version = ui::Label(p, "Version", "", {0, 264, 0}, {500, 36}, 22, ui::kCream);
  // The close button drops onto the panel's corner.
  ui->closeRef = p->AddChild("CloseRef");
  // The button is built 80 units above this marker, at -382 against -302, and PopIn is given both.
  ui->closeRef->localPosition = {290, -302, 0};
  ui->closeButton = ui::ButtonWith(p, "Close", "UI/btn_red", "", {290, -382, 0}, {68, 68},
                                   [ui] { ui->OnSettingBtnClick("close"); });
  ui->closeBtn = ui->closeButton->GetNode();
  ui::Picture(ui->closeBtn, "Icon", "UI/icon_close", {0, 0, 0}, {40, 40})->raycastTarget = false;
  return root;
}

}  // namespace

namespace coinche {

void RegisterSettingUI(eng::World& world) {
  const std::string name = GS::Inst ? GS::Inst->settingPrefeb : kScreenName;
  // A template already registered under the name is kept, so calling this again changes nothing.
  if (!world.HasTemplate(name)) world.RegisterTemplate(name, BuildSetting);
}

SettingUI* OpenSetting(eng::Node* parent) {
  // Uses the same choice of name as RegisterSettingUI, so both refer to one template as long as GS
  // is present, or absent, at both calls.
  return ui::OpenPopupOnce<SettingUI>(parent, GS::Inst ? GS::Inst->settingPrefeb : kScreenName,
                                      BuildSetting, kScreenName);
}

}  // namespace coinche
