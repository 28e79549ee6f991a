// The robot seats: which card a robot plays in a trick, and how strong its
// hand would be with each suit as trump. Pure rules over the data they are
// handed: the table passes the hands, the trick and the trump, so nothing here
// reads a screen or the game state, and the only hidden input is the random
// source given at construction.
#pragma once
#include <array>
#include <optional>
#include <vector>

#include "cards/Card.h"
#include "platform/Random.h"

// What a robot sees when it must play a card.
struct RobotView {
  // Each seat's hand in hand order (suits hearts, spades, diamonds, clubs; plain
  // order within a suit). Robots read their own hand and, when leading, the
  // opponents' hands.
  std::array<std::vector<CARD*>, 4> hands;
  // The cards of the current trick in playing order (position 0 was led). The
  // table marks the winning card with isHigh.
  std::vector<CARD*> trick;
  CardType trump = CardType::N;
};

class RobotMove {
 public:
  using Hand = std::vector<CARD*>;

  // Ranks 6 to 8: the three strongest cards of a suit, trump included.
  static constexpr int kTopRank = 6;
  // A suit draw gives up after this many misses and takes the first allowed
  // suit in hand order, so a draw can never spin.
  static constexpr int kMaxSuitDraws = 64;

  explicit RobotMove(eng::Random& random) : random_(random) {}

  // ---- Card choice ----

  // The card seat `id` (0 to 3) plays now: one object of view.hands[id].
  // Null only for an empty hand or a seat outside 0 to 3.
  CARD* RobotChooseCard(int id, const RobotView& view);

  // The operations below take the robot's hand as RobotChooseCard passes it:
  // hand order, no null entries, no card twice.

  // Lead rules, for an empty trick.
  CARD* FirstTurnChoose(int id, const Hand& hand, const RobotView& view) const;
  // Follow rules: turn 2 to 4, the led card and the card winning so far.
  // Null for a turn outside 2 to 4.
  CARD* NormalTurnChoose(int id, int turn, const Hand& hand, const CARD& firstCard,
                         const CARD& highCard, const RobotView& view);
  // Lead with a top card when one is safe.
  CARD* FirstChooseCard(int id, const Hand& hand, const RobotView& view) const;
  // True when no card in the opponents' hands has suit `type` and a rank of
  // `cardRank` or more: a card of that suit and rank can be led safely.
  static bool CheckHighCardGone(int id, CardType type, int cardRank, const RobotView& view);

  // The lowest card (smallest rank; among equal ranks the last in hand order)
  // of the whole hand, or with isAll false of its non-trump cards. A hand with
  // no non-trump card gives its lowest card. Null only for an empty hand.
  static CARD* getConditionalCard(const Hand& hand, bool isAll, CardType trump);
  // isHigh true: the next card above highCard, or if none the first card of
  // suit throwCardType. isHigh false: the first card of suit throwCardType.
  static CARD* GetNormalCard(bool isHigh, const Hand& hand, const CARD* highCard,
                             CardType throwCardType);
  // The first card of suit `type` in hand order, or null.
  static CARD* throwCardList(const Hand& hand, CardType type);
  // The first card in hand order of obj's suit with a rank above obj's, or null.
  static CARD* NextHighCard(const CARD& obj, const Hand& hand);
  // The hand holds a card of obj's suit with a rank above obj's.
  static bool isHighCardAvail(const CARD& obj, const Hand& hand);
  static bool isCardExist(const Hand& hand, CardType type);
  // Every card is trump (true for an empty hand).
  static bool isOnlyTrump(const Hand& hand, CardType trump);
  // `type` if the hand holds that suit (called with the trump: trump or
  // random), else a random held suit (called with nullopt: always random).
  // N for an empty hand.
  CardType getCardType(const Hand& hand, std::optional<CardType> type);
  // A random held suit other than the trump. A hand with nothing but trumps
  // gives the suit of its first card without drawing; an empty hand gives N.
  CardType getPlainCardType(const Hand& hand, CardType trump);

  static bool isTopCard(const CARD& card) { return card.card_Rank >= kTopRank; }
  static bool hasTopCard(const Hand& hand);
  // Seats 1 and 3 face 0 and 2; seat 2 (and seat 0) face 1 and 3.
  static std::array<int, 2> getOpponents(int id);
  // The trick card marked isHigh (the first such). With none marked, the winner
  // is worked out as the table does: the led suit by rank, beaten by any trump.
  static const CARD* getWinningCard(const std::vector<CARD*>& trick, CardType trump);
  // The robot's partner played the winning card: position 0 for the third
  // player, position 1 for the fourth.
  static bool isPartnerWins(int turn, const std::vector<CARD*>& trick, const CARD& highCard);
  // The seat that played trick position `pos`, counted back from seat `id`,
  // who plays next.
  static int SeatAt(int id, const std::vector<CARD*>& trick, int pos);

  // ---- Bid evaluation ----

  // One entry per suit with the trump points the hand holds in it, best first;
  // equal ratings keep the order hearts, spades, diamonds, clubs. A card listed
  // twice counts once.
  static std::vector<CardProperty1> getCardsList(const Hand& hand);
  // The trump points (jack 20, nine 14, ace 11, ten 10, king 4, queen 3) of
  // every card in the list, whatever its suit; 0 for an empty list.
  static int SumOfSuitAsTrump(const Hand& cards);
  // The rating getCardsList gives `suit`: the same sum over the hand's cards of
  // that suit, a card listed twice counted once.
  static int SumOfSuitAsTrump(const Hand& hand, CardType suit);

  // The hand with null entries and repeated cards (same name) dropped, order kept.
  static Hand UniqueCards(const Hand& hand);

 private:
  // Draws suits 0 to 3 until one is allowed; see kMaxSuitDraws.
  CardType DrawSuit(const Hand& hand, std::optional<CardType> excluded);

  eng::Random& random_;
};
