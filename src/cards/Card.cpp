/*
 * Maps a card's face value to its rank and points, and converts suits and values to and from text.
 * A CARD takes its suit, value and plain rank from a name; CardReInit then gives trump cards their
 * trump rank. Both orders run from 1 to 8.
 */
#include "cards/Card.h"

#include <cstdlib>

namespace cardrules {

// The ten ranks above the king: 7, 8, 9, J, Q, K, 10, A give 1 to 8.
int PlainRank(int v) {
  if (v <= 9) return v - 6;
  if (v == 10) return 7;
  if (v == 14) return 8;
  return v - 7;
}

// From the top: J 8, 9 7, A 6, 10 5, K 4, Q 3, 8 2, 7 1.
int TrumpRank(int v) {
  if (v <= 8) return v - 6;
  if (v >= 9 && v <= 11) {
    static const int kTable[3] = {7, 5, 8};
    return kTable[v - 9];
  }
  if (v == 14) return 6;
  return v - 9;
}

int TrumpPoints(int v) {
  if (v < 9) return 0;
  if (v <= 11) {
    static const int kTable[3] = {14, 10, 20};
    return kTable[v - 9];
  }
  if (v == 14) return 11;
  return v - 9;
}

int Points(int v, bool isTrump) {
  if (v <= 8) return 0;
  if (v == 9) return isTrump ? 14 : 0;
  if (v == 10) return 10;
  if (v == 11) return isTrump ? 20 : 2;
  if (v == 14) return 11;
  return v - 9;
}

int AllTrumpsPoints(int v) {
  switch (v) {
    case 11: return 14;
    case 9: return 9;
    case 14: return 6;
    case 10: return 5;
    case 13: return 3;
    case 12: return 1;
    default: return 0;
  }
}

int NoTrumpsPoints(int v) {
  switch (v) {
    case 14: return 19;
    case 10: return 10;
    case 13: return 4;
    case 12: return 3;
    case 11: return 2;
    default: return 0;
  }
}

int Points(int v, CardType suit, CardType trump) {
  if (trump == CardType::AT) return AllTrumpsPoints(v);
  if (trump == CardType::NT) return NoTrumpsPoints(v);
  return Points(v, trump != CardType::N && suit == trump);
}

// Looks for the letter anywhere in the name; a name without F, K or S, even an empty one, counts
// as L.
CardType SuitOfName(const std::string& n) {
  if (n.find('F') != std::string::npos) return CardType::F;
  if (n.find('K') != std::string::npos) return CardType::K;
  if (n.find('S') != std::string::npos) return CardType::S;
  return CardType::L;
}

int ValueOfName(const std::string& n) {
  if (n.size() < 3) return 0;
  // Skips the suit letter and separator: "K_14" gives 14.
  return std::atoi(n.c_str() + 2);
}

char SuitLetter(CardType s) {
  switch (s) {
    case CardType::L: return 'L';
    case CardType::K: return 'K';
    case CardType::S: return 'S';
    case CardType::F: return 'F';
    default: return 'N';
  }
}

std::string SuitCode(CardType s) {
  if (s == CardType::AT) return "AT";
  if (s == CardType::NT) return "NT";
  return std::string(1, SuitLetter(s));
}

CardType SuitOfCode(const std::string& code) {
  for (CardType t : {CardType::L, CardType::K, CardType::S, CardType::F, CardType::AT, CardType::NT})
    if (code == SuitCode(t)) return t;
  return CardType::N;
}

std::string NameOf(CardType suit, int value) {
  return std::string(1, SuitLetter(suit)) + "_" + std::to_string(value);
}

}  // namespace cardrules

void CARD::setCardDetail() {
  if (!card_sprite) return;
  setCardDetail(card_sprite->name);
}

void CARD::setCardDetail(const std::string& name) {
  card_name = name;
  card_type = cardrules::SuitOfName(name);
  card_Value = cardrules::ValueOfName(name);
  card_Rank = cardrules::PlainRank(card_Value);
}

// Never puts the plain rank back, so a card ranked under an earlier trump needs setCardDetail
// first.
void CARD::CardReInit(CardType trump) {
  if (isTrumpsuit(trump)) card_Rank = cardrules::TrumpRank(card_Value);
}
