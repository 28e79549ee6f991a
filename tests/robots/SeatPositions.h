// Positions for the robots' tests and benchmarks: a deal dealt from a seed,
// a contract, and play carried on by a plain rule to a given point, with the
// table's public record kept as the table keeps it.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "rules/Rules.h"
#include "platform/Random.h"
#include "robots/Knowledge.h"
#include "state/Utilities.h"

namespace robots_test {

class Position {
 public:
  Position(uint64_t seed, int cardsPlayed, CardType trump = CardType::N,
           rules::Variant variant = rules::Variant::Own) {
    eng::Random r(seed);
    for (int s = 0; s < 4; ++s)
      for (int v = 7; v <= 14; ++v) {
        auto c = std::make_unique<CARD>();
        c->setCardDetail(cardrules::NameOf(static_cast<CardType>(s), v));
        deal.cards.push_back(std::move(c));
      }
    coinche::Shuffle(deal.cards, [&r](int lo, int hi) { return r.Range(lo, hi); });
    for (int i = 0; i < 32; ++i) deal.hands[i % 4].push_back(deal.cards[i].get());
    for (auto& h : deal.hands) rules::SortHand(h);
    deal.variant = variant;
    deal.dealer = static_cast<int>(seed % 4);
    deal.first = seats::Next(deal.dealer);
    memory.Reset(eng::DeriveSeed(seed, "position"));
    if (trump == CardType::N) trump = static_cast<CardType>(r.Range(0, 3));
    Contract& c = deal.contract;
    c.holder = r.Range(0, 3);
    c.value = 80 + 10 * r.Range(0, 4);
    c.suit = trump;
    c.fixed = true;
    memory.Said({robots::PublicSpeech::Kind::Bid, c.holder, c.value, trump});
    rules::RankForTrump(deal.cards, trump);
    deal.beloteHolder = rules::FindBeloteHolder(deal.hands, trump);
    for (int i = 0; i < cardsPlayed; ++i) {
      // A varied but plain rule: an allowed card drawn from the position's seed.
      const int seat = ToPlay();
      std::vector<CARD*> allowed;
      allowed = rules::PlayableCards(deal.hands[seat], deal.trick, deal.contract.Trump(), deal.variant);
      Play(allowed[r.Range(0, static_cast<int>(allowed.size()) - 1)]);
    }
  }

  int ToPlay() const { return (deal.first + static_cast<int>(deal.trick.size())) % 4; }

  void Play(CARD* card) {
    const int seat = ToPlay();
    std::erase(deal.hands[seat], card);
    const bool belote = seat == deal.beloteHolder && rules::IsBeloteCard(*card, deal.contract.Trump());
    memory.Played(seat, *card, deal.first, belote && deal.belotePlayed++ == 0);
    card->_deckindex = seat;
    rules::AddToTrick(deal.trick, card, deal.contract.Trump());
    if (deal.trick.size() == 4) {
      rules::CountTrick(deal, deal.tricksPlayed == 7);
      deal.trick.clear();
    }
  }

  // The same position with the cards `seat` cannot see dealt anew among the
  // other hands, each keeping its number of cards.
  void DealUnseenAgain(int seat, uint64_t how) {
    std::vector<CARD*> unseen;
    for (int k = 0; k < 4; ++k)
      if (k != seat) unseen.insert(unseen.end(), deal.hands[k].begin(), deal.hands[k].end());
    eng::Random r(how);
    coinche::Shuffle(unseen, [&r](int lo, int hi) { return r.Range(lo, hi); });
    size_t next = 0;
    for (int k = 0; k < 4; ++k) {
      if (k == seat) continue;
      for (CARD*& c : deal.hands[k]) c = unseen[next++];
      rules::SortHand(deal.hands[k]);
    }
    deal.beloteHolder = -1;  // a hidden fact: nothing may depend on it
  }

  robots::SeatView View() const { return robots::ViewOf(deal, memory, ToPlay()); }

  DealModel deal;
  robots::DealMemory memory;
};

}  // namespace robots_test
