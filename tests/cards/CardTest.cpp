/*
 * Checks card ranks and points at two levels: single cards built from their names, and a full
 * 32-card deck ranked under each kind of trump. The single-card tests compare what setCardDetail
 * parses with the cardrules functions. The deck tests run rules::RankForTrump, which rewrites
 * card_Rank in place, then compare ranks and point totals, so each pass puts the plain ranks back
 * before the next. The fixture rebuilds world, store and deck for each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "cards/Card.h"
#include "rules/Rules.h"
#include "platform/Services.h"
#include "platform/Store.h"
#include "platform/World.h"
#include "state/GS.h"

namespace {

struct Row {
  const char* name;
  CardType suit;
  // Both rank columns run from 1 to 8. As trump the jack climbs from 4 to 8 and the nine from 3 to
  // 7, pushing the queen, king, ten and ace down two places each. The points add up to 30 per
  // plain suit and 62 for the trump suit.
  int value, plainRank, trumpRank, plainPoints, trumpPoints;
};

// Every face value once; suits vary so the naming rule is exercised too.
const Row kRows[] = {
    {"L_7", CardType::L, 7, 1, 1, 0, 0},     {"K_8", CardType::K, 8, 2, 2, 0, 0},
    {"S_9", CardType::S, 9, 3, 7, 0, 14},    {"F_11", CardType::F, 11, 4, 8, 2, 20},
    {"L_12", CardType::L, 12, 5, 3, 3, 3},   {"K_13", CardType::K, 13, 6, 4, 4, 4},
    {"S_10", CardType::S, 10, 7, 5, 10, 10}, {"F_14", CardType::F, 14, 8, 6, 11, 11},
};

TEST(CardRules, RanksAndPointsByFaceValue) {
  for (const Row& r : kRows) {
    SCOPED_TRACE(r.name);
    CARD c;
    c.setCardDetail(r.name);
    EXPECT_EQ(c.card_name, r.name);
    EXPECT_EQ(c.card_type, r.suit);
    EXPECT_EQ(c.card_Value, r.value);
    // A freshly named card holds its plain rank; the trump rank comes in only once a trump is
    // applied.
    EXPECT_EQ(c.card_Rank, r.plainRank);
    EXPECT_EQ(cardrules::TrumpRank(r.value), r.trumpRank);
    EXPECT_EQ(cardrules::Points(r.value, false), r.plainPoints);
    EXPECT_EQ(cardrules::Points(r.value, true), r.trumpPoints);
    // What the card would be worth as trump, whatever the trump is.
    EXPECT_EQ(c.getTrumpCardValue(), r.trumpPoints);
  }
}

// Names holding two suit letters show which is looked for first: "FK_9" gives F and "KS_9" gives
// K. A name with none of the three falls back to L.
TEST(CardRules, SuitLetterSearchRunsInOrderFKS) {
  EXPECT_EQ(cardrules::SuitOfName("FK_9"), CardType::F);
  EXPECT_EQ(cardrules::SuitOfName("KS_9"), CardType::K);
  EXPECT_EQ(cardrules::SuitOfName("S_9"), CardType::S);
  EXPECT_EQ(cardrules::SuitOfName("x_9"), CardType::L);
}

class CardWithGs : public ::testing::Test {
 protected:
  eng::World world;
  eng::MemoryStore store;
  GS* gs = nullptr;
  std::vector<std::unique_ptr<CARD>> deck;
  void SetUp() override {
    world.store = &store;
    world.resources.SetRoot(COINCHE_ASSET_DIR);
    gs = world.CreateNode("GS")->Add<GS>(GSAssets{});
    const CardType suits[4] = {CardType::L, CardType::K, CardType::S, CardType::F};
    for (CardType s : suits)
      for (int v = 7; v <= 14; ++v) {
        deck.push_back(std::make_unique<CARD>());
        deck.back()->setCardDetail(cardrules::NameOf(s, v));
      }
  }
};

TEST_F(CardWithGs, DeckIsWorth152UnderEveryTrumpAndReRanksOnlyTheTrumpSuit) {
  for (CardType trump : {CardType::N, CardType::L, CardType::K, CardType::S, CardType::F}) {
    rules::RankForTrump(deck, trump);
    int total = 0;
    for (auto& c : deck) {
      total += c->getCardValue(trump);
      // No card has the type N, so in that pass the whole deck must keep its plain ranks. With a
      // real trump the total is 62 + 3 x 30 = 152.
      int expected = c->card_type == trump ? cardrules::TrumpRank(c->card_Value) : cardrules::PlainRank(c->card_Value);
      EXPECT_EQ(c->card_Rank, expected) << c->card_name;
      c->card_Rank = cardrules::PlainRank(c->card_Value);  // back to plain for the next trump
    }
    // Without a trump every suit counts as plain: 4 x 30.
    EXPECT_EQ(total, trump == CardType::N ? 120 : 152);
  }
}

TEST_F(CardWithGs, AllTrumpsAndNoTrumpsRankAndCountEverySuitAlike) {
  struct Face {
    int value, allTrumpsRank, allTrumpsPoints, noTrumpsRank, noTrumpsPoints;
  };
  // Each points column adds up to 38, so four suits give 4 x 38 = 152 in both modes.
  const Face faces[] = {{7, 1, 0, 1, 0},   {8, 2, 0, 2, 0},   {9, 7, 9, 3, 0},    {11, 8, 14, 4, 2},
                        {12, 3, 1, 5, 3},  {13, 4, 3, 6, 4},  {10, 5, 5, 7, 10},  {14, 6, 6, 8, 19}};
  for (CardType trump : {CardType::AT, CardType::NT}) {
    rules::RankForTrump(deck, trump);
    int total = 0;
    for (auto& c : deck) {
      const Face* f = nullptr;
      for (const Face& face : faces)
        if (face.value == c->card_Value) f = &face;
      ASSERT_NE(f, nullptr);
      const bool all = trump == CardType::AT;
      EXPECT_EQ(c->card_Rank, all ? f->allTrumpsRank : f->noTrumpsRank) << c->card_name;
      // The rank worked out from card and trump must agree with the one RankForTrump stored.
      EXPECT_EQ(rules::Rank(*c, trump), c->card_Rank) << c->card_name;
      EXPECT_EQ(c->getCardValue(trump), all ? f->allTrumpsPoints : f->noTrumpsPoints) << c->card_name;
      EXPECT_EQ(c->isTrumpsuit(trump), all) << c->card_name;
      total += rules::CardPoints(*c, trump);
      c->card_Rank = cardrules::PlainRank(c->card_Value);
    }
    EXPECT_EQ(total, 152) << static_cast<int>(trump);
  }
}

TEST_F(CardWithGs, PlainJackAndNineAgainstTrumpOnes) {
  const CardType trump = CardType::K;
  CARD plainJack, trumpJack, trumpNine;
  plainJack.setCardDetail("L_11");
  trumpJack.setCardDetail("K_11");
  trumpNine.setCardDetail("K_9");
  for (CARD* c : {&plainJack, &trumpJack, &trumpNine}) c->CardReInit(trump);
  EXPECT_EQ(plainJack.card_Rank, 4);
  EXPECT_EQ(plainJack.getCardValue(trump), 2);
  EXPECT_EQ(plainJack.getTrumpCardValue(), 20);
  EXPECT_EQ(trumpJack.card_Rank, 8);
  EXPECT_EQ(trumpJack.getCardValue(trump), 20);
  EXPECT_EQ(trumpNine.card_Rank, 7);
  EXPECT_EQ(trumpNine.getCardValue(trump), 14);
  // No trump fixed: nothing is trump, whatever its suit.
  EXPECT_FALSE(trumpJack.isTrumpsuit(CardType::N));
  // The points follow the trump passed in, not the earlier CardReInit: this jack was re-ranked as
  // trump, yet counts 2 here.
  EXPECT_EQ(trumpJack.getCardValue(CardType::N), 2);
}

}  // namespace
