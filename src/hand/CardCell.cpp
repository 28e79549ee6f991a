// The card view's behaviour: raising and lowering through the game state's
// card-tap notice, and the user's taps, double taps and swipes.
#include "hand/CardCell.h"

#include "hand/DistributUI.h"
#include "platform/Store.h"
#include "platform/World.h"
#include "state/GS.h"
#include "state/Utilities.h"

CardCell* CardCell::Inst = nullptr;

namespace {
constexpr double kDoubleTapSeconds = 0.4;
// The flow says whether it waits for the user's card.
bool UserToPlay() { return DistributUI::Inst && DistributUI::Inst->AwaitingCard(); }
constexpr float kLiftSeconds = 0.1f;
// Out of ten equally likely draws, 0 to 3 show the throw hint.
constexpr int kHintDrawMax = 3;
constexpr int kHintMaxShown = 5;
constexpr int kHintTapsBefore = 4;
}  // namespace

CardCell::CardCell() { receivesPointer = true; }

void CardCell::Awake() {
  eng::Node* n = GetNode();
  if (eng::Node* face = n->Find("Card")) card_Img = face->Get<eng::Image>();
  if (!card_Img) card_Img = n->GetInChildren<eng::Image>();
  card_Btn = n->GetInChildren<eng::Button>();
  _card = fresh_.get();
  ListenForTaps(n->ActiveInHierarchy());
}

void CardCell::Start() { ListenForTaps(GetNode()->ActiveInHierarchy()); }

// Update runs only while the view is shown, so this covers being shown again;
// the notice handler itself notices being hidden.
void CardCell::Update() { ListenForTaps(true); }

void CardCell::OnDestroy() {
  ListenForTaps(false);
}

void CardCell::ListenForTaps(bool on) {
  if (on == subscribed_) return;
  if (!on) {
    tapSub_.Reset();
    subscribed_ = false;
    return;
  }
  if (!GS::Inst) return;
  tapSub_ = GS::Inst->OnCardTap.Subscribe([this](const std::string& name) {
    eng::Node* n = GetNode();
    if (!Alive() || !n || n->PendingDestroy() || !n->ActiveInHierarchy()) {
      ListenForTaps(false);
      return;
    }
    OncardTap(name);
  });
  subscribed_ = true;
}

void CardCell::OncardTap(const std::string& name) {
  if (_card && name == _card->card_name) {
    if (isCardUp)
      CardDown();
    else
      CardUp();
    isCardUp = !isCardUp;
  } else if (isCardUp) {
    isCardUp = false;
    CardDown();
  }
}

// Screen y grows downwards: raising a card lowers its y by cardUpFactor.
void CardCell::CardUp() {
  eng::World& w = GetWorld();
  if (liftTween_) w.tweens.Cancel(liftTween_);
  liftTween_ = w.tweens
                   .Value(GetNode(), cardinitY, cardinitY - cardUpFactor, kLiftSeconds,
                          [this](float y) { updateCardPosition(y); })
                   .SetEase(eng::Ease::OutExpo)
                   .SetOwner(this)
                   .OnComplete([this] { onCompleteCardAnim(); })
                   .GetId();
}

void CardCell::CardDown() {
  eng::World& w = GetWorld();
  if (liftTween_) w.tweens.Cancel(liftTween_);
  liftTween_ = w.tweens
                   .Value(GetNode(), cardinitY - cardUpFactor, cardinitY, kLiftSeconds,
                          [this](float y) { updateCardPosition(y); })
                   .SetEase(eng::Ease::InExpo)
                   .SetOwner(this)
                   .OnComplete([this] { onCompleteCardAnim(); })
                   .GetId();
}

void CardCell::updateCardPosition(float y) {
  eng::Node* n = GetNode();
  n->localPosition = {n->localPosition.x, y, 0};
}

void CardCell::onCompleteCardAnim() {
  liftTween_ = 0;
  if (isCardUp || !card_Img) return;
  const CardColor colors = GS::Inst ? GS::Inst->card_colors : CardColor{};
  const bool playable = !card_Btn || card_Btn->interactable;
  card_Img->color = coinche::HexToColor(playable ? colors.Normal : colors.NormalDisable);
}

void CardCell::PlaySound() {
  if (_sound && _soundClip) _sound->Play(_soundClip);
}

void CardCell::OnPointerEnter(const eng::PointerEvent& e) {
  // A touch landing on the card also enters it; that touch is a tap, handled
  // as a click, and must not toggle the card a second time.
  if (e.position == e.pressPosition && e.delta == eng::Vec2{}) return;
  // Only a finger (or a held mouse button) sliding onto the card raises it;
  // a mouse merely passing over the hand leaves it alone.
  if (!e.pressed) return;
  if (!isAbleToclick || !_card || !GS::Inst) return;
  if (!DistributUI::Inst || DistributUI::Inst->isDistribution) return;
  GS::Inst->CardTap(_card->card_name);
}

void CardCell::OnPointerClick(const eng::PointerEvent& e) {
  GS* gs = GS::Inst;
  if (!gs || !_card || !UserToPlay() || !isAbleToclick) return;
  if (card_Btn && !card_Btn->interactable) {
    ToastHelper::ShowToast(DistributUI::Inst ? DistributUI::Inst->RefusalToast(*_card) : kFollowSuitToast, 1);
    return;
  }
  const float now = static_cast<float>(e.clickTime);
  if (now - lastTimeClick < kDoubleTapSeconds) {
    lastTimeClick = now;
    ThrowCard();
    return;
  }
  gs->CardTap(_card->card_name);
  eng::World& w = GetWorld();
  eng::IKeyValueStore* store = w.store;
  const int shown = store ? store->GetInt(keys::kShowCount, 0) : 0;
  // The hint's own stream: a tap never shifts the game's draws.
  const int draw = w.Stream("hints").Range(0, 9);
  if (store && draw <= kHintDrawMax && shown < kHintMaxShown && gs->_Count >= kHintTapsBefore) {
    store->SetInt(keys::kShowCount, shown + 1);
    ToastHelper::ShowToast("Double tap or Swipe to throw card.", 2);
    store->Flush();
  }
  gs->_Count += 1;
  lastTimeClick = now;
}

void CardCell::OnEndDrag(const eng::PointerEvent&) {
  if (!isAbleToclick || !card_Btn || !card_Btn->interactable) return;
  if (!UserToPlay()) return;
  ThrowCard();
}

void CardCell::ThrowCard() {
  GetWorld().tweens.Cancel(GetNode());
  liftTween_ = 0;
  isAbleToclick = false;
  if (GS::Inst) GS::Inst->_Count = 0;
  isCardUp = false;
  onCompleteCardAnim();
  if (DistributUI::Inst) DistributUI::Inst->UserThrowCard(this);
}
