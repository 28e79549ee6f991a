// The auction: one speaking turn per seat from the seat after the dealer, the
// robots' bids and coinches, the close of the auction and the fixing of the
// trump that starts trick play.
#include <string>

#include "hand/CardCell.h"
#include "hand/DistributUI.h"
#include "hand/UserOptions.h"
#include "hand/Views.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "robots/RobotMove.h"
#include "state/GS.h"
#include "state/GameLog.h"
#include "table/PlayUI.h"

namespace {

// A robot never bids above this: past it two robots of one side holding
// strong earlier bids would outbid each other without end.
constexpr int kRobotTopBid = 160;

int SeatOf(int id) { return id == 4 ? 0 : id; }

bool UsSide(int seat) { return seat == 0 || seat == 2; }
bool ThemSide(int seat) { return seat == 1 || seat == 3; }

HUDPlayer* Hud(int id) {
  const int seat = SeatOf(id);
  if (!PlayUI::Inst || seat < 0 || seat > 3) return nullptr;
  return PlayUI::Inst->_players[seat];
}

ToolTipMsg* Bubble(int id) {
  HUDPlayer* hud = Hud(id);
  return hud ? hud->_playerTooltip : nullptr;
}

void SetBubbleText(int id, const std::string& text) {
  if (ToolTipMsg* tip = Bubble(id); tip && tip->msg) tip->msg->SetText(text);
}

void ShowBubble(int id) {
  if (ToolTipMsg* tip = Bubble(id)) tip->ShowToolTip();
}

void HideBubble(int id) {
  if (ToolTipMsg* tip = Bubble(id)) tip->HideToolTip();
}

std::string SuitLetter(CardType type) { return std::string(1, cardrules::SuitLetter(type)); }

void LogSpeak(int seat, const char* action) {
  gamelog::Write("speak", {{"seat", SeatOf(seat)}, {"action", action}});
}

std::string TrumpToast(CardType type) {
  switch (type) {
    case CardType::F: return "CLUBS is Trump!";
    case CardType::K: return "SPADES is Trump!";
    case CardType::S: return "DIAMONDS is Trump!";
    default: return "HEARTS is Trump!";
  }
}

// The name the seat shows on the table.
std::string DisplayedName(int seat) {
  if (HUDPlayer* hud = Hud(seat); hud && hud->_playerName && !hud->_playerName->GetText().empty())
    return hud->_playerName->GetText();
  GS* gs = GS::Inst;
  if (gs && seat >= 0 && seat < static_cast<int>(gs->_playersUIInfo.size()) && gs->_playersUIInfo[seat].detail)
    return gs->_playersUIInfo[seat].detail->username;
  return "Seat " + std::to_string(seat);
}

}  // namespace

void DistributUI::PlayerDecideTrump() {
  _Count = 0;
  _coincheID = -1;
  _coincheID1 = -1;
  _surCoincheID = -1;
  _targetContract = 70;
  UserCardRepositioning();
  if (DeckRef) DeckRef->localScale = {0, 0, 0};
  StartSequence(NextCardThrow(First_Turn, 0), "NextCardThrow");
}

eng::Task DistributUI::NextCardThrow(int id, float wait) {
  if (wait > 0) co_await eng::WaitReal{wait};
  if (!_trumpDeclare)
    co_await TrumpChooseFlow(id);
  else
    co_await PlayTurn(id);
}

eng::Task DistributUI::TrumpChooseFlow(int id) {
  eng::World& w = GetWorld();
  _Count += 1;
  if (_Count % 4 == 0) {
    if (_coincheID == -1) {
      // Nobody bid: the same dealer deals again.
      gamelog::Write("thrown_in");
      ResetToolTip();
      TurnIndicatorObj(5);
      for (CardCell* v : UserCards)
        if (v) w.Destroy(v->GetNode());
      UserCards.clear();
      co_await eng::WaitReal{2.0};
      GameRound();
    } else {
      GameStartWithTrump();
    }
    co_return;
  }

  const int seat = SeatOf(id);
  HideBubble(seat);

  if (seat == 0) {
    co_await eng::WaitReal{0.5};
    UpdateUserCards(false);
    TurnIndicatorObj(0);
    if (GS* gs = GS::Inst) {
      gs->PlaySFX(1);
      if (gs->isVibrateOn && w.vibration) w.vibration->Vibrate();
    }
    if (UserOptions* panel = OpenOptions()) {
      if (panel->_optionsObj) panel->_optionsObj->SetActive(true);
      // The user may coinche only a contract of the other side.
      if (panel->_coincherObj) panel->_coincherObj->SetActive(ThemSide(_coincheID) && _targetContract != 70);
    }
    co_return;  // the panel carries the auction on
  }

  const int threshold = w.random.Range(130, 159);
  if (_targetContract >= threshold && UsSide(_coincheID)) {
    co_await eng::WaitReal{0.5};
    const int coincher = w.random.Range(0, 9) <= 5 ? 3 : 1;
    _coincheID1 = coincher;
    TurnIndicatorObj(coincher);
    SetBubbleText(coincher, "Coinche");
    ShowBubble(coincher);
    LogSpeak(coincher, "coinche");
    StartSequence(CoincheUser(), "CoincheUser");
    co_return;
  }

  // A contract of the robots' own side at or above the threshold is never
  // coinched by that side: the robot decides as at any other turn.
  TurnIndicatorObj(seat);
  co_await eng::WaitReal{1.0};

  const std::vector<CARD*> noCards;
  const auto& hand =
      PlayUI::Inst && seat < static_cast<int>(PlayUI::Inst->PlayersData.size())
          ? PlayUI::Inst->PlayersData[seat].player_cards
          : noCards;
  const CardProperty1 best = RobotMove::getCardsList(hand).front();
  bool bid = isBid(best._suitValue) || _Turnlist[seat]._suitValue >= 46;
  const bool partnerHolds = _coincheID == (seat + 2) % 4;
  if (partnerHolds && w.random.Range(0, 9) >= 7) bid = true;
  const int value = _targetContract + 10;
  if (bid && value > kRobotTopBid) bid = false;

  if (bid) {
    TrumpValueWithType(best._type, seat, value);
    _Turnlist[seat] = best;
  } else {
    SetBubbleText(seat, "Pass");
    LogSpeak(seat, "pass");
  }
  ShowBubble(seat);
  StartSequence(NextCardThrow(seat + 1, 0), "NextCardThrow");
}

bool DistributUI::isBid(int strength) const {
  switch (_targetContract) {
    case 70: return strength >= 30;
    case 80: return strength >= 34;
    case 90: return strength >= 38;
    case 100: return strength >= 42;
    case 110: return strength >= 46;
    case 120: return strength >= 50;
    case 130: return strength >= 55;
    default: return false;
  }
}

void DistributUI::TrumpValueWithType(CardType type, int seat, int value) {
  const int s = SeatOf(seat);
  SetBubbleText(s, std::to_string(value) + "-" + getSuitName(type));
  _targetContract = value;
  _coincheID = s;
  if (GS::Inst) GS::Inst->_trumpType = type;
  _Count = 0;
  gamelog::Write("speak", {{"seat", s}, {"action", "bid"}, {"value", value}, {"suit", SuitLetter(type)}});
}

void DistributUI::NextTurnOPTION(int seat, float wait) { StartSequence(NextCardThrow(seat, wait), "NextCardThrow"); }

void DistributUI::CoinchePlayer() { StartSequence(CoincheUser(), "CoincheUser"); }

eng::Task DistributUI::CoincheUser() {
  eng::log::Info("_coincheID1 : " + std::to_string(_coincheID1) + " _coincheID : " + std::to_string(_coincheID));
  co_await eng::WaitReal{1.0};
  if (ThemSide(_coincheID)) {
    GameStartWithTrump();
    co_return;
  }
  TurnIndicatorObj(0);
  if (UserOptions* panel = OpenOptions()) {
    if (panel->_coincheTxt) panel->_coincheTxt->SetText(DisplayedName(_coincheID1) + " coinches !");
    if (panel->_coincherOptionObj) panel->_coincherOptionObj->SetActive(true);
  }
}

void DistributUI::GameStartWithTrump() {
  ShowTrump();
  StartSequence(NextCardThrow(First_Turn, 1), "NextCardThrow");
}

void DistributUI::ShowTrump() {
  _trumpDeclare = true;
  GS* gs = GS::Inst;
  if (gs) gs->CardReInitilize();
  for (int k = 0; k < 4; ++k) {
    HUDPlayer* hud = Hud(k);
    if (!hud) continue;
    if (k == _coincheID) hud->setBidderPlayer();
    if (k == _coincheID1) hud->setCoinceTxt("C");
    if (k == _surCoincheID) hud->setCoinceTxt("SC");
  }
  const CardType trump = gs ? gs->_trumpType : CardType::N;
  gamelog::Write("contract", {{"holder", _coincheID},
                              {"value", _targetContract},
                              {"suit", SuitLetter(trump)},
                              {"coinche", _coincheID1},
                              {"surcoinche", _surCoincheID}});
  ToastHelper::ShowToast(TrumpToast(trump), 2);
  UpdateUserCards(true);
  Invoke("ResetToolTip", 0.6, [this] { ResetToolTip(); }, true);
  Invoke("Moment", 0.4, [this] { GetWorld().Moment("trump"); }, true);
}

std::string DistributUI::getSuitName(CardType type) const {
  switch (type) {
    case CardType::K: return "Spades";
    case CardType::F: return "Clubs";
    case CardType::L: return "Hearts";
    default: return "Diamonds";
  }
}

void DistributUI::TurnIndicatorObj(int seat) {
  if (!PlayUI::Inst) return;
  for (int k = 0; k < 4; ++k) {
    HUDPlayer* hud = PlayUI::Inst->_players[k];
    if (hud && hud->_playerGlowObj) hud->_playerGlowObj->SetActive(k == seat);
  }
}

void DistributUI::ResetToolTip() {
  for (int k = 0; k < 4; ++k) HideBubble(k);
}

UserOptions* DistributUI::OpenOptions() {
  eng::Node* parent = PlayUI::Inst ? PlayUI::Inst->optionParent : nullptr;
  if (!parent) {
    eng::log::Error("no place for the bidding panel");
    return nullptr;
  }
  eng::Node* n = GetWorld().Instantiate(userOptionPrefeb, parent);
  UserOptions* panel = n ? n->Get<UserOptions>() : nullptr;
  if (!panel) eng::log::Error("the bidding panel template has no UserOptions");
  return panel;
}
