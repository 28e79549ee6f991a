/*
 * Plays two robot levels against each other without a screen and turns the results into printed
 * figures. Run seats level A on one side, plays the pairs in order at one table, then repeats them
 * at a second table with the sides swapped. For each deal a table shuffles from the seed, holds
 * the auction, plays eight tricks and settles the score, raising table notices along the way that
 * the game log can listen to. The deal's cards, contract and score sit in one model that these
 * steps change in turn, so their order matters. Tally then reduces the outcomes to figures for
 * Report.
 */
#include "app/Duel.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <algorithm>
#include <memory>
#include <stdexcept>

#include "rules/Rules.h"
#include "rules/TableModel.h"
#include "platform/Random.h"
#include "robots/Knowledge.h"
#include "robots/Levels.h"
#include "robots/RobotBid.h"
#include "robots/RobotMove.h"
#include "state/GameLog.h"
#include "state/TableEvents.h"
#include "state/Utilities.h"

namespace coinche::duel {
namespace {

// The 95% two-sided point of the normal law.
constexpr double kZ95 = 1.959963984540054;

// The sign is printed for gains too, so a lead and a deficit read alike: 12.5 gives "+12.50".
std::string Signed(double x) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%+.2f", x);
  return buf;
}

// One table of the duel: the same levels on the same seats for all its deals.
class DuelTable {
 public:
  DuelTable(const Setup& setup, int aSide) : setup_(setup), aSide_(aSide) {
    for (int k = 0; k < 4; ++k) levels_[k] = k % 2 == aSide ? setup.a : setup.b;
  }

  // Plays deal `pair` (dealt from the duel's seed); a finished game is told in `gameOver`.
  DealOutcome PlayDeal(int pair, bool& gameOver, bool& aWon) {
    // The dealer follows from the pair number alone, so both tables agree on it: pairs 1 to 4 are
    // dealt by seats 0 to 3, and pair 5 by seat 0 again.
    const int dealer = (pair - 1) % 4;
    // Must come before the shuffle, which copies the round number from the score card that a new
    // game resets.
    if (!gameStarted_) StartGame(dealer);
    DealModel& deal = model_.deal;
    Shuffle(pair, dealer);
    // Each deal has its own random streams, drawn from the seed, a label and the pair. However
    // many numbers one deal uses, the next starts from the same place at both tables.
    eng::Random random(eng::DeriveSeed(setup_.seed, "duel-rules", static_cast<uint64_t>(pair)));
    memory_.Reset(eng::DeriveSeed(setup_.seed, "duel-robots", static_cast<uint64_t>(pair)));

    DealOutcome out;
    out.pair = pair;
    out.aSide = aSide_;
    gameOver = false;
    // A deal nobody bid on skips the settlement and scores nothing, but it still uses up a round
    // and counts as a deal of its pair. The game goes on with the next one.
    if (!Auction(random)) {
      out.thrownIn = true;
      table::Notices().thrownIn.Raise();
      ++model_.score.roundNumber;
      return out;
    }
    PlayTricks(random);

    ScoreCard& sc = model_.score;
    const rules::DealSettlement r = rules::SettleDeal(deal, {sc.usRoundPoint, sc.themRoundPoint});
    rules::EnterDeal(deal, r, sc, model_.rows);
    table::Notices().dealScored.Raise(rules::ScoredNotice(deal, r, sc));
    out.holder = deal.contract.holder;
    out.made = r.made;
    out.points = {r.points[0], r.points[1]};
    ++sc.roundNumber;

    if (rules::GameOver(sc.usTotalPoint, sc.themTotalPoint, setup_.target)) {
      table::GameOver g;
      g.usWon = rules::UsWin(sc.usTotalPoint, sc.themTotalPoint, setup_.target);
      g.totals = {sc.usTotalPoint, sc.themTotalPoint};
      table::Notices().gameOver.Raise(g);
      gameOver = true;
      // A won when its side and the winning side agree. With A on seats 1 and 3, a loss for Us
      // makes both sides of the comparison false, so aWon is true.
      aWon = g.usWon == (aSide_ == 0);
      // The next deal then opens a new game from zero. A game still unfinished when the deals run
      // out is never reported as won.
      gameStarted_ = false;
    }
    return out;
  }

 private:
  void StartGame(int dealer) {
    model_.score = ScoreCard{};
    model_.rows.clear();
    table::TableStarted t;
    t.target = setup_.target;
    t.dealer = dealer;
    for (int k = 0; k < 4; ++k) t.seats.push_back({k, robotlevel::Name(levels_[k]), 0});
    table::Notices().tableStarted.Raise(t);
    gameStarted_ = true;
  }

  // The pair's cards, shuffled from the duel's seed alone: both tables deal the same.
  void Shuffle(int pair, int dealer) {
    DealModel& deal = model_.deal;
    // The old deal goes as a whole: its hands hold plain pointers into its own cards, so neither
    // may outlive the other.
    deal = DealModel{};
    deal.dealer = dealer;
    deal.first = seats::Next(dealer);
    deal.variant = setup_.rules == "official" ? rules::Variant::Official : rules::Variant::Own;
    deal.round = model_.score.roundNumber;
    // The 32 cards are always built in the same order, since the shuffle's result depends on the
    // starting order as well as on the seed.
    for (int s = 0; s < 4; ++s)
      for (int v = 7; v <= 14; ++v) {
        auto c = std::make_unique<CARD>();
        c->setCardDetail(cardrules::NameOf(static_cast<CardType>(s), v));
        deal.cards.push_back(std::move(c));
      }
    eng::Random shuffle(eng::DeriveSeed(setup_.seed, "duel-deck", static_cast<uint64_t>(pair)));
    coinche::Shuffle(deal.cards, [&shuffle](int lo, int hi) { return shuffle.Range(lo, hi); });
    std::vector<CARD*> deck;
    for (auto& c : deal.cards) deck.push_back(c.get());
    size_t next = 0;
    // The cards go out in bunches from the top of the shuffled deck. The hands are sorted
    // afterwards, while the deck keeps the dealt order for the notice below.
    for (const rules::Bunch& b : rules::DealOrder(deal.first))
      for (int i = 0; i < b.cards; ++i) deal.hands[b.seat].push_back(deck[next++]);
    for (auto& h : deal.hands) rules::SortHand(h);

    table::DealDealt dealt;
    dealt.round = deal.round;
    dealt.dealer = deal.dealer;
    dealt.first = deal.first;
    for (const CARD* c : deck) dealt.deck.push_back(c->card_name);
    for (int k = 0; k < 4; ++k)
      for (const CARD* c : deal.hands[k]) dealt.hands[k].push_back(c->card_name);
    dealt.duelPair = pair;
    dealt.duelSeats = {aSide_, aSide_ + 2};
    table::Notices().dealt.Raise(dealt);
  }

  // The game's robots speak as seats 1 and 3 of the game: a seat of the other
  // side is seen turned one place round the table.
  robotbid::Speech ClassicSpeech(int seat, eng::Random& random) const {
    const Contract& c = model_.deal.contract;
    const int turn = seats::Side(seat) == 0 ? 1 : 0;
    // A negative seat means nobody and must stay as it is. For seat 2 the turn is 1, so it speaks
    // as seat 3, and a holder in seat 3 is seen in seat 0.
    auto round = [turn](int s) { return s < 0 ? s : (s + turn) % 4; };
    robotbid::AuctionView a;
    a.holder = round(c.holder);
    a.standing = c.value;
    for (int k = 0; k < 4; ++k) a.lastBid[round(k)] = c.lastBid[k];
    robotbid::Speech s = robotbid::RobotSpeak(round(seat), model_.deal.hands[seat], a, random);
    // The answer names a seat in the turned view, so it is turned back: with a turn of 1, coincher
    // 0 becomes seat 3.
    if (s.kind == robotbid::Speech::Kind::Coinche) s.coincher = (s.coincher + 4 - turn) % 4;
    return s;
  }

  // The auction as the table runs it; false when nobody bid.
  bool Auction(eng::Random& random) {
    DealModel& deal = model_.deal;
    Contract& c = deal.contract;
    int seat = deal.first;
    for (;;) {
      c.speakers += 1;
      // A bid sets the count to 0, so the three other seats speak on counts 1, 2 and 3. The fourth
      // count ends the auction before the bidder would speak again.
      if (c.speakers % 4 == 0) break;
      // Only Expert has its own bidding; a Fair robot bids as Classic does and differs only in its
      // card play.
      const robotbid::Speech s = levels_[seat] == RobotLevel::Expert
                                     ? robots::ExpertSpeak(robots::ViewOf(deal, memory_, seat))
                                     : ClassicSpeech(seat, random);
      table::Speech said;
      robots::PublicSpeech heard;
      said.seat = heard.seat = seat;
      // A coinche ends the auction at once. The coincher may be another seat than the one asked,
      // so the speech is recorded under the coincher's seat, and before the break, which skips the
      // common ending below.
      if (s.kind == robotbid::Speech::Kind::Coinche) {
        c.coincher = s.coincher;
        said.seat = heard.seat = s.coincher;
        said.action = "coinche";
        heard.kind = robots::PublicSpeech::Kind::Coinche;
        memory_.Said(heard);
        table::Notices().spoke.Raise(said);
        break;
      }
      if (s.kind == robotbid::Speech::Kind::Bid) {
        c.holder = seat;
        c.value = s.value;
        c.suit = s.suit;
        c.speakers = 0;
        // This keeps the robot's rating of its hand, not the value it bid; ClassicSpeech passes it
        // on to later speakers.
        c.lastBid[seat] = s.rating;
        said.action = "bid";
        said.value = s.value;
        said.suit = cardrules::SuitLetter(s.suit);
        heard.kind = robots::PublicSpeech::Kind::Bid;
        heard.value = s.value;
        heard.suit = s.suit;
      } else {
        said.action = "pass";
      }
      memory_.Said(heard);
      table::Notices().spoke.Raise(said);
      seat = seats::Next(seat);
    }
    if (c.holder == -1) return false;
    c.fixed = true;
    rules::RankForTrump(deal.cards, c.suit);
    table::Notices().contractFixed.Raise(rules::FixedNotice(c));
    return true;
  }

  // Picks a card by the seat's level. The result must point to a card in that seat's own hand,
  // which PlayTricks checks. Classic is handed all four hands, while Fair and Expert get a view
  // made for their seat.
  CARD* Choose(int seat, eng::Random& random) {
    DealModel& deal = model_.deal;
    switch (levels_[seat]) {
      case RobotLevel::Classic: {
        RobotView view;
        view.hands = deal.hands;
        // The official duties leave the game's rules fewer cards to choose from.
        if (deal.variant == rules::Variant::Official)
          view.hands[seat] = rules::PlayableCards(deal.hands[seat], deal.trick, deal.contract.Trump(), deal.variant);
        view.trick = deal.trick;
        view.trump = deal.contract.Trump();
        return RobotMove(random).RobotChooseCard(seat, view);
      }
      case RobotLevel::Fair:
        return robots::FairCard(robots::ViewOf(deal, memory_, seat), random);
      default:
        return robots::ExpertCard(robots::ViewOf(deal, memory_, seat));
    }
  }

  void PlayTricks(eng::Random& random) {
    DealModel& deal = model_.deal;
    const CardType trump = deal.contract.Trump();
    // Looked up while the hands are still full, as cards leave them with every play.
    deal.beloteHolder = rules::FindBeloteHolder(deal.hands, trump);
    ScoreCard& sc = model_.score;
    while (deal.tricksPlayed < 8) {
      int seat = deal.first;
      for (int k = 0; k < 4; ++k, seat = seats::Next(seat)) {
        CARD* card = Choose(seat, random);
        auto& hand = deal.hands[seat];
        const std::vector<CARD*> allowed = rules::PlayableCards(hand, deal.trick, trump, deal.variant);
        // A forbidden card stops the whole duel through Run's handler, so no figures are printed
        // from a deal played against the rules.
        if (!card || std::find(allowed.begin(), allowed.end(), card) == allowed.end())
          throw std::runtime_error("seat " + std::to_string(seat) + " (" + robotlevel::Word(levels_[seat]) +
                                   ") chose a card the rules do not allow");
        std::erase(hand, card);
        // The count moves only when the holder plays a belote card, so the first of them is
        // announced and the second is not.
        const bool announced = seat == deal.beloteHolder && rules::IsBeloteCard(*card, trump) && deal.belotePlayed++ == 0;
        memory_.Played(seat, *card, deal.first, announced);
        table::Notices().cardPlayed.Raise(table::CardPlayed{seat, card->card_name});
        card->_deckindex = seat;
        rules::AddToTrick(deal.trick, card, trump);
      }
      // Read before CountTrick, where the number of tricks played moves on; 7 already played means
      // this is the eighth.
      const bool last = deal.tricksPlayed == 7;
      const rules::TrickResult r = rules::CountTrick(deal, last);
      table::Notices().trickWon.Raise(table::TrickWon{r.winner, r.points});
      int& points = seats::Side(r.winner) == 0 ? sc.usRoundPoint : sc.themRoundPoint;
      points += r.points;
      // The capot test needs round points that already include the last trick. Its bonus joins
      // them after the trick's notice, so that notice shows the trick's own points only.
      if (last && rules::CapotSide(deal.variant, deal.tricksWon, {sc.usRoundPoint, sc.themRoundPoint}) ==
                      seats::Side(r.winner))
        points += rules::CapotBonus(deal.variant);
      deal.trick.clear();
    }
  }

  // Held by reference, so the setup must outlive the table.
  const Setup& setup_;
  int aSide_;
  std::array<RobotLevel, 4> levels_{};
  TableModel model_;
  robots::DealMemory memory_;
  bool gameStarted_ = false;
};

}  // namespace

Figures Tally(const std::vector<DealOutcome>& deals, const std::vector<bool>& gamesWonByA) {
  Figures f;
  int pairs = 0;
  // The highest pair number sets the count, so numbering must start at 1 and a missing pair would
  // count as a difference of zero.
  for (const DealOutcome& d : deals) pairs = std::max(pairs, d.pair);
  std::vector<double> diff(pairs, 0.0);
  for (const DealOutcome& d : deals) {
    // A pair's figure is the mean of its two deals, seen from A. If A leads by 160 in one and
    // trails by 20 in the other, the pair gives 80 - 10 = 70, and the luck of the cards largely
    // cancels.
    diff[d.pair - 1] += 0.5 * (d.points[d.aSide] - d.points[1 - d.aSide]);
    if (d.thrownIn || d.holder < 0) continue;
    const int who = seats::Side(d.holder) == d.aSide ? 0 : 1;
    ++f.held[who];
    if (d.made) ++f.made[who];
  }
  for (bool a : gamesWonByA) ++f.games[a ? 0 : 1];
  f.pairs = pairs;
  if (pairs == 0) return f;
  double sum = 0;
  for (double x : diff) sum += x;
  f.mean = sum / pairs;
  double var = 0;
  for (double x : diff) var += (x - f.mean) * (x - f.mean);
  // The pairs, not the single deals, are the sample, as two deals of the same cards are not
  // independent. Differences of 70 and 30 give a mean of 50, a standard error of 20 and an
  // interval of about 10.8 to 89.2. One pair has no spread to measure, so its interval shrinks to
  // the mean.
  const double half = pairs > 1 ? kZ95 * std::sqrt(var / (pairs - 1) / pairs) : 0.0;
  f.low = f.mean - half;
  f.high = f.mean + half;
  return f;
}

std::string Report(const Setup& s, const Figures& f) {
  const std::string a = robotlevel::Word(s.a), b = robotlevel::Word(s.b);
  std::string out = "duel " + a + ":" + b + ", " + s.rules + " rules, seed " + std::to_string(s.seed) + ": " +
                    std::to_string(f.pairs) + " duplicate deals (" + std::to_string(2 * f.pairs) + " played)\n";
  out += a + " over " + b + ": " + Signed(f.mean) + " points a deal (95% interval " + Signed(f.low) + " to " +
         Signed(f.high) + ")\n";
  out += "contracts made: " + a + " " + std::to_string(f.made[0]) + " of " + std::to_string(f.held[0]) + ", " +
         b + " " + std::to_string(f.made[1]) + " of " + std::to_string(f.held[1]) + "\n";
  out += "games won: " + a + " " + std::to_string(f.games[0]) + ", " + b + " " + std::to_string(f.games[1]) + "\n";
  return out;
}

// Returns 1 when the log cannot be opened, a deal throws or a log write failed. Only in the last
// case is the report still printed.
int Run(const Setup& setup) {
  const auto start = std::chrono::steady_clock::now();
  std::vector<eng::Subscription> subs;
  if (!setup.gameLog.empty()) {
    gamelog::Open(setup.gameLog);
    if (!gamelog::Enabled()) {
      std::fprintf(stderr, "coinche: cannot open the game log %s\n", setup.gameLog.c_str());
      return 1;
    }
    gamelog::ListenToTable(subs);
  }
  std::vector<DealOutcome> deals;
  std::vector<bool> games;
  try {
    // Each table plays all its pairs in a row, because a game's score carries over from one deal
    // to the next.
    for (int aSide = 0; aSide < 2; ++aSide) {
      DuelTable table(setup, aSide);
      for (int pair = 1; pair <= setup.deals; ++pair) {
        bool over = false, aWon = false;
        deals.push_back(table.PlayDeal(pair, over, aWon));
        if (over) games.push_back(aWon);
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "coinche: the duel stops: %s\n", e.what());
    return 1;
  }
  // The listeners go before the log is closed, and the write failure is read before closing as
  // well.
  subs.clear();
  const bool failed = gamelog::WriteFailed();
  gamelog::Close();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::fputs(Report(setup, Tally(deals, games)).c_str(), stdout);
  std::printf("time: %.1f s\n", seconds);
  return failed ? 1 : 0;
}

}  // namespace coinche::duel
