// A deal played out fast, over card sets, for the expert robot: one sampled
// layout of the unseen cards is played to its end by a quick rule for every
// seat, and scored as the table scores it, under either rule set and any
// contract (a suit, all trumps, no trumps). A test holds the cards allowed
// here to rules::PlayableCards on many positions.
#pragma once
#include <array>

#include "rules/Rules.h"
#include "robots/Knowledge.h"

namespace robots {

// A layout being played: four hands and the trick on the table.
struct Layout {
  std::array<Cards, 4> hands{};
  int trump = 0;                 // the contract: a suit 0 to 3, or CardType AT or NT
  rules::Variant variant = rules::Variant::Own;
  std::array<int, 4> trick{};    // cards in playing order
  int trickSize = 0;
  int leader = 0;                // who led the trick on the table
  std::array<int, 2> points{};   // trick points, the last trick's 10 included
  std::array<int, 2> tricks{};
  int tricksPlayed = 0;

  int ToPlay() const { return (leader + trickSize) % 4; }
  bool Over() const { return tricksPlayed == 8; }
};

// The contract the layout is scored against.
struct Stakes {
  int holder = 0;
  int value = 80;
  int multiplier = 1;
  int beloteSide = -1;  // 0 Us, 1 Them, -1 nobody
  rules::Variant variant = rules::Variant::Own;
};

// The card ranks and counts as a trump under the contract (every card under AT).
bool IsTrump(int card, int trump);
// The trumps of the contract: a suit, every card (AT) or none (NT).
Cards TrumpCards(int trump);
// Strength of a card within its suit, 1 to 8 (trump order for trumps).
int RankOf(int card, int trump);
int PointsOf(int card, int trump);

// The cards `seat` may play now.
Cards Legal(const Layout& l, int seat);
// The position in the trick of the card winning it so far (-1: empty trick).
int WinningPosition(const Layout& l);
// Plays `card` for the seat to play; a full trick is counted and cleared.
void Play(Layout& l, int card);
// The quick rule's card for the seat to play.
int QuickCard(const Layout& l);
// Plays the deal to its end by the quick rule.
void PlayOut(Layout& l);
// What the finished deal adds to side `side` minus what it adds to the other.
int Margin(const Layout& l, const Stakes& s, int side);

}  // namespace robots
