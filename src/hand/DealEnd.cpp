// End of a trick and of a deal: the trick's points go to the winner's side,
// the cards fly to the winner, and after the eighth trick the contract is
// judged (rules::SettleDeal), shown in the middle of the table and entered
// on the score card.
#include <string>

#include "hand/CardCell.h"
#include "hand/DistributUI.h"
#include "hand/Views.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "rules/Rules.h"
#include "hand/TableScreen.h"
#include "state/GS.h"
#include "state/TableEvents.h"

namespace {

// The labels' flight ends in the middle of the screen.
constexpr eng::Vec3 kLabelTarget{640, 360, 0};

// Earlier tweens on the label are cancelled first, so two scalings never pull at it together. The
// growth starts from whatever scale the label has: NewRound() leaves it at height 0, so the next
// text unfolds from a flat line.
void ShowCenterText(DistributUI& d, const std::string& text) {
  if (!d._centerText) return;
  d._centerText->SetText(text);
  eng::Node* n = d._centerText->GetNode();
  d.GetWorld().tweens.Cancel(n);
  d.GetWorld().tweens.Scale(n, {1, 1, 1}, 0.5f).SetOwner(&d);
}

}  // namespace

void DistributUI::DestroyFourDeckCardWithAnimation() {
  DealModel& deal = model.deal;
  const bool last = deal.tricksPlayed == 7;
  const rules::TrickResult r = rules::CountTrick(deal, last);
  if (r.winner < 0) {
    eng::log::Error("a trick was collected without a card");
    return;
  }
  table::Notices().trickWon.Raise(table::TrickWon{r.winner, r.points});

  ScoreCard& sc = model.score;
  const bool us = seats::Side(r.winner) == 0;
  int& points = us ? sc.usRoundPoint : sc.themRoundPoint;
  const int before = points;
  points += r.points;
  if (last && rules::CapotSide(deal.variant, deal.tricksWon, {sc.usRoundPoint, sc.themRoundPoint}) ==
                  seats::Side(r.winner)) {
    LabelAnimate(1);
    points += rules::CapotBonus(deal.variant);
  }
  if (screen) screen->ShowTrickPoints(us, static_cast<float>(before), static_cast<float>(points));

  eng::World& world = GetWorld();
  HUDPlayer* hud = SeatPanel(r.winner);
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
}

void DistributUI::DestroyCards() {
  eng::World& world = GetWorld();
  for (CardCell* v : _4DeckCardlist)
    if (v) world.Destroy(v->GetNode());
  _4DeckCardlist = {};
  DealModel& deal = model.deal;
  deal.trick = {};
  if (deal.tricksPlayed < 8) return;

  // The deal is over: the contract is judged and entered on the score card.
  ScoreCard& sc = model.score;
  const rules::DealSettlement r = rules::SettleDeal(deal, {sc.usRoundPoint, sc.themRoundPoint});
  sc.usRoundPoint = r.points[0];
  sc.themRoundPoint = r.points[1];
  sc.TMPusRoundPoint = r.tricks[0];
  sc.TMPthemRoundPoint = r.tricks[1];
  deal.contract.fixed = false;

  if (r.usHold)
    YouAreMade(r.made);
  else
    OppAreMade(r.made);

  rules::EnterDeal(deal, r, sc, model.rows);
  if (!screen || !screen->EnterDeal(r.usHold, r.made))
    eng::log::Error("the deal ended without a score card");

  table::Notices().dealScored.Raise(rules::ScoredNotice(deal, r, sc));
  // Once the outcome has grown to full size, before the score card covers it.
  Invoke("DealEndMoment", 0.6, [this] { GetWorld().Moment("deal_end"); });
}

// index picks the label's picture; one outside the sprite list leaves the template's own picture
// in place. The label starts at the trick's position even when it hangs under LabelParent.
void DistributUI::LabelAnimate(int index) {
  eng::World& world = GetWorld();
  if (!TempCardParent || !world.HasTemplate(_lblPrefeb)) {
    eng::log::Warn("no label to fly: " + _lblPrefeb);
    return;
  }
  eng::Node* n = world.Instantiate(_lblPrefeb, LabelParent ? LabelParent : TempCardParent);
  TurnLabel* label = n ? n->GetInChildren<TurnLabel>() : nullptr;
  if (!label) return;
  if (label->_lbl && index >= 0 && index < static_cast<int>(label->_lblSprite.size()))
    label->_lbl->picture = label->_lblSprite[index];
  n->SetWorldPosition(TempCardParent->WorldPosition());
  n->localScale = {1, 1, 1};
  label->MoveTransformTarget(1.5f, kLabelTarget);
}

// Both outcome texts read the round points, so the settled values must already be on the score
// card. When the contract fails, only the other side's points are named.
void DistributUI::YouAreMade(bool made) {
  const ScoreCard& sc = model.score;
  if (made)
    ShowCenterText(*this, "Contract fulfilled!\nYou Scored <color=blue>" + std::to_string(sc.usRoundPoint) +
                              "</color> pts");
  else
    ShowCenterText(*this, "You failed the contract!\nThey scored <color=black>" +
                              std::to_string(sc.themRoundPoint) + "</color> pts");
}

void DistributUI::OppAreMade(bool made) {
  const ScoreCard& sc = model.score;
  if (made)
    ShowCenterText(*this, "Contract fulfilled!\nThey scored <color=blue>" + std::to_string(sc.themRoundPoint) +
                              "</color> pts\nYou scored <color=black>" + std::to_string(sc.usRoundPoint) +
                              "</color> pts");
  else
    ShowCenterText(*this, "They failed the contract!\nYou scored <color=black>" +
                              std::to_string(sc.usRoundPoint) + "</color> pts");
}

eng::Task DistributUI::NewRound() {
  const ScoreCard& sc = model.score;
  const bool goesOn = !rules::GameOver(sc.usTotalPoint, sc.themTotalPoint, seating->Target());
  if (_centerText) _centerText->SetText(goesOn ? "New Round Starting .." : "Result Declaring ..");
  co_await eng::WaitGame{2.0};
  if (goesOn) {
    if (_centerText) _centerText->GetNode()->localScale = {1, 0, 1};
    // The next deal, and the next game at this table, start with the dealer after this one.
    seating->dealer = seats::Next(seating->dealer);
    GameRound();
  } else {
    gameOn_ = false;
    if (screen) screen->OpenEndOfGame();
  }
}

void DistributUI::GameRound() {
  TurnIndicatorObj(5);
  model.score.roundNumber += 1;
  if (DeckRef) DeckRef->localScale = {0, 0, 0};
  isDistribution = false;
  model.deal.contract = Contract{};
  for (CardCell* v : UserCards)
    if (v) GetWorld().Destroy(v->GetNode());
  UserCards.clear();
  // The belote and the trick count belong to one deal.
  model.deal.beloteHolder = -1;
  model.deal.belotePlayed = 0;
  model.deal.tricksWon = {};
}
