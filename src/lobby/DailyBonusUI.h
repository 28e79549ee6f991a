// The daily bonus: once per calendar day the splash shows a wheel of eight
// prizes before the dashboard. The player spins it once, it eases to a stop
// over 5 to 6 s and the sector under the pointer is paid; the panel then
// closes, comes back in its closing form, and "skip" goes on to the dashboard.
// Both objects live on the splash screen and are reached through Inst.
#pragma once
#include <array>
#include <functional>
#include <string>

#include "platform/Node.h"
#include "platform/Widgets.h"
#include "platform/Single.h"

class DailyBonusUI : public eng::Single<DailyBonusUI> {
 public:
  static DailyBonusUI* Inst;
  eng::FadingGroup* options = nullptr;            // the closing options, holding "skip"
  eng::FadingGroup* daily_bonus_title = nullptr;  // the title banner above the wheel
  eng::Image* _titleImg = nullptr;
  std::array<const eng::Picture*, 2> daily_bonus_offer_text{};  // 0 first showing, 1 closing
  eng::Button* skipButton = nullptr;
  int show = 0;  // showings of the wheel on this panel
  std::function<void()> onSkip;  // set by the splash: "skip" goes on into the game

  void ShowWheel();
  void FadeInDailyBonusTitleAnim();
  void FadeOutDailyBonusTitleAnim();
  void EnableMoreOptions();
  void OptionsAlpha(float val);
  void OnDailyOptionsClick(const std::string& str);
};

class SpinWheel : public eng::Single<SpinWheel> {
 public:
  static SpinWheel* Inst;
  static constexpr int kPrizes = 8;
  // The coins of each sector, in sector order: sector k sits at 45 × k degrees
  // of the wheel's rotation. Small wins around one jackpot.
  static constexpr std::array<int, kPrizes> kPrize{1000, 2500, 500, 5000, 750, 10000, 1500, 25000};

  std::array<int, kPrizes> prize = kPrize;
  eng::Node* wheel = nullptr;  // the face that turns, its labels with it
  eng::Image* prizeImg = nullptr;
  eng::Text* spinCenterTxt = nullptr;
  std::array<const eng::Picture*, 2> prizes{};  // centre pictures; 1 after the spin
  eng::Button* spinBTN = nullptr;
  eng::Image* spinBtn = nullptr;
  std::array<const eng::Picture*, 2> SpinSprite{};  // 0 normal, 1 while spinning
  float speed = 20;
  float anglePerItem = 0;
  int randomTime = 0;
  int prizeValue = 0;
  int index = 0;

  void Awake() override;
  void Start() override;
  void OnSpinBtnClick();
  void StopSpinning();
  void CollectAndHide();
  void ChangeCenterImg();
  // The pulse of the centre label while the wheel waits.
  void PulseCenterText(bool on);
  static constexpr double kPulseFps = 15;

  // The progress of the spin (0 to 1) to the share of the whole turn reached:
  // fast at first, easing to rest, exactly 1 at the end.
  static float animationCurve(float t);
  // The sector under the pointer at a rotation of z degrees (0 to 360).
  static int SectorAt(float z);
  // True from the tap on spin until the wheel has stopped.
  bool Spinning() const { return spinning_; }
  bool Spun() const { return spun_; }

 private:
  eng::Task SpinTheWheel(float time, float maxAngle);
  eng::Task Pulse();
  void Paid();
  bool spinning_ = false, spun_ = false;
};

namespace coinche {
// The daily bonus panel under the splash's root, hidden until it is shown.
DailyBonusUI* BuildDailyBonus(eng::Node* splashRoot);
}  // namespace coinche
