// A constant rotation: each enabled axis of the node's angles turns by
// speed x 100 degrees a second (the vertical axis alone by default: a coin
// flipping on the spot). Real time: the table's pace does not hurry it.
// Something that turns must be drawn every frame, so it belongs on views
// that are up only while something happens (the busy indicator), never on
// a screen at rest.
#pragma once
#include "platform/Math.h"
#include "platform/Node.h"

class Rotate : public eng::Behaviour {
 public:
  eng::Vec3 angle;  // Euler degrees, taken from the node at creation
  bool isXAxis = false;
  bool isYAxis = true;
  bool isZAxis = false;
  float speed = 1;

  void Awake() override;
  void Update() override;
};
