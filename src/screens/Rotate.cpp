#include "screens/Rotate.h"

#include <cmath>

#include "platform/World.h"

void Rotate::Awake() {
  angle = GetNode()->localEuler;
}

void Rotate::Update() {
  eng::Node* n = GetNode();
  if (!n->ActiveInHierarchy()) return;
  const float step = static_cast<float>(speed * GetWorld().clock.RealDelta() * 100.0);
  if (isXAxis) angle.x += step;
  if (isYAxis) angle.y += step;
  if (isZAxis) angle.z += step;
  // Whole turns dropped, so the angles never grow past what a float holds exactly.
  angle = {std::fmod(angle.x, 360.f), std::fmod(angle.y, 360.f), std::fmod(angle.z, 360.f)};
  n->localEuler = angle;
  GetWorld().MarkDirty();
}
