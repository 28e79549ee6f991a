/*
 * Runs the light streak on a button as a loop of timer and sweep. Schedule waits a random time and
 * calls StartAnim, which triggers the "Shine" animation defined in AddShine; when its tween ends,
 * ShineAnimComplet switches the animator off and schedules the next round.
 */
#include "screens/ShineAnimation.h"

#include <cmath>

#include "platform/World.h"
#include "screens/UiKit.h"

void ShineAnimation::Awake() {
  _animator = GetNode()->Get<eng::Animator>();
  if (_animator) _animator->enabled = false;
}

void ShineAnimation::Start() {
  if (isSpeed)
    Schedule(0.3f, 0.8f);
  else
    Schedule(2.f, 5.f);
}

void ShineAnimation::Schedule(float lo, float hi) {
  const float delay = GetWorld().Stream("effects").Uniform(lo, hi);
  Invoke("StartAnim", delay, [this] { StartAnim(); });
}

void ShineAnimation::StartAnim() {
  if (stopShine || !_animator) return;
  _animator->enabled = true;
  _animator->SetTrigger("Shine");
}

void ShineAnimation::ShineAnimComplet() {
  if (_animator) _animator->enabled = false;
  if (isSpeed)
    Schedule(0.3f, 0.8f);
  else
    Schedule(3.f, 5.f);
}

namespace coinche {

ShineAnimation* AddShine(eng::Node* target, bool fast) {
  if (!target) return nullptr;
  const eng::Rect r = target->LocalRect();
  // The streak: as tall as the button, hidden until it sweeps.
  eng::Image* streak = ui::Picture(target, "Shine", "UI/shine", {r.x + r.w / 2, r.y + r.h / 2, 0},
                                   {r.h * 0.4f, r.h});
  streak->raycastTarget = false;
  streak->color.a = 0;
  // The animator has to be added before ShineAnimation, whose Awake looks it up on the same node.
  auto* animator = target->Add<eng::Animator>();
  auto* shine = target->Add<ShineAnimation>();
  shine->isSpeed = fast;
  eng::Node* s = streak->GetNode();
  // Half the streak's width is kept clear at both ends. On a button 200 by 70 centred on 0 the
  // streak is 28 wide and travels from -86 to 86.
  const float from = r.x + s->size.x / 2, to = r.x + r.w - s->size.x / 2;
  animator->Define("Shine", [shine, streak, s, from, to](eng::Animator&) {
    s->localPosition.x = from;
    // Across the button, brightest in the middle of its way.
    shine->GetWorld()
        .tweens
        .Value(s, 0.f, 1.f, ShineAnimation::kSweepSeconds,
               [streak, s, from, to](float t) {
                 s->localPosition.x = from + (to - from) * t;
                 // Opacity is 0 at both ends and 1 halfway; at t = 0.25 it is 0.5.
                 streak->color.a = 1.f - std::abs(2 * t - 1);
               })
        .SetEase(eng::Ease::Linear)
        .SetOwner(shine)
        .OnComplete([shine, streak] {
          streak->color.a = 0;
          shine->ShineAnimComplet();
        });
  });
  return shine;
}

}  // namespace coinche
