// The alert pop-up every screen uses for questions and notices. Its button
// slots each send a fixed string.
#pragma once
#include <array>
#include <string>

#include "platform/Node.h"
#include "platform/Widgets.h"
#include "platform/Single.h"

class AlertUI : public eng::Single<AlertUI> {
 public:
  static AlertUI* Inst;  // the most recent alert
  eng::Node* _rect = nullptr;
  eng::FadingGroup* _blurBG = nullptr;
  eng::Text* Title = nullptr;
  eng::Text* Msg = nullptr;
  std::array<eng::Button*, 7> ButtonObjs{};
  // The string slot k sends.
  static const std::array<const char*, 7> kSlotStrings;

  void Start() override;
  void ShowButtons(std::initializer_list<int> slots);
  void OnAlertBtnClick(const std::string& str);
  void onCloseScreen();
  // The back key: the button that sends "no", pressed as a finger would.
  bool OnBack();

 private:
  eng::Task Open();
  void Freeze();
  bool closing_ = false;
};

namespace coinche {
// Registers the alert's template; each scene that asks questions calls it.
void RegisterAlertTemplate(eng::World& world);
// Opens an alert over `parent` (all its buttons hidden) and puts it on the
// screen stack as `screenName`; it leaves the stack when it is destroyed.
AlertUI* OpenAlert(eng::Node* parent, const std::string& screenName);
}
