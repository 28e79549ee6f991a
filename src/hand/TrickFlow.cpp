// Trick play: whose turn it is, which of the user's cards may be played, how a
// played card reaches the table, and which card is winning the trick.
#include <algorithm>
#include <string>

#include "hand/CardCell.h"
#include "hand/DistributUI.h"
#include "hand/Views.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "rules/Rules.h"
#include "hand/TableScript.h"
#include "robots/Levels.h"
#include "robots/RobotMove.h"
#include "state/GS.h"
#include "state/TableEvents.h"
#include "state/Utilities.h"

namespace {

constexpr const char* kHighTint = "FFFFAAFF";
constexpr const char* kPlainTint = "FFFFFFFF";
constexpr float kTableCardScale = 0.85f;
// The winner's name sits across the foot of the winning card.
constexpr float kWinnerTagDrop = 52.f;

// Cards are the same card when their names match; the list may hold it once.
void RemoveFromHand(std::vector<CARD*>& hand, const CARD* card) {
  if (!card) return;
  auto it = std::find_if(hand.begin(), hand.end(),
                         [card](const CARD* c) { return c && c->card_name == card->card_name; });
  // Erases the first match only; a card the hand no longer holds leaves it unchanged.
  if (it != hand.end()) hand.erase(it);
}

void PlayThrowSound(CardCell* view) {
  if (!view) return;
  if (view->_clips.size() > 1) view->_soundClip = view->_clips[1];
  if (GS::Inst && GS::Inst->isSoundOn) view->PlaySound();
}

}  // namespace

// Carries all four hands, not only the asking seat's. RobotThrowCard hands it to the default robot
// level, while Fair and Expert choose from SeatViewOf(seat).
RobotView DistributUI::View() const {
  RobotView v;
  v.hands = model.deal.hands;
  v.trick = model.deal.trick;
  v.trump = model.deal.contract.Trump();
  return v;
}

// Plays tricks until deal.tricksPlayed reaches 8. Neither that count nor deal.first changes in
// this loop: both must have moved on by the time CollectTrick returns. The count is not reset
// here, so it must be 0 on entry for a full deal.
eng::Task DistributUI::PlayTricks() {
  DealModel& deal = model.deal;
  isDistribution = false;
  deal.tricksWon = {};
  // Looked up before the first card, since each play takes a card out of its hand and the queen
  // and king must still be together.
  deal.beloteHolder = rules::FindBeloteHolder(deal.hands, deal.contract.Trump());
  deal.belotePlayed = 0;
  while (deal.tricksPlayed < 8) {
    int seat = deal.first;
    for (int k = 0; k < 4; ++k, seat = seats::Next(seat)) co_await PlayTurn(seat);
    co_await CollectTrick();
  }
}

// Shows the winner for 1 to 1.5 seconds, hides the mark, starts the cards' way off the table and
// gives that time to run before DestroyCards.
eng::Task DistributUI::CollectTrick() {
  TurnIndicatorObj(5);
  MarkTrickWinner(true);
  co_await eng::WaitGame{GetWorld().random.Uniform(1.0f, 1.5f)};
  // tricksPlayed still counts only the tricks before this one, so 7 means the eighth.
  const bool last = model.deal.tricksPlayed == 7;
  MarkTrickWinner(false);
  DestroyFourDeckCardWithAnimation();
  co_await eng::WaitGame{last ? 1.5 : 0.5};
  DestroyCards();
}

// Finds the winning card by its isHigh flag and its seat by _deckindex, which both throw methods
// set before the card joins the trick.
void DistributUI::MarkTrickWinner(bool on) {
  if (!WinnerMark) return;
  const auto& trick = model.deal.trick;
  auto high = std::find_if(trick.begin(), trick.end(), [](const CARD* c) { return c && c->isHigh; });
  const int seat = high != trick.end() ? (*high)->_deckindex : -1;
  if (!on || seat < 0 || seat > 3) {
    WinnerMark->SetActive(false);
    if (WinnerTag) WinnerTag->SetActive(false);
    return;
  }
  const CardPlacement& place = deckCardRef[seat];
  WinnerMark->SetWorldPosition(place.position);
  WinnerMark->localEuler = {0, 0, place.rotation};
  if (WinnerTag) {
    WinnerTag->SetWorldPosition(place.position + eng::Vec3{0, kWinnerTagDrop, 0});
    WinnerTag->SetActive(true);
  }
  if (WinnerName) {
    const TablePlayerUIInfo* named = seating ? seating->Seat(seat) : nullptr;
    WinnerName->SetText(named ? coinche::FilterTxt(named->detail->username, 10) : std::string());
  }
  WinnerMark->SetActive(true);
}

// Seats 1 to 3 throw after a short pause; any other seat is taken as the user, whose turn lasts
// until UserThrowCard completes card_. With a script, both kinds of seat get their card from it
// instead.
eng::Task DistributUI::PlayTurn(int seat) {
  if (seat >= 1 && seat <= 3) {
    TurnIndicatorObj(seat);
    co_await eng::WaitGame{GetWorld().random.Uniform(0.5f, 0.8f)};
    CARD* chosen = nullptr;
    if (Script) {
      co_await ScriptTurn();
      // A null card must not reach RobotThrowCard, where null means that the robot level chooses.
      if (!(chosen = Script->NextCard(seat, model))) co_await Halt();
    }
    RobotThrowCard(seat, chosen);
    co_return;
  }
  co_await eng::WaitGame{0.2};
  UpdateUserCards(false);
  TurnIndicatorObj(0);
  GS* gs = GS::Inst;
  if (gs) {
    gs->PlaySFX(1);
    if (gs->isVibrateOn && GetWorld().vibration) GetWorld().vibration->Vibrate();
  }
  // Re-armed before taps are let in, so that the completion left by an earlier turn cannot end
  // this one.
  card_.Reset();
  if (Script) {
    co_await ScriptedUserCard();
    co_return;
  }
  awaitingCard_ = true;
  co_await card_;
}

eng::Task DistributUI::ScriptedUserCard() {
  co_await ScriptTurn();
  co_await eng::WaitGame{0.5};
  CARD* card = Script->NextCard(0, model);
  auto view = std::find_if(UserCards.begin(), UserCards.end(), [card](const CardCell* v) { return v && v->_card == card; });
  if (!card) co_await Halt();
  if (view == UserCards.end()) {
    eng::log::Error("no view of the player's card " + card->card_name + " to play");
    GetWorld().Quit(1);
    co_await Halt();
  }
  // Thrown through the same path as a tap, at once: no tap of the user's own lands in between.
  awaitingCard_ = true;
  // The card must be one the rules allow, for UserThrowCard would refuse another and leave it in
  // the hand.
  UserThrowCard(*view);
}

// Plays a tapped card: rule check, hand, notices, animation, trick, in that order. The check needs
// the hand with the card still in it and the trick without it.
void DistributUI::UserThrowCard(CardCell* view) {
  if (!awaitingCard_ || !view || !view->_card) return;
  CARD* card = view->_card;
  DealModel& deal = model.deal;
  // The views grey what may not be played; the rule is enforced here too.
  const rules::Duty refused = rules::RefusedDuty(*card, deal.hands[0], deal.trick, deal.contract.Trump(), deal.variant);
  // awaitingCard_ stays true after a refusal, so the turn goes on and the user can pick again.
  if (refused != rules::Duty::None) {
    ToastHelper::ShowToast(rules::DutyToast(refused), 1);
    view->isAbleToclick = true;
    return;
  }
  // Closed before the card is moved anywhere, so a second tap cannot play a second card this turn.
  awaitingCard_ = false;
  PlayThrowSound(view);

  UserCards.erase(std::remove(UserCards.begin(), UserCards.end(), view), UserCards.end());
  RemoveFromHand(deal.hands[0], card);
  OnCardPlayed(0, card);

  eng::Node* n = view->GetNode();
  eng::World& w = GetWorld();
  // Ends any tween still moving the card within the hand, which would pull against the ones
  // started below.
  w.tweens.Cancel(n);
  if (DeckcardParent) n->SetParent(DeckcardParent, true);
  const CardPlacement& place = deckCardRef[0];
  w.tweens.Move(n, place.position, 0.6f).SetEase(eng::Ease::OutExpo);
  w.tweens.Scale(n, {kTableCardScale, kTableCardScale, kTableCardScale}, 0.6f).SetEase(eng::Ease::OutExpo);
  w.tweens.Rotate(n, {0, 0, place.rotation}, 0.5f);

  card->_deckindex = 0;
  rules::AddToTrick(deal.trick, card, deal.contract.Trump());
  _4DeckCardlist.push_back(view);
  SetHighCardShadow();

  UpdateUserCards(true);
  ResetUserCards();
  // Comes last because it lets PlayTurn go on: the trick, the hand and the table views must be
  // settled by then.
  card_.Complete(true);
}

// Puts a robot's card on the table: `chosen` when a script gave one, otherwise the robot level's
// pick. The play counts in hand and trick even when no view can be made for it; then only an error
// is logged.
void DistributUI::RobotThrowCard(int seat, CARD* chosen) {
  if (!robomove_ || seat < 1 || seat > 3) return;
  DealModel& deal = model.deal;
  CARD* card = chosen;
  if (!card) {
    switch (robots_) {
      case RobotLevel::Fair: card = robots::FairCard(SeatViewOf(seat), GetWorld().random); break;
      case RobotLevel::Expert: card = robots::ExpertCard(SeatViewOf(seat)); break;
      default: card = robomove_->RobotChooseCard(seat, View()); break;
    }
    // Under the official rules a level's choice may be refused: the nearest allowed card instead.
    card = rules::AllowedChoice(card, deal.hands[seat], deal.trick, deal.contract.Trump(), deal.variant);
  }
  if (!card) {
    // Only an empty hand gives nothing; play cannot go on without a card.
    eng::log::Error("seat " + std::to_string(seat) + " has no card to play");
    return;
  }
  RemoveFromHand(deal.hands[seat], card);
  OnCardPlayed(seat, card);

  eng::World& w = GetWorld();
  // A face-up hand's own card goes to the table; otherwise a new view comes from the seat.
  auto& shown = faceUp_[seat];
  auto own = std::find_if(shown.begin(), shown.end(), [card](const CardCell* v) { return v && v->_card == card; });
  eng::Node* n = nullptr;
  if (own != shown.end()) {
    n = (*own)->GetNode();
    shown.erase(own);
    LayOutFaceUp(seat);
    w.tweens.Cancel(n);
    if (DeckcardParent) n->SetParent(DeckcardParent, true);
  } else if (DeckcardParent) {
    n = w.Instantiate(CardPrefeb, DeckcardParent);
    if (HUDPlayer* hud = SeatPanel(seat)) n->localPosition = hud->GetNode()->localPosition;
  }
  CardCell* view = n ? n->Get<CardCell>() : nullptr;
  if (view) {
    // Starts where the robot sits (set above), so the card seems to come from its seat.
    view->isAbleToclick = false;
    PlayThrowSound(view);
    if (view->card_Img) view->card_Img->picture = card->card_sprite;
    const CardPlacement& place = deckCardRef[seat];
    w.tweens.Move(n, place.position, 0.5f).SetEase(eng::Ease::OutExpo);
    w.tweens.Scale(n, {kTableCardScale, kTableCardScale, kTableCardScale}, 0.6f).SetEase(eng::Ease::OutExpo);
    w.tweens.Rotate(n, {0, 0, place.rotation}, 0.5f);
    view->_card = card;
  } else {
    eng::log::Error("no card view for the played card " + card->card_name);
  }

  card->_deckindex = seat;
  rules::AddToTrick(deal.trick, card, deal.contract.Trump());
  if (view) _4DeckCardlist.push_back(view);
  SetHighCardShadow();
}

// Repaints every card on the table, because a new winner also means that the former one must lose
// its tint.
void DistributUI::SetHighCardShadow() {
  const eng::Color high = coinche::HexToColor(kHighTint);
  const eng::Color plain = coinche::HexToColor(kPlainTint);
  for (CardCell* v : _4DeckCardlist)
    if (v && v->card_Img) v->card_Img->color = v->_card && v->_card->isHigh ? high : plain;
}

std::string DistributUI::RefusalToast(const CARD& card) const {
  const DealModel& deal = model.deal;
  const std::string toast =
      rules::DutyToast(rules::RefusedDuty(card, deal.hands[0], deal.trick, deal.contract.Trump(), deal.variant));
  return toast.empty() ? kFollowSuitToast : toast;
}

CARD* DistributUI::HintCard() const {
  if (!awaitingCard_) return nullptr;
  return robots::ExpertCard(SeatViewOf(0));
}

// Announces the play, records it in memory_ and then handles the belote. Both throw methods call
// it before AddToTrick, so deal.trick does not hold the card yet.
void DistributUI::OnCardPlayed(int seat, CARD* card) {
  if (!card) return;
  table::Notices().cardPlayed.Raise(table::CardPlayed{seat, card->card_name});
  DealModel& deal = model.deal;
  const bool belote = seat == deal.beloteHolder && rules::IsBeloteCard(*card, deal.contract.Trump());
  // Flagged only for the first card of the pair, so this must come before belotePlayed goes up.
  memory_.Played(seat, *card, deal.first, belote && deal.belotePlayed == 0);
  if (!belote) return;
  ++deal.belotePlayed;
  HUDPlayer* hud = SeatPanel(seat);
  ToolTipMsg* tip = hud ? hud->_playerTooltip : nullptr;
  if (tip && tip->msg) {
    tip->msg->SetText(deal.belotePlayed == 1 ? "Belote" : "Rebelote");
    tip->ShowToolTip();
    const std::string name = "HideBelote" + std::to_string(seat);
    // A hide still pending from the first card would cut the second card's message short.
    CancelInvoke(name);
    Invoke(name, 1.5, [tip = eng::Ref<ToolTipMsg>(tip)] {
      if (tip) tip->HideToolTip();
    });
  }
  if (deal.belotePlayed == 2) {
    LabelAnimate(0);
    Invoke("BeloteMoment", 0.5, [this] { GetWorld().Moment("belote"); });
  }
}
