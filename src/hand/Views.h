// Small views of the table: a seat's panel and its speech bubble, a label
// that flies across the table and fades, and a zone that removes whatever
// touches it.
#pragma once
#include <string>
#include <vector>

#include "cards/Card.h"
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

// One seat's panel.
class HUDPlayer : public eng::Behaviour {
 public:
  int seat = 0;
  eng::Node* _playerGlowObj = nullptr;
  eng::Text* _playerName = nullptr;
  eng::Text* _playerChips = nullptr;
  eng::Image* _playerDP = nullptr;
  eng::Node* _dealerTag = nullptr;
  ToolTipMsg* _playerTooltip = nullptr;
  eng::Node* contractObj = nullptr;
  eng::Image* _makerImg = nullptr;
  eng::Text* contrctTxt = nullptr;
  eng::Node* _coincheLbl = nullptr;
  eng::Text* _coincheTxt = nullptr;
  eng::Node* _multiplierChip = nullptr;  // on the contract badge: x2 coinched, x4 surcoinched
  eng::Text* _multiplierTxt = nullptr;

  // The contract badge: the trump picture and the value.
  void setBidderPlayer(CardType trump, int value);
  // The stakes' factor beside the badge; 1 shows nothing.
  void SetMultiplier(int times);
  void setCoinceTxt(const std::string& str);
  void ResetPlayer();
};
