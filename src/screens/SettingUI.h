// The settings pop-up: the sound and vibration switches, the game speed, the robots' level, the
// games-service button with its caption, and the version line. The switches act at once;
// they are stored when the screen closes. The banner stays hidden while it is up.
#pragma once
#include <string>

#include "platform/Node.h"
#include "platform/Widgets.h"
#include "platform/Single.h"

namespace eng {
class World;
}

class SettingUI : public eng::Single<SettingUI> {
 public:
  static SettingUI* Inst;

  eng::Node* closeBtn = nullptr;
  eng::Node* closeRef = nullptr;
  eng::FadingGroup* _blurBG = nullptr;
  eng::FadingGroup* settingOBJ = nullptr;
  eng::Node* SoundOnOff = nullptr;
  eng::Node* VibrateOnOff = nullptr;
  eng::Text* gPlusText = nullptr;
  eng::Text* version = nullptr;
  eng::Button* closeButton = nullptr;
  eng::Button* soundButton = nullptr;
  eng::Button* vibrateButton = nullptr;
  eng::Button* speedButton = nullptr;
  eng::Text* speedText = nullptr;
  // The rule set: "Game's own" or "Official", from the next deal.
  eng::Button* rulesButton = nullptr;
  eng::Text* rulesText = nullptr;
  eng::Button* robotsButton = nullptr;
  eng::Text* robotsText = nullptr;
  eng::Button* gplusButton = nullptr;

  void Start() override;
  void OnDestroy() override;

  // "sound", "vibrate", "speed" (the next speed, round), "robots" (the next level, round), "rules" (the other
  // rule set), "gplus" or "close"; every press clicks, any other string does nothing more.
  void OnSettingBtnClick(const std::string& str);
  bool Closing() const { return closing_; }

 private:
  void RefreshCaption();
  void Close();
  bool closing_ = false;
  bool bannerHidden_ = false;
};

namespace coinche {
// Makes the settings screen known to the world, so that the table offers its button.
void RegisterSettingUI(eng::World& world);
// Opens the settings over `parent` and puts them on the screen stack; a second
// open while they are up does nothing.
SettingUI* OpenSetting(eng::Node* parent);
}  // namespace coinche
