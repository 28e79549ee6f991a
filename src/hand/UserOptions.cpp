// The bidding panel: built from its template for one choice of the user, then
// removed. Its two groups are hidden until the auction shows one.
#include "hand/UserOptions.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "hand/DistributUI.h"
#include "rules/Rules.h"
#include "hand/Views.h"
#include "platform/World.h"
#include "screens/UiKit.h"
#include "state/GS.h"
#include "state/Templates.h"

UserOptions* UserOptions::Inst = nullptr;

namespace {

int Standing() { return DistributUI::Inst ? DistributUI::Inst->model.deal.contract.value : rules::kNoBid; }

// 10 over the standing contract: 120 over a bid of 110, and 80 when there is no table, since
// Standing() is then kNoBid, 70.
int LowestBid() { return Standing() + 10; }

constexpr int kBidStep = 10;
constexpr const char* kTimes = "\u00d7";  // the multiplication sign

// Rounds down to a whole ten: 127.9 becomes 127, then 120.
int RoundedBid(float value) {
  const int a = static_cast<int>(value);
  return a - a % kBidStep;
}

// Keys that move the bid a step: up and right raise it, down and left lower it.
int KeySteps(const eng::Input& in) {
  int steps = 0;
  for (const char* up : {"Up", "Right", "WheelUp"})
    if (in.KeyPressed(up)) ++steps;
  for (const char* down : {"Down", "Left", "WheelDown"})
    if (in.KeyPressed(down)) --steps;
  return steps;
}

// Official rules: the numbers stop at 160 and the step after is the capot.
constexpr int kOfficialCapotStep = 170;

void Say(const UserSpeech& speech) {
  if (DistributUI* d = DistributUI::Inst) d->UserSpoke(speech);
}

}  // namespace

void UserOptions::Start() {
  Setup();
  // The panel rises into place.
  eng::Node* n = GetNode();
  n->localScale = {0.7f, 0.7f, 1};
  GetWorld().tweens.Scale(n, {1, 1, 1}, 0.22f).SetEase(eng::Ease::OutBack).SetRealTime().SetOwner(this);
  Invoke("Moment", 0.3, [this] { GetWorld().Moment("bidding"); }, true);
}

bool UserOptions::Official() const {
  return DistributUI::Inst && DistributUI::Inst->model.deal.variant == rules::Variant::Official;
}

int UserOptions::TopStep() const { return Official() ? kOfficialCapotStep : MaxVal; }

// Fits the panel to the deal's rules and standing contract. It runs once, from Start or from an
// earlier Nudge or suit tap, and setUp_ then keeps Start from putting a chosen bid back to the
// lowest. The slider's limits are not worked out again, so the contract must stand before the
// first call.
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
    // Centres run from -282 in steps of 74 to 88. At 68 wide the buttons stand 6 apart and the
    // last ends at 122, clear of the pass button, which is 140 wide around 240 and so begins at
    // 170.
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
  if (_coincherOptionObj && _coincherOptionObj->ActiveSelf()) ShowCoinchedContract();
  if (!_valueSlider) return;
  const int lowest = LowestBid();
  const int top = TopStep();
  // The range begins 30 below the lowest bid, so the knob does not start at the left end: over a
  // standing 100 it runs from 80 while the bid starts at 110. OnSlidervalueChange pushes a drag
  // below that back up.
  _valueSlider->minValue = static_cast<float>(Standing() - 20);
  _valueSlider->maxValue = static_cast<float>(top);
  // Under the official rules a standing 160 still leaves the capot step, 170, but a standing capot
  // of 250 makes the lowest bid 260 and takes this branch.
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
  // Set silently and followed by a direct call, so the caption and the step buttons are written
  // whether or not the slider would have reported a change.
  _valueSlider->SetValueWithoutNotify(static_cast<float>(lowest));
  OnSlidervalueChange(_valueSlider->Value());
}

void UserOptions::Update() {
  if (chosen_ || !_valueSlider || !_optionsObj || !_optionsObj->ActiveInHierarchy()) return;
  eng::World& w = GetWorld();
  // Keys belong to whatever is on top: a pop-up over the table takes them.
  if (!w.screens.Empty() && w.screens.TopName() != "PlayUI") return;
  if (const int steps = KeySteps(w.input)) Nudge(steps);
}

// Moves the bid by whole steps, for the keys and for the minus and plus buttons alike. The caption
// is left to OnSlidervalueChange, which SetValue triggers.
void UserOptions::Nudge(int steps) {
  if (chosen_ || !_valueSlider || !_valueSlider->GetNode()->ActiveInHierarchy()) return;
  Setup();
  const int lowest = LowestBid();
  const int top = static_cast<int>(_valueSlider->maxValue);
  // Rounds before stepping, so 127 and one step up give 130, not 137. std::clamp needs its upper
  // bound no lower than its lower one, which the std::max ensures when nothing is left to bid.
  const int to = std::clamp(RoundedBid(_valueSlider->Value()) + steps * kBidStep, lowest, std::max(lowest, top));
  _valueSlider->SetValue(static_cast<float>(to));
  GetWorld().MarkDirty();
}

// Minus works while the bid is above the lowest, plus while one more step fits under the slider's
// maximum. With a lowest bid of 90 and a top of 170, minus is off at 90 and plus at 170.
void UserOptions::RefreshSteps() {
  if (!_valueSlider) return;
  const int bid = RoundedBid(_valueSlider->Value());
  auto set = [](eng::Button* b, bool on) {
    if (!b) return;
    b->interactable = on;
    if (auto* look = b->GetNode()->Get<eng::FadingGroup>()) look->alpha = on ? 1.f : 0.4f;
  };
  set(minusButton, bid > LowestBid());
  set(plusButton, bid + kBidStep <= static_cast<int>(_valueSlider->maxValue));
}

// Fills the second group from the standing contract: suit, value, and the multiplier for each of
// the two answers. Passing stays at the coinched rate of 2; Surcoinche raises it to 4.
void UserOptions::ShowCoinchedContract() {
  const DistributUI* d = DistributUI::Inst;
  if (!d) return;
  const Contract& c = d->model.deal.contract;
  // Indexed by the suit's CardType value, so the order must match that and kSuitPictures further
  // down.
  static const char* const kTrumps[4] = {"UI/trump_L", "UI/trump_K", "UI/trump_S", "UI/trump_F"};
  const int suit = static_cast<int>(c.suit);
  if (coinchedTrump) coinchedTrump->picture = suit >= 0 && suit < 4 ? GetWorld().resources.Load(kTrumps[suit]) : nullptr;
  if (coinchedValue) coinchedValue->SetText(std::to_string(c.value) + " " + rules::SuitName(c.suit));
  const int now = rules::ContractMultiplier(true, false);
  if (coinchedTimes) coinchedTimes->SetText(kTimes + std::to_string(now));
  if (surcoincheButton)
    if (auto* t = surcoincheButton->GetNode()->GetInChildren<eng::Text>())
      t->SetText(std::string("Surcoinche ") + kTimes + std::to_string(rules::ContractMultiplier(true, true)));
  if (passCoincheButton)
    if (auto* t = passCoincheButton->GetNode()->GetInChildren<eng::Text>())
      t->SetText(std::string("Pass ") + kTimes + std::to_string(now));
}

void UserOptions::OnSlidervalueChange(float value) {
  if (!_valueSlider) return;
  const int a = static_cast<int>(value);
  const int lowest = LowestBid();
  if (a < lowest) {
    // Writing the lowest bid back calls this method again with a valid value, and that call does
    // the caption. When the lowest lies above the top the slider could not hold it, and the calls
    // would have no valid value to end on.
    if (lowest <= TopStep()) _valueSlider->SetValue(static_cast<float>(lowest));
    return;
  }
  // The slider itself keeps its odd value, say 127, while the caption shows 120;
  // OnCardOptionsClick rounds the same way, so the bid made is the one shown.
  const int bid = a - a % kBidStep;
  RefreshSteps();
  if (!_valueTxt) return;
  // Under the official rules 170 and over read as Capot. Otherwise the top two steps have names:
  // MaxVal is Capot Belote and the step 10 below it is Capot.
  if (Official())
    _valueTxt->SetText(bid >= kOfficialCapotStep ? "Capot" : std::to_string(bid));
  else if (bid == MaxVal)
    _valueTxt->SetText("Capot Belote");
  else if (bid + 10 == MaxVal)
    _valueTxt->SetText("Capot");
  else
    _valueTxt->SetText(std::to_string(bid));
}

// Ends the choice with a bid in the tapped suit at the slider's value. Codes 0 to 3 are taken
// under either set of rules, AT and NT only under the official ones, and other codes are ignored.
void UserOptions::OnCardOptionsClick(int suit) {
  const auto type = static_cast<CardType>(suit);
  const bool allOrNo = type == CardType::AT || type == CardType::NT;
  if (chosen_ || !_valueSlider || !((suit >= 0 && suit <= 3) || (allOrNo && Official()))) return;
  Setup();
  // Setup may have hidden the suit buttons only a moment ago, during this very tap, so the limit
  // is tested again.
  if (LowestBid() > TopStep()) return;
  int bid = RoundedBid(_valueSlider->Value());
  // The capot step is recorded and scored as the capot's 250.
  if (Official() && bid >= kOfficialCapotStep) bid = rules::kCapotContract;
  // Leave comes first so that chosen_ is already set if the flow reacts to the speech at once.
  Leave();
  Say({UserSpeech::Kind::Bid, type, bid});
}

// Maps the words wired up in the template to a speech. An unknown word leaves the panel open,
// since Leave runs only once a kind is found.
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
constexpr eng::Color kInk{0.2f, 0.17f, 0.13f, 1.f};
constexpr eng::Color kCoincheRed{0.72f, 0.1f, 0.1f, 1.f};

// The − and + beside the slider, a bid step each.
void AddFineSteps(eng::Node* group, UserOptions* panel) {
  // The slider track spans -240 to 100, so a button 46 wide at -275 or 135 leaves 12 free on its
  // side.
  auto step = [&](const char* name, const char* sign, float x, int steps) {
    eng::Button* b = ui::ButtonWith(group, name, "UI/btn_blue", sign, {x, -26, 0}, {46, 42},
                                    [panel, steps] { panel->Nudge(steps); }, 30);
    b->GetNode()->Add<eng::FadingGroup>()->blocksInput = true;
    return b;
  };
  panel->minusButton = step("Minus", "\u2212", -275, -1);
  panel->plusButton = step("Plus", "+", 135, 1);
}

}  // namespace

void RegisterAuctionTemplates(eng::World& world) {
  world.RegisterTemplate(templates::kUserOptions, [](eng::Node* parent) {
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
    panel->_valueTxt = ui::Label(first, "Value", "80", {-70, -78, 0}, {220, 40}, 32, ui::kGold, true);

    eng::Image* track = ui::Picture(first, "Slider", "UI/slider_track", {-70, -26, 0}, {340, 26});
    auto* slider = track->GetNode()->Add<eng::Slider>();
    slider->clickStep = 10;
    eng::Image* fill = ui::Picture(track->GetNode(), "Fill", "UI/slider_fill", {0, 0, 0}, {340, 26});
    fill->fill = eng::Image::Fill::Horizontal;
    // Fill and knob let presses through to the track, which carries the slider.
    fill->raycastTarget = false;
    eng::Image* knob = ui::Picture(track->GetNode(), "Knob", "UI/slider_knob", {-170, 0, 0}, {44, 44});
    knob->raycastTarget = false;
    slider->fillNode = fill->GetNode();
    slider->handleNode = knob->GetNode();
    slider->onValueChanged = [panel](float v) { panel->OnSlidervalueChange(v); };
    panel->_valueSlider = slider;
    AddFineSteps(first, panel);

    // Four centres 102 apart from -255, each button 92 wide: the last ends at 97, short of the
    // pass button's left edge at 120. Setup rearranges the row for an official deal.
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
    // Update ignores keys until this group is made active.
    first->SetActive(false);
    panel->_optionsObj = first;

    // The second group, after a robot coinched the user's side.
    eng::Node* second = root->AddChild("CoincheOptions");
    ui::Picture(second, "Panel", "UI/panel", {0, 0, 0}, {560, 220});
    // Dark on the cream card: who coinched, then the contract at its new stakes.
    panel->_coincheTxt = ui::Label(second, "Caption", "", {0, -62, 0}, {500, 40}, 30, kCoincheRed, true);
    panel->_coincheTxt->shadowColor = {0, 0, 0, 0};
    eng::Text* yours = ui::Label(second, "Yours", "Your contract", {-150, -14, 0}, {170, 32}, 22, kInk);
    yours->shadowColor = {0, 0, 0, 0};
    panel->coinchedTrump = ui::Picture(second, "Trump", "", {-40, -14, 0}, {38, 38});
    panel->coinchedTrump->raycastTarget = false;
    panel->coinchedValue = ui::Label(second, "Contract", "", {52, -14, 0}, {140, 34}, 26, kInk, true);
    panel->coinchedValue->align = eng::Text::Align::Left;
    // Anchored by its left edge at -12, so longer contracts grow to the right, away from the suit
    // picture, which ends at -21.
    panel->coinchedValue->GetNode()->pivot = {0, 0.5f};
    panel->coinchedValue->GetNode()->localPosition = {-12, -14, 0};
    panel->coinchedValue->shadowColor = {0, 0, 0, 0};
    eng::Image* chip = ui::Picture(second, "Times", "", {212, -14, 0}, {56, 34}, kCoincheRed);
    chip->cornerRadius = 17;
    chip->raycastTarget = false;
    panel->coinchedTimes = ui::Label(chip->GetNode(), "Text", "", {0, -1, 0}, {56, 32}, 22, eng::Color::White(), true);
    panel->coinchedTimes->shadowColor = {0, 0, 0, 0};
    panel->surcoincheButton = ui::ButtonWith(second, "Surcoinche", "UI/btn_red", "Surcoinche", {-125, 56, 0},
                                             {230, 72}, [panel] { panel->OnFirstOptionsClick("surcoinche"); }, 24);
    panel->passCoincheButton = ui::ButtonWith(second, "Pass", "UI/btn_grey", "Pass", {125, 56, 0}, {230, 72},
                                              [panel] { panel->OnFirstOptionsClick("passcoinche"); }, 24);
    second->SetActive(false);
    panel->_coincherOptionObj = second;
    return root;
  });
}

}  // namespace coinche
