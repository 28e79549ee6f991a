// The end-of-game panel of the table screen: asks the rules which side won,
// has the game settled (state/Payouts.h: the winners paid, the user's win
// counted), shows it, and offers another game at the same table or the way
// back to the lobby.
#pragma once
#include <array>

#include "platform/Node.h"
#include "platform/Widgets.h"
#include "platform/Single.h"

class WinPlayer : public eng::Behaviour {
 public:
  eng::Image* _profilePic = nullptr;
  eng::Text* _name = nullptr;
  eng::Text* _chips = nullptr;
};

class WinUI : public eng::Single<WinUI> {
 public:
  static WinUI* Inst;
  eng::FadingGroup* _UI = nullptr;
  std::array<eng::Node*, 6> _winnerObjs{};
  std::array<WinPlayer*, 4> _playerList{};
  eng::Text* _winUserLbl = nullptr;
  eng::Text* _pointLbl = nullptr;
  eng::Button* continueButton = nullptr;
  eng::Button* exitButton = nullptr;
  bool usWon = false;
  bool opened = false;

  void OpenWinUI();
  void SetDetails();
  void changeAlpha(float val);
  void onContinueBtnClick();
  void onExitBtnClick();
  void LoadDashboard();
};

namespace coinche {
// Opens the end-of-game panel of the current table screen.
void OpenWinUI();
// Builds the (hidden) panel on the table screen.
void BuildWinUI(eng::Node* table);
// Under autoplay, plays the user's part on the panel.
void AttachWinAutoplay(WinUI* win);
}  // namespace coinche
