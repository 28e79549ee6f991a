// The widgets, as data and behaviour: image, text, button, slider, scroll
// bar, input field, layout element and group, fading group and animator.
// Drawing reads them; the front end never changes them.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Node.h"
#include "platform/Resources.h"

namespace eng {

// Anything drawn; can be the target of the pointer hit test.
class Graphic : public Behaviour {
 public:
  Graphic() { kinds_ |= kGraphic; }
  Color color = Color::White();
  bool raycastTarget = true;
};

class Image : public Graphic {
 public:
  Image() { kinds_ |= kImage; }
  enum class Fill { None, Horizontal, Vertical, Radial };
  const Picture* picture = nullptr;  // none: a plain rectangle of the colour
  Fill fill = Fill::None;
  float fillAmount = 1.f;
  float cornerRadius = 0.f;  // plain rectangles only
  bool preserveAspect = false;
  // The node takes the picture's size.
  void SetNativeSize();
};

struct TextRun {
  std::string text;
  Color color;
  bool bold = false;
  float sizeScale = 1.f;
  bool newline = false;  // this run starts a new line
};

class Text : public Graphic {
 public:
  enum class Align { Left, Center, Right };
  enum class VAlign { Top, Middle, Bottom };
  Text() {
    kinds_ |= kText;
    raycastTarget = false;
  }
  void SetText(std::string t);
  const std::string& GetText() const { return text_; }
  // The text without its tags, as the player reads it.
  std::string Plain() const;
  const std::vector<TextRun>& Runs() const;
  float fontSize = 24.f;
  bool bold = false;
  Align align = Align::Center;
  VAlign valign = VAlign::Middle;
  bool wrap = false;
  bool richText = true;
  Color shadowColor{0, 0, 0, 0};  // alpha 0: no shadow
  Vec2 shadowOffset{1.5f, 2.f};
  Color outlineColor{0, 0, 0, 0};

 private:
  std::string text_;
  mutable std::vector<TextRun> runs_;
  mutable bool dirty_ = true;
  mutable bool runsBold_ = false, runsRich_ = true;  // what runs_ was parsed with
};

// Parses <color=#RRGGBB[AA]>, <color=name>, <b>, <size=N> and their closing
// tags into runs; anything else is kept as text.
std::vector<TextRun> ParseRichText(const std::string& text, Color base, bool bold, float baseSize);

class FadingGroup : public Behaviour {
 public:
  FadingGroup() { kinds_ |= kFadingGroup; }
  float alpha = 1.f;
  bool interactable = true;
  bool blocksInput = true;
};

// Product of the fading groups' opacities from the node up to the root.
float GroupAlpha(const Node* n);
// False when a fading group on the way up is not interactable.
bool GroupInteractable(const Node* n);

class Button : public Behaviour {
 public:
  Button() { receivesPointer = true; }
  bool interactable = true;
  std::function<void()> onClick;
  float pressScale = 0.94f;  // the button sinks a little while held
  bool IsInteractable() const;
  void OnPointerDown(const PointerEvent&) override;
  void OnPointerUp(const PointerEvent&) override;
  void OnPointerClick(const PointerEvent&) override;
  void OnPointerExit(const PointerEvent&) override;
  // A drag that starts on a button inside a scroll view scrolls the view and
  // never clicks: the button hands the drag on.
  void OnBeginDrag(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnEndDrag(const PointerEvent& e) override;
  void Click();  // as if pressed

 private:
  Vec3 restScale_{1, 1, 1};
  bool held_ = false;
};

class Slider : public Behaviour {
 public:
  Slider() { receivesPointer = true; }
  float minValue = 0, maxValue = 1;
  bool wholeNumbers = false;
  bool interactable = true;
  // Above 0, a press on the track moves the value this far toward the press
  // (never past it), as a fine step; a drag still follows the finger.
  float clickStep = 0;
  Node* fillNode = nullptr;    // its Image fill amount follows the value
  Node* handleNode = nullptr;  // slides along the slider's width
  std::function<void(float)> onValueChanged;
  float Value() const { return value_; }
  void SetValue(float v);                 // tells the listener when it changes
  void SetValueWithoutNotify(float v);
  float Normalized() const;
  void SetFromPoint(Vec2 worldPoint);     // as a dragging pointer at that point would
  float ValueAt(Vec2 worldPoint) const;   // the value that stands at the point
  void OnPointerDown(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnBeginDrag(const PointerEvent& e) override;
  void Update() override;

 private:
  float Clamp(float v) const;
  float value_ = 0;
};

class ScrollBar : public Behaviour {
 public:
  ScrollBar() { receivesPointer = true; }
  float value = 0;   // 0 to 1
  float handleSize = 0.2f;
  bool vertical = true;
  std::function<void(float)> onValueChanged;
  void SetValue(float v);
  void OnDrag(const PointerEvent& e) override;
  void OnPointerDown(const PointerEvent& e) override;
};

// A viewport that moves its content node by dragging, with inertia and a
// spring back at the ends, and clips what lies outside it. The content is a
// child of the viewport; its position along each scrolling axis is the view's
// state, read and set as a normalised position (0: start, 1: end).
class ScrollView : public Behaviour {
 public:
  ScrollView() {
    kinds_ |= kScrollView;
    receivesPointer = true;
  }
  Node* content = nullptr;
  bool horizontal = true, vertical = false;
  bool inertia = true;
  float decelerationRate = 0.135f;           // velocity kept after one second
  float elasticity = 0.1f;                   // seconds to settle back inside the ends
  bool clipContent = true;                   // drawing and touches stop at the viewport
  ScrollBar* horizontalScrollbar = nullptr;  // follows the view and moves it
  std::function<void(Vec2)> onValueChanged;

  Vec2 NormalizedPosition() const;
  void SetNormalizedPosition(Vec2 p);  // stops any motion
  // Places the content so that a point of it (content space) sits at the viewport's centre, within
  // the ends.
  void CentreOn(Vec2 contentPoint);
  Vec2 Velocity() const { return velocity_; }
  bool Dragging() const { return dragging_; }
  void StopMovement() { velocity_ = {0, 0}; }

  void OnBeginDrag(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnEndDrag(const PointerEvent& e) override;
  void Update() override;

 private:
  // The content's offset range along x and y: [min, max] of its local position.
  void Range(float& minX, float& maxX, float& minY, float& maxY) const;
  void Notify();
  Vec2 dragStartPointer_, dragStartContent_, velocity_;
  bool dragging_ = false;
  bool fromBar_ = false;
  double lastDragTime_ = 0;
};

// The nearest scroll view above a node, if any.
ScrollView* ScrollViewAbove(const Node* n);

class InputField : public Behaviour {
 public:
  InputField() { receivesPointer = true; }
  int characterLimit = 0;  // 0: none
  bool interactable = true;
  Text* textView = nullptr;
  std::string placeholder;
  std::function<void(const std::string&)> onValueChanged;
  std::function<void(const std::string&)> onEndEdit;
  const std::string& GetText() const { return text_; }
  void SetText(const std::string& t);
  bool Focused() const { return focused_; }
  void Focus(bool f);
  void OnPointerClick(const PointerEvent& e) override;
  void Update() override;

 private:
  void Refresh();
  std::string text_;
  bool focused_ = false;
};

class LayoutElement : public Behaviour {
 public:
  float preferredWidth = -1, preferredHeight = -1;
  bool ignoreLayout = false;
};

// Lays its active children out in a row or a column, in drawing order.
class LayoutGroup : public Behaviour {
 public:
  bool vertical = true;
  float spacing = 0;
  float paddingStart = 0, paddingEnd = 0;
  bool fitContent = true;  // grows the node along the layout direction
  void Rebuild();
  void Update() override { Rebuild(); }
};

// Named triggers start the animations registered for them.
class Animator : public Behaviour {
 public:
  void Define(const std::string& trigger, std::function<void(Animator&)> play) {
    clips_[trigger] = std::move(play);
  }
  void SetTrigger(const std::string& trigger);
  const std::string& LastTrigger() const { return last_; }

 private:
  std::map<std::string, std::function<void(Animator&)>> clips_;
  std::string last_;
};

}  // namespace eng
