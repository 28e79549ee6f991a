// The autoplayer's part in the auction: when the bidding panel is up it
// speaks through the panel's own controls — the slider dragged to a value, a
// suit button, pass, coinche or surcoinche — as a person would. Its choices
// are drawn from its own seeded stream so that, across seeds, every path of
// the auction is taken.
#include <algorithm>

#include "hand/AutoAuction.h"
#include "hand/DistributUI.h"
#include "hand/UserOptions.h"
#include "platform/World.h"
#include "robots/RobotBid.h"
#include "robots/RobotMove.h"
#include "state/RunOptions.h"

namespace {

bool Shown(eng::Node* n) { return n && n->ActiveInHierarchy(); }

class AuctionAutoplay : public eng::Behaviour {
 public:
  void Update() override {
    UserOptions* panel = UserOptions::Inst;
    // A panel is made for every turn and may reuse the address of the last
    // one, so "already handled" must be asked of the live object, not its address.
    if (!panel || handled_.Get() == panel) return;
    if (!Shown(panel->_optionsObj) && !Shown(panel->_coincherOptionObj)) return;
    handled_ = panel;
    StartSequence(Speak(eng::Ref<eng::Node>(panel->GetNode())), "AutoSpeak");
  }

 private:
  eng::Task Speak(eng::Ref<eng::Node> node) {
    eng::World& w = GetWorld();
    // Its own stream: what the autoplayer draws never shifts the game's draws.
    eng::Random& r = w.Stream("autoplay");
    co_await eng::WaitReal{r.Uniform(0.6f, 1.4f)};
    UserOptions* panel = node ? node->Get<UserOptions>() : nullptr;
    DistributUI* d = DistributUI::Inst;
    if (!panel || !d) co_return;

    if (Shown(panel->_coincherOptionObj)) {
      // A robot coinched our contract: surcoinche one time in two.
      eng::Button* b = r.Range(0, 1) == 0 ? panel->surcoincheButton : panel->passCoincheButton;
      if (b) w.input.Tap(b->GetNode());
      co_return;
    }

    if (Shown(panel->_coincherObj) && r.Range(0, 9) == 0) {
      w.input.Tap(panel->_coincherObj);
      co_return;
    }

    const Contract& c = d->model.deal.contract;
    const int lowest = c.value + 10;
    const CardProperty1 best = RobotMove::getCardsList(d->model.deal.hands[0]).front();
    // The robots' own bidding rule and top bid say what a hand is worth.
    const bool strong = robotbid::isBid(c.value, best._suitValue);
    const bool bold = r.Range(0, 99) < 12;
    if (lowest > std::min(panel->MaxVal, robotbid::kRobotTopBid) || !(strong || bold) ||
        !Shown(panel->_valueSlider->GetNode())) {
      if (panel->passButton) w.input.Tap(panel->passButton->GetNode());
      co_return;
    }

    // The value: usually the lowest allowed, sometimes a step or two more;
    // now and then a strong hand jumps high, where the robots may coinche it.
    int steps = std::max(0, r.Range(-3, 2));
    if (strong && r.Range(0, 4) == 0) steps = r.Range(4, 9);
    // Under the official rules the numbers stop at 160: the step above is the capot, never bid by chance.
    const bool official = Shown(panel->allTrumpsButton ? panel->allTrumpsButton->GetNode() : nullptr);
    const int value = std::min(lowest + 10 * steps, official ? robotbid::kRobotTopBid : panel->MaxVal);
    if (value != lowest) {
      // The knob goes to the middle of the value's step, wherever the panel sits.
      eng::Slider* s = panel->_valueSlider;
      eng::Node* track = s->GetNode();
      const eng::Rect box = track->LocalRect();
      const float t = (value + 5.f - s->minValue) / (s->maxValue - s->minValue);
      const eng::Vec2 target = track->WorldMatrix().Apply({box.x + t * box.w, box.y + box.h / 2});
      w.input.Drag(track, target - eng::Input::CentreOf(track), 6);
      co_await eng::WaitReal{r.Uniform(0.3f, 0.6f)};
      if (!node) co_return;
    }
    // Mostly the strongest suit; now and then another, as people do.
    int suit = static_cast<int>(best._type);
    if (suit < 0 || suit > 3 || r.Range(0, 9) == 0) suit = r.Range(0, 3);
    // Official rules: one bid in five is All trumps or No trumps, so those deals get played too.
    if (official && r.Range(0, 4) == 0) {
      if (eng::Button* b = r.Range(0, 1) == 0 ? panel->allTrumpsButton : panel->noTrumpsButton)
        w.input.Tap(b->GetNode());
      co_return;
    }
    if (eng::Button* b = panel->suitButtons[suit]) w.input.Tap(b->GetNode());
  }

  eng::Ref<UserOptions> handled_;
};

}  // namespace

namespace coinche {
void AttachAuctionAutoplay(eng::Node* table) {
  if (table && Run().autoplay) table->AddChild("AuctionAutoplay")->Add<AuctionAutoplay>();
}
}  // namespace coinche
