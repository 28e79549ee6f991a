#include "robots/Levels.h"

#include <algorithm>
#include <bit>
#include <memory>

#include "rules/Rules.h"
#include "robots/Playout.h"
#include "robots/RobotMove.h"

namespace robots {
namespace {

constexpr int kQueen = 12, kKing = 13;
// A seat that bid a suit is taken to hold this many trump points in it.
constexpr int kBidderStrength = 30;
constexpr int kSampleTries = 24;
constexpr int kBidderTries = 8;

int Side(int seat) { return seat % 2; }

// Thirty-two card records for the view's trump, to hand to the game's rules.
class Deck {
 public:
  explicit Deck(CardType trump) {
    for (int i = 0; i < kDeckSize; ++i) {
      cards_[i].setCardDetail(cardrules::NameOf(static_cast<CardType>(SuitOf(i)), ValueOf(i)));
      cards_[i].CardReInit(trump);
    }
  }
  CARD* operator[](int i) { return &cards_[i]; }

 private:
  std::array<CARD, kDeckSize> cards_;
};

int TrumpPointsIn(Cards set, int suit) {
  int sum = 0;
  for (Cards s = set & SuitCards(suit); s; s &= s - 1) sum += cardrules::TrumpPoints(ValueOf(std::countr_zero(s)));
  return sum;
}

// Deals `unseen` to the other three seats: each card to a seat that may hold it,
// the most constrained cards first. False at a dead end.
bool Deal(const SeatView& v, Cards unseen, const std::array<Cards, 4>& barred, eng::Random& random,
          std::array<Cards, 4>& hands) {
  std::array<int, 4> room{};
  for (int k = 0; k < 4; ++k) room[k] = k == v.seat ? 0 : v.left[k];
  std::array<int, kDeckSize> order{};
  int n = 0;
  for (Cards s = unseen; s; s &= s - 1) order[n++] = std::countr_zero(s);
  // Shuffle, then a stable sort by how few seats may take each card.
  for (int i = n - 1; i > 0; --i) std::swap(order[i], order[random.Range(0, i)]);
  auto choices = [&](int card) {
    int c = 0;
    for (int k = 0; k < 4; ++k) c += k != v.seat && !(barred[k] & Bit(card));
    return c;
  };
  std::stable_sort(order.begin(), order.begin() + n, [&](int a, int b) { return choices(a) < choices(b); });
  for (int i = 0; i < n; ++i) {
    const int card = order[i];
    int total = 0;
    for (int k = 0; k < 4; ++k)
      if (room[k] > 0 && !(barred[k] & Bit(card))) total += room[k];
    if (total == 0) return false;
    int pick = random.Range(0, total - 1);
    for (int k = 0; k < 4; ++k) {
      if (room[k] <= 0 || (barred[k] & Bit(card))) continue;
      if (pick < room[k]) {
        hands[k] |= Bit(card);
        --room[k];
        break;
      }
      pick -= room[k];
    }
  }
  return true;
}

// The layout on the table now, with the sampled hands.
Layout TableLayout(const SeatView& v, const std::array<Cards, 4>& hands, int trump) {
  Layout l;
  l.hands = hands;
  l.trump = trump;
  l.variant = v.variant;
  const auto& plays = v.memory->plays;
  const size_t done = plays.size() - plays.size() % 4;
  for (size_t t = 0; t < done; t += 4) {
    Layout trick;
    trick.trump = trump;
    trick.variant = v.variant;
    trick.leader = v.memory->leaders[t / 4];
    for (size_t i = 0; i < 4; ++i) trick.trick[trick.trickSize++] = plays[t + i].second;
    const int winner = (trick.leader + WinningPosition(trick)) % 4;
    int points = 0;
    for (int c : trick.trick) points += PointsOf(c, trump);
    if (t / 4 == 7) points += rules::kLastTrickBonus;
    l.points[Side(winner)] += points;
    ++l.tricks[Side(winner)];
  }
  l.tricksPlayed = static_cast<int>(done / 4);
  l.leader = v.leader;
  for (size_t i = done; i < plays.size(); ++i) l.trick[l.trickSize++] = plays[i].second;
  return l;
}

int BeloteSide(const std::array<Cards, 4>& hands, const std::array<Cards, 4>& playedBy, int trump) {
  // Only a suit contract has a belote.
  if (trump < 0 || trump >= 4) return -1;
  const Cards pair = Bit(Index(static_cast<CardType>(trump), kQueen)) | Bit(Index(static_cast<CardType>(trump), kKing));
  for (int k = 0; k < 4; ++k)
    if (((hands[k] | playedBy[k]) & pair) == pair) return Side(k);
  return -1;
}

}  // namespace

std::vector<CARD*> AllowedCards(const SeatView& v) { return rules::PlayableCards(v.hand, v.trick, v.trump, v.variant); }

// ---- Fair ----

CARD* FairCard(const SeatView& v, eng::Random& random) {
  // What the game's rules read of an opponent's hand becomes what it may hold.
  Deck deck(v.trump);
  RobotView view;
  // The official duties leave the game's rules fewer cards to choose from.
  view.hands[v.seat] = v.variant == rules::Variant::Own ? v.hand : AllowedCards(v);
  view.trick = v.trick;
  view.trump = v.trump;
  const Cards unseen = v.Unseen();
  for (int opp : RobotMove::getOpponents(v.seat))
    for (Cards s = unseen; s; s &= s - 1) {
      const int card = std::countr_zero(s);
      if (!(v.voids[opp] & (1u << SuitOf(card)))) view.hands[opp].push_back(deck[card]);
    }
  RobotMove robot(random);
  return robot.RobotChooseCard(v.seat, view);
}

// ---- Expert ----

std::array<Cards, 4> SampleLayout(const SeatView& v, eng::Random& random) {
  std::array<Cards, 4> barred{};
  for (int k = 0; k < 4; ++k)
    for (int s = 0; s < 4; ++s)
      if (v.voids[k] & (1u << s)) barred[k] |= SuitCards(s);
  const Cards unseen = v.Unseen();
  if (rules::IsSuitContract(v.trump)) {
    const Cards queen = Bit(Index(v.trump, kQueen)), king = Bit(Index(v.trump, kKing));
    for (int k = 0; k < 4; ++k) {
      if (k == v.seat) continue;
      const bool holder = v.beloteSeat == k;
      // The holder keeps its other belote card; a seat that played one without
      // a word never held the other.
      for (const auto& [mine, other] : {std::pair{queen, king}, std::pair{king, queen}}) {
        if (!(v.playedBy[k] & mine)) continue;
        if (holder)
          for (int j = 0; j < 4; ++j)
            if (j != k) barred[j] |= other;
        if (!holder) barred[k] |= other;
      }
    }
  }
  // Seats that bid a suit hold some of it, as far as the layout allows.
  std::array<int, 4> bidSuit{-1, -1, -1, -1};
  if (v.memory)
    for (const PublicSpeech& s : v.memory->auction)
      if (s.kind == PublicSpeech::Kind::Bid && s.seat != v.seat && rules::IsSuitContract(s.suit))
        bidSuit[s.seat] = static_cast<int>(s.suit);
  std::array<Cards, 4> hands{};
  for (int attempt = 0; attempt < kSampleTries; ++attempt) {
    hands = {};
    hands[v.seat] = v.own;
    if (!Deal(v, unseen, barred, random, hands)) continue;
    bool fits = true;
    if (attempt < kBidderTries)
      for (int k = 0; k < 4; ++k)
        if (bidSuit[k] >= 0 && TrumpPointsIn(hands[k] | v.playedBy[k], bidSuit[k]) < kBidderStrength) fits = false;
    if (fits) return hands;
  }
  // Nothing fits what was shown (a fault elsewhere): any layout of the right sizes.
  hands = {};
  hands[v.seat] = v.own;
  Deal(v, unseen, {}, random, hands);
  return hands;
}

CARD* ExpertCard(const SeatView& v) {
  const std::vector<CARD*> allowed = AllowedCards(v);
  if (allowed.size() <= 1 || !v.memory || v.trump == CardType::N) return allowed.empty() ? nullptr : allowed.front();
  eng::Random random(v.seed);
  const int trump = static_cast<int>(v.trump);
  Stakes stakes;
  stakes.holder = v.holder;
  stakes.value = v.value;
  stakes.multiplier = rules::ContractMultiplier(v.coincher != -1, v.surcoincher != -1);
  stakes.variant = v.variant;
  std::vector<long> total(allowed.size(), 0);
  for (int w = 0; w < kCardLayouts; ++w) {
    const std::array<Cards, 4> hands = SampleLayout(v, random);
    const Layout now = TableLayout(v, hands, trump);
    stakes.beloteSide = BeloteSide(hands, v.playedBy, trump);
    for (size_t i = 0; i < allowed.size(); ++i) {
      Layout l = now;
      Play(l, IndexOf(*allowed[i]));
      PlayOut(l);
      total[i] += Margin(l, stakes, Side(v.seat));
    }
  }
  // Ties keep the first in hand order.
  const size_t best = std::max_element(total.begin(), total.end()) - total.begin();
  return allowed[best];
}

robotbid::Speech ExpertSpeak(const SeatView& v) {
  robotbid::Speech pass;
  eng::Random random(v.seed);
  const int me = Side(v.seat);
  const bool oppHolds = v.holder >= 0 && Side(v.holder) != me;
  const int lowest = std::max(80, v.value + 10);
  constexpr int kSteps = (robotbid::kRobotTopBid - 80) / 10 + 1;
  // The contracts it names: the four suits. (It plays All and No trumps contracts
  // others name; the table's auction and log do not carry them yet.)
  const std::vector<int> kinds = {0, 1, 2, 3};
  // Mean margins: by contract and bid value with this seat holding, and for the standing contract.
  std::vector<std::array<long, kSteps>> bid(kinds.size());
  long standing = 0, coinched = 0;
  for (int w = 0; w < kBidLayouts; ++w) {
    const std::array<Cards, 4> hands = SampleLayout(v, random);
    for (size_t k = 0; k < kinds.size(); ++k) {
      const int kind = kinds[k];
      Layout l;
      l.hands = hands;
      l.trump = kind;
      l.variant = v.variant;
      l.leader = v.leader;
      PlayOut(l);
      Stakes st;
      st.variant = v.variant;
      st.beloteSide = BeloteSide(hands, {}, kind);
      if (v.holder >= 0 && static_cast<int>(v.suit) == kind) {
        st.holder = v.holder;
        st.value = v.value;
        standing += Margin(l, st, me);
        st.multiplier = 2;
        coinched += Margin(l, st, me);
        st.multiplier = 1;
      }
      st.holder = v.seat;
      for (int value = lowest; value <= robotbid::kRobotTopBid; value += 10) {
        st.value = value;
        bid[k][(value - 80) / 10] += Margin(l, st, me);
      }
    }
  }
  // Passing leaves the standing contract (nothing at all before the first bid).
  const long passing = v.holder >= 0 ? standing : 0;
  long bestBid = 0;
  int bestKind = -1, bestValue = 0;
  for (size_t k = 0; k < kinds.size(); ++k)
    for (int value = lowest; value <= robotbid::kRobotTopBid; value += 10) {
      const long m = bid[k][(value - 80) / 10];
      if (bestKind < 0 || m > bestBid) bestBid = m, bestKind = kinds[k], bestValue = value;
    }
  const long margin = static_cast<long>(kBidMargin) * kBidLayouts;
  const bool canCoinche = oppHolds && v.coincher == -1;
  const long coincheGain = canCoinche ? coinched - passing : 0;
  if (bestKind >= 0 && bestBid > passing + margin && bestBid > passing + coincheGain) {
    robotbid::Speech s;
    s.kind = robotbid::Speech::Kind::Bid;
    s.value = bestValue;
    s.suit = static_cast<CardType>(bestKind);
    s.rating = CardProperty1(s.suit, RobotMove::SumOfSuitAsTrump(v.hand, s.suit));
    return s;
  }
  if (canCoinche && coincheGain > static_cast<long>(kCoincheGain) * kBidLayouts) {
    robotbid::Speech s;
    s.kind = robotbid::Speech::Kind::Coinche;
    s.coincher = v.seat;
    return s;
  }
  return pass;
}

}  // namespace robots
