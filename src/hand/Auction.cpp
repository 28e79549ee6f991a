// The auction: one speaking turn per seat from the seat after the dealer —
// the robots' decisions (robots/RobotBid.h) or the user's bidding panel —
// the close of the auction and the fixing of the trump.
#include <string>

#include "hand/CardCell.h"
#include "hand/DistributUI.h"
#include "hand/UserOptions.h"
#include "hand/Views.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "rules/Rules.h"
#include "hand/TableScreen.h"
#include "hand/TableScript.h"
#include "robots/Levels.h"
#include "robots/RobotBid.h"
#include "state/GS.h"
#include "state/TableEvents.h"

namespace {

// Id 4 wraps round to the user's seat 0. Every other id passes through unchanged, so the range is
// left to SeatPanel.
int SeatOf(int id) { return id == 4 ? 0 : id; }

// Null when there is no table or the seat has no panel. The bubble helpers below test for that, so
// the auction's state moves on even when nothing can be drawn.
HUDPlayer* Hud(int id) { return DistributUI::Inst ? DistributUI::Inst->SeatPanel(SeatOf(id)) : nullptr; }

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

// The name the seat shows on the table.
std::string DisplayedName(int seat) {
  // The text on the panel comes first, then the username from the seating, and last a made-up name
  // such as "Seat 2".
  if (HUDPlayer* hud = Hud(seat); hud && hud->_playerName && !hud->_playerName->GetText().empty())
    return hud->_playerName->GetText();
  if (const TablePlayerUIInfo* s = GS::Inst ? GS::Inst->seating.Seat(seat) : nullptr)
    return s->detail->username;
  return "Seat " + std::to_string(seat);
}

}  // namespace

// Must run before TrumpChooseFlow, which reads holder -1 as "nobody has bid" and coincher -1 as
// "not coinched". The ratings in lastBid are left alone, since the end of the dealing has just
// blanked them.
void DistributUI::PlayerDecideTrump() {
  Contract& c = model.deal.contract;
  c.speakers = 0;
  c.coincher = -1;
  c.surcoincher = -1;
  c.holder = -1;
  c.value = rules::kNoBid;
  if (DeckRef) DeckRef->localScale = {0, 0, 0};
}

eng::Task DistributUI::TrumpChooseFlow() {
  Contract& c = model.deal.contract;
  int seat = model.deal.first;
  for (;;) {
    // Three passes after a bid close the auction; so do three passes with no
    // bid at all, before the dealer speaks.
    c.speakers += 1;
    // The count goes up before each turn and a bid sets it back to 0. With no bid, three seats
    // speak at counts 1, 2 and 3, and count 4 stops the loop at the dealer. After a bid, the three
    // other seats take 1, 2 and 3, and 4 closes the auction before the bidder speaks again.
    if (c.speakers % 4 == 0) break;
    const int32_t coincherBefore = c.coincher;
    co_await SpeakTurn(seat);
    // A coinche ends the auction: the contract is played as it stands.
    if (c.coincher != -1 && coincherBefore == -1) co_return;
    seat = seats::Next(seat);
  }
  // PlayDeal reads thrownIn_ as soon as this flow returns and skips the tricks. PlayGame then has
  // the same dealer deal again.
  if (c.holder == -1) {
    thrownIn_ = true;
    table::Notices().thrownIn.Raise();
    ResetToolTip();
    TurnIndicatorObj(5);
    for (CardCell* v : UserCards)
      if (v) GetWorld().Destroy(v->GetNode());
    // GameRound destroys whatever UserCards still lists, so the list must not keep views already
    // destroyed here.
    UserCards.clear();
    ClearFaceUp();
  }
}

eng::Task DistributUI::SpeakTurn(int seat) {
  // Only this seat's bubble from its last turn is taken down. The other seats' words stay readable
  // while it thinks.
  HideBubble(seat);
  if (seat == 0)
    co_await UserSpeakTurn();
  else
    co_await RobotSpeakTurn(seat);
}

eng::Task DistributUI::UserSpeakTurn() {
  eng::World& w = GetWorld();
  Contract& c = model.deal.contract;
  co_await eng::WaitGame{0.5};
  UpdateUserCards(false);
  TurnIndicatorObj(0);
  if (GS* gs = GS::Inst) {
    gs->PlaySFX(1);
    if (gs->isVibrateOn && w.vibration) w.vibration->Vibrate();
  }
  UserSpeech said;
  if (Script) {
    ScriptSpeech s;
    co_await AskScript(0, s, 1.0);
    using K = ScriptSpeech::Kind;
    // Any scripted kind other than a bid or a coinche counts as a pass here. A surcoinche is read
    // in CoincheUser instead.
    said.kind = s.kind == K::Bid ? UserSpeech::Kind::Bid
                : s.kind == K::Coinche ? UserSpeech::Kind::Coinche
                                       : UserSpeech::Kind::Pass;
    said.suit = s.suit;
    said.value = s.value;
  } else {
    UserOptions* panel = OpenOptions();
    // Without a panel the turn ends with nothing said. The speaker count is already raised, so the
    // auction moves on as it would after a pass.
    if (!panel) co_return;
    if (panel->_optionsObj) panel->_optionsObj->SetActive(true);
    // The user may coinche only a contract of the other side.
    if (panel->_coincherObj) panel->_coincherObj->SetActive(seats::Them(c.holder) && c.value != rules::kNoBid);
    // The reset comes before the wait so that an answer to an earlier panel cannot serve this
    // turn. The flag is up only during the wait, and UserSpoke drops whatever arrives outside it.
    speech_.Reset();
    awaitingSpeech_ = true;
    said = co_await speech_;
    awaitingSpeech_ = false;
  }
  switch (said.kind) {
    case UserSpeech::Kind::Bid:
      TrumpValueWithType(said.suit, 0, said.value);
      ShowBubble(0);
      break;
    case UserSpeech::Kind::Coinche:
      // Set before CoincheUser, which logs it. When the other side holds the contract, that call
      // only waits its second and returns.
      c.coincher = 0;
      Speak(0, "coinche");
      co_await CoincheUser();
      break;
    default:
      SetBubbleText(0, "Pass");
      ShowBubble(0);
      Speak(0, "pass");
      break;
  }
}

eng::Task DistributUI::RobotSpeakTurn(int seat) {
  eng::World& w = GetWorld();
  Contract& c = model.deal.contract;
  robotbid::AuctionView view;
  view.holder = c.holder;
  view.standing = c.value;
  view.lastBid = c.lastBid;
  robotbid::Speech said;
  if (Script) {
    ScriptSpeech s;
    co_await AskScript(seat, s, 0);
    using K = ScriptSpeech::Kind;
    said.kind = s.kind == K::Bid ? robotbid::Speech::Kind::Bid
                : s.kind == K::Coinche ? robotbid::Speech::Kind::Coinche
                                       : robotbid::Speech::Kind::Pass;
    said.value = s.value;
    said.suit = s.suit;
    // A script gives no rating of the hand, so the bid is stored in lastBid with its suit and a
    // value of 0.
    said.rating = CardProperty1(s.suit, 0);
    said.coincher = s.coincher;
  } else if (robots_ == RobotLevel::Expert) {
    said = robots::ExpertSpeak(SeatViewOf(seat));
  } else {
    // Fair robots bid as the game's own: the auction reads only the robot's hand and what was said.
    said = robotbid::RobotSpeak(seat, model.deal.hands[seat], view, w.random);
  }
  if (said.kind == robotbid::Speech::Kind::Coinche) {
    co_await eng::WaitGame{0.5};
    // The speech names its own coincher, and that seat, not the one whose turn it is, gets the
    // indicator, the bubble and the notice. Leaving -1 is also what makes TrumpChooseFlow end the
    // auction.
    c.coincher = said.coincher;
    TurnIndicatorObj(said.coincher);
    SetBubbleText(said.coincher, "Coinche");
    ShowBubble(said.coincher);
    Speak(said.coincher, "coinche");
    co_await CoincheUser();
    co_return;
  }

  TurnIndicatorObj(seat);
  co_await eng::WaitGame{1.0};
  if (said.kind == robotbid::Speech::Kind::Bid) {
    TrumpValueWithType(said.suit, seat, said.value);
    // Written for robots' bids only. A pass keeps the seat's earlier rating, and the user's bids
    // leave entry 0 as the dealing set it.
    c.lastBid[seat] = said.rating;
  } else {
    SetBubbleText(seat, "Pass");
    Speak(seat, "pass");
  }
  ShowBubble(seat);
}

// Fills out with the script's next speech for the seat, or halts when there is none. Robots ask
// with a pause of 0 because RobotSpeakTurn adds its own wait afterwards.
eng::Task DistributUI::AskScript(int seat, ScriptSpeech& out, double pause) {
  co_await ScriptTurn();
  // The player's choices take a moment, as the bidding panel would.
  if (pause > 0) co_await eng::WaitGame{pause};
  if (!Script->NextSpeech(seat, model, out)) co_await Halt();
}

void DistributUI::UserSpoke(const UserSpeech& speech) {
  // A second tap, or one after the turn has ended, finds the flag down and changes nothing.
  if (!awaitingSpeech_) return;
  speech_.Complete(speech);
}

void DistributUI::Speak(int seat, const char* action) {
  using K = robots::PublicSpeech::Kind;
  robots::PublicSpeech heard;
  heard.seat = seat;
  const std::string a = action;
  // Any other word is remembered as a pass, so a bid must go through TrumpValueWithType, which
  // also carries the value and suit.
  heard.kind = a == "coinche" ? K::Coinche : a == "surcoinche" ? K::Surcoinche : a == "passcoinche" ? K::PassCoinche : K::Pass;
  memory_.Said(heard);
  table::Speech s;
  s.seat = seat;
  s.action = action;
  table::Notices().spoke.Raise(s);
}

void DistributUI::TrumpValueWithType(CardType type, int seat, int value) {
  Contract& c = model.deal.contract;
  SetBubbleText(seat, std::to_string(value) + "-" + getSuitName(type));
  c.value = value;
  c.holder = seat;
  c.suit = type;
  // A bid gives the other three seats a new chance to speak, so the count of turns starts again.
  c.speakers = 0;
  robots::PublicSpeech heard;
  heard.kind = robots::PublicSpeech::Kind::Bid;
  heard.seat = seat;
  heard.value = value;
  heard.suit = type;
  memory_.Said(heard);
  table::Speech s;
  s.seat = seat;
  s.action = "bid";
  s.value = value;
  s.suit = cardrules::SuitCode(type);
  table::Notices().spoke.Raise(s);
}

eng::Task DistributUI::CoincheUser() {
  Contract& c = model.deal.contract;
  eng::log::Info("_coincheID1 : " + std::to_string(c.coincher) + " _coincheID : " + std::to_string(c.holder));
  co_await eng::WaitGame{1.0};
  // Only a contract held by seat 0 or 2 can be surcoinched by the user. If seat 1 or 3 holds it,
  // there is nothing to ask.
  if (seats::Them(c.holder)) co_return;
  // A robot coinched the user's side: the user may surcoinche.
  TurnIndicatorObj(0);
  UserSpeech said;
  if (Script) {
    ScriptSpeech s;
    co_await AskScript(0, s, 1.0);
    if (s.kind == ScriptSpeech::Kind::Surcoinche) said.kind = UserSpeech::Kind::Surcoinche;
  } else {
    UserOptions* panel = OpenOptions();
    if (!panel) co_return;
    if (panel->_coincheTxt) panel->_coincheTxt->SetText(DisplayedName(c.coincher) + " coinches !");
    if (panel->_coincherOptionObj) panel->_coincherOptionObj->SetActive(true);
    speech_.Reset();
    awaitingSpeech_ = true;
    said = co_await speech_;
    awaitingSpeech_ = false;
  }
  if (said.kind == UserSpeech::Kind::Surcoinche) {
    c.surcoincher = 0;
    Speak(0, "surcoinche");
  } else {
    Speak(0, "passcoinche");
  }
}

void DistributUI::ShowTrump() {
  Contract& c = model.deal.contract;
  c.fixed = true;
  // The ranks are set on the records in deal.cards. The hands point to those same records, so they
  // need no update of their own.
  rules::RankForTrump(model.deal.cards, c.suit);
  for (int k = 0; k < 4; ++k) {
    HUDPlayer* hud = Hud(k);
    if (!hud) continue;
    if (k == c.holder) {
      hud->setBidderPlayer(c.suit, c.value);
      hud->SetMultiplier(rules::ContractMultiplier(c.Coinched(), c.Surcoinched()));
    }
    // An absent coincher or surcoincher is -1, which matches none of the seats 0 to 3, so no mark
    // is drawn.
    if (k == c.coincher) hud->setCoinceTxt("C");
    if (k == c.surcoincher) hud->setCoinceTxt("SC");
  }
  table::Notices().contractFixed.Raise(rules::FixedNotice(c));
  ToastHelper::ShowToast(rules::TrumpToast(c.suit), 2);
  UpdateUserCards(true);
  // The bubbles go at 0.6 s, after the "trump" moment at 0.4 s, so they are still up when it is
  // raised.
  Invoke("ResetToolTip", 0.6, [this] { ResetToolTip(); });
  Invoke("Moment", 0.4, [this] { GetWorld().Moment("trump"); });
}

std::string DistributUI::getSuitName(CardType type) const { return rules::SuitName(type); }

void DistributUI::ResetToolTip() {
  for (int k = 0; k < 4; ++k) HideBubble(k);
}

// Makes a new panel for each question. The caller switches on the part it needs, and must handle
// null by ending its turn.
UserOptions* DistributUI::OpenOptions() {
  eng::Node* parent = screen ? screen->OptionParent() : nullptr;
  if (!parent) {
    eng::log::Error("no place for the bidding panel");
    return nullptr;
  }
  eng::Node* n = GetWorld().Instantiate(userOptionPrefeb, parent);
  UserOptions* panel = n ? n->Get<UserOptions>() : nullptr;
  if (!panel) eng::log::Error("the bidding panel template has no UserOptions");
  return panel;
}
