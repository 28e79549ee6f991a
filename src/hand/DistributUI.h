// The table's controller: owns the table's model (TableModel) and plays the
// game deal by deal as one coroutine that reads top to bottom — stakes, the
// deal, the auction, eight tricks, the deal's end, the score card — calling
// the rules (Rules.h, robots/) for every decision and moving the views to
// show what the model now holds. The user's bid and card are awaited: the
// bidding panel and the card views complete them. Every change worth telling
// is raised as a table notice (state/TableEvents.h), which the game log,
// quests and analytics listen to.
//
// The work is split by phase over DealFlow.cpp (the game, stakes and the
// deal), Auction.cpp (bidding), TrickFlow.cpp (the play turn) and
// DealEnd.cpp (collecting tricks and scoring the deal), over what every phase
// shows in FlowViews.cpp (seat panels, turn marker, the hand, the script's turn).
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "cards/Card.h"
#include "rules/TableModel.h"
#include "platform/Node.h"
#include "platform/Task.h"
#include "platform/Widgets.h"
#include "platform/Single.h"
#include "robots/Knowledge.h"
#include "state/RobotLevel.h"
#include "state/TableSeating.h"
#include "state/Templates.h"

class CardCell;
class HUDPlayer;
class RobotMove;
class TableScript;
class TableScreen;
struct ScriptSpeech;
class UserOptions;
struct RobotView;

// Where a seat's card lies on the table.
struct CardPlacement {
  eng::Vec3 position;  // world
  float rotation = 0;  // degrees
};

// What the user chose on the bidding panel.
struct UserSpeech {
  enum class Kind { None, Bid, Pass, Coinche, Surcoinche, PassCoinche } kind = Kind::None;
  CardType suit = CardType::N;
  int value = 0;
};

class DistributUI : public eng::Single<DistributUI> {
 public:
  static DistributUI* Inst;
  // Set for a replay: the deck, bids and cards come from it (hand/TableScript.h),
  // and the robots' hands lie face up.
  static TableScript* Script;

  // Set with the screen.
  TableScreen* screen = nullptr;  // the screen the game is played on
  TableSeating* seating = nullptr;  // the table's stake, target, seats and dealer
  HUDPlayer* SeatPanel(int seat) const;  // null without a screen
  std::string CardPrefeb = templates::kCard;
  std::array<CardPlacement, 4> deckCardRef{};
  eng::Node* UserCardParent = nullptr;
  eng::Node* DeckcardParent = nullptr;
  eng::Node* TempCardParent = nullptr;
  eng::Node* DeckRef = nullptr;
  std::string userOptionPrefeb = templates::kUserOptions;
  float _factor = 96.f;
  eng::Text* _centerText = nullptr;
  std::string _lblPrefeb = templates::kTurnLabel;
  // Above the trick and the hand, so the belote and capot ribbons are never under a card.
  eng::Node* LabelParent = nullptr;
  // The full trick's winning card is marked, with its player's name, until it is gathered.
  eng::Node* WinnerMark = nullptr;  // behind the card
  eng::Node* WinnerTag = nullptr;   // across the card's foot
  eng::Text* WinnerName = nullptr;

  // The game at this table.
  TableModel model;

  // The views of the user's hand and of the trick, in the model's order.
  std::vector<CardCell*> UserCards;
  std::vector<CardCell*> _4DeckCardlist;
  // The deal is being dealt: sliding over the hand raises nothing yet.
  bool isDistribution = false;
  float _Posx = 0.f;

  DistributUI();
  ~DistributUI() override;
  void Awake() override;
  // The table's game starts with its scene, once the screen has started.
  void Start() override;
  void OnDestroy() override;

  // ---- The game ----
  // Deals until a side reaches the target, then opens the end-of-game panel.
  eng::Task PlayGame();
  // One deal, from the shuffle to the deal entered on the score card. Sets
  // thrownIn_ when nobody bid.
  eng::Task PlayDeal();
  // After a deal: waits for the score card to be closed, then NewRound.
  eng::Task DealOver();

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
  void ReArrangeCards(const std::vector<CARD*>& sorted);
  eng::Task ResetSortSibling(CardCell* view, eng::Vec3 target, int index);
  void ShowCardWithImage(CardCell* view);
  void ResetUserCards();

  // ---- Contract bidding ----
  void PlayerDecideTrump();
  // The auction, turn by turn from the first speaker; returns with the
  // contract fixed or, when nobody bid, with thrownIn_ set.
  eng::Task TrumpChooseFlow();
  // The seat's speaking turn: a robot's decision, or the user's panel.
  eng::Task SpeakTurn(int seat);
  eng::Task UserSpeakTurn();
  eng::Task RobotSpeakTurn(int seat);
  void TrumpValueWithType(CardType type, int seat, int value);
  eng::Task CoincheUser();
  void ShowTrump();
  std::string getSuitName(CardType type) const;
  void TurnIndicatorObj(int seat);
  void ResetToolTip();
  // A new bidding panel under the table's option place, both groups hidden.
  UserOptions* OpenOptions();
  // The panel hands over the user's choice.
  void UserSpoke(const UserSpeech& speech);

  // ---- Trick play ----
  eng::Task PlayTricks();
  // One play turn: a robot plays, or the user is asked and awaited.
  eng::Task PlayTurn(int seat);
  // The user's card view throws its card; ignored unless it is the user's
  // turn and the card may be played.
  void UserThrowCard(CardCell* view);
  // `chosen` is the card to play; null: the robot chooses.
  void RobotThrowCard(int seat, CARD* chosen = nullptr);
  void SetHighCardShadow();
  void UpdateUserCards(bool reset);
  // Why the user may not play `card` now: the refused duty's toast.
  std::string RefusalToast(const CARD& card) const;
  bool AwaitingCard() const { return awaitingCard_; }
  // For a trick laid out by hand (tests): the user's card is awaited or not.
  void SetAwaitingCard(bool on) { awaitingCard_ = on; }

  // ---- End of trick and deal ----
  // A full trick: a pause, then it goes to its winner and is counted.
  eng::Task CollectTrick();
  void MarkTrickWinner(bool on);
  void DestroyFourDeckCardWithAnimation();
  void DestroyCards();
  void LabelAnimate(int index);
  void YouAreMade(bool made);
  void OppAreMade(bool made);
  // Between two deals; false when the game is over.
  eng::Task NewRound();
  void GameRound();

  // The robots' view of the table right now: hands, trick, trump.
  RobotView View() const;
  // What seat `seat` may know right now: its own hand and the deal's public record.
  robots::SeatView SeatViewOf(int seat) const { return robots::ViewOf(model.deal, memory_, seat); }
  // The robots' level at this table, taken when the table started.
  RobotLevel Robots() const { return robots_; }
  // The card the expert would play for the user now; null outside the user's turn.
  // Reads only the user's view and draws from the expert's own stream.
  CARD* HintCard() const;
  const std::vector<std::unique_ptr<CARD>>& DealCards() const { return model.deal.cards; }

 private:
  void OnCardPlayed(int seat, CARD* card);  // belote speech and the notice
  // The script's turn: waits while it is held. Halt never ends: the script has
  // failed and said why, and the run is ending.
  eng::Task ScriptTurn();
  eng::Task Halt();
  eng::Task ScriptedUserCard();
  // What `seat` says, from the script, after `pause` seconds.
  eng::Task AskScript(int seat, ScriptSpeech& out, double pause);
  // A robot's card views while its hand lies face up, in hand order.
  void LayOutFaceUp(int seat);
  void ClearFaceUp();
  std::array<std::vector<CardCell*>, 4> faceUp_;
  void Speak(int seat, const char* action);

  std::unique_ptr<RobotMove> robomove_;
  RobotLevel robots_ = RobotLevel::Classic;
  robots::DealMemory memory_;
  eng::Pending<UserSpeech> speech_;
  eng::Pending<bool> card_;
  eng::Pending<bool> scoreClosed_;
  eng::Subscription scoreClosedSub_;  // the screen's notice completes scoreClosed_
  bool awaitingSpeech_ = false;
  bool awaitingCard_ = false;
  bool thrownIn_ = false;
  bool gameOn_ = true;
};
