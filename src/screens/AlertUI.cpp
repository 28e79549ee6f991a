/*
 * Builds, shows and closes a modal question box. RegisterAlertTemplate must have run in the world
 * before OpenAlert, which instantiates the template, pushes the box on the screen stack and
 * returns it with its texts empty and its buttons hidden; the caller then fills the texts and
 * calls ShowButtons. A press carries its slot's string to OnAlertBtnClick. Apart from "leave", the
 * branches there end in onCloseScreen, which shrinks the panel and then destroys the node.
 */
#include "screens/AlertUI.h"

#include "platform/ScreenStack.h"
#include "platform/Store.h"
#include "platform/World.h"
#include "state/GS.h"
#include "state/Scenes.h"

AlertUI* AlertUI::Inst = nullptr;

namespace {
constexpr const char* kTemplate = templates::kAlert;
}

// Indexed like the slots table in RegisterAlertTemplate, so the two must change together. Slots 0
// and 2 both send "no", one centred and one on the right of a pair.
const std::array<const char*, 7> AlertUI::kSlotStrings = {"no",   "leave", "no",     "",
                                                          "free", "gsign", "gcancel"};

void AlertUI::Start() { StartSequence(Open(), "Open"); }

eng::Task AlertUI::Open() {
  co_await eng::WaitReal{0.2};
  auto& tw = GetWorld().tweens;
  if (_blurBG) {
    tw.Value(GetNode(), 0.f, 1.f, 0.3f, [this](float v) { _blurBG->alpha = v; })
        .SetEase(eng::Ease::OutExpo)
        .SetRealTime()
        .SetOwner(this);
  }
  // The template leaves the panel at scale zero, so this tween is what makes it visible.
  if (_rect) tw.Scale(_rect, {1, 1, 1}, 0.5f).SetEase(eng::Ease::OutExpo).SetRealTime().SetOwner(this);
}

// Each call replaces the shown set: everything is hidden first, then the listed slots appear. {1,
// 2} gives the leave and no pair; an index outside 0 to 6 is skipped.
void AlertUI::ShowButtons(std::initializer_list<int> slots) {
  for (auto* b : ButtonObjs)
    if (b) b->GetNode()->SetActive(false);
  for (int s : slots)
    if (s >= 0 && s < static_cast<int>(ButtonObjs.size()) && ButtonObjs[s]) ButtonObjs[s]->GetNode()->SetActive(true);
}

void AlertUI::OnAlertBtnClick(const std::string& str) {
  GS* gs = GS::Inst;
  if (gs) gs->PlaySFX(0);
  if (str == "no") {
    onCloseScreen();
  } else if (str == "leave") {
    if (gs) gs->hooks.busy->PreloaderOnOff(true);
    // The alert leaves with the scene; nothing on it may answer meanwhile.
    Freeze();
    float delay = GetWorld().Stream("effects").Uniform(0.6f, 0.8f);
    // The callback reads GS::Inst again instead of using gs, since the instance may have changed
    // or gone during the wait.
    Invoke("LoadDashboard", delay, [] {
      if (GS::Inst) GS::Inst->LoadNextScene(scenes::kDashboard);
    }, true);
  } else if (str == "free") {
    // The alert's node lives on for the 0.3 s shrink, so Parent() still works below; the next
    // screen hangs on that parent, not on the node about to be destroyed.
    onCloseScreen();
    if (gs) gs->openEarnMore(GetNode()->Parent());
  } else if (str == "gsign") {
    if (gs && gs->internetAvail())
      gs->AuthenticateGPG();
    else
      ToastHelper::ShowToast("Please check your internet connection!", 2);
    onCloseScreen();
  } else if (str == "gcancel") {
    if (gs) {
      gs->Store().SetInt(keys::kPlayGames, 0);
      gs->Store().Flush();
    }
    onCloseScreen();
  }
}

// The buttons sit on the panel, not under the background's fading group, so
// each is switched off itself.
void AlertUI::Freeze() {
  if (_blurBG) _blurBG->interactable = false;
  for (eng::Button* b : ButtonObjs)
    if (b) b->interactable = false;
}

void AlertUI::onCloseScreen() {
  // A second press during the shrink would start another tween and a second Destroy.
  if (closing_) return;
  closing_ = true;
  Freeze();
  eng::Node* target = _rect ? _rect : GetNode();
  GetWorld()
      .tweens.Scale(target, {0, 0, 0}, 0.3f)
      .SetEase(eng::Ease::InExpo)
      .SetRealTime()
      .SetOwner(this)
      .OnComplete([this] { GetWorld().Destroy(GetNode()); });
}

// Finds the first shown slot that sends "no". With slots 1 and 2 shown, slot 0 is hidden and slot
// 2 is pressed; with slot 4 alone nothing matches and the result is false.
bool AlertUI::OnBack() {
  for (size_t i = 0; i < ButtonObjs.size(); ++i) {
    eng::Button* b = ButtonObjs[i];
    if (b && std::string(kSlotStrings[i]) == "no" && b->GetNode()->ActiveSelf())
      return eng::PressLikeFinger(GetWorld(), b);
  }
  return false;
}

#include "screens/UiKit.h"
#include "state/Templates.h"

namespace coinche {

AlertUI* OpenAlert(eng::Node* parent, const std::string& screenName) {
  eng::World* w = parent ? parent->GetWorld() : nullptr;
  eng::Node* n = w ? w->Instantiate(kTemplate, parent) : nullptr;
  auto* alert = n ? n->Get<AlertUI>() : nullptr;
  if (!alert) return nullptr;
  // The handler keeps a raw pointer, so it depends on the entry leaving the stack with the alert.
  w->screens.PushPopup(screenName, alert, [alert] { return alert->OnBack(); });
  return alert;
}

void RegisterAlertTemplate(eng::World& world) {
  world.RegisterTemplate(kTemplate, [](eng::Node* parent) {
    eng::Node* root = parent->AddChild("AlertUI");
    root->pivot = {0, 0};
    root->size = {1280, 720};
    root->SetWorldPosition({0, 0, 0});
    auto* dim = ui::Dimmer(root, 0.65f);
    dim->alpha = 0.f;
    eng::Image* panel = ui::Picture(root, "Panel", "UI/panel", {640, 360, 0}, {640, 400});
    eng::Node* rect = panel->GetNode();
    rect->localScale = {0, 0, 0};
    eng::Text* title = ui::Label(rect, "Title", "", {0, -160, 0}, {600, 56}, 34, ui::kCream, true);
    eng::Text* msg = ui::Label(rect, "Msg", "", {0, -30, 0}, {540, 170}, 28, {0.18f, 0.16f, 0.14f, 1});
    msg->wrap = true;
    msg->shadowColor = {0, 0, 0, 0};
    auto* alert = root->Add<AlertUI>();
    alert->_rect = rect;
    alert->_blurBG = dim;
    alert->Title = title;
    alert->Msg = msg;
    struct Slot {
      const char* picture;
      const char* caption;
      float x;
    };
    // Slot order fixes what each button sends; pairs sit side by side.
    const Slot slots[7] = {{"UI/btn_green", "OK", 0},        {"UI/btn_red", "leave", -150},
                           {"UI/btn_green", "no", 150},      {"UI/btn_grey", "", 0},
                           {"UI/btn_gold", "Free coins", 0}, {"UI/btn_green", "Sign in", -150},
                           {"UI/btn_grey", "Cancel", 150}};
    for (int i = 0; i < 7; ++i) {
      const std::string sends = AlertUI::kSlotStrings[i];
      eng::Button* b = ui::ButtonWith(rect, "Button" + std::to_string(i), slots[i].picture, slots[i].caption,
                                      {slots[i].x, 130, 0}, {240, 72}, [alert, sends] { alert->OnAlertBtnClick(sends); });
      b->GetNode()->SetActive(false);
      alert->ButtonObjs[i] = b;
    }
    return root;
  });
}

}  // namespace coinche
