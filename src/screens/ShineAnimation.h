// A streak of light that sweeps across a button now and then: idle for a
// random while, one sweep, idle again, for as long as the button lives.
#pragma once
#include "platform/Node.h"
#include "platform/Widgets.h"

class ShineAnimation : public eng::Behaviour {
 public:
  static constexpr float kSweepSeconds = 0.6f;

  bool stopShine = false;  // no new sweep starts while set
  bool isSpeed = false;    // fast mode: short pauses
  eng::Animator* _animator = nullptr;

  void Awake() override;  // takes the object's animation and switches it off
  void Start() override;  // the first sweep after 0.3-0.8 s (fast) or 2-5 s
  void StartAnim();
  // The sweep's end: off again, the next one after 0.3-0.8 s (fast) or 3-5 s.
  void ShineAnimComplet();
  bool Shining() const { return _animator && _animator->enabled; }

 private:
  void Schedule(float lo, float hi);
};

namespace coinche {
// Puts a shine on `target` (a button): the streak picture, its sweep and the timing.
ShineAnimation* AddShine(eng::Node* target, bool fast = false);
}  // namespace coinche
