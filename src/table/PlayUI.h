// The card-table screen: four seats, the pot, the hands, the screen's two
// buttons; starts the game. The table's controller (DistributUI) writes into
// its panels; the user's seat shows the wallet's balance as it changes.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "cards/Card.h"
#include "platform/Node.h"
#include "platform/Widgets.h"

class ToolTipMsg;

// One seat at the table (its hand lives in the table's model).
struct TableUserData {
  std::string _ID;  // a new unique id in its 36-character text form
  TableUserData();
};

// One seat's panel.
class HUDPlayer : public eng::Behaviour {
 public:
  int seat = 0;
  eng::Node* _playerGlowObj = nullptr;
  eng::Text* _playerName = nullptr;
  eng::Text* _playerChips = nullptr;
  eng::Image* _playerDP = nullptr;
  eng::Node* _dealerTag = nullptr;
  ToolTipMsg* _playerTooltip = nullptr;
  eng::Node* contractObj = nullptr;
  eng::Image* _makerImg = nullptr;
  eng::Text* contrctTxt = nullptr;
  eng::Node* _coincheLbl = nullptr;
  eng::Text* _coincheTxt = nullptr;
  eng::Node* _multiplierChip = nullptr;  // on the contract badge: x2 coinched, x4 surcoinched
  eng::Text* _multiplierTxt = nullptr;

  // The contract badge: the trump picture and the value.
  void setBidderPlayer(CardType trump, int value);
  // The stakes' factor beside the badge; 1 shows nothing.
  void SetMultiplier(int times);
  void setCoinceTxt(const std::string& str);
  void ResetPlayer();
};

class PlayUI : public eng::Behaviour {
 public:
  static PlayUI* Inst;

  eng::Node* betCoinRef = nullptr;
  std::array<HUDPlayer*, 4> _players{};
  eng::Text* TableBootvalue = nullptr;
  eng::Text* TargetText = nullptr;  // "to 1,500"
  eng::Text* RulesText = nullptr;   // beside it: "Own rules" or "Official rules", the deal's
  eng::Node* optionParent = nullptr;
  std::vector<TableUserData> PlayersData;
  bool isMyTurn = false;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void InitPlayUI();
  void GameStart();
  void SetTableInfo(int64_t amount);
  void InitPlayer();
  void ResetPlayerBID_TAG();
  void onPlayingScreenButtonclick(const std::string& str);
  // The back key with nothing over the table: its back button, pressed as a finger would.
  bool OnBack();

 private:
  eng::Subscription walletSub_;  // the user's seat shows the balance
};

// Builds the "Play" scene and registers the table's templates. The table is
// the scene's base screen ("PlayUI"); its pop-ups go on the stack over it.
namespace coinche {
void RegisterPlayScene(eng::World& world);
}
