// A deal played out fast, over card sets, for the expert robot: one sampled
// layout of the unseen cards is played to its end by a quick rule for every
// seat, and scored as the table scores it. The rules of play here are the
// table's own (follow the led suit, else anything); a test holds them to
// the table's rules on many positions.
#pragma once
#include <array>

#include "robots/Knowledge.h"

namespace robots {

// A layout being played: four hands and the trick on the table.
struct Layout {
  std::array<Cards, 4> hands{};
  int trump = 0;                 // suit 0 to 3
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
};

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
