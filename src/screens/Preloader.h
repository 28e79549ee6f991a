// The busy indicator: a dimmed layer with a spinning coin, shown while a
// scene loads. It never stays on longer than 15 s.
#pragma once
#include "platform/Node.h"
#include "platform/Single.h"
#include "state/Hooks.h"

class Preloader : public eng::Single<Preloader>, public IBusyIndicator {
 public:
  static Preloader* Inst;
  eng::Node* child = nullptr;
  eng::Node* spinner = nullptr;

  void Update() override;
  void OnDestroy() override;
  void PreloaderOnOff(bool on) override;
  void DisablePreloader() { PreloaderOnOff(false); }
  bool On() const;

 private:
  // A plain node of the scene shown when the indicator went on; a scene
  // change takes it away.
  eng::Ref<eng::Node> sceneMark_;
};

namespace coinche {
// Makes the indicator on a node that lives for the whole run.
Preloader* CreatePreloader(eng::World& world);
}
