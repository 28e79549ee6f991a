// The card-table screen: four seats, the pot, the hands, the screen's two
// buttons; starts the game. The table's controller (DistributUI) writes into
// its panels; the user's seat shows the wallet's balance as it changes.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "hand/TableScreen.h"
#include "hand/Views.h"
#include "platform/Node.h"
#include "platform/Widgets.h"
#include "platform/Single.h"
#include "state/TableSeating.h"

// One seat at the table (its hand lives in the table's model).
struct TableUserData {
  std::string _ID;  // a new unique id in its 36-character text form
  TableUserData();
};

class PlayUI : public eng::Single<PlayUI>, public TableScreen {
 public:
  static PlayUI* Inst;

  eng::Node* betCoinRef = nullptr;
  std::array<HUDPlayer*, 4> _players{};
  eng::Text* TableBootvalue = nullptr;
  eng::Text* TargetText = nullptr;  // "to 1,500"
  eng::Text* rulesText = nullptr;   // beside it: "Own rules" or "Official rules", the deal's
  eng::Node* optionParent = nullptr;
  TableSeating* seating = nullptr;  // the table's stake, target, seats and dealer, handed when built
  std::vector<TableUserData> PlayersData;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void InitPlayUI();
  void GameStart() override;
  void SetTableInfo(int64_t amount) override;
  void InitPlayer();
  void ResetPlayerBID_TAG();
  void onPlayingScreenButtonclick(const std::string& str);
  // The back key with nothing over the table: its back button, pressed as a finger would.
  bool OnBack();

  // The flow waits for the user's card (the flow knows; the screen only asks).
  bool isMyTurn() const;

  // The flow's view of this screen.
  HUDPlayer* SeatPanel(int seat) override;
  eng::Node* OptionParent() override { return optionParent; }
  eng::Node* Pot() override { return betCoinRef; }
  eng::Text* StakeText() override { return TableBootvalue; }
  eng::Text* RulesText() override { return rulesText; }
  bool EnterDeal(bool usHold, bool made) override;
  void ShowTrickPoints(bool us, float from, float to) override;
  void OpenEndOfGame() override;

 private:
  eng::Subscription walletSub_;  // the user's seat shows the balance
};

// Builds the "Play" scene and registers the table's templates. The table is
// the scene's base screen ("PlayUI"); its pop-ups go on the stack over it.
namespace coinche {
void RegisterPlayScene(eng::World& world);
}
