// The autoplayer's part in trick play: at the user's turn it picks the card
// the robot rules would play from seat 0 and throws it with a double tap or a
// swipe on its view; it closes the score card with its close button.
#include "table/AutoPlay.h"

#include "hand/CardCell.h"
#include "hand/DistributUI.h"
#include "rules/Rules.h"
#include "platform/World.h"
#include "robots/RobotMove.h"
#include "state/RunOptions.h"
#include "table/ScoreUI.h"

namespace {

bool MyTurn() { return DistributUI::Inst && DistributUI::Inst->AwaitingCard(); }

bool Playable(const CardCell* v) { return v && v->_card && v->card_Btn && v->card_Btn->interactable; }

class PlayAutoplay : public eng::Behaviour {
 public:
  void Update() override {
    if (!playing_ && MyTurn()) {
      playing_ = true;
      StartSequence(PlayCard(), "AutoPlayCard");
    }
    ScoreUI* s = ScoreUI::Inst;
    if (!closing_ && s && s->isScoreOpen) {
      closing_ = true;
      StartSequence(CloseScore(), "AutoCloseScore");
    }
  }

 private:
  CardCell* Choose() {
    DistributUI* d = DistributUI::Inst;
    if (!d) return nullptr;
    // The robot rules from seat 0, drawing from the autoplayer's own stream.
    RobotMove robot(GetWorld().Stream("autoplay"));
    // Under the official rules its choice may be refused: the nearest allowed card instead.
    const DealModel& deal = d->model.deal;
    CARD* want = rules::AllowedChoice(robot.RobotChooseCard(0, d->View()), deal.hands[0], deal.trick,
                                      deal.contract.Trump(), deal.variant);
    CardCell* fallback = nullptr;
    for (CardCell* v : d->UserCards) {
      if (!Playable(v)) continue;
      if (want && v->_card->card_name == want->card_name) return v;
      if (!fallback) fallback = v;
    }
    // Only guards against a view out of step with the hand.
    return fallback;
  }

  // The turn's draws are made on its first try only: how many tries a throw
  // takes (a touch lost to an overlay, a double tap that long frames spread
  // past the double-tap time) must not shift the stream, or the frames' pace
  // would change the rest of the game. A try after the first swipes, which
  // no frame's length can undo.
  eng::Task PlayCard() {
    eng::World& w = GetWorld();
    eng::Random& r = w.Stream("autoplay");
    co_await eng::WaitReal{r.Uniform(0.3f, 0.9f)};
    CardCell* chosen = MyTurn() ? Choose() : nullptr;
    eng::Ref<eng::Node> node(chosen ? chosen->GetNode() : nullptr);
    for (bool first = true; node && MyTurn(); first = false) {
      if (first && r.Range(0, 1) == 0) {
        w.input.Tap(node.Get());
        co_await eng::WaitReal{r.Uniform(0.1f, 0.3f)};
        if (node && MyTurn()) w.input.Tap(node.Get());
      } else {
        w.input.Drag(node.Get(), {0, -140});
      }
      // A throw that did not take is tried again.
      for (int i = 0; i < 120 && MyTurn(); ++i) co_await eng::NextFrame{};
    }
    playing_ = false;
  }

  eng::Task CloseScore() {
    eng::World& w = GetWorld();
    co_await eng::WaitReal{w.Stream("autoplay").Uniform(1.0f, 2.0f)};
    // A tap that lands on an ad over the card is tried again once it has gone.
    for (ScoreUI* s = ScoreUI::Inst; s && s->isScoreOpen; s = ScoreUI::Inst) {
      if (s->closeButton) w.input.Tap(s->closeButton->GetNode());
      co_await eng::WaitReal{1.0};
    }
    closing_ = false;
  }

  bool playing_ = false;
  bool closing_ = false;
};

}  // namespace

namespace coinche {
void AttachPlayAutoplay(eng::Node* table) {
  if (table && Run().autoplay) table->AddChild("PlayAutoplay")->Add<PlayAutoplay>();
}
}  // namespace coinche
