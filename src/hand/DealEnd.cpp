// End of a trick and of a deal: the trick's points go to the winner's side,
// the cards fly to the winner, and after the eighth trick the contract is
// judged, shown in the middle of the table and entered on the score card.
#include "hand/DealEnd.h"

#include <string>

#include "hand/CardCell.h"
#include "hand/DistributUI.h"
#include "hand/Views.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "state/GS.h"
#include "state/GameLog.h"
#include "table/PlayUI.h"
#include "table/ScoreUI.h"
#include "table/WinUI.h"

namespace coinche {

int ContractMultiplier(bool coinched, bool surcoinched) {
  int m = 1;
  if (coinched) {
    m *= 2;
    if (surcoinched) m *= 2;
  }
  return m;
}

DealResult SettleContract(bool usHold, int contract, int multiplier, int usPoints, int themPoints,
                          bool holderTookNoTrick, int beloteSide) {
  DealResult r;
  int& holder = usHold ? r.us : r.them;
  int& other = usHold ? r.them : r.us;
  const int p = usHold ? usPoints : themPoints;
  other = usHold ? themPoints : usPoints;
  r.made = p >= contract;
  if (r.made) {
    // The multiplier only weighs on a failed contract.
    holder = p + contract;
  } else {
    if (!holderTookNoTrick) other = multiplier * contract + kDealPoints;
    holder = 0;
  }
  if (beloteSide == 0) r.us += kBeloteBonus;
  if (beloteSide == 1) r.them += kBeloteBonus;
  return r;
}

}  // namespace coinche

namespace {

// The labels' flight ends in the middle of the screen.
constexpr eng::Vec3 kLabelTarget{640, 360, 0};

void ShowCenterText(DistributUI& d, const std::string& text) {
  if (!d._centerText) return;
  d._centerText->SetText(text);
  eng::Node* n = d._centerText->GetNode();
  d.GetWorld().tweens.Cancel(n);
  d.GetWorld().tweens.Scale(n, {1, 1, 1}, 0.5f).SetOwner(&d);
}

}  // namespace

void DistributUI::DestroyFourDeckCardWithAnimation() {
  const CARD* high = nullptr;
  int s = 0;
  for (const CARD* c : FourDeckCardList) {
    if (!c) continue;
    s += c->getCardValue();
    if (c->isHigh && !high) high = c;
  }
  if (!high) {
    eng::log::Error("a trick was collected without a winning card");
    return;
  }
  const int w = high->_deckindex;
  const int side = w % 2;  // 0 Us, 1 Them
  const bool last = UserCards.empty();
  ++_tricksWon[side];

  ScoreUI* sui = ScoreUI::Inst;
  const int added = s + (last ? coinche::kLastTrickBonus : 0);
  gamelog::Write("trick", {{"winner", w}, {"points", added}});
  if (sui) {
    int& points = side == 0 ? sui->_scoreCard.usRoundPoint : sui->_scoreCard.themRoundPoint;
    const int before = points;
    points += added;
    if (last && _tricksWon[1 - side] == 0) {
      LabelAnimate(1);
      points += coinche::kCapotBonus;
    }
    sui->RoundPointUpdate(side == 0, static_cast<float>(before), static_cast<float>(points));
  } else {
    eng::log::Error("no score card to count the trick on");
  }

  First_Turn = w;

  eng::World& world = GetWorld();
  HUDPlayer* hud = PlayUI::Inst ? PlayUI::Inst->_players[w] : nullptr;
  if (hud && hud->_playerDP) {
    const eng::Vec3 to = hud->_playerDP->GetNode()->WorldPosition();
    for (CardCell* v : _4DeckCardlist) {
      if (!v) continue;
      eng::Node* n = v->GetNode();
      world.tweens.Cancel(n);
      world.tweens.Move(n, to, 0.3f).SetEase(eng::Ease::InExpo);
      world.tweens.Scale(n, {0.5f, 0.5f, 0.5f}, 0.3f).SetEase(eng::Ease::InExpo);
    }
  }
  Invoke("DestroyCards", last ? 1.5 : 0.5, [this] { DestroyCards(); }, true);
}

void DistributUI::DestroyCards() {
  eng::World& world = GetWorld();
  for (CardCell* v : _4DeckCardlist)
    if (v) world.Destroy(v->GetNode());
  _4DeckCardlist = {};
  FourDeckCardList = {};

  if (!UserCards.empty()) {
    StartSequence(NextCardThrow(First_Turn, 0), "NextCardThrow");
    return;
  }

  ScoreUI* sui = ScoreUI::Inst;
  if (!sui) {
    eng::log::Error("the deal ended without a score card");
    return;
  }
  ScoreCard& sc = sui->_scoreCard;
  sui->CopyTmpRoundPoint();
  const int m = coinche::ContractMultiplier(_coincheID1 != -1, _surCoincheID != -1);
  _trumpDeclare = false;
  const bool usHold = _coincheID == 0 || _coincheID == 2;
  const int holderSide = usHold ? 0 : 1;
  const int beloteSide = _isBeloteReBelote && _beloteRebeloteId >= 0 ? _beloteRebeloteId % 2 : -1;
  const bool capot = _tricksWon[0] == 0 || _tricksWon[1] == 0;

  const coinche::DealResult r = coinche::SettleContract(usHold, _targetContract, m, sc.usRoundPoint,
                                                        sc.themRoundPoint, _tricksWon[holderSide] == 0, beloteSide);
  sc.usRoundPoint = r.us;
  sc.themRoundPoint = r.them;
  // The score card's points column shows the belote with the tricks.
  if (beloteSide == 0) sc.TMPusRoundPoint += coinche::kBeloteBonus;
  if (beloteSide == 1) sc.TMPthemRoundPoint += coinche::kBeloteBonus;

  if (usHold)
    YouAreMade(r.made);
  else
    OppAreMade(r.made);

  const eng::Json tricks = {sc.TMPusRoundPoint, sc.TMPthemRoundPoint};
  const eng::Json points = {sc.usRoundPoint, sc.themRoundPoint};
  sui->SetScoreCard(usHold, r.made, true);
  gamelog::Write("deal_end", {{"holder", _coincheID},
                              {"made", r.made},
                              {"capot", capot},
                              {"belote", beloteSide >= 0 ? _beloteRebeloteId : -1},
                              {"tricks", tricks},
                              {"points", points},
                              {"totals", {sc.usTotalPoint, sc.themTotalPoint}}});
  // Once the outcome has grown to full size, before the score card covers it.
  Invoke("DealEndMoment", 0.6, [this] { GetWorld().Moment("deal_end"); });
}

void DistributUI::LabelAnimate(int index) {
  eng::World& world = GetWorld();
  if (!TempCardParent || !world.HasTemplate(_lblPrefeb)) {
    eng::log::Warn("no label to fly: " + _lblPrefeb);
    return;
  }
  eng::Node* n = world.Instantiate(_lblPrefeb, TempCardParent);
  TurnLabel* label = n ? n->GetInChildren<TurnLabel>() : nullptr;
  if (!label) return;
  if (label->_lbl && index >= 0 && index < static_cast<int>(label->_lblSprite.size()))
    label->_lbl->picture = label->_lblSprite[index];
  n->SetWorldPosition(TempCardParent->WorldPosition());
  n->localScale = {1, 1, 1};
  label->MoveTransformTarget(1.5f, kLabelTarget);
}

void DistributUI::YouAreMade(bool made) {
  if (!ScoreUI::Inst) return;
  const ScoreCard& sc = ScoreUI::Inst->_scoreCard;
  if (made)
    ShowCenterText(*this, "Contract fulfilled!\nYou Scored <color=blue>" + std::to_string(sc.usRoundPoint) +
                              "</color> pts");
  else
    ShowCenterText(*this, "You failed the contract!\nThey scored <color=black>" +
                              std::to_string(sc.themRoundPoint) + "</color> pts");
}

void DistributUI::OppAreMade(bool made) {
  if (!ScoreUI::Inst) return;
  const ScoreCard& sc = ScoreUI::Inst->_scoreCard;
  if (made)
    ShowCenterText(*this, "Contract fulfilled!\nThey scored <color=blue>" + std::to_string(sc.themRoundPoint) +
                              "</color> pts\nYou scored <color=black>" + std::to_string(sc.usRoundPoint) +
                              "</color> pts");
  else
    ShowCenterText(*this, "They failed the contract!\nYou scored <color=black>" +
                              std::to_string(sc.usRoundPoint) + "</color> pts");
}

eng::Task DistributUI::NewRound() {
  GS* gs = GS::Inst;
  const ScoreCard* sc = ScoreUI::Inst ? &ScoreUI::Inst->_scoreCard : nullptr;
  const int target = gs ? gs->_tableInfo.scorePoint : 0;
  const bool goesOn = !sc || (sc->usTotalPoint < target && sc->themTotalPoint < target);
  if (_centerText) _centerText->SetText(goesOn ? "New Round Starting .." : "Result Declaring ..");
  co_await eng::WaitReal{2.0};
  if (goesOn) {
    if (_centerText) _centerText->GetNode()->localScale = {1, 0, 1};
    if (gs) gs->_Dealer = (gs->_Dealer + 1) % 4;
    GameRound();
  } else {
    coinche::OpenWinUI();
  }
}

void DistributUI::GameRound() {
  TurnIndicatorObj(5);
  if (ScoreUI::Inst) ScoreUI::Inst->_scoreCard.roundNumber += 1;
  if (DeckRef) DeckRef->localScale = {0, 0, 0};
  _Count = 0;
  if (GS::Inst) GS::Inst->_trumpType = CardType::N;
  isDistribution = false;
  _trumpDeclare = false;
  for (CardCell* v : UserCards)
    if (v) GetWorld().Destroy(v->GetNode());
  UserCards.clear();
  // The belote and the trick count belong to one deal.
  _isBeloteReBelote = false;
  _beloteRebeloteId = -1;
  _belotePlayed = 0;
  _tricksWon = {};
  if (PlayUI::Inst) {
    PlayUI::Inst->isMyTurn = false;
    PlayUI::Inst->GameStart();
  }
}
