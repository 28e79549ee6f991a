// The card record, suits, ranks and point values. A CARD is shared by
// reference between a hand, the trick and a card view; the deal owns it.
#pragma once
#include <cstdint>
#include <string>

#include "platform/Notice.h"
#include "platform/Resources.h"

// A card's suit is one of L, K, S, F. The same type names a deal's trump,
// which is also the kind of its contract: one of the four suits; N while no
// trump is fixed (no card is trump); AT, all trumps (every suit ranks, counts
// and follows as trumps do); NT, no trumps (every suit plain, nothing trumps).
// AT and NT are never a card's suit, and only the official rules bid them.
enum class CardType : int32_t { L = 0, K = 1, S = 2, F = 3, N = 4, AT = 5, NT = 6 };

// A suit with a strength figure: a seat's last bid, or a robot's rating of a suit.
struct CardProperty1 {
  CardType _type = CardType::N;
  int32_t _suitValue = 0;
  CardProperty1() = default;
  CardProperty1(CardType type, int32_t suitValue) : _type(type), _suitValue(suitValue) {}
};

// Tints of the user's cards: playable and not playable now.
struct CardColor {
  std::string Normal = "FFFFFFFF";
  std::string NormalDisable = "BABABAFF";
};

// Ranks and points by face value (7..14, jack 11, queen 12, king 13, ace 14).
namespace cardrules {
int PlainRank(int value);
int TrumpRank(int value);
int TrumpPoints(int value);                 // worth if its suit were trump
int Points(int value, bool isTrump);        // worth as it stands, in a suit contract
int AllTrumpsPoints(int value);             // J 14, 9 9, A 6, 10 5, K 3, Q 1: 38 a suit
int NoTrumpsPoints(int value);              // A 19, 10 10, K 4, Q 3, J 2: 38 a suit
// Worth under the deal's trump (a suit, N, AT or NT).
int Points(int value, CardType suit, CardType trump);
// Suit and face value from a card name: suit letter, separator, value.
CardType SuitOfName(const std::string& name);
int ValueOfName(const std::string& name);
std::string NameOf(CardType suit, int value);  // "K_14"
char SuitLetter(CardType suit);
// A contract's suit in the game log: "L", "K", "S", "F", "AT", "NT" ("N" none).
std::string SuitCode(CardType suit);
CardType SuitOfCode(const std::string& code);  // N for anything else
}  // namespace cardrules

class CARD {
 public:
  const eng::Picture* card_sprite = nullptr;
  std::string card_name;
  CardType card_type = CardType::F;
  bool isHigh = false;
  int32_t _deckindex = 0;
  int32_t card_Rank = 0;
  int32_t card_Value = 0;

  CARD() = default;
  CARD(const CARD&) = delete;
  CARD& operator=(const CARD&) = delete;

  // The trump is the deal's (N while none is fixed: no card is trump; under
  // AT every card is, under NT none).
  bool isTrumpsuit(CardType trump) const {
    return trump == CardType::AT || (trump != CardType::N && card_type == trump);
  }
  int getTrumpCardValue() const { return cardrules::TrumpPoints(card_Value); }
  int getCardValue(CardType trump) const { return cardrules::Points(card_Value, card_type, trump); }

  // Needs card_sprite. Name, suit, value and plain rank from the picture.
  void setCardDetail();
  // Same, from a name alone (no picture): robots' what-if hands and tests.
  void setCardDetail(const std::string& name);
  // Takes the trump rank when this card's suit is trump.
  void CardReInit(CardType trump);
};
