// The controller of one hand of play on the table screen: deals, runs the
// auction, plays the tricks and closes the deal. One per table screen.
//
// The work is split by phase over DealFlow.cpp (stakes and the deal),
// Auction.cpp (bidding), TrickFlow.cpp (the play turn) and DealEnd.cpp
// (collecting tricks and scoring the deal).
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "cards/Card.h"
#include "platform/Node.h"
#include "platform/Task.h"
#include "platform/Widgets.h"

class CardCell;
class RobotMove;
class UserOptions;
struct RobotView;

// Where a seat's card lies on the table.
struct CardPlacement {
  eng::Vec3 position;  // world
  float rotation = 0;  // degrees
};

class DistributUI : public eng::Behaviour {
 public:
  static DistributUI* Inst;

  // Set with the screen.
  std::string CardPrefeb = "CardCell";
  std::array<CardPlacement, 4> deckCardRef{};
  eng::Node* UserCardParent = nullptr;
  eng::Node* DeckcardParent = nullptr;
  eng::Node* TempCardParent = nullptr;
  eng::Node* DeckRef = nullptr;
  std::string userOptionPrefeb = "UserOptions";

  int32_t First_Turn = 0;
  std::vector<CardCell*> UserCards;
  std::vector<CardCell*> _4DeckCardlist;
  std::vector<CARD*> FourDeckCardList;
  int32_t _first = 0;
  std::unique_ptr<RobotMove> _robomove;
  std::vector<CARD*> _tmpCardDeck;
  std::array<CardProperty1, 4> _Turnlist{};
  bool isDistribution = false;
  bool _isBeloteReBelote = false;
  int32_t _beloteRebeloteId = -1;
  bool _trumpDeclare = false;
  int32_t _coincheID = -1;
  int32_t _coincheID1 = -1;
  int32_t _surCoincheID = -1;
  int32_t _targetContract = 70;
  int32_t _Count = 0;
  float _factor = 96.f;  // set with the screen
  float _Posx = 0.f;
  eng::Text* _centerText = nullptr;
  std::string _lblPrefeb = "TurnLabel";
  // Belote cards of the holder already played this deal (0, 1 or 2).
  int32_t _belotePlayed = 0;

  DistributUI();
  ~DistributUI() override;
  void Awake() override;
  void OnDestroy() override;

  // ---- Round start and the deal ----
  eng::Task StartCardDistribution();
  void ReadyDeck();
  void CollectBootWithcoinAnim(float duration);
  void CollectAllcoin(eng::Node* coin);
  void DestroyCOINS(eng::Node* coin);
  void CollectBootAmountAndUpdateData();
  void ValueUpdate(float value);
  eng::Task CardDistributionToPlayer();
  eng::Task CardBunchDistribute(int seat, int count);
  void UserCardRepositioning();
  std::vector<CARD*>& SortCardList(std::vector<CARD*>& cards);
  void ReArrangeCards(const std::vector<CARD*>& sorted);
  eng::Task ResetSortSibling(CardCell* view, eng::Vec3 target, int index);
  void ShowCardWithImage(CardCell* view);
  void ResetUserCards();

  // ---- Contract bidding ----
  void PlayerDecideTrump();
  eng::Task NextCardThrow(int id, float wait);
  eng::Task TrumpChooseFlow(int id);
  bool isBid(int strength) const;
  void TrumpValueWithType(CardType type, int seat, int value);
  void NextTurnOPTION(int seat, float wait);
  void CoinchePlayer();
  eng::Task CoincheUser();
  void GameStartWithTrump();
  void ShowTrump();
  std::string getSuitName(CardType type) const;
  void TurnIndicatorObj(int seat);
  void ResetToolTip();
  // A new bidding panel under the table's option place, both groups hidden.
  UserOptions* OpenOptions();

  // ---- Trick play ----
  // One play turn of NextCardThrow once the trump is fixed (seat 4 is the user).
  eng::Task PlayTurn(int id);
  void UserThrowCard(CardCell* view);
  void RobotThrowCard(int seat);
  void updateHighCardList(CARD* card);
  void SetHighCardShadow();
  void UpdateUserCards(bool reset);

  // ---- End of trick and deal ----
  // Tricks taken this deal by Us and by Them: a capot is every trick, not zero points.
  std::array<int32_t, 2> _tricksWon{};
  void DestroyFourDeckCardWithAnimation();
  void DestroyCards();
  void LabelAnimate(int index);
  void YouAreMade(bool made);
  void OppAreMade(bool made);
  eng::Task NewRound();
  void GameRound();

  // The robots' view of the table right now: hands, trick, trump.
  RobotView View() const;
  // The deal's 32 cards; every list above holds pointers into it.
  const std::vector<std::unique_ptr<CARD>>& DealCards() const { return dealCards_; }
  // Which seat holds the queen and king of trump this deal, -1 if none.
  void FindBeloteHolder();
  void OnCardPlayed(int seat, CARD* card);  // belote speech and the game log

 private:
  std::vector<std::unique_ptr<CARD>> dealCards_;
};
