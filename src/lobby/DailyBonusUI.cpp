#include "lobby/DailyBonusUI.h"

#include <cmath>

#include "lobby/TimerController.h"
#include "platform/Log.h"
#include "platform/Store.h"
#include "platform/World.h"
#include "quests/QuestManager.h"
#include "screens/UiKit.h"
#include "state/Dates.h"
#include "state/GS.h"
#include "state/Payouts.h"

DailyBonusUI* DailyBonusUI::Inst = nullptr;
SpinWheel* SpinWheel::Inst = nullptr;

namespace {
constexpr float kWheelRadius = 200;
constexpr float kTitleTop = -550, kTitleRest = -262;  // the banner's heights over the panel centre
constexpr float kOptionsTop = -1100;                  // out of view above
}  // namespace

// ---- The panel ----

void DailyBonusUI::ShowWheel() {
  // Every showing starts the day's quests afresh.
  if (QuestManager::Inst) QuestManager::Inst->ResetDailyQuest();
  ++show;
  eng::Node* n = GetNode();
  n->SetActive(true);
  n->localPosition = {640, 360 + 40, 0};
  if (options) options->interactable = true;
  eng::World& w = GetWorld();
  w.tweens.Scale(n, {1, 1, 1}, 0.8f).SetEase(eng::Ease::OutExpo).SetRealTime().SetOwner(this);
  Invoke(
      "TitleIn", 0.9, [this] { FadeInDailyBonusTitleAnim(); }, true);
  if (show >= 2)
    Invoke(
        "MoreOptions", 1.0, [this] { EnableMoreOptions(); }, true);
  w.MarkDirty();
}

namespace {

// Puts `n` at the height `from` over the panel's centre and moves it to `to`.
void Slide(eng::Behaviour* owner, eng::Node* n, float from, float to, float seconds,
           eng::Ease ease) {
  n->localPosition = {0, from, 0};
  owner->GetWorld()
      .tweens.MoveLocal(n, {0, to, 0}, seconds)
      .SetEase(ease)
      .SetRealTime()
      .SetOwner(owner);
}

}  // namespace

void DailyBonusUI::FadeInDailyBonusTitleAnim() {
  if (_titleImg) _titleImg->picture = daily_bonus_offer_text[show > 1 ? 1 : 0];
  if (daily_bonus_title)
    Slide(this, daily_bonus_title->GetNode(), kTitleTop, kTitleRest, 0.8f, eng::Ease::Spring);
}

void DailyBonusUI::FadeOutDailyBonusTitleAnim() {
  if (daily_bonus_title)
    Slide(this, daily_bonus_title->GetNode(), kTitleRest, kTitleTop, 0.6f, eng::Ease::OutElastic);
}

void DailyBonusUI::EnableMoreOptions() {
  if (SpinWheel::Inst) SpinWheel::Inst->PulseCenterText(true);
  if (!options) return;
  OptionsAlpha(1);
  Slide(this, options->GetNode(), kOptionsTop, 0, 0.8f, eng::Ease::OutBounce);
}

void DailyBonusUI::OptionsAlpha(float val) {
  if (options) options->alpha = val;
  GetWorld().MarkDirty();
}

void DailyBonusUI::OnDailyOptionsClick(const std::string& str) {
  if (GS::Inst) GS::Inst->PlaySFX(0);
  if (options) options->interactable = false;
  if (str == "skip" && onSkip) onSkip();
}

// ---- The wheel ----

void SpinWheel::Awake() {
  anglePerItem = static_cast<float>(360 / static_cast<int>(prize.size()));
}

void SpinWheel::Start() {
  PulseCenterText(true);
}

float SpinWheel::animationCurve(float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  // Quartic ease-out: the wheel loses speed smoothly and stops without a jolt.
  const float u = 1 - t;
  return 1 - u * u * u * u;
}

int SpinWheel::SectorAt(float z) {
  const int k = static_cast<int>(std::floor((z + 22) / 45));
  return k < 0 || k > kPrizes - 1 ? 0 : k;
}

void SpinWheel::PulseCenterText(bool on) {
  StopSequence("Pulse");
  if (!spinCenterTxt) return;
  eng::Node* n = spinCenterTxt->GetNode();
  GetWorld().tweens.Cancel(n);
  n->localScale = {1, 1, 1};
  if (on) StartSequence(Pulse(), "Pulse");
}

// 1 to 1.18 and back each second, eased in and out, set kPulseFps times a
// second rather than at the display's rate: a slow pulse looks the same, and
// the wheel waiting for its spin redraws a small label a few times a second
// (15 times: still smooth to the eye at this pace).
eng::Task SpinWheel::Pulse() {
  eng::Node* n = spinCenterTxt->GetNode();
  const eng::Clock& clock = GetWorld().clock;
  const double start = clock.RealTime();
  for (;;) {
    const double t = std::fmod(clock.RealTime() - start, 1.0);
    const float rise = static_cast<float>(t < 0.5 ? t / 0.5 : (1 - t) / 0.5);
    const float s = 1 + 0.18f * eng::Evaluate(eng::Ease::InOutSine, rise);
    n->localScale = {s, s, 1};
    co_await eng::WaitReal{1.0 / kPulseFps};
  }
}

void SpinWheel::OnSpinBtnClick() {
  // The button works once per panel, however fast the taps come.
  if (spinning_ || spun_ || (spinBTN && !spinBTN->interactable)) return;
  spinning_ = true;
  PulseCenterText(false);
  if (GS::Inst) GS::Inst->PlaySFX(0);
  if (spinBTN) spinBTN->interactable = false;
  if (spinBtn) spinBtn->picture = SpinSprite[1];
  eng::Random& r = GetWorld().Stream("wheel");
  randomTime = r.Range(20, 24);
  const int b = r.Range(0, static_cast<int>(prize.size()) - 1);
  StartSequence(
      SpinTheWheel(static_cast<float>(randomTime) * 5, anglePerItem * b + randomTime * 360.f),
      "Spin");
}

eng::Task SpinWheel::SpinTheWheel(float time, float maxAngle) {
  eng::World& w = GetWorld();
  float timer = 0;
  const float startAngle = std::fmod(std::fmod(wheel->localEuler.z, 360.f) + 360.f, 360.f);
  while (timer < time) {
    wheel->localEuler.z = animationCurve(timer / time) * maxAngle + startAngle;
    w.MarkDirty();
    co_await eng::NextFrame{};
    timer += static_cast<float>(w.clock.RealDelta()) * speed;
  }
  // The last frame lands short of the end: the wheel is put exactly where the
  // curve ends, so the sector paid is the one drawn.
  const float z = std::fmod(startAngle + maxAngle, 360.f);
  wheel->localEuler.z = z;
  index = SectorAt(z);
  eng::log::Info("===>" + std::to_string(z));
  eng::log::Info("====index" + std::to_string(index));
  prizeValue = prize[static_cast<size_t>(index)];
  Paid();
}

void SpinWheel::Paid() {
  spinning_ = false;
  spun_ = true;
  GS* gs = GS::Inst;
  if (gs) {
    // The day of the spin and the prize are stored together, in the one flush of the
    // credit: a close at any moment from here on has paid the wheel exactly once.
    payouts::PayPrize(*gs, prizeValue,
                      TimerController::Inst ? dates::FormatDateTime(TimerController::Inst->Now()) : std::string());
    gs->PlaySFX(2);
  } else {
    eng::log::Error("the wheel stopped on " + std::to_string(prizeValue) + " with no game state: nothing paid");
  }
  ToastHelper::ShowToast(std::to_string(prizeValue) + " coins added to your account.", 2);
  GetWorld().Moment("wheel_paid");
  Invoke(
      "StopSpinning", 0.5, [this] { StopSpinning(); }, true);
}

void SpinWheel::StopSpinning() {
  if (spinBtn) spinBtn->picture = SpinSprite[0];
  Invoke(
      "CollectAndHide", 2.0, [this] { CollectAndHide(); }, true);
}

void SpinWheel::CollectAndHide() {
  DailyBonusUI* panel = DailyBonusUI::Inst;
  if (!panel) return;
  panel->FadeOutDailyBonusTitleAnim();
  GetWorld()
      .tweens.Scale(panel->GetNode(), {0, 0, 0}, 0.4f)
      .SetEase(eng::Ease::OutExpo)
      .SetRealTime()
      .SetOwner(this)
      .OnComplete([this] { ChangeCenterImg(); });
}

void SpinWheel::ChangeCenterImg() {
  if (prizeImg) prizeImg->picture = prizes[1];
  if (spinCenterTxt) spinCenterTxt->fontSize = 26;
  if (spinCenterTxt)
    spinCenterTxt->SetText(GS::Inst ? GS::Inst->FormatNumber(prizeValue)
                                    : std::to_string(prizeValue));
  if (DailyBonusUI::Inst) DailyBonusUI::Inst->ShowWheel();
}

// ---- Layout ----

namespace coinche {

DailyBonusUI* BuildDailyBonus(eng::Node* splashRoot) {
  eng::World& w = *splashRoot->GetWorld();
  eng::Node* root = splashRoot->AddChild("DailyBonus");
  root->size = {1280, 720};
  root->localPosition = {640, 400, 0};
  auto* panel = root->Add<DailyBonusUI>();

  // The title banner, out of view above until it flies in.
  eng::Node* title = root->AddChild("Title");
  title->localPosition = {0, kTitleTop, 0};
  title->size = {560, 120};
  panel->daily_bonus_title = title->Add<eng::FadingGroup>();
  panel->daily_bonus_offer_text = {w.resources.Load("UI/wheel_title"),
                                   w.resources.Load("UI/wheel_title_done")};
  panel->_titleImg = ui::Picture(title, "Banner", "UI/wheel_title", {0, 0, 0}, {560, 120});
  panel->_titleImg->raycastTarget = false;

  // The wheel: the face and its amounts turn together under a fixed pointer.
  eng::Node* holder = root->AddChild("Wheel");
  holder->localPosition = {0, 66, 0};
  auto* spin = holder->Add<SpinWheel>();
  ui::Picture(holder, "Rim", "UI/wheel_rim", {0, 0, 0}, {470, 470})->raycastTarget = false;
  eng::Node* face =
      ui::Picture(holder, "Face", "UI/wheel_face", {0, 0, 0}, {2 * kWheelRadius, 2 * kWheelRadius})
          ->GetNode();
  face->Get<eng::Image>()->raycastTarget = false;
  spin->wheel = face;
  for (int k = 0; k < SpinWheel::kPrizes; ++k) {
    // Sector k comes under the pointer at a rotation of 45 × k, so it is drawn 45 × k back from the
    // top.
    const float a = -45.f * k * 3.14159265f / 180.f;
    const float r = kWheelRadius * 0.65f;
    eng::Text* t =
        ui::Label(face, "Prize" + std::to_string(k), "", {r * std::sin(a), -r * std::cos(a), 0},
                  {110, 36}, 26, eng::Color::White(), true);
    t->SetText(GS::Inst ? GS::Inst->FormatNumber(spin->prize[static_cast<size_t>(k)])
                        : std::to_string(spin->prize[static_cast<size_t>(k)]));
    t->outlineColor = {0.25f, 0.12f, 0.02f, 1};
    // Along the radius, read from the hub outwards, so long amounts keep inside their sector.
    t->GetNode()->localEuler.z = -45.f * k - 90.f;
  }
  ui::Picture(holder, "Pointer", "UI/wheel_pointer", {0, -kWheelRadius - 22, 0}, {70, 86})
      ->raycastTarget = false;

  // The hub is the spin button; its label pulses while the wheel waits.
  spin->SpinSprite = {w.resources.Load("UI/wheel_hub"), w.resources.Load("UI/wheel_hub_busy")};
  spin->prizes = {w.resources.Load("UI/wheel_hub"), w.resources.Load("UI/wheel_hub_prize")};
  spin->spinBTN = ui::ButtonWith(holder, "Spin", "UI/wheel_hub", "", {0, 0, 0}, {150, 150},
                                 [spin] { spin->OnSpinBtnClick(); });
  spin->spinBtn = spin->spinBTN->GetNode()->Get<eng::Image>();
  spin->prizeImg = spin->spinBtn;
  spin->spinCenterTxt = ui::Label(spin->spinBTN->GetNode(), "SpinText", "SPIN", {0, 0, 0},
                                  {140, 50}, 36, ui::kGold, true);
  spin->spinCenterTxt->outlineColor = {0.3f, 0.05f, 0.05f, 1};

  // The closing options, out of view until the spin is over.
  eng::Node* opt = root->AddChild("Options");
  opt->localPosition = {0, kOptionsTop, 0};
  opt->size = {1280, 720};
  panel->options = opt->Add<eng::FadingGroup>();
  panel->options->alpha = 0;
  panel->skipButton = ui::ButtonWith(opt, "Skip", "UI/btn_gold", "Skip", {430, 230, 0}, {230, 70},
                                     [panel] { panel->OnDailyOptionsClick("skip"); });
  root->SetActive(false);
  return panel;
}

}  // namespace coinche
