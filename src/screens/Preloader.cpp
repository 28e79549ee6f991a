#include "screens/Preloader.h"

#include "screens/Rotate.h"

#include "platform/World.h"
#include "screens/UiKit.h"
#include "state/GS.h"

Preloader* Preloader::Inst = nullptr;

void Preloader::OnDestroy() {
  if (GS::Inst && GS::Inst->hooks.busy == this) GS::Inst->hooks.busy = &quiet::gBusy;
}

bool Preloader::On() const { return child && child->ActiveSelf() && GetNode()->localScale.x > 0; }

void Preloader::Update() {
  if (!On()) return;
  // The indicator outlives scenes; once the scene whose change it covered has
  // been replaced (its mark went with it), it must not linger for the full 15 s.
  if (!sceneMark_) {
    PreloaderOnOff(false);
    return;
  }
  GetWorld().MarkDirty();  // it turns every frame while shown: an idle window must still draw it
}

void Preloader::PreloaderOnOff(bool on) {
  CancelInvoke("DisablePreloader");
  if (sceneMark_) GetWorld().Destroy(sceneMark_.Get());
  sceneMark_ = on ? GetWorld().CreateNode("PreloaderSceneMark") : nullptr;
  GetNode()->SetAsLastSibling();
  GetNode()->localScale = on ? eng::Vec3{1, 1, 1} : eng::Vec3{0, 0, 0};
  if (child) child->SetActive(on);
  if (on) Invoke("DisablePreloader", 15.0, [this] { DisablePreloader(); }, true);
  GetWorld().MarkDirty();
}

namespace coinche {

Preloader* CreatePreloader(eng::World& world) {
  eng::Node* root = world.CreateNode("Preloader");
  root->pivot = {0, 0};
  root->size = {1280, 720};
  world.KeepAcrossScenes(root);
  auto* p = root->Add<Preloader>();
  eng::Node* child = root->AddChild("Child");
  child->pivot = {0, 0};
  child->size = {1280, 720};
  ui::Dimmer(child, 0.55f);
  eng::Image* coin = ui::Picture(child, "Spinner", "UI/coin", {640, 340, 0}, {72, 72});
  coin->raycastTarget = false;
  ui::Label(child, "Loading", "Loading...", {640, 410, 0}, {300, 40}, 26, eng::Color::White(), true);
  p->child = child;
  p->spinner = coin->GetNode();
  // The coin flips on the spot, a turn and a half a second, while the indicator is up.
  coin->GetNode()->Add<Rotate>()->speed = 5.4f;
  child->SetActive(false);
  root->localScale = {0, 0, 0};
  return p;
}

}  // namespace coinche
