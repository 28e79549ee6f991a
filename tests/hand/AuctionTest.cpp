// The auction at a real table: robots' bids, passes and coinches, the deal
// thrown in, and the user speaking through the bidding panel's own buttons
// and slider. Hands are laid out and the robots' draws forced before the
// auction opens, so each case plays the same way every time.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "../scenarios/TableFixture.h"
#include "hand/CardCell.h"
#include "hand/UserOptions.h"
#include "hand/Views.h"
#include "platform/Json.h"
#include "table/AuctionRecap.h"
#include "state/GameLog.h"
#include "table/ScoreUI.h"

namespace {

// L hearts, K spades, S diamonds, F clubs; 11 jack, 12 queen, 13 king, 14 ace.
using Hands = std::map<int, std::vector<std::string>>;

// The user holds every jack and nine bar the spade jack: no robot can then
// rate a suit at 30 unless it is given the spade jack and ten.
const std::vector<std::string> kJacksAndNines = {"L_11", "S_11", "F_11", "L_9", "K_9", "S_9", "F_9", "L_7"};
// With every jack and nine no robot suit rates above 28.
const std::vector<std::string> kAllJacksAndNines = {"L_11", "K_11", "S_11", "F_11", "L_9", "K_9", "S_9", "F_9"};
const std::vector<std::string> kSpadeJackTen = {"K_11", "K_10"};

// A failing case prints by its name.
template <class Case>
  requires requires(const Case& c) { c.name; }
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

enum class UserDoes { Nothing, Pass, Bid80Hearts };

class Auction : public TableFixture {
 protected:
  void TearDown() override {
    gamelog::Close();
    std::filesystem::remove(path_);
  }

  // A table whose dealer is `dealer`, run until every hand is full: the
  // auction opens a moment later.
  void Dealt(int dealer, uint64_t seed = 7) {
    std::filesystem::remove(path_);
    gamelog::Open(path_);
    StartTable(seed, 500, 1000, dealer);
    ASSERT_TRUE(RunUntil(
        [this] {
          if (!Dist().model.deal.deck.empty() || Play().PlayersData.size() != 4) return false;
          for (auto& hand : Dist().model.deal.hands)
            if (hand.size() != 8) return false;
          return true;
        },
        30));
    ASSERT_TRUE(Speeches().empty()) << "the auction opened before the hands could be laid out";
  }

  // Gives the named cards of this deal to the seats; the other cards fill
  // the rest of the hands in dealing order. The user's card views follow.
  void Layout(const Hands& fixed) {
    std::map<std::string, CARD*> byName;
    for (auto& c : Dist().DealCards()) byName[c->card_name] = c.get();
    std::set<CARD*> used;
    std::array<std::vector<CARD*>, 4> hands;
    for (const auto& [seat, names] : fixed) {
      ASSERT_LE(names.size(), 8u);
      for (const auto& n : names) {
        ASSERT_TRUE(byName.count(n)) << n;
        ASSERT_TRUE(used.insert(byName[n]).second) << n << " given twice";
        hands[seat].push_back(byName[n]);
      }
    }
    std::vector<CARD*> rest;
    for (auto& c : Dist().DealCards())
      if (!used.count(c.get())) rest.push_back(c.get());
    auto next = rest.begin();
    for (auto& hand : hands)
      while (hand.size() < 8) hand.push_back(*next++);
    for (int s = 0; s < 4; ++s) Dist().model.deal.hands[s] = hands[s];
    ASSERT_EQ(Dist().UserCards.size(), 8u);
    for (size_t i = 0; i < 8; ++i) {
      CardCell* v = Dist().UserCards[i];
      v->_card = hands[0][i];
      Dist().ShowCardWithImage(v);
    }
  }

  // The next panel once it is up and has finished rising into place; the
  // last one may still be leaving.
  UserOptions* Panel() {
    const bool up = RunUntil(
        [this] {
          UserOptions* p = UserOptions::Inst;
          return p && p != lastPanel_.Get() && (p->_optionsObj->ActiveSelf() || p->_coincherOptionObj->ActiveSelf());
        },
        30);
    if (!up) return nullptr;
    lastPanel_ = UserOptions::Inst;
    Run(0.4);
    return lastPanel_.Get();
  }

  // A tap, and the frame that handles it.
  void Tap(eng::Button* b) {
    ASSERT_NE(b, nullptr);
    world.input.Tap(b->GetNode());
    world.Step(1.0 / 60);
  }

  // Drags the slider's knob from the middle of the track to the point that
  // stands for `value`, as a finger would.
  void DragTo(UserOptions* p, float value) {
    eng::Slider* s = p->_valueSlider;
    eng::Node* track = s->GetNode();
    const eng::Rect r = track->LocalRect();
    const float t = (value - s->minValue) / (s->maxValue - s->minValue);
    const eng::Vec2 target = track->WorldMatrix().Apply({r.x + t * r.w, r.y + r.h / 2});
    world.input.Drag(track, target - eng::Input::CentreOf(track), 8);
    world.Step(1.0 / 60);
  }

  // What the seats said, in order: "1 pass", "0 bid 80 L", "3 coinche".
  std::vector<std::string> Speeches() const {
    std::vector<std::string> out;
    for (const auto& j : Events("speak")) {
      std::ostringstream s;
      s << j["seat"].get<int>() << ' ' << j["action"].get<std::string>();
      if (j.contains("value")) s << ' ' << j["value"].get<int>() << ' ' << j["suit"].get<std::string>();
      out.push_back(s.str());
    }
    return out;
  }

  std::vector<eng::Json> Events(const std::string& ev) const {
    std::vector<eng::Json> out;
    std::ifstream in(path_);
    std::string line;
    while (std::getline(in, line))
      if (auto j = eng::ParseJson(line); j && (*j)["ev"] == ev) out.push_back(*j);
    return out;
  }

  bool SeatHasSpoken(int seat) const {
    for (const auto& s : Speeches())
      if (s.rfind(std::to_string(seat) + " ", 0) == 0) return true;
    return false;
  }

  ToolTipMsg& Bubble(int seat) { return *Play()._players[seat]->_playerTooltip; }
  std::string BubbleText(int seat) { return Bubble(seat).msg->GetText(); }
  bool Glows(int seat) { return Play()._players[seat]->_playerGlowObj->ActiveSelf(); }
  bool Labelled(int seat) { return Play()._players[seat]->_coincheLbl->localScale.x == 1.f; }
  std::string Label(int seat) { return Play()._players[seat]->_coincheTxt->GetText(); }

  // The user's first speaking turn: bids 80 in hearts as the panel offers it, or passes.
  void UserSpeaks(UserDoes what) {
    if (what == UserDoes::Nothing) return;
    UserOptions* p = Panel();
    ASSERT_NE(p, nullptr);
    Tap(what == UserDoes::Pass ? p->passButton : p->suitButtons[0]);
  }

  // The user bids `value` in hearts at the first turn.
  void UserBids(float value) {
    UserOptions* p = Panel();
    ASSERT_NE(p, nullptr);
    DragTo(p, value);
    Tap(p->suitButtons[0]);
  }

  eng::Ref<UserOptions> lastPanel_;
  std::string path_ = (std::filesystem::temp_directory_path() /
                       ("coinche_auction_" + std::to_string(::getpid()) + ".jsonl"))
                          .string();
};

// ---- A deal nobody bids on ----

TEST_F(Auction, ThreePassesThrowTheDealInAndTheSameDealerDealsAgain) {
  Dealt(0);  // the user deals: seats 1, 2 and 3 speak first
  Layout({{0, kAllJacksAndNines}});
  bool panelSeen = false;
  ASSERT_TRUE(RunUntil(
      [&] {
        panelSeen = panelSeen || UserOptions::Inst;
        return Dist().model.deal.contract.speakers == 4;
      },
      10));

  EXPECT_EQ(Speeches(), (std::vector<std::string>{"1 pass", "2 pass", "3 pass"}));
  EXPECT_EQ(Events("thrown_in").size(), 1u);
  EXPECT_FALSE(panelSeen) << "the dealer was asked to speak";
  EXPECT_TRUE(Dist().UserCards.empty());
  for (int s = 0; s < 4; ++s) {
    EXPECT_FALSE(Bubble(s).Shown()) << "seat " << s;
    EXPECT_FALSE(Glows(s)) << "seat " << s;
  }

  Run(1.9);
  EXPECT_TRUE(Dist().model.deal.deck.empty()) << "dealt again before 2 s";
  EXPECT_EQ(DistributUI::Inst->model.score.roundNumber, 0);
  Run(0.2);
  EXPECT_EQ(Dist().model.deal.deck.size(), 32u) << "no new deal 2 s after the throw-in";
  EXPECT_EQ(DistributUI::Inst->model.score.roundNumber, 1);
  EXPECT_EQ(Gs()._Dealer, 0);
  EXPECT_EQ(Dist().model.deal.first, 1);
  EXPECT_EQ(Dist().model.deal.contract.suit, CardType::N);

  ASSERT_TRUE(RunUntil([this] { return Events("deal").size() == 2; }, 20));
  EXPECT_EQ(Events("deal")[1]["dealer"], 0);
  EXPECT_EQ(Events("deal")[1]["first"], 1);
  EXPECT_FALSE(SeatHasSpoken(0));
}

// ---- One robot's turn ----

struct RobotCase {
  const char* name;
  int dealer;
  Hands hands;
  std::vector<int> draws;  // thresholds, then partner draws, in the order the turns take them
  UserDoes user;           // what the user does if his turn comes before the robot's
  int seat;                // the robot under test
  std::string said;        // its first speech
  std::string bubble;
  CardType bestSuit;
  int strength;
};

class RobotTurn : public Auction, public ::testing::WithParamInterface<RobotCase> {};

TEST_P(RobotTurn, BidsTenMoreInItsBestSuitOrPasses) {
  const RobotCase& c = GetParam();
  Dealt(c.dealer);
  Layout(c.hands);
  for (int d : c.draws) world.random.ForceNext({d});
  UserSpeaks(c.user);
  ASSERT_TRUE(RunUntil([&] { return SeatHasSpoken(c.seat); }, 10));

  const auto said = Speeches();
  const std::string mine = *std::find_if(said.begin(), said.end(), [&](const std::string& s) {
    return s.rfind(std::to_string(c.seat) + " ", 0) == 0;
  });
  EXPECT_EQ(mine, c.said);
  EXPECT_EQ(BubbleText(c.seat), c.bubble);
  EXPECT_TRUE(Bubble(c.seat).Shown());
  const bool bid = c.said.find("bid") != std::string::npos;
  EXPECT_EQ(Dist().model.deal.contract.lastBid[c.seat]._type, bid ? c.bestSuit : CardType::N);
  EXPECT_EQ(Dist().model.deal.contract.lastBid[c.seat]._suitValue, bid ? c.strength : 0);
  if (bid) {
    EXPECT_EQ(Dist().model.deal.contract.holder, c.seat);
    EXPECT_EQ(Dist().model.deal.contract.suit, c.bestSuit);
  }
}

// Spades 30 (jack and ten), nothing else of worth.
const std::vector<std::string> kSpades30 = {"K_11", "K_10", "L_7", "L_8", "S_7", "S_8", "F_7", "F_8"};
// Hearts 29 (nine, ace, king), the rest below 10.
const std::vector<std::string> kHearts29 = {"L_9", "L_14", "L_13", "K_7", "K_8", "S_12", "S_13", "F_12"};
// Hearts 29 with other small cards; and a hand that bids nothing.
const std::vector<std::string> kHearts29b = {"L_9", "L_14", "L_13", "K_12", "K_13", "S_13", "F_13", "L_7"};
const std::vector<std::string> kWeak = {"K_7", "K_8", "S_7", "S_8", "F_7", "F_8", "S_12", "F_12"};

INSTANTIATE_TEST_SUITE_P(
    Cases, RobotTurn,
    ::testing::Values(
        RobotCase{"ThirtyAtSeventyBidsEighty", 0, {{1, kSpades30}}, {130}, UserDoes::Nothing, 1, "1 bid 80 K",
                  "80-Spades", CardType::K, 30},
        RobotCase{"TwentyNineAtSeventyPasses", 0, {{1, kHearts29}}, {130}, UserDoes::Nothing, 1, "1 pass", "Pass",
                  CardType::L, 29},
        // Seat 3 bids 80, the user passes, seat 1 is weak but its partner holds the contract.
        RobotCase{"PartnerHoldsDrawSevenBids", 2, {{3, kSpades30}, {1, kHearts29}}, {159, 159, 7}, UserDoes::Pass, 1,
                  "1 bid 90 L", "90-Hearts", CardType::L, 29},
        RobotCase{"PartnerHoldsDrawNineBids", 2, {{3, kSpades30}, {1, kHearts29}}, {159, 159, 9}, UserDoes::Pass, 1,
                  "1 bid 90 L", "90-Hearts", CardType::L, 29},
        RobotCase{"PartnerHoldsDrawSixPasses", 2, {{3, kSpades30}, {1, kHearts29}}, {159, 159, 6}, UserDoes::Pass,
                  1, "1 pass", "Pass", CardType::L, 29},
        // The user bids 80; seat 2 is the user's partner.
        RobotCase{"UserHoldsPartnerSeatTwoBids", 3, {{1, kWeak}, {2, kHearts29b}}, {159, 159, 7},
                  UserDoes::Bid80Hearts, 2, "2 bid 90 L", "90-Hearts", CardType::L, 29},
        // The user is seat 1's opponent: no partner draw, the forced 9 is never read.
        RobotCase{"OpponentHoldsNoPartnerRule", 3, {{1, kHearts29}}, {159, 9}, UserDoes::Bid80Hearts, 1, "1 pass",
                  "Pass", CardType::L, 29}),
    [](const auto& info) { return std::string(info.param.name); });

// Two strong robots of one side outbid each other by the strength test up to
// 140, by their strong earlier bids up to 160, and never past it; their own
// side's contract is never coinched, whatever threshold is drawn.
TEST_F(Auction, StrongRobotsClimbToOneHundredSixtyAndStop) {
  Dealt(0);
  Layout({{1, {"K_7", "K_8", "K_9", "K_10", "K_11", "K_12", "K_13", "K_14"}},
          {3, {"L_7", "L_8", "L_9", "L_10", "L_11", "L_12", "L_13", "L_14"}},
          {0, {"S_11", "S_9", "F_11", "F_9", "S_14", "F_14", "S_10", "F_10"}}});
  int userTurns = 0;
  while (!Dist().model.deal.contract.fixed) {
    ASSERT_TRUE(RunUntil([this] { return UserOptions::Inst || Dist().model.deal.contract.fixed; }, 10));
    if (Dist().model.deal.contract.fixed) break;
    UserOptions* p = Panel();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->_coincherObj->ActiveSelf()) << "a contract of the other side may be coinched";
    Tap(p->passButton);
    ++userTurns;
    ASSERT_LE(userTurns, 10) << "the auction does not end";
    Run(0.4);
  }
  const std::vector<std::string> expected = {
      "1 bid 80 K",  "2 pass", "3 bid 90 L",  "0 pass", "1 bid 100 K", "2 pass", "3 bid 110 L",
      "0 pass",      "1 bid 120 K", "2 pass", "3 bid 130 L", "0 pass", "1 bid 140 K", "2 pass",
      "3 bid 150 L", "0 pass", "1 bid 160 K", "2 pass", "3 pass", "0 pass"};
  EXPECT_EQ(Speeches(), expected);
  const auto contract = Events("contract");
  ASSERT_EQ(contract.size(), 1u);
  EXPECT_EQ(contract[0].dump(), R"({"ev":"contract","holder":1,"value":160,"suit":"K","coinche":-1,"surcoinche":-1})");
}

// ---- Robots coinche the user's high contracts ----

struct CoincheCase {
  const char* name;
  float userBid;  // where the slider is dragged
  int threshold;
  int draw;       // 0 to 5: seat 3 coinches, 6 to 9: seat 1
  int coincher;   // -1: no coinche
};

class RobotsCoinche : public Auction, public ::testing::WithParamInterface<CoincheCase> {};

TEST_P(RobotsCoinche, AContractAtOrAboveTheThreshold) {
  const CoincheCase& c = GetParam();
  Dealt(3);  // the user speaks first
  Layout({{1, kWeak}});
  world.random.ForceNext({c.threshold, c.draw});
  UserBids(c.userBid);
  const int value = std::min(180, static_cast<int>(c.userBid) / 10 * 10);
  const std::string bid = "0 bid " + std::to_string(value) + " L";
  ASSERT_TRUE(RunUntil([this] { return Speeches().size() >= 2; }, 5));

  if (c.coincher < 0) {
    EXPECT_EQ(Speeches(), (std::vector<std::string>{bid, "1 pass"}));
    EXPECT_EQ(Dist().model.deal.contract.coincher, -1);
    return;
  }
  EXPECT_EQ(Speeches(), (std::vector<std::string>{bid, std::to_string(c.coincher) + " coinche"}));
  EXPECT_EQ(Dist().model.deal.contract.coincher, c.coincher);
  EXPECT_EQ(BubbleText(c.coincher), "Coinche");
  EXPECT_TRUE(Bubble(c.coincher).Shown());
  EXPECT_TRUE(Glows(c.coincher));

  // A second after the coinche the user is asked to surcoinche or pass.
  Run(0.9);
  EXPECT_EQ(UserOptions::Inst, nullptr);
  UserOptions* p = Panel();
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->_coincherOptionObj->ActiveSelf());
  EXPECT_FALSE(p->_optionsObj->ActiveSelf());
  EXPECT_EQ(p->_coincheTxt->GetText(), Play()._players[c.coincher]->_playerName->GetText() + " coinches !");
  EXPECT_TRUE(Glows(0));
  EXPECT_FALSE(Dist().model.deal.contract.fixed);
  EXPECT_EQ(Speeches().size(), 2u) << "the auction went on after the coinche";
}

INSTANTIATE_TEST_SUITE_P(Cases, RobotsCoinche,
                         ::testing::Values(CoincheCase{"OneSixtyTopThreshold", 163, 159, 5, 3},
                                           CoincheCase{"OneSixtyLowThreshold", 163, 130, 6, 1},
                                           CoincheCase{"Capot", 173, 159, 0, 3},
                                           CoincheCase{"CapotBelote", 400, 145, 9, 1},
                                           CoincheCase{"EqualToThreshold", 153, 150, 2, 3},
                                           CoincheCase{"BelowThreshold", 153, 151, 2, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- After a robot's coinche: surcoinche or pass ----

struct SecondChoiceCase {
  const char* name;
  bool surcoinche;
  const char* said;
  int surcoincher;
};

class AfterRobotCoinche : public Auction, public ::testing::WithParamInterface<SecondChoiceCase> {};

TEST_P(AfterRobotCoinche, StartsPlayWithTheMarks) {
  const SecondChoiceCase& c = GetParam();
  Dealt(3);
  world.random.ForceNext({140, 2});  // seat 3 coinches
  UserBids(163);
  UserOptions* p = Panel();
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(p->_coincherOptionObj->ActiveSelf());
  // The panel says who coinched, in dark ink on its cream card, and what is
  // at stake: the contract, now twice, and four times surcoinched.
  EXPECT_EQ(p->_coincheTxt->GetText(), Play()._players[3]->_playerName->GetText() + " coinches !");
  const eng::Color ink = p->_coincheTxt->color;
  EXPECT_LT(0.2126f * ink.r + 0.7152f * ink.g + 0.0722f * ink.b, 0.3f) << "the caption is too light to read";
  EXPECT_EQ(p->coinchedValue->GetText(), "160 Hearts");
  ASSERT_NE(p->coinchedTrump->picture, nullptr);
  EXPECT_EQ(p->coinchedTrump->picture->name, "trump_L");
  EXPECT_EQ(p->coinchedTimes->GetText(), "\u00d72");
  EXPECT_EQ(p->surcoincheButton->GetNode()->GetInChildren<eng::Text>()->GetText(), "Surcoinche \u00d74");
  EXPECT_EQ(p->passCoincheButton->GetNode()->GetInChildren<eng::Text>()->GetText(), "Pass \u00d72");
  Tap(c.surcoinche ? p->surcoincheButton : p->passCoincheButton);
  Tap(c.surcoinche ? p->passCoincheButton : p->surcoincheButton);  // too late: the panel is dead
  world.Step(1.0 / 60);

  EXPECT_EQ(Speeches(), (std::vector<std::string>{"0 bid 160 L", "3 coinche", c.said}));
  EXPECT_TRUE(Dist().model.deal.contract.fixed);
  EXPECT_EQ(Dist().model.deal.contract.surcoincher, c.surcoincher);
  const auto contract = Events("contract");
  ASSERT_EQ(contract.size(), 1u);
  EXPECT_EQ(contract[0]["holder"], 0);
  EXPECT_EQ(contract[0]["value"], 160);
  EXPECT_EQ(contract[0]["coinche"], 3);
  EXPECT_EQ(contract[0]["surcoinche"], c.surcoincher);

  EXPECT_TRUE(Play()._players[0]->contractObj->ActiveSelf());
  EXPECT_EQ(Play()._players[0]->contrctTxt->GetText(), "160");
  EXPECT_TRUE(Labelled(3));
  EXPECT_EQ(Label(3), "C");
  EXPECT_EQ(Labelled(0), c.surcoinche);
  if (c.surcoinche) {
    EXPECT_EQ(Label(0), "SC");
  }
  EXPECT_FALSE(Labelled(1));
  EXPECT_FALSE(Labelled(2));

  Run(0.35);
  EXPECT_EQ(UserOptions::Inst, nullptr) << "the panel stays after the choice";
}

INSTANTIATE_TEST_SUITE_P(Cases, AfterRobotCoinche,
                         ::testing::Values(SecondChoiceCase{"Surcoinche", true, "0 surcoinche", 0},
                                           SecondChoiceCase{"Pass", false, "0 passcoinche", -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The user's coinche ----

struct CoincheOptionCase {
  const char* name;
  int dealer;
  int bidder;  // the robot given the spade jack and ten, -1 none
  std::vector<int> draws;
  bool offered;
};

class CoincheOption : public Auction, public ::testing::WithParamInterface<CoincheOptionCase> {};

TEST_P(CoincheOption, OnlyAgainstTheOtherSidesContract) {
  const CoincheOptionCase& c = GetParam();
  Dealt(c.dealer);
  Hands hands{{0, kJacksAndNines}};
  if (c.bidder >= 0) hands[c.bidder] = kSpadeJackTen;
  Layout(hands);
  for (int d : c.draws) world.random.ForceNext({d});
  UserOptions* p = Panel();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(Dist().model.deal.contract.holder, c.bidder);
  EXPECT_TRUE(p->_optionsObj->ActiveSelf());
  EXPECT_FALSE(p->_coincherOptionObj->ActiveSelf());
  EXPECT_EQ(p->_coincherObj->ActiveSelf(), c.offered);
  EXPECT_TRUE(Glows(0));
  EXPECT_FALSE(Glows(1) || Glows(2) || Glows(3));
  if (!c.offered) {
    // A tap where the hidden button sits does not coinche.
    world.input.Tap(p->_coincherObj);
    world.Step(1.0 / 60);
    EXPECT_EQ(Dist().model.deal.contract.coincher, -1);
    EXPECT_FALSE(SeatHasSpoken(0));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CoincheOption,
    ::testing::Values(CoincheOptionCase{"NobodyHasBid", 3, -1, {}, false},
                      CoincheOptionCase{"PartnerHolds", 1, 2, {159, 159}, false},
                      CoincheOptionCase{"LeftOpponentHolds", 0, 1, {159, 159, 159, 0}, true},
                      CoincheOptionCase{"RightOpponentHolds", 2, 3, {159}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Auction, UserCoincheStartsPlayASecondLaterMarkedC) {
  Dealt(2);  // seat 3 speaks first and bids 80 in spades
  Layout({{0, kJacksAndNines}, {3, kSpadeJackTen}});
  world.random.ForceNext({159});
  UserOptions* p = Panel();
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(p->_coincherObj->ActiveSelf());
  Tap(p->coincheButton);
  EXPECT_EQ(Dist().model.deal.contract.coincher, 0);
  EXPECT_EQ(Speeches(), (std::vector<std::string>{"3 bid 80 K", "0 coinche"}));

  Run(0.9);
  EXPECT_FALSE(Dist().model.deal.contract.fixed) << "play started before a second had passed";
  EXPECT_FALSE(Labelled(0));
  Run(0.2);
  ASSERT_TRUE(Dist().model.deal.contract.fixed);
  EXPECT_TRUE(Labelled(0));
  EXPECT_EQ(Label(0), "C");
  for (int s = 1; s < 4; ++s) EXPECT_FALSE(Labelled(s)) << "seat " << s;
  EXPECT_TRUE(Play()._players[3]->contractObj->ActiveSelf());
  EXPECT_EQ(Play()._players[3]->contrctTxt->GetText(), "80");
  const auto contract = Events("contract");
  ASSERT_EQ(contract.size(), 1u);
  EXPECT_EQ(contract[0].dump(), R"({"ev":"contract","holder":3,"value":80,"suit":"K","coinche":0,"surcoinche":-1})");

  // The robots never surcoinche: the next thing is the first card, from the seat after the dealer.
  ASSERT_TRUE(RunUntil([this] { return !Events("play").empty(); }, 5));
  EXPECT_EQ(Events("play")[0]["seat"], 3);
  EXPECT_EQ(Dist().model.deal.contract.surcoincher, -1);
  EXPECT_EQ(Speeches().size(), 2u);
  EXPECT_EQ(UserOptions::Inst, nullptr);
}

// ---- The auction in view ----

// Each seat's bubble holds only its latest word; the recap beside the table
// holds every word of the auction, seat by seat, until the first card is
// played, when it goes and every bubble is down.
TEST_F(Auction, TheWholeAuctionStaysInViewUntilTheFirstCard) {
  Dealt(0);  // seat 1 speaks first and leads the first trick
  Layout({{0, kJacksAndNines}, {1, kSpadeJackTen}, {2, kWeak}});
  AuctionRecap* recap = AuctionRecap::Inst;
  ASSERT_NE(recap, nullptr);
  EXPECT_FALSE(recap->Showing()) << "shown before anyone spoke";

  // What each seat said, as the recap writes it, from the game log.
  auto expected = [this](int seat) {
    static const std::map<std::string, std::string> kPips = {
        {"L", "\u2665"}, {"K", "\u2660"}, {"S", "\u2666"}, {"F", "\u2663"}};
    std::vector<std::string> words;
    for (const auto& j : Events("speak")) {
      if (j["seat"] != seat) continue;
      const std::string a = j["action"];
      if (a == "bid")
        words.push_back(std::to_string(j["value"].get<int>()) + kPips.at(j["suit"].get<std::string>()));
      else
        words.push_back(a == "coinche" ? "Coinche" : a == "surcoinche" ? "Surcoinche" : "Pass");
    }
    std::string out;
    if (words.size() > AuctionRecap::kShownPerSeat) {
      words.erase(words.begin(), words.end() - AuctionRecap::kShownPerSeat);
      out = "\u2026";
    }
    for (const auto& w : words) out += (out.empty() ? "" : "  ") + w;
    return out;
  };
  auto expectRecap = [&](const std::string& when) {
    SCOPED_TRACE(when);
    EXPECT_TRUE(recap->Showing());
    for (int seat = 0; seat < 4; ++seat) EXPECT_EQ(recap->SaidBy(seat), expected(seat)) << "seat " << seat;
    // The lines run in speaking order from seat 1, each with its seat's name.
    for (int line = 0; line < 4; ++line)
      EXPECT_EQ(recap->names[line]->GetText(), Play()._players[(1 + line) % 4]->_playerName->GetText());
  };

  int userTurns = 0;
  while (!Dist().model.deal.contract.fixed) {
    ASSERT_TRUE(RunUntil(
        [this] {
          UserOptions* p = UserOptions::Inst;
          return Dist().model.deal.contract.fixed ||
                 (p && p != lastPanel_.Get() && p->_optionsObj->ActiveSelf());
        },
        30));
    if (Dist().model.deal.contract.fixed) break;
    UserOptions* p = Panel();
    ASSERT_NE(p, nullptr);
    expectRecap("at the user's turn " + std::to_string(++userTurns));
    if (userTurns == 1) {
      Tap(p->plusButton);  // a step over the lowest bid
      Tap(p->suitButtons[0]);
    } else {
      Tap(p->passButton);
    }
  }
  ASSERT_GE(userTurns, 1);
  EXPECT_EQ(recap->SaidBy(1).rfind("80\u2660", 0), 0u) << "seat 1 did not open at 80 in spades";

  // The trump is fixed; the bubbles go, the recap stays until the first card.
  Run(0.7);
  expectRecap("with the trump fixed");
  for (int seat = 0; seat < 4; ++seat) EXPECT_FALSE(Bubble(seat).Shown()) << "seat " << seat << "'s bubble";
  ASSERT_TRUE(RunUntil([this] { return !Events("play").empty(); }, 10));
  EXPECT_FALSE(recap->Showing()) << "the recap stayed after the first card";
  Run(0.3);
  EXPECT_FALSE(recap->view->ActiveSelf());
  // Nor does anything come back while the trick goes round to the user.
  ASSERT_TRUE(RunUntil([this] { return Events("play").size() >= 3; }, 30));
  EXPECT_FALSE(recap->view->ActiveSelf());
  for (int seat = 0; seat < 4; ++seat) {
    EXPECT_FALSE(Bubble(seat).Shown()) << "seat " << seat << "'s bid bubble is up during play";
    EXPECT_EQ(Bubble(seat).GetNode()->localScale.x, 0.f) << "seat " << seat;
  }
}

// ---- The slider ----

TEST_F(Auction, SliderStartsAtTheLowestBidAndSnapsToTens) {
  Dealt(3);
  UserOptions* p = Panel();
  ASSERT_NE(p, nullptr);
  eng::Slider* s = p->_valueSlider;
  EXPECT_EQ(s->Value(), 80.f);
  EXPECT_EQ(s->minValue, 50.f);
  EXPECT_EQ(s->maxValue, 180.f);
  EXPECT_EQ(p->_valueTxt->GetText(), "80");

  struct Step {
    float to;
    float value;  // what the slider holds afterwards; 0: where it was dragged
    const char* caption;
  };
  const Step steps[] = {
      {55, 80, "80"},     {150, 0, "150"},      {163, 0, "160"},          {158, 0, "150"},
      {173, 0, "Capot"},  {179, 0, "Capot"},    {400, 180, "Capot Belote"}, {-100, 80, "80"},
      {87, 0, "80"},
  };
  for (const Step& st : steps) {
    SCOPED_TRACE(st.to);
    DragTo(p, st.to);
    EXPECT_NEAR(s->Value(), st.value ? st.value : st.to, 0.5f);
    EXPECT_EQ(p->_valueTxt->GetText(), st.caption);
  }
  Tap(p->suitButtons[0]);
  EXPECT_EQ(Speeches(), (std::vector<std::string>{"0 bid 80 L"}));
  EXPECT_EQ(Dist().model.deal.contract.value, 80);
}

// The fine steps: − and +, the arrow keys and the wheel move the bid ten at a
// time within what may be bid; a tap on the track moves it one step toward
// the tap; keys go to a pop-up over the table, not to the panel under it.
TEST_F(Auction, FineStepsMoveTheBidTenAtATime) {
  Dealt(3);
  UserOptions* p = Panel();
  ASSERT_NE(p, nullptr);
  eng::Slider* s = p->_valueSlider;
  eng::Node* track = s->GetNode();
  auto trackPoint = [&](float value) {
    const eng::Rect r = track->LocalRect();
    const float t = (value - s->minValue) / (s->maxValue - s->minValue);
    return track->WorldMatrix().Apply({r.x + t * r.w, r.y + r.h / 2});
  };
  auto key = [&](const char* name) {
    world.input.Key(name);
    world.Step(1.0 / 60);
  };
  auto tapTrack = [&](float value) {
    const eng::Vec2 at = trackPoint(value);
    world.input.PointerDown(0, at);
    world.input.PointerUp(0, at);
    world.Step(1.0 / 60);
  };
  struct Step {
    const char* what;
    std::function<void()> act;
    float value;
    const char* caption;
  };
  const Step steps[] = {
      {"minus at the lowest bid", [&] { Tap(p->minusButton); }, 80, "80"},
      {"plus", [&] { Tap(p->plusButton); }, 90, "90"},
      {"plus again", [&] { Tap(p->plusButton); }, 100, "100"},
      {"minus", [&] { Tap(p->minusButton); }, 90, "90"},
      {"up arrow", [&] { key("Up"); }, 100, "100"},
      {"right arrow", [&] { key("Right"); }, 110, "110"},
      {"down arrow", [&] { key("Down"); }, 100, "100"},
      {"left arrow", [&] { key("Left"); }, 90, "90"},
      {"wheel up", [&] { key("WheelUp"); }, 100, "100"},
      {"wheel down", [&] { key("WheelDown"); }, 90, "90"},
      {"a tap far right of the knob", [&] { tapTrack(180); }, 100, "100"},
      {"a tap far left of the knob", [&] { tapTrack(50); }, 90, "90"},
      {"a tap a little right of the knob", [&] { tapTrack(94); }, 94, "90"},
      {"plus from between two steps", [&] { Tap(p->plusButton); }, 100, "100"},
      {"down arrows past the lowest bid", [&] { for (int i = 0; i < 5; ++i) key("Down"); }, 80, "80"},
      {"a drag still follows the finger", [&] { DragTo(p, 160); }, 160, "160"},
      {"plus to the top", [&] { for (int i = 0; i < 4; ++i) Tap(p->plusButton); }, 180, "Capot Belote"},
      {"up at the top", [&] { key("Up"); }, 180, "Capot Belote"},
      {"minus from the top", [&] { Tap(p->minusButton); }, 170, "Capot"},
  };
  for (const Step& st : steps) {
    SCOPED_TRACE(st.what);
    st.act();
    EXPECT_NEAR(s->Value(), st.value, 0.5f);
    EXPECT_EQ(p->_valueTxt->GetText(), st.caption);
  }
  // The ends cannot be stepped past: their button goes dead.
  EXPECT_TRUE(p->plusButton->interactable);
  Tap(p->plusButton);
  EXPECT_FALSE(p->plusButton->interactable) << "plus stays pressable at the top";
  for (int i = 0; i < 10; ++i) Tap(p->minusButton);
  EXPECT_NEAR(s->Value(), 80, 0.5f);
  EXPECT_FALSE(p->minusButton->interactable) << "minus stays pressable at the lowest bid";
  EXPECT_TRUE(p->plusButton->interactable);

  // With the score card over the table the keys are the card's.
  world.input.Tap(ScoreUI::Inst->openButton->GetNode());
  Run(0.6);
  ASSERT_EQ(world.screens.TopName(), "ScoreCard");
  key("Up");
  key("WheelUp");
  EXPECT_NEAR(s->Value(), 80, 0.5f) << "a key under the score card moved the bid";
  world.input.Tap(ScoreUI::Inst->closeButton->GetNode());
  Run(0.6);
  key("Up");
  EXPECT_NEAR(s->Value(), 90, 0.5f);

  Tap(p->suitButtons[3]);
  EXPECT_EQ(Speeches(), (std::vector<std::string>{"0 bid 90 F"}));
  // Once the choice is made nothing moves it.
  key("Up");
  Tap(p->plusButton);
  EXPECT_NEAR(s->Value(), 90, 0.5f);
}

// Over a high standing contract the panel offers what is left: "Capot",
// "Capot Belote", or no bid at all but pass and coinche.
struct HighStandingCase {
  const char* name;
  int standing;
  bool suitsOffered;
  const char* caption;
};

class HighStanding : public Auction, public ::testing::WithParamInterface<HighStandingCase> {};

TEST_P(HighStanding, OffersOnlyWhatIsLeft) {
  const HighStandingCase& c = GetParam();
  Dealt(3);
  Dist().StopAllSequences();  // the auction is set by hand
  Dist().model.deal.contract.value = c.standing;
  Dist().model.deal.contract.holder = 1;
  Dist().StartSequence(Dist().SpeakTurn(0), "SpeakTurn");
  UserOptions* p = Panel();
  ASSERT_NE(p, nullptr);

  EXPECT_EQ(p->_valueTxt->GetText(), c.caption);
  for (eng::Button* b : p->suitButtons) EXPECT_EQ(b->GetNode()->ActiveInHierarchy(), c.suitsOffered);
  EXPECT_EQ(p->_valueSlider->GetNode()->ActiveInHierarchy(), c.suitsOffered);
  EXPECT_TRUE(p->passButton->GetNode()->ActiveInHierarchy());
  if (c.suitsOffered) {
    EXPECT_EQ(p->_valueSlider->Value(), c.standing + 10.f);
    Tap(p->suitButtons[1]);
    EXPECT_EQ(Dist().model.deal.contract.value, c.standing + 10);
  } else {
    p->OnCardOptionsClick(1);  // as if a hidden button were pressed
    EXPECT_EQ(Dist().model.deal.contract.value, c.standing);
    EXPECT_TRUE(Speeches().empty());
    Tap(p->passButton);
    EXPECT_EQ(Speeches(), (std::vector<std::string>{"0 pass"}));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, HighStanding,
                         ::testing::Values(HighStandingCase{"OneSixty", 160, true, "Capot"},
                                           HighStandingCase{"OneSeventy", 170, true, "Capot Belote"},
                                           HighStandingCase{"OneEighty", 180, false, "No higher bid"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The user's bids ----

struct UserBidCase {
  const char* name;
  float dragTo;  // 0: the slider is left where it starts
  int suit;
  std::string bubble;
  int value;
  CardType trump;
};

class UserBid : public Auction, public ::testing::WithParamInterface<UserBidCase> {};

TEST_P(UserBid, ShowsInTheBubbleAndPassesTheTurnToSeatOne) {
  const UserBidCase& c = GetParam();
  Dealt(3);
  UserOptions* p = Panel();
  ASSERT_NE(p, nullptr);
  eng::Ref<eng::Node> panel(p->GetNode());
  if (c.dragTo) DragTo(p, c.dragTo);
  Tap(p->suitButtons[c.suit]);

  EXPECT_EQ(BubbleText(0), c.bubble);
  EXPECT_TRUE(Bubble(0).Shown());
  EXPECT_EQ(Dist().model.deal.contract.value, c.value);
  EXPECT_EQ(Dist().model.deal.contract.holder, 0);
  EXPECT_EQ(Dist().model.deal.contract.suit, c.trump);
  ASSERT_EQ(Events("speak").size(), 1u);
  EXPECT_EQ(Events("speak")[0]["value"], c.value);
  EXPECT_EQ(Dist().model.deal.contract.speakers, 1) << "seat 1 did not take the turn";

  Run(0.2);
  EXPECT_TRUE(panel) << "removed before its leave animation";
  Run(0.15);
  EXPECT_FALSE(panel) << "the panel stays after the choice";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UserBid,
    ::testing::Values(UserBidCase{"AsOffered", 0, 2, "80-Diamonds", 80, CardType::S},
                      UserBidCase{"EightySeven", 87, 0, "80-Hearts", 80, CardType::L},
                      UserBidCase{"OneTwentyClubs", 125, 3, "120-Clubs", 120, CardType::F},
                      UserBidCase{"CapotCountsAsOneSeventy", 173, 1, "170-Spades", 170, CardType::K},
                      UserBidCase{"CapotBeloteCountsAsOneEighty", 400, 2, "180-Diamonds", 180, CardType::S}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- One choice per panel ----

struct TwoTapsCase {
  const char* name;
  const char* first;  // "pass" or a suit number
  const char* second;
  std::string said;
  std::string bubble;
};

class TwoTaps : public Auction, public ::testing::WithParamInterface<TwoTapsCase> {};

TEST_P(TwoTaps, OnlyTheFirstCounts) {
  const TwoTapsCase& c = GetParam();
  Dealt(3);
  Layout({{1, kWeak}});
  UserOptions* p = Panel();
  ASSERT_NE(p, nullptr);
  auto button = [p](const std::string& which) {
    return which == "pass" ? p->passButton : p->suitButtons[std::stoi(which)];
  };
  eng::Button* second = button(c.second);
  Tap(button(c.first));
  Tap(second);
  DragTo(p, 150);  // nor does the slider move
  EXPECT_NEAR(p->_valueSlider->Value(), 80, 0.5f);
  EXPECT_EQ(Speeches(), (std::vector<std::string>{c.said}));
  EXPECT_EQ(BubbleText(0), c.bubble);
  EXPECT_TRUE(Bubble(0).Shown());

  // Seat 1 speaks a second later, and only once.
  ASSERT_TRUE(RunUntil([this] { return SeatHasSpoken(1); }, 3));
  Run(0.1);
  EXPECT_EQ(Speeches(), (std::vector<std::string>{c.said, "1 pass"}));
}

INSTANTIATE_TEST_SUITE_P(Cases, TwoTaps,
                         ::testing::Values(TwoTapsCase{"PassThenSuit", "pass", "0", "0 pass", "Pass"},
                                           TwoTapsCase{"SuitThenPass", "3", "pass", "0 bid 80 F", "80-Clubs"},
                                           TwoTapsCase{"SuitThenSuit", "1", "0", "0 bid 80 K", "80-Spades"},
                                           TwoTapsCase{"PassThenPass", "pass", "pass", "0 pass", "Pass"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The robots' bid test ----

}  // namespace
