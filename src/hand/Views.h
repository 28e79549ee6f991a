// Small views of the table: a seat's speech bubble, a label that flies
// across the table and fades, and a zone that removes whatever touches it.
#pragma once
#include <string>
#include <vector>

#include "platform/Node.h"
#include "platform/Widgets.h"

class ToolTipMsg : public eng::Behaviour {
 public:
  eng::Text* msg = nullptr;
  eng::Node* _toolrect = nullptr;
  void ShowToolTip();
  void HideToolTip();
  bool Shown() const;

 private:
  bool shown_ = false;  // what was asked last, even while the bubble still grows or shrinks
};

class TurnLabel : public eng::Behaviour {
 public:
  eng::Image* _lbl = nullptr;
  std::vector<const eng::Picture*> _lblSprite;  // 0 belote, 1 capot
  eng::FadingGroup* _lblAlpha = nullptr;
  void MoveTransformTarget(float duration, eng::Vec3 target);
  void LblAlpha(float alpha);
  void CompleteMove();
};

class DestroyPanSplit : public eng::Behaviour {
 public:
  // Removes what entered the zone.
  void OnCollide(eng::Node* other);
  // Looks for what touches the zone among the table's passing objects.
  void Update() override;
};
