// The profile pop-up: the player's name, balance, avatar and statistics. The
// avatar steps through the avatars with two end buttons and the name is
// edited in place; every change goes to the profile at once and to the
// dashboard, which shows and stores it.
#pragma once
#include <array>
#include <string>

#include "platform/Node.h"
#include "platform/Widgets.h"
#include "platform/Single.h"

class ProfileUI : public eng::Single<ProfileUI> {
 public:
  static ProfileUI* Inst;
  static constexpr int kNameLimit = 16;  // characters the name editor takes

  eng::Node* closeBtn = nullptr;
  eng::Node* closeRef = nullptr;
  eng::InputField* UpdateName = nullptr;
  eng::Text* userNameTxt = nullptr;
  eng::Text* userCoinTxt = nullptr;
  eng::Text* txt_ProfileGamesPlay = nullptr;
  eng::Text* txt_ProfileGamesWon = nullptr;
  eng::Text* txt_Success = nullptr;
  eng::Image* editImage = nullptr;
  std::array<const eng::Picture*, 2> editName{};  // 0 not editing, 1 editing
  eng::Image* profileImg = nullptr;
  std::array<eng::Button*, 2> profileBtn{};  // 0 "prev", 1 "next"
  eng::FadingGroup* _blurBG = nullptr;
  eng::FadingGroup* profileOBJ = nullptr;
  eng::Button* closeButton = nullptr;
  eng::Button* editButton = nullptr;

  void Start() override;

  void OpenProfileScreen(bool open);
  // "next" or "prev"; any other string only clicks.
  void OnProfileUpdate(const std::string& str);
  // The edit button: opens the editor, or confirms what it holds.
  void onUpdateUserName();
  void onUsernameValueChanged();
  // The editor lost the keyboard (Enter, Escape, or confirmed by the button).
  void onEditorDone();
  void setStatisticsData();
  void SetProfileData();
  void UpdateProfile();
  bool Editing() const;

  // Games won out of games played in whole per cent, truncated: "66%" for 2 of 3.
  static std::string Calculaterate(const std::string& got, const std::string& from);
  // What the name editor keeps of a text: ASCII letters, digits, spaces and hyphens.
  static std::string FilterName(const std::string& text);

 private:
  void RefreshDashboard();
  bool closing_ = false;
  bool confirming_ = false;
};

namespace coinche {
// Opens the profile over `parent` (the dashboard's canvas) and puts it on the
// screen stack; a second open while it is up does nothing.
ProfileUI* OpenProfile(eng::Node* parent);
}  // namespace coinche
