// The auction as it went, beside the table: one line a seat, in speaking
// order, with everything that seat said (the standing bid in bold). A seat's
// bubble only holds its latest word; this keeps the whole auction in view
// until the first card is played. A listener of the table's notices.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/Node.h"
#include "platform/Notice.h"
#include "platform/Widgets.h"
#include "platform/Single.h"

namespace table {
struct Speech;
}

class AuctionRecap : public eng::Single<AuctionRecap> {
 public:
  static AuctionRecap* Inst;

  // Words kept on a line; older ones give way to "…".
  static constexpr int kShownPerSeat = 4;

  eng::Node* view = nullptr;
  eng::FadingGroup* look = nullptr;
  std::array<eng::Text*, 4> names{};  // by line, first speaker on top
  std::array<eng::Text*, 4> said{};

  void Start() override;

  bool Showing() const { return view && view->ActiveSelf() && !hiding_; }
  // What seat k has said so far, as the player reads it ("Pass  100♥").
  std::string SaidBy(int seat) const;

 private:
  struct Word {
    std::string text;  // rich text
    bool bid = false;
  };
  void Clear();
  void Add(const table::Speech& s);
  void Refresh();
  void Show();
  void Hide();

  int first_ = 0;  // the first speaker: the top line
  int holder_ = -1;
  std::array<std::vector<Word>, 4> words_;
  bool hiding_ = false;
  eng::Subscription dealt_, spoke_, played_;
};

namespace coinche {
// The recap's card in the table's top right corner, hidden until someone speaks.
void BuildAuctionRecap(eng::Node* table);
}  // namespace coinche
