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
#include "robots/RobotMove.h"
#include "state/GS.h"
#include "state/GameLog.h"
#include "state/Utilities.h"
#include "table/PlayUI.h"

namespace {

constexpr const char* kHighTint = "FFFFAAFF";
constexpr const char* kPlainTint = "FFFFFFFF";
constexpr float kTableCardScale = 0.85f;

std::vector<CARD*>* HandOf(int seat) {
  PlayUI* play = PlayUI::Inst;
  if (!play || seat < 0 || seat >= static_cast<int>(play->PlayersData.size())) return nullptr;
  return &play->PlayersData[seat].player_cards;
}

// Cards are the same card when their names match; the list may hold it once.
void RemoveFromHand(int seat, const CARD* card) {
  auto* hand = HandOf(seat);
  if (!hand || !card) return;
  auto it = std::find_if(hand->begin(), hand->end(),
                         [card](const CARD* c) { return c && c->card_name == card->card_name; });
  if (it != hand->end()) hand->erase(it);
}

void PlayThrowSound(CardCell* view) {
  if (!view) return;
  if (view->_clips.size() > 1) view->_soundClip = view->_clips[1];
  if (GS::Inst && GS::Inst->isSoundOn) view->PlaySound();
}

bool IsBeloteCard(const CARD& c) {
  return c.card_type == cardrules::CurrentTrump() && (c.card_Value == 12 || c.card_Value == 13);
}

}  // namespace

RobotView DistributUI::View() const {
  RobotView v;
  for (int k = 0; k < 4; ++k)
    if (auto* hand = HandOf(k)) v.hands[k] = *hand;
  v.trick = FourDeckCardList;
  v.trump = GS::Inst ? GS::Inst->_trumpType : CardType::N;
  return v;
}

eng::Task DistributUI::PlayTurn(int id) {
  _Count = 0;
  isDistribution = false;
  // The first turn of a deal: hands are full and nothing is on the table yet.
  if (FourDeckCardList.empty() && _4DeckCardlist.empty()) {
    bool full = true;
    for (int k = 0; k < 4; ++k) {
      auto* hand = HandOf(k);
      full = full && hand && hand->size() == 8;
    }
    if (full) {
      _tricksWon = {};
      FindBeloteHolder();
    }
  }

  if (FourDeckCardList.size() >= 4) {
    TurnIndicatorObj(5);
    co_await eng::WaitReal{GetWorld().random.Uniform(1.0f, 1.5f)};
    DestroyFourDeckCardWithAnimation();
  } else if (id >= 1 && id <= 3) {
    TurnIndicatorObj(id);
    co_await eng::WaitReal{GetWorld().random.Uniform(0.5f, 0.8f)};
    RobotThrowCard(id);
  } else {
    co_await eng::WaitReal{0.2};
    UpdateUserCards(false);
    TurnIndicatorObj(0);
    GS* gs = GS::Inst;
    if (gs) {
      gs->PlaySFX(1);
      if (gs->isVibrateOn && GetWorld().vibration) GetWorld().vibration->Vibrate();
    }
    if (PlayUI::Inst) PlayUI::Inst->isMyTurn = true;
  }
}

void DistributUI::UserThrowCard(CardCell* view) {
  if (!view || !view->_card) return;
  CARD* card = view->_card;
  PlayThrowSound(view);

  UserCards.erase(std::remove(UserCards.begin(), UserCards.end(), view), UserCards.end());
  RemoveFromHand(0, card);
  OnCardPlayed(0, card);

  eng::Node* n = view->GetNode();
  eng::World& w = GetWorld();
  w.tweens.Cancel(n);
  if (DeckcardParent) n->SetParent(DeckcardParent, true);
  const CardPlacement& place = deckCardRef[0];
  w.tweens.Move(n, place.position, 0.6f).SetEase(eng::Ease::OutExpo);
  w.tweens.Scale(n, {kTableCardScale, kTableCardScale, kTableCardScale}, 0.6f).SetEase(eng::Ease::OutExpo);
  w.tweens.Rotate(n, {0, 0, place.rotation}, 0.5f);

  card->_deckindex = 0;
  updateHighCardList(card);
  _4DeckCardlist.push_back(view);
  SetHighCardShadow();

  StartSequence(NextCardThrow(1, 0), "NextCardThrow");

  UpdateUserCards(true);
  ResetUserCards();
}

void DistributUI::RobotThrowCard(int seat) {
  if (!_robomove || seat < 1 || seat > 3) return;
  CARD* card = _robomove->RobotChooseCard(seat, View());
  if (!card) {
    // Only an empty hand gives nothing; play cannot go on without a card.
    eng::log::Error("seat " + std::to_string(seat) + " has no card to play");
    return;
  }
  RemoveFromHand(seat, card);
  OnCardPlayed(seat, card);

  eng::World& w = GetWorld();
  eng::Node* n = DeckcardParent ? w.Instantiate(CardPrefeb, DeckcardParent) : nullptr;
  CardCell* view = n ? n->Get<CardCell>() : nullptr;
  if (view) {
    view->isAbleToclick = false;
    // Starts where the robot sits, so the card seems to come from its seat.
    HUDPlayer* hud = PlayUI::Inst ? PlayUI::Inst->_players[seat] : nullptr;
    if (hud) n->localPosition = hud->GetNode()->localPosition;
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
  updateHighCardList(card);
  if (view) _4DeckCardlist.push_back(view);
  SetHighCardShadow();

  StartSequence(NextCardThrow(seat + 1, 0), "NextCardThrow");
}

void DistributUI::updateHighCardList(CARD* card) {
  if (!card) return;
  const CardType trump = cardrules::CurrentTrump();
  const CARD* high = nullptr;
  for (const CARD* c : FourDeckCardList)
    if (c && c->isHigh) {
      high = c;
      break;
    }
  bool wins;
  if (FourDeckCardList.empty() || !high)
    wins = true;
  else if (card->card_type == high->card_type)
    wins = card->card_Rank > high->card_Rank;
  else
    wins = card->card_type == trump && high->card_type != trump;

  if (wins) {
    for (CARD* c : FourDeckCardList)
      if (c) c->isHigh = false;
    card->isHigh = true;
  } else {
    card->isHigh = false;
  }
  FourDeckCardList.push_back(card);
}

void DistributUI::SetHighCardShadow() {
  const eng::Color high = coinche::HexToColor(kHighTint);
  const eng::Color plain = coinche::HexToColor(kPlainTint);
  for (CardCell* v : _4DeckCardlist)
    if (v && v->card_Img) v->card_Img->color = v->_card && v->_card->isHigh ? high : plain;
}

void DistributUI::UpdateUserCards(bool reset) {
  const CardColor colors = GS::Inst ? GS::Inst->card_colors : CardColor{};
  const eng::Color normal = coinche::HexToColor(colors.Normal);
  const eng::Color disabled = coinche::HexToColor(colors.NormalDisable);
  auto mark = [&](CardCell* v, bool playable) {
    if (!v) return;
    if (v->card_Btn) v->card_Btn->interactable = playable;
    if (v->card_Img) v->card_Img->color = playable ? normal : disabled;
  };

  const CARD* led = FourDeckCardList.empty() ? nullptr : FourDeckCardList.front();
  bool holdsLed = false;
  if (led && !reset)
    for (CardCell* v : UserCards) holdsLed = holdsLed || (v && v->_card && v->_card->card_type == led->card_type);

  // Follow the led suit when possible; otherwise any card, with no duty to trump.
  for (CardCell* v : UserCards) mark(v, !holdsLed || (v && v->_card && v->_card->card_type == led->card_type));
}

void DistributUI::FindBeloteHolder() {
  _isBeloteReBelote = false;
  _beloteRebeloteId = -1;
  _belotePlayed = 0;
  const CardType trump = cardrules::CurrentTrump();
  if (trump == CardType::N) return;
  for (int k = 0; k < 4; ++k) {
    auto* hand = HandOf(k);
    if (!hand) continue;
    bool queen = false, king = false;
    for (const CARD* c : *hand) {
      if (!c || c->card_type != trump) continue;
      queen = queen || c->card_Value == 12;
      king = king || c->card_Value == 13;
    }
    if (queen && king) {
      _isBeloteReBelote = true;
      _beloteRebeloteId = k;
      return;
    }
  }
}

void DistributUI::OnCardPlayed(int seat, CARD* card) {
  if (!card) return;
  gamelog::Write("play", {{"seat", seat}, {"card", card->card_name}});
  if (!_isBeloteReBelote || seat != _beloteRebeloteId || !IsBeloteCard(*card)) return;
  ++_belotePlayed;
  HUDPlayer* hud = PlayUI::Inst ? PlayUI::Inst->_players[seat] : nullptr;
  ToolTipMsg* tip = hud ? hud->_playerTooltip : nullptr;
  if (tip && tip->msg) {
    tip->msg->SetText(_belotePlayed == 1 ? "Belote" : "Rebelote");
    tip->ShowToolTip();
    const std::string name = "HideBelote" + std::to_string(seat);
    CancelInvoke(name);
    Invoke(name, 1.5, [tip = eng::Ref<ToolTipMsg>(tip)] {
      if (tip) tip->HideToolTip();
    }, true);
  }
  if (_belotePlayed == 2) {
    LabelAnimate(0);
    Invoke("BeloteMoment", 0.5, [this] { GetWorld().Moment("belote"); }, true);
  }
}
