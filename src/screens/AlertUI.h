// The alert pop-up every screen uses for questions and notices. Its button
// slots each send a fixed string.
#pragma once
#include <array>
#include <string>

#include "platform/Node.h"
#include "platform/Widgets.h"

class AlertUI : public eng::Behaviour {
 public:
  static AlertUI* Inst;  // the most recent alert
  eng::Node* _rect = nullptr;
  eng::FadingGroup* _blurBG = nullptr;
  eng::Text* Title = nullptr;
  eng::Text* Msg = nullptr;
  std::array<eng::Button*, 7> ButtonObjs{};
  // The string slot k sends.
  static const std::array<const char*, 7> kSlotStrings;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void ShowButtons(std::initializer_list<int> slots);
  void OnAlertBtnClick(const std::string& str);
  void onCloseScreen();

 private:
  eng::Task Open();
  void Freeze();
  bool closing_ = false;
};

namespace coinche {
// Registers the alert's template under the name GS::alertPrefeb holds.
void RegisterAlertTemplate(eng::World& world);
}
