/*
 * Plays a logged game again by giving the table its recorded decks, speeches and cards, and checks
 * that the table logs the same rule events. Installed as DistributUI::Script, it answers NextDeck,
 * NextSpeech and NextCard from the line at next_ without consuming it. When the table then logs
 * what it did, OnLine compares the text with that same line and moves on only if they match. A
 * disagreement ends in Fail, which keeps the error and quits with code 1. SeatTable restores the
 * logged robots, dealer and rules, and Update handles the keys and closes the score card.
 */
#include "table/ReplayDirector.h"

#include <algorithm>
#include <set>

#include "hand/DistributUI.h"
#include "rules/Rules.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "state/GS.h"
#include "state/GameLog.h"
#include "state/Records.h"
#include "table/ScoreUI.h"

ReplayDirector* ReplayDirector::Inst = nullptr;

namespace {

constexpr int kTopBid = 180;  // the bidding panel's highest: capot with belote
constexpr int kOfficialTopValue = 160;  // official: numbers up to 160, then the capot
constexpr double kScoreCardSeconds = 2.5;

// Building the name again from its suit and value rejects any other spelling the two parsers might
// accept. Each card thus has one valid name, which the search for duplicates in NextDeck relies
// on.
bool IsCardName(const std::string& name) {
  const CardType suit = cardrules::SuitOfName(name);
  const int value = cardrules::ValueOfName(name);
  return suit != CardType::N && value >= 7 && value <= 14 && cardrules::NameOf(suit, value) == name;
}

// Under the official rules a bid may also be All trumps or No trumps.
CardType SuitOfCode(const std::string& code, bool official) {
  const CardType t = cardrules::SuitOfCode(code);
  // N stands for no usable suit here, and NextSpeech reports it as a bad bid.
  if (!official && (t == CardType::AT || t == CardType::NT)) return CardType::N;
  return t;
}

// An unknown word falls back to the Own rules. NextDeck tests a deal's own word beforehand, so
// there a bad word is an error instead.
RuleSet RulesOf(const std::string& word) { return ruleset::FromWord(word).value_or(RuleSet::Own); }

std::string Seat(int seat) {
  return "seat " + std::to_string(seat);
}

}  // namespace

ReplayDirector::ReplayDirector(replay::LoggedGame game, bool headless)
    : game_(std::move(game)), headless_(headless) {}

ReplayDirector::~ReplayDirector() {
  // Another director may have taken the pointer over by now, so it is cleared only if it still
  // leads here.
  if (DistributUI::Script == this) DistributUI::Script = nullptr;
}

// Seat 0's name and coins go in through the stored profile, which is why SeatTable fills only
// seats 1 to 3.
void ReplayDirector::PrepareStore(eng::IKeyValueStore& store, const replay::LoggedGame& game) {
  PlayerDetail player;
  player.username = game.seats[0].name;
  player.chip = game.seats[0].chip;
  store.SetString(keys::kMyProfile, ToJson(player));
}

void ReplayDirector::Awake() {
  DistributUI::Script = this;
  gamelog::SetLineObserver(
      [this](const std::string& ev, const std::string& text) { OnLine(ev, text); });
  if (!headless_)
    GetWorld().ShowToast("Replay: Space pauses, Right arrow goes to the next trick, Escape leaves",
                         1);
}

void ReplayDirector::OnDestroy() {
  // The observer captured this, so it has to be removed before the object goes; a line logged
  // later would otherwise call into a destroyed director.
  gamelog::SetLineObserver(nullptr);
  if (DistributUI::Script == this) DistributUI::Script = nullptr;
}

void ReplayDirector::SeatTable() {
  GS* gs = GS::Inst;
  if (!gs || gs->_playersUIInfo.size() < 4) return;
  // Seats have no line of their own to blame, so a missing robot is reported against the log's
  // first line. The log must hold at least one line.
  const int tableLine = game_.lines.front().number;
  for (int k = 1; k < 4; ++k) {
    const table::SeatInfo& want = game_.seats[k];
    auto& roster = gs->ROBODetails.RoboPlayerDetails;
    // Robots are matched by id, not by name or position. If one is missing the function returns
    // early, leaving the dealer and the rules unset.
    auto it = std::find_if(roster.begin(), roster.end(),
                           [&](const auto& r) { return r && r->userId == want.id; });
    if (it == roster.end()) {
      Fail(tableLine,
           Seat(k) + "'s robot " + std::to_string(want.id) + " is not in this game's roster");
      return;
    }
    // Coins as they stood then; the store they live in is thrown away.
    (*it)->chip = want.chip;
    gs->_playersUIInfo[k].detail = *it;
    gs->_playersUIInfo[k].pp = gs->RobotPicture(want.id);
  }
  gs->_Dealer = game_.dealer;
  // The logged game's rules, for this replay only: the player's choice stays stored as it was.
  gs->ruleSet = RulesOf(game_.rules);
}

void ReplayDirector::Update() {
  eng::World& w = GetWorld();
  eng::Input& in = w.input;
  if (!headless_ && in.BackPressed()) {
    w.Quit(0);
    return;
  }
  if (in.KeyPressed("Space")) {
    paused_ = !paused_;
    if (!headless_) w.ShowToast(paused_ ? "Paused" : "Playing", 0);
  }
  // The skip lasts until OnLine matches the next trick event, or until the game ends or the replay
  // fails.
  if (in.KeyPressed("Right") && !finished_ && !Failed()) skipping_ = true;
  ScoreUI* score = ScoreUI::Inst;
  if (!closing_ && score && score->isScoreOpen && !finished_) {
    // Set before the sequence starts, so that later updates do not start another one for the same
    // open card.
    closing_ = true;
    StartSequence(CloseScore(), "ReplayCloseScore");
  }
}

eng::Task ReplayDirector::CloseScore() {
  co_await eng::WaitGame{kScoreCardSeconds};
  // The score card stays open while the replay is paused.
  while (Held()) co_await eng::NextFrame{};
  eng::World& w = GetWorld();
  // Looked up again after the waits, since the card may have been closed or the panel may have
  // gone meanwhile.
  ScoreUI* s = ScoreUI::Inst;
  if (s && s->isScoreOpen && s->closeButton) w.input.Tap(s->closeButton->GetNode());
  while (ScoreUI::Inst && ScoreUI::Inst->isScoreOpen) co_await eng::NextFrame{};
  // Cleared only once the card is really shut; any earlier, Update would see it still open and
  // start a second close.
  closing_ = false;
}

// Keeps the first error and ignores later ones. The result is false in both cases, so a caller can
// fail and return in one statement.
bool ReplayDirector::Fail(int line, const std::string& why) {
  if (Failed()) return false;
  error_ = "line " + std::to_string(line) + ": " + why;
  skipping_ = false;
  eng::log::Error("the replay stops: " + error_);
  GetWorld().Quit(1);
  return false;
}

// Looks at the next line without moving past it; asking twice gives the same line. The text in
// what completes the error message, as in: a "play" event where seat 2 speaks.
const replay::LogLine* ReplayDirector::Expect(const char* ev, const std::string& what) {
  if (Failed()) return nullptr;
  if (next_ >= game_.lines.size()) {
    Fail(game_.lines.back().number, "the game's log ends where " + what);
    return nullptr;
  }
  const replay::LogLine& line = game_.lines[next_];
  if (line.ev != ev) {
    Fail(line.number, "a \"" + line.ev + "\" event where " + what);
    return nullptr;
  }
  return &line;
}

void ReplayDirector::OnLine(const std::string& ev, const std::string& text) {
  // Events that are not part of the rules are skipped on the table's side and never compared.
  if (!gamelog::IsRuleEvent(ev) || Failed() || finished_) return;
  if (next_ >= game_.lines.size()) {
    Fail(game_.lines.back().number, "the table goes on past the game's end with " + text);
    return;
  }
  const replay::LogLine& want = game_.lines[next_];
  if (want.text != text) {
    Fail(want.number, "the log has " + want.text + " where the table gives " + text);
    return;
  }
  // The one place where the replay advances: a deck, speech or card counts as used only after the
  // table has logged it in exactly the recorded text.
  ++next_;
  if (ev == "trick") skipping_ = false;
  if (ev == "game_end") {
    finished_ = true;
    skipping_ = false;
    eng::log::Info("the replay reached the game's end");
    // With a window open the replay stays on the finished table until the user leaves.
    if (headless_) GetWorld().Quit(0);
  }
}

bool ReplayDirector::NextDeck(std::vector<std::string>& deck) {
  const replay::LogLine* line = Expect("deal", "a deal is dealt");
  if (!line) return false;
  // A deal played after a change in the settings names its rules.
  if (GS* gs = GS::Inst) {
    // Starts from the game's rules at every deal, so a deal that names none goes back to them even
    // after one that named others.
    std::string word = game_.rules;
    if (line->json.contains("rules") && (!eng::ReadString(line->json, "rules", word) || !ruleset::FromWord(word)))
      return Fail(line->number, "the deal's rules are not \"own\" or \"official\"");
    gs->ruleSet = RulesOf(word);
  }
  deck.clear();
  const auto it = line->json.find("deck");
  if (it == line->json.end() || !it->is_array() || it->size() != 32)
    return Fail(line->number, "the deck is not a list of 32 cards");
  // 32 valid names without a repeat, from four suits of eight values, are the whole pack, so no
  // separate search for missing cards is needed.
  std::set<std::string> seen;
  for (const auto& card : *it) {
    // An entry that is not a string is turned into its JSON text, only so that the error can show
    // it.
    const std::string name = card.is_string() ? card.get<std::string>() : card.dump();
    if (!card.is_string() || !IsCardName(name))
      return Fail(line->number, "the deck holds " + name + ", not a card");
    if (!seen.insert(name).second) return Fail(line->number, "the deck holds " + name + " twice");
    deck.push_back(name);
  }
  return true;
}

bool ReplayDirector::NextSpeech(int seat, const TableModel& model, ScriptSpeech& out) {
  const Contract& c = model.deal.contract;
  const bool answer = c.coincher != -1;  // the user's answer to a robot's coinche
  const replay::LogLine* line =
      Expect("speak", answer ? "the player answers a coinche" : Seat(seat) + " speaks");
  if (!line) return false;
  int said = -1;
  std::string action;
  if (!eng::ReadInt(line->json, "seat", said) || !eng::ReadString(line->json, "action", action))
    return Fail(line->number, "a speech without a seat and an action");
  // A robot's coinche names the robot who coinches, which may be the other robot.
  const bool robotCoinche = action == "coinche" && seat != 0 && (said == 1 || said == 3);
  // At seat 1's turn a coinche logged for seat 3 is accepted, while one logged for seat 0 stops
  // the replay.
  if (said != seat && !robotCoinche)
    return Fail(line->number, Seat(said) + " speaks at " + Seat(seat) + "'s turn");
  using K = ScriptSpeech::Kind;
  out = ScriptSpeech{};
  if (answer) {
    // Once a contract is coinched only these two answers fit; an ordinary pass or bid is refused.
    if (action != "surcoinche" && action != "passcoinche")
      return Fail(line->number, "\"" + action + "\" where the player answers a coinche");
    out.kind = action == "surcoinche" ? K::Surcoinche : K::PassCoinche;
    return true;
  }
  if (action == "pass") {
    out.kind = K::Pass;
  } else if (action == "bid") {
    std::string letter;
    const bool official = model.deal.variant == rules::Variant::Official;
    if (!eng::ReadInt(line->json, "value", out.value) ||
        !eng::ReadString(line->json, "suit", letter) ||
        (out.suit = SuitOfCode(letter, official)) == CardType::N)
      return Fail(line->number, "a bid without a value and a suit");
    // The Own rules allow bids up to 180. The official ones stop at 160, with the capot's value as
    // the single exception above that.
    const bool inRange = official ? out.value <= kOfficialTopValue || out.value == rules::kCapotContract
                                  : out.value <= kTopBid;
    // With 100 standing, 110 passes, but 100 is not higher and 115 is not a multiple of 10.
    if (out.value % 10 != 0 || out.value <= c.value || !inRange)
      return Fail(line->number,
                  "a bid of " + std::to_string(out.value) + " over " + std::to_string(c.value) +
                      " is not allowed (a multiple of 10 above the standing bid, at most " +
                      (official ? std::to_string(kOfficialTopValue) + ", or the capot's " +
                                      std::to_string(rules::kCapotContract)
                                : std::to_string(kTopBid)) +
                      ")");
    out.kind = K::Bid;
  } else if (action == "coinche") {
    // Judged by the seat named in the line, which may differ from the seat whose turn it is. A
    // holder of -1 means there is no contract to coinche.
    if (c.holder == -1 || seats::Side(c.holder) == seats::Side(said))
      return Fail(line->number, Seat(said) + " may coinche only a contract of the other side");
    out.kind = K::Coinche;
    out.coincher = said;
  } else {
    return Fail(line->number, "\"" + action + "\" is not a speech at " + Seat(seat) + "'s turn");
  }
  return true;
}

// Gives back the pointer held in the model's own hand, not a new card, or null once the replay has
// failed. The hand itself is left unchanged.
CARD* ReplayDirector::NextCard(int seat, const TableModel& model) {
  const replay::LogLine* line = Expect("play", Seat(seat) + " plays");
  if (!line) return nullptr;
  int played = -1;
  std::string name;
  if (!eng::ReadInt(line->json, "seat", played) || !eng::ReadString(line->json, "card", name)) {
    Fail(line->number, "a play without a seat and a card");
    return nullptr;
  }
  if (played != seat) {
    Fail(line->number, Seat(played) + " plays at " + Seat(seat) + "'s turn");
    return nullptr;
  }
  const auto& hand = model.deal.hands[seat];
  auto it = std::find_if(hand.begin(), hand.end(),
                         [&](const CARD* c) { return c && c->card_name == name; });
  if (it == hand.end()) {
    Fail(line->number, name + " is not in " + Seat(seat) + "'s hand");
    return nullptr;
  }
  const DealModel& deal = model.deal;
  // The rules are checked before the card is handed over, so a forbidden play is reported against
  // its line in the log and does not reach the table.
  if (rules::RefusedDuty(**it, hand, deal.trick, deal.contract.Trump(), deal.variant) != rules::Duty::None) {
    Fail(line->number, Seat(seat) + " may not play " + name + " on this trick");
    return nullptr;
  }
  return *it;
}
