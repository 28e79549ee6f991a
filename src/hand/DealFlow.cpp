// The game deal by deal, the stakes at a table's first deal, the shuffle, the
// deal in bunches of 3, 2 and 3, and the sorting of the hands that ends it.
#include <algorithm>
#include <set>
#include <string>

#include "hand/CardCell.h"
#include "hand/DistributUI.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "rules/Rules.h"
#include "hand/TableScreen.h"
#include "hand/TableScript.h"
#include "hand/Views.h"
#include "robots/RobotMove.h"
#include "state/GS.h"
#include "state/RunOptions.h"
#include "state/TableEvents.h"
#include "state/Utilities.h"

DistributUI* DistributUI::Inst = nullptr;
// Null in an ordinary game. When set, it supplies the deck and every speech, and the robots' cards
// stay on the table face up.
TableScript* DistributUI::Script = nullptr;

namespace {

// The stored choice and the rules' variant are the same numbers.
static_assert(static_cast<int>(rules::Variant::Own) == static_cast<int>(RuleSet::Own));
// These two checks are what allow the plain casts between RuleSet and Variant in PlayGame,
// StartCardDistribution and UserCardRepositioning. Renumbering one enum alone stops the build.
static_assert(static_cast<int>(rules::Variant::Official) == static_cast<int>(RuleSet::Official));

constexpr float kDeckScale = 0.7f;
constexpr float kCoinScale = 0.4f;

// The second leg of a stake coin's flight takes one of these at random.
constexpr eng::Ease kCoinCurves[] = {
    eng::Ease::OutQuad,  eng::Ease::InOutQuad,  eng::Ease::InCubic,   eng::Ease::OutCubic,
    eng::Ease::InOutCubic, eng::Ease::InQuart,  eng::Ease::OutQuart,  eng::Ease::InOutQuart,
    eng::Ease::InQuint,  eng::Ease::OutQuint,   eng::Ease::InOutQuint, eng::Ease::InSine,
    eng::Ease::OutSine,  eng::Ease::InOutSine,  eng::Ease::InExpo,    eng::Ease::OutExpo,
    eng::Ease::InOutExpo, eng::Ease::InCirc,    eng::Ease::OutCirc,   eng::Ease::InOutCirc,
    eng::Ease::Linear,   eng::Ease::Spring,
};
// Taken from the array, so a curve can be added without touching the draw. With 22 curves the draw
// runs from 0 to 21, both ends included.
constexpr int kCoinCurveCount = static_cast<int>(sizeof kCoinCurves / sizeof kCoinCurves[0]);

// Seconds between the cards of one bunch: three cards leave the deck at 0, 0.1 and 0.2 s.
constexpr double kCardGap = 0.1;

}  // namespace

DistributUI::DistributUI() = default;
DistributUI::~DistributUI() = default;  // RobotMove is complete here

void DistributUI::Awake() {
  _4DeckCardlist = {};
  robomove_ = std::make_unique<RobotMove>(GetWorld().random);
  if (GS::Inst) GS::Inst->PaceTable(true);
}

void DistributUI::Start() {
  // The screen and the seating must be set before Start runs. If either is absent, no game begins.
  if (!screen || !seating) return;
  scoreClosedSub_ = screen->scoreCardClosed.Subscribe([this] { scoreClosed_.Complete(true); });
  StartSequence(PlayGame(), "PlayGame");
}

// Undoes the PaceTable(true) made in Awake, so the pacing lasts only as long as the table.
void DistributUI::OnDestroy() {
  if (GS::Inst) GS::Inst->PaceTable(false);
}

eng::Task DistributUI::PlayGame() {
  GS* gs = GS::Inst;
  if (gs) {
    model.variant = static_cast<rules::Variant>(gs->ruleSet);
    robots_ = gs->tableRobots;
  }
  // NewRound clears gameOn_ when a side has reached the target, so the loop ends after that deal's
  // score card is closed.
  while (gameOn_) {
    if (screen) screen->GameStart();
    co_await PlayDeal();
    if (thrownIn_) {
      // Nobody bid: the same dealer deals again.
      co_await eng::WaitGame{2.0};
      // GameRound is called directly, not through NewRound, so the dealer does not move on. It
      // still raises the round number, which keeps the stakes from being taken again after a
      // thrown-in first deal.
      GameRound();
      continue;
    }
    co_await DealOver();
  }
}

eng::Task DistributUI::DealOver() {
  // The score card opens by itself; the next deal waits until it is closed.
  co_await scoreClosed_;
  co_await NewRound();
}

eng::Task DistributUI::PlayDeal() {
  thrownIn_ = false;
  model.deal.dealer = seating->dealer;
  // The seat after the dealer is served first and speaks first. With dealer 3 that is seat 0, the
  // user.
  model.deal.first = seats::Next(seating->dealer);
  model.deal.round = model.score.roundNumber;
  co_await StartCardDistribution();
  UserCardRepositioning();
  PlayerDecideTrump();
  co_await TrumpChooseFlow();
  if (thrownIn_) co_return;
  ShowTrump();
  co_await eng::WaitGame{1.0};
  // Reset before the tricks and not in DealOver, because the score card opens as the last trick is
  // cleared. A reset after that could wipe out a close that had already come, and the game would
  // wait for ever.
  scoreClosed_.Reset();
  co_await PlayTricks();
}

eng::Task DistributUI::StartCardDistribution() {
  GS* gs = GS::Inst;
  ReadyDeck();
  if (Script) {
    std::vector<std::string> names;
    if (!Script->NextDeck(names)) co_await Halt();
    // The script's deck replaces the shuffle's order; its names were checked.
    std::vector<std::unique_ptr<CARD>> ordered;
    // Each named record is moved out and leaves a null behind, hence the test on c in the inner
    // loop. Records the script does not name are freed when the new list replaces the old one.
    for (const std::string& name : names)
      for (auto& c : model.deal.cards)
        if (c && c->card_name == name) ordered.push_back(std::move(c));
    model.deal.cards = std::move(ordered);
    // The deck holds bare pointers in dealing order, so it has to be rebuilt whenever the owning
    // list is reordered.
    model.deal.deck.clear();
    for (auto& c : model.deal.cards) model.deal.deck.push_back(c.get());
  }
  // A change in the settings counts from the next deal on.
  model.deal.variant = gs ? static_cast<rules::Variant>(gs->ruleSet) : model.variant;
  if (eng::Text* rulesText = screen ? screen->RulesText() : nullptr)
    rulesText->SetText(model.deal.variant == rules::Variant::Official ? "Official rules" : "Own rules");
  isDistribution = true;
  co_await eng::WaitGame{1.0};

  // GameRound raises the round number after every deal, even one thrown in, so the stakes are
  // taken once per table.
  if (gs && model.score.roundNumber == 0) {
    GetWorld().Moment("stakes");
    gs->PlaySFX(2);
    CollectBootWithcoinAnim(0.5f);
    const int64_t boot = seating->Stake();
    if (eng::Text* stake = screen ? screen->StakeText() : nullptr) {
      // Counts the stake up from one share to four, for example from 100 to 400. The delay and the
      // run end at 1.5 s, inside the 2 s wait below.
      GetWorld()
          .tweens
          .Value(stake->GetNode(), static_cast<float>(boot),
                 static_cast<float>(4 * boot), 1.0f, [this](float v) { ValueUpdate(v); })
          .SetDelay(0.5f)
          .SetOwner(this);
    }
    CollectBootAmountAndUpdateData();
    co_await eng::WaitGame{2.0};
    if (screen) screen->SetTableInfo(4 * boot);
  }

  UserCards = {};
  if (HUDPlayer* dealer = SeatPanel(model.deal.dealer); dealer && dealer->_dealerTag)
    dealer->_dealerTag->localScale = {1, 1, 1};
  if (DeckRef) DeckRef->localScale = {kDeckScale, kDeckScale, kDeckScale};
  co_await CardDistributionToPlayer();
}

void DistributUI::ReadyDeck() {
  // Views still holding last deal's cards (only ones about to be removed)
  // must not point at records freed here.
  std::set<const CARD*> old;
  // The addresses must be collected before the records are freed, since they are what tells a view
  // of last deal's cards from any other.
  for (auto& c : model.deal.cards) old.insert(c.get());
  for (eng::Node* parent : {UserCardParent, DeckcardParent, TempCardParent}) {
    if (!parent) continue;
    for (auto& child : parent->Children())
      if (auto* v = child->Get<CardCell>(); v && old.count(v->_card)) v->_card = nullptr;
  }

  DealModel& deal = model.deal;
  // The deck, hands and trick only point into deal.cards, so they are emptied before the records
  // they point to are destroyed.
  deal.deck.clear();
  for (auto& h : deal.hands) h.clear();
  deal.trick.clear();
  deal.contract = Contract{};
  deal.tricksWon = {};
  deal.tricksPlayed = 0;
  deal.beloteHolder = -1;
  deal.belotePlayed = 0;
  deal.cards.clear();
  ClearFaceUp();
  GS* gs = GS::Inst;
  // Without the game state there are no pictures to build from. The deck stays empty, and each
  // bunch then logs that it ran out.
  if (!gs) return;
  for (const eng::Picture* pic : gs->original_Deck) {
    auto card = std::make_unique<CARD>();
    card->card_sprite = pic;
    card->setCardDetail();
    deal.cards.push_back(std::move(card));
  }
  if (deal.cards.size() != 32)
    eng::log::Error("the deck holds " + std::to_string(deal.cards.size()) + " card pictures, not 32");
  // Every deal of the run has a stream of its own, so the deck of a deal
  // depends on the seed and its number alone, never on what came before.
  eng::World& w = GetWorld();
  // A thrown-in deal uses up a number too, so dealing again gives a different deck.
  const uint64_t dealNumber = static_cast<uint64_t>(Run().dealsDealt++);
  w.random.Seed(eng::DeriveSeed(w.RunSeed(), "deal", dealNumber));
  // The expert robots' draws (and the hint's) have a stream of their own.
  memory_.Reset(eng::DeriveSeed(w.RunSeed(), "robots", dealNumber));
  // The records are shuffled themselves, so DealCards() keeps the dealing order.
  coinche::Shuffle(deal.cards, [&w](int lo, int hi) { return w.random.Range(lo, hi); });
  // Filled after the shuffle so that both lists share one order. Dealing takes from the front of
  // deck, while cards keeps the full order for the dealt notice.
  for (auto& c : deal.cards) deal.deck.push_back(c.get());
}

// Sends one coin from each seat's chips to the middle, where CollectAllcoin takes over for the
// flight to the pot. With 0.5 s here and 1 s there, the coins land within the 2 s the deal waits.
void DistributUI::CollectBootWithcoinAnim(float duration) {
  GS* gs = GS::Inst;
  eng::World& w = GetWorld();
  if (!gs || !screen || !TempCardParent) return;
  if (!w.HasTemplate(gs->coinPrefeb)) {
    eng::log::Warn("no coin template: " + gs->coinPrefeb);
    return;
  }
  const eng::Vec3 middle = TempCardParent->WorldPosition();
  for (int k = 0; k < 4; ++k) {
    HUDPlayer* hud = SeatPanel(k);
    if (!hud || !hud->_playerChips) continue;
    eng::Node* coin = w.Instantiate(gs->coinPrefeb, TempCardParent);
    if (!coin) continue;
    coin->localScale = {kCoinScale, kCoinScale, kCoinScale};
    coin->SetWorldPosition(hud->_playerChips->GetNode()->WorldPosition());
    // The callback holds a Ref and not the bare pointer, because the coin may be gone by the time
    // the flight ends.
    w.tweens.Move(coin, middle, duration)
        .SetEase(eng::Ease::OutExpo)
        .SetOwner(this)
        .OnComplete([this, c = eng::Ref<eng::Node>(coin)] {
          if (c) CollectAllcoin(c.Get());
        });
  }
}

void DistributUI::CollectAllcoin(eng::Node* coin) {
  if (!coin) return;
  eng::World& w = GetWorld();
  eng::Node* pot = screen ? screen->Pot() : nullptr;
  if (!pot) {
    DestroyCOINS(coin);
    return;
  }
  // The curve is drawn from a stream of its own, so a change in the effects cannot alter the
  // game's draws.
  const eng::Ease ease = kCoinCurves[w.Stream("effects").Range(0, kCoinCurveCount - 1)];
  w.tweens.Move(coin, pot->WorldPosition(), 1.0f)
      .SetEase(ease)
      .SetOwner(this)
      .OnComplete([this, c = eng::Ref<eng::Node>(coin)] {
        if (c) DestroyCOINS(c.Get());
      });
}

void DistributUI::DestroyCOINS(eng::Node* coin) {
  if (coin) GetWorld().Destroy(coin);
}

void DistributUI::CollectBootAmountAndUpdateData() {
  GS* gs = GS::Inst;
  if (!gs) return;
  const int64_t boot = seating->Stake();
  gs->myProfile.gamePlay = SaturatingAdd(gs->myProfile.gamePlay, int32_t{1});
  auto& roster = gs->ROBODetails.RoboPlayerDetails;
  // Capped by both the four seats and the length of the list, so a shorter seating is never read
  // past its end.
  const int seatCount = std::min<int>(4, static_cast<int>(seating->seats.size()));
  for (int k = 0; k < seatCount; ++k) {
    auto& detail = seating->seats[k].detail;
    if (!detail) continue;
    if (k == 0) {
      gs->wallet.TakeStake(boot);
    } else {
      // A sum beyond the type's range stops at the limit instead of wrapping round.
      detail->chip = SaturatingAdd(detail->chip, -boot);
      // The robot that just played goes to the back of the roster.
      auto it = std::find(roster.begin(), roster.end(), detail);
      // Rotating from the robot's place moves it last and keeps the others in order: A B C D
      // becomes A C D B when B has played.
      if (it != roster.end()) std::rotate(it, it + 1, roster.end());
    }
  }
  // A second pass, so the panels are written only after every stake has been taken and show the
  // chips that remain.
  for (int k = 0; k < seatCount; ++k) {
    HUDPlayer* hud = SeatPanel(k);
    const auto& seat = seating->seats[k];
    if (!hud || !seat.detail) continue;
    if (hud->_playerName) hud->_playerName->SetText(gs->FilterTxt(seat.detail->username, 10));
    if (hud->_playerChips) hud->_playerChips->SetText(gs->FormatNumber(gs->SeatChip(k)));
    if (hud->_playerDP) hud->_playerDP->picture = seat.pp;
  }
  if (screen) screen->SetTableInfo(boot);
}

// The tween works in floats. The cast drops the fraction, so 249.7 is shown as 249.
void DistributUI::ValueUpdate(float value) {
  if (eng::Text* stake = screen ? screen->StakeText() : nullptr)
    stake->SetText(coinche::FormatGrouped(static_cast<int64_t>(value)));
}

eng::Task DistributUI::CardDistributionToPlayer() {
  for (const rules::Bunch& b : rules::DealOrder(model.deal.first)) {
    // The bunch is started, not awaited, and only b.pause spaces it from the next. All bunches
    // take from the front of the same deck, so a pause shorter than the bunch's own run would
    // change which seat gets which card.
    StartSequence(CardBunchDistribute(b.seat, b.cards), "CardBunchDistribute");
    co_await eng::WaitGame{b.pause};
  }
  // Every seat starts the auction with a blank rating. This has to follow ReadyDeck, which
  // replaces the whole contract.
  model.deal.contract.lastBid.fill(CardProperty1(CardType::N, 0));
}

eng::Task DistributUI::CardBunchDistribute(int seat, int count) {
  eng::World& w = GetWorld();
  GS* gs = GS::Inst;
  for (int i = 0; i < count; ++i) {
    if (i > 0) co_await eng::WaitGame{kCardGap};
    std::vector<CARD*>& deck = model.deal.deck;
    if (deck.empty()) {
      eng::log::Error("the deck ran out while dealing to seat " + std::to_string(seat));
      co_return;
    }
    const bool user = seat == 0;
    eng::Node* parent = user ? UserCardParent : TempCardParent;
    eng::Node* n = parent ? w.Instantiate(CardPrefeb, parent) : nullptr;
    CardCell* view = n ? n->Get<CardCell>() : nullptr;
    CARD* card = deck.front();
    deck.erase(deck.begin());
    // The hand gets its card even without a view, so the deal stays whole.
    if (seat >= 0 && seat < 4) model.deal.hands[seat].push_back(card);
    if (!view) {
      eng::log::Error("no card view template: " + CardPrefeb);
      if (n) w.Destroy(n);
      continue;
    }
    n->localScale = {kDeckScale, kDeckScale, kDeckScale};
    view->_card = card;
    if (gs && gs->isSoundOn) view->PlaySound();
    w.tweens.Scale(n, {1, 1, 1}, 0.5f).SetOwner(this);
    // Placed in world coordinates after being parented, so each card starts at the deck whichever
    // parent it has.
    if (DeckRef) n->SetWorldPosition(DeckRef->WorldPosition());

    if (!user && Script && seat > 0 && seat < 4) {
      // A replay keeps the robots' hands on the table, face up.
      view->isAbleToclick = false;
      if (view->card_Img) view->card_Img->picture = card->card_sprite;
      faceUp_[seat].push_back(view);
      LayOutFaceUp(seat);
    } else if (!user) {
      // Robots' cards fly face down to the seat's portrait and vanish.
      view->isAbleToclick = false;
      HUDPlayer* hud = SeatPanel(seat);
      if (hud && hud->_playerDP)
        w.tweens.Move(n, hud->_playerDP->GetNode()->WorldPosition(), 0.5f).SetOwner(this);
      // Removed at 0.4 s of a 0.5 s flight, so the card vanishes just short of the portrait.
      w.Destroy(n, 0.4);
    } else {
      UserCards.push_back(view);
      ShowCardWithImage(view);
      ResetUserCards();
    }
  }
}

void DistributUI::ShowCardWithImage(CardCell* view) {
  if (!view) return;
  if (view->card_Img && view->_card) view->card_Img->picture = view->_card->card_sprite;
  GetWorld().tweens.Scale(view->GetNode(), {1, 1, 1}, 0.05f).SetOwner(this);
}

void DistributUI::UserCardRepositioning() {
  DealModel& deal = model.deal;
  // Sorting comes first because the views, the face-up rows and the dealt notice below all take
  // their order from the hands.
  for (auto& hand : deal.hands) rules::SortHand(hand);
  ReArrangeCards(deal.hands[0]);
  for (int seat = 1; seat < 4; ++seat) {
    auto& views = faceUp_[seat];
    const auto& hand = deal.hands[seat];
    // A view whose card is not in the hand gets the hand's size as its place and so sorts to the
    // end.
    auto at = [&hand](const CardCell* v) {
      return std::find(hand.begin(), hand.end(), v->_card) - hand.begin();
    };
    std::stable_sort(views.begin(), views.end(), [&](CardCell* a, CardCell* b) { return at(a) < at(b); });
    LayOutFaceUp(seat);
  }

  table::DealDealt dealt;
  dealt.round = deal.round;
  dealt.dealer = deal.dealer;
  dealt.first = deal.first;
  for (auto& c : deal.cards) dealt.deck.push_back(c->card_name);
  for (int k = 0; k < 4; ++k)
    for (const CARD* c : deal.hands[k]) dealt.hands[k].push_back(c->card_name);
  // The rules are named only when they differ from those the game began with, that is, after a
  // change in the settings.
  if (deal.variant != model.variant)
    dealt.rules = ruleset::Word(static_cast<RuleSet>(deal.variant));
  table::Notices().dealt.Raise(dealt);

  // The table is passed as a parameter and not captured. A coroutine keeps its parameters in its
  // own frame, while captures would die with this temporary lambda at the first wait.
  StartSequence(
      [](DistributUI* self) -> eng::Task {
        // The picture of the sorted hand is taken once every card has arrived.
        co_await eng::WaitGame{0.3};
        // Gives up after 60 frames, so a card that never stops moving cannot hold back the moment.
        for (int i = 0; i < 60; ++i) {
          bool moving = false;
          for (CardCell* v : self->UserCards)
            moving = moving || (v && self->GetWorld().tweens.IsTweening(v->GetNode()));
          if (!moving) break;
          co_await eng::NextFrame{};
        }
        self->GetWorld().Moment("sorted");
      }(this),
      "SortedMoment");
}

void DistributUI::ReArrangeCards(const std::vector<CARD*>& sorted) {
  if (!UserCardParent) return;
  const eng::Affine toWorld = UserCardParent->WorldMatrix();
  const int n = static_cast<int>(UserCards.size());
  // Keeps the row centred on 4 times _factor for any number of cards. Eight cards take slots 0.5
  // to 7.5, and four take 2.5 to 5.5.
  const float posx = _factor * 0.5f * static_cast<float>(9 - n);
  for (size_t i = 0; i < sorted.size() && i < UserCards.size(); ++i) {
    const CARD* want = sorted[i];
    if (!want) continue;
    auto it = std::find_if(UserCards.begin(), UserCards.end(), [want](const CardCell* v) {
      return v && v->_card && v->_card->card_name == want->card_name;
    });
    if (it == UserCards.end()) continue;
    // The i-th slot of the layout, computed rather than read off the card
    // there, which may still be sliding into place.
    const eng::Vec2 slot = toWorld.Apply({posx + _factor * static_cast<float>(i), 0});
    const eng::Vec3 target{slot.x, slot.y, UserCardParent->WorldPosition().z};
    (*it)->GetNode()->SetAsLastSibling();
    StartSequence(ResetSortSibling(*it, target, static_cast<int>(i)), "ResetSortSibling");
  }
}

// Slides one card to its slot and then fixes its drawing order. The list UserCards itself keeps
// the order of dealing.
eng::Task DistributUI::ResetSortSibling(CardCell* view, eng::Vec3 target, int index) {
  // The view can be destroyed during the wait below, so it is asked for again through the Ref
  // before it is used.
  eng::Ref<CardCell> ref(view);
  if (!ref) co_return;
  eng::Node* n = view->GetNode();
  eng::World& w = GetWorld();
  // This also stops the growing begun when the card was dealt, which is why the full scale is set
  // by hand below.
  w.tweens.Cancel(n);
  w.tweens.Move(n, target, 0.3f).SetOwner(this);
  n->localScale = {1, 1, 1};
  co_await eng::WaitGame{0.05};
  // Done after a short wait, when ReArrangeCards has finished sending each card to the end of the
  // row. Set at once, the index would be shifted by the cards moved after it.
  if (ref) ref->GetNode()->SetSiblingIndex(index);
}
