// The on-screen view of one card: the user's hand, the trick, and the
// robots' cards flying in during the deal. For the user's cards it handles
// input: touch raises, double tap or swipe throws, a greyed card explains.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "cards/Card.h"
#include "platform/Node.h"
#include "platform/Services.h"
#include "platform/Widgets.h"
#include "platform/Single.h"

// Shown when a card that does not follow the led suit is tapped.
inline constexpr const char* kFollowSuitToast = "You must follow the suit that was led.";

class CardCell : public eng::Single<CardCell> {
 public:
  static CardCell* Inst;

  eng::ISoundPlayer* _sound = nullptr;
  std::vector<const eng::Clip*> _clips;  // 0 deal, 1 throw
  const eng::Clip* _soundClip = nullptr; // the clip the view plays
  float cardUpFactor = 28.f;  // a distance: a raised card sits this far higher, i.e. at -y
  const eng::Picture* _backCard = nullptr;
  eng::Image* card_Img = nullptr;
  eng::Button* card_Btn = nullptr;
  CARD* _card = nullptr;
  bool isAbleToclick = true;
  float cardinitY = 0.f;
  bool isCardUp = false;
  float lastTimeClick = -10.f;

  CardCell();
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void OncardTap(const std::string& name);
  void CardUp();
  void CardDown();
  void updateCardPosition(float y);
  void onCompleteCardAnim();
  void ThrowCard();
  void PlaySound();

  void OnPointerEnter(const eng::PointerEvent& e) override;
  void OnPointerClick(const eng::PointerEvent& e) override;
  void OnBeginDrag(const eng::PointerEvent&) override {}
  void OnDrag(const eng::PointerEvent&) override {}
  void OnEndDrag(const eng::PointerEvent& e) override;

 private:
  void ListenForTaps(bool on);
  std::unique_ptr<CARD> fresh_ = std::make_unique<CARD>();
  eng::Subscription tapSub_;
  bool subscribed_ = false;
  uint64_t liftTween_ = 0;  // the running raise or lower, so a new one replaces it
};
