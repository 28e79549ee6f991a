// The fair and expert robots decide from one seat's view of the deal. These
// tests deal real positions, play them part way, and check that a decision
// never moves when the cards the seat cannot see are dealt differently; that
// the expert always plays an allowed card, the same one for the same seed;
// and that the fast play-out keeps the table's rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "rules/Rules.h"
#include "platform/Random.h"
#include "robots/Knowledge.h"
#include "state/RobotLevel.h"
#include "robots/Levels.h"
#include "robots/Playout.h"
#include "robots/RobotMove.h"
#include "robots/SeatPositions.h"

namespace {

using robots_test::Position;

std::string Name(const CARD* c) { return c ? c->card_name : "none"; }

TEST(RobotLevelsTest, FairAndExpertDecideTheSameWhateverTheUnseenCardsAre) {
  int classicMoved = 0, positions = 0;
  for (uint64_t seed = 1; seed <= 60; ++seed) {
    for (int played : {0, 4, 9, 17, 26}) {
      SCOPED_TRACE("seed " + std::to_string(seed) + ", after " + std::to_string(played) + " cards");
      Position p(seed, played);
      const int seat = p.ToPlay();
      eng::Random fair1(seed), classic1(seed);
      const std::string fair = Name(robots::FairCard(p.View(), fair1));
      const std::string expert = Name(robots::ExpertCard(p.View()));
      RobotView peek{p.deal.hands, p.deal.trick, p.deal.contract.Trump()};
      const std::string classic = Name(RobotMove(classic1).RobotChooseCard(seat, peek));
      for (uint64_t how : {11u, 12u, 13u}) {
        Position q(seed, played);
        q.DealUnseenAgain(seat, how);
        eng::Random fair2(seed), classic2(seed);
        EXPECT_EQ(Name(robots::FairCard(q.View(), fair2)), fair);
        EXPECT_EQ(Name(robots::ExpertCard(q.View())), expert);
        RobotView peek2{q.deal.hands, q.deal.trick, q.deal.contract.Trump()};
        classicMoved += Name(RobotMove(classic2).RobotChooseCard(seat, peek2)) != classic;
        ++positions;
      }
    }
  }
  // The same check catches a robot that looks: the game's own robots do, when they lead.
  EXPECT_GT(classicMoved, 0) << "of " << positions;
}

TEST(RobotLevelsTest, ExpertBidsTheSameWhateverTheOtherHandsAre) {
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Position p(seed, 0);
    // Still in the auction: a standing bid, no trump fixed.
    p.deal.contract.fixed = false;
    const robotbid::Speech s = robots::ExpertSpeak(p.View());
    Position q(seed, 0);
    q.deal.contract.fixed = false;
    q.DealUnseenAgain(q.ToPlay(), seed + 100);
    const robotbid::Speech t = robots::ExpertSpeak(q.View());
    EXPECT_EQ(s.kind, t.kind);
    EXPECT_EQ(s.value, t.value);
    EXPECT_EQ(s.suit, t.suit);
    if (s.kind == robotbid::Speech::Kind::Bid) {
      EXPECT_GT(s.value, p.deal.contract.value);
      EXPECT_LE(s.value, robotbid::kRobotTopBid);
    }
    if (s.kind == robotbid::Speech::Kind::Coinche) {
      EXPECT_EQ(s.coincher, p.ToPlay());
      EXPECT_NE(seats::Side(p.deal.contract.holder), seats::Side(p.ToPlay()));
    }
  }
}

TEST(RobotLevelsTest, ExpertPlaysAnAllowedCardAndTheSameOneForTheSameSeed) {
  for (rules::Variant variant : {rules::Variant::Own, rules::Variant::Official}) {
    for (uint64_t seed = 1; seed <= 120; ++seed) {
      for (int played = 0; played < 32; played += 3) {
        SCOPED_TRACE("seed " + std::to_string(seed) + ", after " + std::to_string(played) + " cards");
        // Suits, and under the official rules All and No trumps too.
        const CardType trump = variant == rules::Variant::Official && seed % 3 != 0
                                   ? (seed % 3 == 1 ? CardType::AT : CardType::NT)
                                   : static_cast<CardType>(seed % 4);
        Position p(seed, played, trump, variant);
        const robots::SeatView v = p.View();
        const CARD* card = robots::ExpertCard(v);
        ASSERT_NE(card, nullptr);
        const auto allowed = rules::PlayableCards(p.deal.hands[v.seat], p.deal.trick, trump, variant);
        EXPECT_NE(std::find(allowed.begin(), allowed.end(), card), allowed.end()) << card->card_name;
        EXPECT_EQ(robots::ExpertCard(v), card);
        eng::Random r(seed);
        const CARD* fair = robots::FairCard(v, r);
        ASSERT_NE(fair, nullptr);
        EXPECT_NE(std::find(allowed.begin(), allowed.end(), fair), allowed.end()) << fair->card_name;
      }
    }
  }
}

TEST(RobotLevelsTest, TheSeatsViewHoldsWhatThePlayShowed) {
  // Trump hearts; the first trick: spades led, seat 3 discards a diamond, so it holds no spade.
  Position p(7, 0, CardType::L);
  for (auto& h : p.deal.hands) h.clear();
  auto card = [&](const char* n) {
    for (auto& c : p.deal.cards)
      if (c->card_name == n) return c.get();
    return static_cast<CARD*>(nullptr);
  };
  p.deal.first = 0;
  p.deal.hands[0] = {card("K_7"), card("L_7")};
  p.deal.hands[1] = {card("K_8"), card("L_8")};
  p.deal.hands[2] = {card("K_9"), card("L_9")};
  p.deal.hands[3] = {card("S_7"), card("L_11")};
  p.Play(card("K_7"));
  p.Play(card("K_8"));
  p.Play(card("K_9"));
  p.Play(card("S_7"));
  const robots::SeatView v = robots::ViewOf(p.deal, p.memory, 1);
  EXPECT_EQ(v.voids[3], 1u << static_cast<int>(CardType::K));
  EXPECT_EQ(v.voids[0] | v.voids[1] | v.voids[2], 0u);
  // Eight cards each at the deal, one played each.
  EXPECT_EQ(v.left, (std::array<int, 4>{7, 7, 7, 7}));
  EXPECT_EQ(v.leader, 2);  // the spade 9 won
  EXPECT_EQ(v.own, robots::Bit(robots::IndexOf(*card("L_8"))));
  EXPECT_TRUE(v.Unseen() & robots::Bit(robots::IndexOf(*card("L_11"))));
  EXPECT_FALSE(v.Unseen() & robots::Bit(robots::IndexOf(*card("S_7"))));
}

TEST(RobotLevelsTest, SampledLayoutsAgreeWithEverythingKnown) {
  for (uint64_t seed = 1; seed <= 80; ++seed) {
    Position p(seed, static_cast<int>(seed % 29));
    const robots::SeatView v = p.View();
    eng::Random r(seed);
    for (int i = 0; i < 20; ++i) {
      const auto hands = robots::SampleLayout(v, r);
      EXPECT_EQ(hands[v.seat], v.own);
      robots::Cards all = 0;
      for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(robots::CountOf(hands[k]), v.left[k]) << "seat " << k;
        EXPECT_EQ(all & hands[k], 0u);
        all |= hands[k];
        for (int s = 0; s < 4; ++s)
          if (v.voids[k] & (1u << s)) {
            EXPECT_EQ(hands[k] & robots::SuitCards(s), 0u) << "seat " << k;
          }
      }
      EXPECT_EQ(all, robots::kAllCards & ~v.played);
      // The seat that said "Belote" keeps its other belote card.
      if (v.beloteSeat >= 0 && v.beloteSeat != v.seat) {
        const robots::Cards pair = robots::Bit(robots::Index(v.trump, 12)) | robots::Bit(robots::Index(v.trump, 13));
        EXPECT_EQ((hands[v.beloteSeat] | v.playedBy[v.beloteSeat]) & pair, pair);
      }
    }
  }
}

TEST(RobotLevelsTest, ThePlayOutFollowsTheTablesRules) {
  const CardType kinds[] = {CardType::L, CardType::K, CardType::S, CardType::F, CardType::AT, CardType::NT};
  for (rules::Variant variant : {rules::Variant::Own, rules::Variant::Official}) {
    for (uint64_t seed = 1; seed <= 300; ++seed) {
      const CardType trump = kinds[seed % 6];
      Position p(seed, static_cast<int>(seed % 31), trump, variant);
      const int seat = p.ToPlay();
      robots::Layout l;
      for (int k = 0; k < 4; ++k) l.hands[k] = robots::SetOf(p.deal.hands[k]);
      l.trump = static_cast<int>(trump);
      l.variant = variant;
      l.leader = p.deal.first;
      for (const CARD* c : p.deal.trick) l.trick[l.trickSize++] = robots::IndexOf(*c);
      const robots::Cards allowed = robots::SetOf(rules::PlayableCards(p.deal.hands[seat], p.deal.trick, trump, variant));
      EXPECT_EQ(robots::Legal(l, seat), allowed) << "seed " << seed;
      if (!p.deal.trick.empty()) {
        const CARD* high = rules::WinningCard(p.deal.trick);
        EXPECT_EQ(l.trick[robots::WinningPosition(l)], robots::IndexOf(*high)) << "seed " << seed;
      }
      for (const auto& c : p.deal.cards) {
        const int i = robots::IndexOf(*c);
        EXPECT_EQ(robots::PointsOf(i, l.trump), c->getCardValue(trump)) << c->card_name;
        EXPECT_EQ(robots::RankOf(i, l.trump), rules::Rank(*c, trump)) << c->card_name;
      }
    }
  }
  // A whole deal played out hands out every trick point, the last trick's 10 included.
  Position p(3, 0);
  robots::Layout l;
  for (int k = 0; k < 4; ++k) l.hands[k] = robots::SetOf(p.deal.hands[k]);
  l.trump = static_cast<int>(p.deal.contract.suit);
  l.leader = p.deal.first;
  robots::PlayOut(l);
  EXPECT_EQ(l.points[0] + l.points[1], rules::kDealPoints);
  EXPECT_EQ(l.tricks[0] + l.tricks[1], 8);
}

// Fair leads a top card only when no card that could beat it may lie with an
// opponent: every higher card of its suit is played, or both opponents have
// shown they hold none of the suit.
TEST(RobotLevelsTest, FairLeadsATopCardOnlyWhenTheCardsAboveItAreAccountedFor) {
  struct Play {
    int seat;
    const char* card;
  };
  struct Case {
    const char* what;
    std::vector<Play> earlier;  // whole tricks, each led by its first seat
    bool leadsKing;
  };
  // Seat 1 (facing seats 0 and 2) leads; its one top card is the spade king; trump clubs.
  const Case cases[] = {
      {"ace and ten unseen", {{1, "L_8"}, {2, "L_9"}, {3, "L_11"}, {0, "L_12"}}, false},
      {"ace played, ten unseen", {{1, "K_7"}, {2, "K_8"}, {3, "K_14"}, {0, "K_9"}}, false},
      {"ace and ten played", {{1, "K_7"}, {2, "K_10"}, {3, "K_14"}, {0, "K_9"}}, true},
      {"ten played, both opponents void in spades", {{1, "K_7"}, {2, "L_10"}, {3, "K_10"}, {0, "S_10"}}, true},
      {"one opponent void, ace unseen", {{1, "K_7"}, {2, "L_10"}, {3, "K_10"}, {0, "K_9"}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::unique_ptr<CARD>> pool;
    auto make = [&pool](const char* n) {
      auto& card = pool.emplace_back(std::make_unique<CARD>());
      card->setCardDetail(n);
      card->CardReInit(CardType::F);
      return card.get();
    };
    DealModel deal;
    deal.contract.suit = CardType::F;
    deal.contract.holder = 0;
    deal.contract.fixed = true;
    deal.hands[1] = {make("L_7"), make("K_13"), make("S_8")};
    deal.first = 1;
    robots::DealMemory memory;
    memory.Reset(1);
    for (const Play& p : c.earlier) memory.Played(p.seat, *make(p.card), c.earlier.front().seat, false);
    deal.tricksPlayed = static_cast<int>(memory.plays.size() / 4);
    eng::Random r(1);
    const CARD* led = robots::FairCard(robots::ViewOf(deal, memory, 1), r);
    ASSERT_NE(led, nullptr);
    // Otherwise the game's rule leads the lowest card outside trumps.
    EXPECT_EQ(led->card_name, c.leadsKing ? "K_13" : "L_7");
  }
}

TEST(RobotLevelsTest, LevelsReadFromStoreAndWords) {
  EXPECT_EQ(robotlevel::FromStored(0), RobotLevel::Classic);
  EXPECT_EQ(robotlevel::FromStored(1), RobotLevel::Fair);
  EXPECT_EQ(robotlevel::FromStored(2), RobotLevel::Expert);
  for (int unknown : {-1, 3, 99}) EXPECT_EQ(robotlevel::FromStored(unknown), RobotLevel::Classic) << unknown;
  for (RobotLevel l : {RobotLevel::Classic, RobotLevel::Fair, RobotLevel::Expert})
    EXPECT_EQ(robotlevel::FromWord(robotlevel::Word(l)), l);
  EXPECT_FALSE(robotlevel::FromWord("Expert").has_value());
  EXPECT_EQ(robotlevel::Next(RobotLevel::Expert), RobotLevel::Classic);
  // Each decision has a stream of its own: another seat, trick or phase draws anew.
  const uint64_t d = 42;
  EXPECT_NE(robots::DecisionSeed(d, 1, false, 3), robots::DecisionSeed(d, 2, false, 3));
  EXPECT_NE(robots::DecisionSeed(d, 1, false, 3), robots::DecisionSeed(d, 1, false, 4));
  EXPECT_NE(robots::DecisionSeed(d, 1, false, 3), robots::DecisionSeed(d, 1, true, 3));
}

}  // namespace
