// The bidding panel: built from its template for one choice of the user, then
// removed. Its two groups are hidden until the auction shows one.
#include "hand/UserOptions.h"

#include <cmath>
#include <string>

#include "hand/DistributUI.h"
#include "hand/Rules.h"
#include "hand/Views.h"
#include "platform/World.h"
#include "screens/UiKit.h"
#include "state/GS.h"
#include "table/PlayUI.h"

UserOptions* UserOptions::Inst = nullptr;

namespace {

int Standing() { return DistributUI::Inst ? DistributUI::Inst->model.deal.contract.value : rules::kNoBid; }

int LowestBid() { return Standing() + 10; }

int RoundedBid(float value) {
  const int a = static_cast<int>(value);
  return a - a % 10;
}

// Official rules: the numbers stop at 160 and the step after is the capot.
constexpr int kOfficialCapotStep = 170;

void Say(const UserSpeech& speech) {
  if (DistributUI* d = DistributUI::Inst) d->UserSpoke(speech);
}

}  // namespace

void UserOptions::Awake() { Inst = this; }

void UserOptions::Start() {
  Setup();
  // The panel rises into place.
  eng::Node* n = GetNode();
  n->localScale = {0.7f, 0.7f, 1};
  GetWorld().tweens.Scale(n, {1, 1, 1}, 0.22f).SetEase(eng::Ease::OutBack).SetRealTime().SetOwner(this);
  Invoke("Moment", 0.3, [this] { GetWorld().Moment("bidding"); }, true);
}

void UserOptions::OnDestroy() {
  if (Inst == this) Inst = nullptr;
}

bool UserOptions::Official() const {
  return DistributUI::Inst && DistributUI::Inst->model.deal.variant == rules::Variant::Official;
}

int UserOptions::TopStep() const { return Official() ? kOfficialCapotStep : MaxVal; }

void UserOptions::Setup() {
  if (setUp_) return;
  setUp_ = true;
  // The official rules add All trumps and No trumps to the row of suits, which closes up to make room.
  const bool official = Official();
  for (eng::Button* b : {allTrumpsButton, noTrumpsButton})
    if (b) b->GetNode()->SetActive(official);
  if (official) {
    eng::Button* row[6] = {suitButtons[0], suitButtons[1], suitButtons[2], suitButtons[3], allTrumpsButton,
                           noTrumpsButton};
    for (int i = 0; i < 6; ++i)
      if (row[i]) {
        row[i]->GetNode()->localPosition = {-282.f + 74.f * static_cast<float>(i), 52, 0};
        row[i]->GetNode()->size = {68, 72};
      }
    if (passButton) {
      passButton->GetNode()->localPosition = {240, 52, 0};
      passButton->GetNode()->size = {140, 72};
    }
  }
  if (!_valueSlider) return;
  const int lowest = LowestBid();
  const int top = TopStep();
  _valueSlider->minValue = static_cast<float>(Standing() - 20);
  _valueSlider->maxValue = static_cast<float>(top);
  if (lowest > top) {
    // Nothing is left to bid: the suit buttons go, pass (and coinche) remain.
    for (eng::Button* b : suitButtons)
      if (b) b->GetNode()->SetActive(false);
    for (eng::Button* b : {allTrumpsButton, noTrumpsButton})
      if (b) b->GetNode()->SetActive(false);
    _valueSlider->GetNode()->SetActive(false);
    if (_valueTxt) _valueTxt->SetText("No higher bid");
    return;
  }
  _valueSlider->SetValueWithoutNotify(static_cast<float>(lowest));
  OnSlidervalueChange(_valueSlider->Value());
}

void UserOptions::OnSlidervalueChange(float value) {
  if (!_valueSlider) return;
  const int a = static_cast<int>(value);
  const int lowest = LowestBid();
  if (a < lowest) {
    if (lowest <= TopStep()) _valueSlider->SetValue(static_cast<float>(lowest));
    return;
  }
  const int bid = a - a % 10;
  if (!_valueTxt) return;
  if (Official())
    _valueTxt->SetText(bid >= kOfficialCapotStep ? "Capot" : std::to_string(bid));
  else if (bid == MaxVal)
    _valueTxt->SetText("Capot Belote");
  else if (bid + 10 == MaxVal)
    _valueTxt->SetText("Capot");
  else
    _valueTxt->SetText(std::to_string(bid));
}

void UserOptions::OnCardOptionsClick(int suit) {
  const auto type = static_cast<CardType>(suit);
  const bool allOrNo = type == CardType::AT || type == CardType::NT;
  if (chosen_ || !_valueSlider || !((suit >= 0 && suit <= 3) || (allOrNo && Official()))) return;
  Setup();
  if (LowestBid() > TopStep()) return;
  int bid = RoundedBid(_valueSlider->Value());
  // The capot step is recorded and scored as the capot's 250.
  if (Official() && bid >= kOfficialCapotStep) bid = rules::kCapotContract;
  Leave();
  Say({UserSpeech::Kind::Bid, type, bid});
}

void UserOptions::OnFirstOptionsClick(const std::string& word) {
  if (chosen_) return;
  using Kind = UserSpeech::Kind;
  Kind kind = Kind::None;
  if (word == "coincher")
    kind = Kind::Coinche;
  else if (word == "pass")
    kind = Kind::Pass;
  else if (word == "surcoinche")
    kind = Kind::Surcoinche;
  else if (word == "passcoinche")
    kind = Kind::PassCoinche;
  if (kind == Kind::None) return;
  Leave();
  Say({kind, CardType::N, 0});
}

void UserOptions::Leave() {
  chosen_ = true;
  if (_Canvas) _Canvas->interactable = false;
  if (_animator) _animator->SetTrigger("Exit");
  if (GS::Inst) GS::Inst->PlaySFX(0);
  Invoke("Remove", 0.3, [this] { GetWorld().Destroy(GetNode()); }, true);
}

namespace coinche {

namespace {

const char* const kSuitPictures[4] = {"UI/trump_L", "UI/trump_K", "UI/trump_S", "UI/trump_F"};

}  // namespace

void RegisterAuctionTemplates(eng::World& world) {
  world.RegisterTemplate("UserOptions", [](eng::Node* parent) {
    eng::Node* root = parent->AddChild("UserOptions");
    root->size = {660, 220};
    auto* canvas = root->Add<eng::FadingGroup>();
    auto* panel = root->Add<UserOptions>();
    panel->_Canvas = canvas;
    panel->_animator = root->Add<eng::Animator>();
    panel->_animator->Define("Exit", [root, canvas](eng::Animator& a) {
      eng::World& w = a.GetWorld();
      w.tweens.Scale(root, {0.6f, 0.6f, 1}, 0.25f).SetEase(eng::Ease::InBack).SetRealTime().SetOwner(&a);
      w.tweens.Value(root, 1.f, 0.f, 0.25f, [canvas](float v) { canvas->alpha = v; })
          .SetEase(eng::Ease::InQuad)
          .SetRealTime()
          .SetOwner(&a);
    });

    // The first group: value, slider, four suits, pass and coinche.
    eng::Node* first = root->AddChild("Options");
    ui::Picture(first, "Panel", "UI/panel", {0, 0, 0}, {660, 220});
    ui::Label(first, "Title", "Your bid", {-250, -78, 0}, {140, 34}, 24, ui::kCream, true);
    panel->_valueTxt = ui::Label(first, "Value", "80", {-60, -78, 0}, {220, 40}, 32, ui::kGold, true);

    eng::Image* track = ui::Picture(first, "Slider", "UI/slider_track", {-60, -26, 0}, {440, 26});
    auto* slider = track->GetNode()->Add<eng::Slider>();
    eng::Image* fill = ui::Picture(track->GetNode(), "Fill", "UI/slider_fill", {0, 0, 0}, {440, 26});
    fill->fill = eng::Image::Fill::Horizontal;
    fill->raycastTarget = false;
    eng::Image* knob = ui::Picture(track->GetNode(), "Knob", "UI/slider_knob", {-220, 0, 0}, {44, 44});
    knob->raycastTarget = false;
    slider->fillNode = fill->GetNode();
    slider->handleNode = knob->GetNode();
    slider->onValueChanged = [panel](float v) { panel->OnSlidervalueChange(v); };
    panel->_valueSlider = slider;

    for (int s = 0; s < 4; ++s) {
      eng::Button* b = ui::ButtonWith(first, "Suit" + std::to_string(s), "UI/btn_blue", "",
                                      {-255.f + 102.f * s, 52, 0}, {92, 76}, [panel, s] { panel->OnCardOptionsClick(s); });
      ui::Picture(b->GetNode(), "Pip", kSuitPictures[s], {0, 0, 0}, {50, 50})->raycastTarget = false;
      panel->suitButtons[s] = b;
    }
    // All trumps and No trumps: hidden until an official deal's panel shows them.
    const std::pair<CardType, const char*> extras[2] = {{CardType::AT, "UI/trump_AT"}, {CardType::NT, "UI/trump_NT"}};
    for (const auto& [type, picture] : extras) {
      const int code = static_cast<int>(type);
      eng::Button* b = ui::ButtonWith(first, type == CardType::AT ? "AllTrumps" : "NoTrumps", "UI/btn_blue", "",
                                      {0, 52, 0}, {68, 72}, [panel, code] { panel->OnCardOptionsClick(code); });
      ui::Picture(b->GetNode(), "Pip", picture, {0, 0, 0}, {50, 50})->raycastTarget = false;
      b->GetNode()->SetActive(false);
      (type == CardType::AT ? panel->allTrumpsButton : panel->noTrumpsButton) = b;
    }
    panel->passButton = ui::ButtonWith(first, "Pass", "UI/btn_grey", "Pass", {205, 52, 0}, {170, 76},
                                       [panel] { panel->OnFirstOptionsClick("pass"); });
    panel->coincheButton = ui::ButtonWith(first, "Coinche", "UI/btn_red", "Coinche", {240, -56, 0}, {150, 60},
                                          [panel] { panel->OnFirstOptionsClick("coincher"); }, 24.f);
    panel->_coincherObj = panel->coincheButton->GetNode();
    first->SetActive(false);
    panel->_optionsObj = first;

    // The second group, after a robot coinched the user's side.
    eng::Node* second = root->AddChild("CoincheOptions");
    ui::Picture(second, "Panel", "UI/panel", {0, 0, 0}, {560, 200});
    panel->_coincheTxt = ui::Label(second, "Caption", "", {0, -48, 0}, {500, 44}, 30, ui::kCream, true);
    panel->surcoincheButton = ui::ButtonWith(second, "Surcoinche", "UI/btn_red", "Surcoinche", {-120, 40, 0},
                                             {210, 72}, [panel] { panel->OnFirstOptionsClick("surcoinche"); });
    panel->passCoincheButton = ui::ButtonWith(second, "Pass", "UI/btn_grey", "Pass", {120, 40, 0}, {210, 72},
                                              [panel] { panel->OnFirstOptionsClick("passcoinche"); });
    second->SetActive(false);
    panel->_coincherOptionObj = second;
    return root;
  });
}

}  // namespace coinche
