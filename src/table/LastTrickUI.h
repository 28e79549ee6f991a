// A look back at the last completed trick of the deal: the four cards where
// they were played, each player's name and the winner marked. It only
// listens to the table's notices and never touches the game. Its button by
// the score panel shows it while held; a quick tap keeps it up until the next
// tap (on the button or the view); the L key shows and hides it.
#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/Node.h"
#include "platform/Notice.h"
#include "platform/Widgets.h"
#include "platform/Single.h"

// A button that tells its press and its release apart, for press-and-hold.
class HoldButton : public eng::Button {
 public:
  std::function<void()> onPress, onRelease;
  void OnPointerDown(const eng::PointerEvent& e) override;
  void OnPointerUp(const eng::PointerEvent& e) override;
};

class LastTrickUI : public eng::Single<LastTrickUI> {
 public:
  static LastTrickUI* Inst;

  struct Play {
    int seat = 0;
    std::string card;
  };

  // Built with the table.
  eng::Node* view = nullptr;  // hidden unless shown
  HoldButton* button = nullptr;
  eng::FadingGroup* buttonLook = nullptr;  // faded while there is nothing to show
  std::array<eng::Image*, 4> cards{};      // by seat, where that seat's card lies in a trick
  std::array<eng::Text*, 4> names{};
  std::array<eng::Node*, 4> winnerGlow{};
  eng::Text* caption = nullptr;

  void Awake() override;
  void Update() override;

  // The last completed trick of this deal in playing order (empty before the first), and its
  // winner.
  const std::vector<Play>& LastTrick() const { return last_; }
  int LastWinner() const { return lastWinner_; }
  bool Showing() const { return view && view->ActiveSelf(); }
  void Show();
  void Hide();
  void Toggle() { Showing() ? Hide() : Show(); }
  void Press();
  void Release();
  // The button takes presses, and looks it, only once there is a trick to show.
  void Offer(bool on);

 private:
  void Clear();
  void Refresh();

  std::vector<Play> current_, last_;
  int lastWinner_ = -1;
  double shownAt_ = 0;
  bool pressClosed_ = false;
  eng::Subscription dealt_, played_, won_;
};

namespace coinche {
// The button (beside the score panel) and the view over the table.
void BuildLastTrick(eng::Node* table, const std::array<eng::Vec3, 4>& cardPlaces,
                    const std::array<float, 4>& rotations);
}  // namespace coinche
