/*
 * Behaviour of the interface widgets: text and its markup, buttons, sliders, scrolling, text
 * entry, simple layout and triggered clips. Pointer events arrive in world coordinates, and the
 * sliders, scroll bars and scroll views map them into their node's space through the inverse world
 * matrix. Setters compare with the stored value first, so handlers hear of changes only, while
 * Update carries state on to other nodes or moves it with time. A button passes drags on to the
 * scroll view above it, and groups higher in the tree can block input.
 */
#include "platform/Widgets.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/Input.h"
#include "platform/World.h"

namespace eng {

void Image::SetNativeSize() {
  if (picture && GetNode()) GetNode()->size = {static_cast<float>(picture->width), static_cast<float>(picture->height)};
}

// ---- Text ----

void Text::SetText(std::string t) {
  // Setting the same text again keeps the parsed runs and does not mark the world dirty, so a
  // caller may do it every frame.
  if (t == text_) return;
  text_ = std::move(t);
  dirty_ = true;
  if (GetNode() && GetNode()->GetWorld()) GetNode()->GetWorld()->MarkDirty();
}

const std::vector<TextRun>& Text::Runs() const {
  // bold and richText are plain fields: a change to them must parse again too.
  if (dirty_ || runsBold_ != bold || runsRich_ != richText) {
    runsBold_ = bold;
    runsRich_ = richText;
    // Without rich text the whole string is one run, with any line breaks left inside it;
    // ParseRichText splits at them instead and gives no run at all for empty text.
    runs_ = richText ? ParseRichText(text_, Color::White(), bold, 1.f)
                     : std::vector<TextRun>{{text_, Color::White(), bold, 1.f, false}};
    dirty_ = false;
  }
  return runs_;
}

std::string Text::Plain() const {
  std::string out;
  for (auto& r : Runs()) {
    // The newline flag means the break comes before the run's text, not after it.
    if (r.newline) out += '\n';
    out += r.text;
  }
  return out;
}

namespace {

bool ParseColor(std::string v, Color& out) {
  static const std::pair<const char*, Color> kNamed[] = {
      {"red", {1, 0, 0, 1}},         {"green", {0, 0.5f, 0, 1}},  {"blue", {0, 0, 1, 1}},
      {"white", {1, 1, 1, 1}},       {"black", {0, 0, 0, 1}},     {"yellow", {1, 0.92f, 0.016f, 1}},
      {"orange", {1, 0.65f, 0, 1}},  {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}},
      {"cyan", {0, 1, 1, 1}},        {"magenta", {1, 0, 1, 1}},   {"lime", {0, 1, 0, 1}},
  };
  if (!v.empty() && (v.front() == '"' || v.front() == '\'')) v = v.substr(1, v.size() - 2);
  if (!v.empty() && v[0] == '#') {
    std::string hex = v.substr(1);
    // Six digits give an opaque colour, eight add alpha; #ff8000 becomes 1, 0.502, 0, 1. Other
    // lengths are refused, and the caller then shows the tag as ordinary text.
    if (hex.size() != 6 && hex.size() != 8) return false;
    for (char c : hex)
      if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    auto byte = [&](int i) { return std::strtol(hex.substr(i, 2).c_str(), nullptr, 16) / 255.f; };
    out = {byte(0), byte(2), byte(4), hex.size() == 8 ? byte(6) : 1.f};
    return true;
  }
  std::transform(v.begin(), v.end(), v.begin(), [](unsigned char c) { return std::tolower(c); });
  for (auto& [name, c] : kNamed)
    if (v == name) {
      out = c;
      return true;
    }
  return false;
}

}  // namespace

// Scans once, collecting characters in cur and closing a run whenever the style or line changes.
// "a<b>b</b>\nc" gives "a", a bold "b", and "c" with its newline flag set. An unknown or unclosed
// tag stays visible.
std::vector<TextRun> ParseRichText(const std::string& text, Color base, bool bold, float baseSize) {
  std::vector<TextRun> runs;
  std::vector<Color> colors{base};
  std::vector<float> sizes{baseSize};
  int boldDepth = bold ? 1 : 0;
  std::string cur;
  bool newline = false;
  // Must run before a tag changes the style, since it stamps the text so far with the current one.
  // A pending line break is enough to emit a run, so blank lines survive as empty runs.
  auto flush = [&] {
    if (!cur.empty() || newline) {
      runs.push_back({cur, colors.back(), boldDepth > 0, sizes.back(), newline});
      newline = false;
    }
    cur.clear();
  };
  for (size_t i = 0; i < text.size();) {
    char ch = text[i];
    if (ch == '\n') {
      flush();
      newline = true;
      ++i;
      continue;
    }
    if (ch == '<') {
      size_t close = text.find('>', i);
      if (close != std::string::npos) {
        std::string tag = text.substr(i + 1, close - i - 1);
        std::string lower = tag;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        bool handled = true;
        Color c;
        if (lower.rfind("color=", 0) == 0 && ParseColor(tag.substr(6), c)) {
          flush();
          colors.push_back(c);
        } else if (lower == "/color") {
          flush();
          // The base entry stays on the stack, so surplus closing tags do nothing and back()
          // always has a value.
          if (colors.size() > 1) colors.pop_back();
        } else if (lower == "b") {
          flush();
          ++boldDepth;
        } else if (lower == "/b") {
          flush();
          // Base bold counts as one level, so a lone closing tag in bold text turns bold off.
          boldDepth = std::max(0, boldDepth - 1);
        } else if (lower.rfind("size=", 0) == 0) {
          flush();
          float v = std::strtof(tag.substr(5).c_str(), nullptr);
          // Replaces baseSize rather than scaling it: 48 gives 2. A size that cannot be read
          // repeats the current one, so its closing tag still has an entry to pop.
          sizes.push_back(v > 0 ? v / 24.f : sizes.back());
        } else if (lower == "/size") {
          flush();
          if (sizes.size() > 1) sizes.pop_back();
        } else if (lower == "i" || lower == "/i") {
          // Italics are drawn upright; the tag itself is not shown.
        } else {
          handled = false;
        }
        if (handled) {
          i = close + 1;
          continue;
        }
      }
    }
    // Only the "<" itself is taken as text when a tag is not recognised; scanning goes on right
    // behind it, so "<x<b>" shows "<x" and then turns bold.
    cur += ch;
    ++i;
  }
  flush();
  return runs;
}

// Fades multiply from the node up to the root, its own group included: 0.5 inside 0.5 draws at
// 0.25.
float GroupAlpha(const Node* n) {
  float a = 1.f;
  for (; n; n = n->Parent())
    if (auto* g = n->FirstOfKind<FadingGroup>(Behaviour::kFadingGroup)) a *= g->alpha;
  return a;
}

// One blocking group anywhere from the node to the root is enough to refuse input.
bool GroupInteractable(const Node* n) {
  for (; n; n = n->Parent())
    if (auto* g = n->FirstOfKind<FadingGroup>(Behaviour::kFadingGroup); g && !g->interactable)
      return false;
  return true;
}

// ---- Button ----

bool Button::IsInteractable() const {
  return interactable && enabled && GetNode() && GetNode()->ActiveInHierarchy() && GroupInteractable(GetNode());
}

void Button::OnPointerDown(const PointerEvent&) {
  // A second press while held would save the shrunken scale as the resting one, and the button
  // would stay small after release.
  if (!IsInteractable() || held_) return;
  held_ = true;
  restScale_ = GetNode()->localScale;
  GetNode()->localScale = restScale_ * pressScale;
}

void Button::OnPointerUp(const PointerEvent&) {
  // Depends on held_ alone, so a button disabled during the press still gets its size back.
  if (held_) GetNode()->localScale = restScale_;
  held_ = false;
}

void Button::OnPointerExit(const PointerEvent&) {
  if (held_) GetNode()->localScale = restScale_;
  held_ = false;
}

void Button::OnPointerClick(const PointerEvent&) { Click(); }

// The button receives the drag in place of the list it sits in. It drops its pressed look and
// forwards the events, so a list made of buttons can still be scrolled.
void Button::OnBeginDrag(const PointerEvent& e) {
  OnPointerExit(e);
  if (auto* sv = ScrollViewAbove(GetNode())) sv->OnBeginDrag(e);
}
void Button::OnDrag(const PointerEvent& e) {
  if (auto* sv = ScrollViewAbove(GetNode())) sv->OnDrag(e);
}
void Button::OnEndDrag(const PointerEvent& e) {
  if (auto* sv = ScrollViewAbove(GetNode())) sv->OnEndDrag(e);
}

void Button::Click() {
  if (!IsInteractable() || !onClick) return;
  auto fn = onClick;  // the handler may destroy this button
  fn();
}

// ---- Slider ----

float Slider::Clamp(float v) const {
  // The limits may be given in reverse, such as 10 to 0, but std::clamp needs them in order.
  v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
  if (wholeNumbers) v = std::round(v);
  return v;
}

void Slider::SetValue(float v) {
  v = Clamp(v);
  if (v == value_) return;
  // Stored before the handler runs, so the handler reads the new value, and setting that same
  // value again from inside it ends there.
  value_ = v;
  if (onValueChanged) onValueChanged(value_);
}

void Slider::SetValueWithoutNotify(float v) { value_ = Clamp(v); }

float Slider::Normalized() const {
  // Holds for reversed limits too: 7 in a range from 10 to 0 gives 0.3.
  return maxValue == minValue ? 0.f : (value_ - minValue) / (maxValue - minValue);
}

// Maps the point to a fraction of the rect's width: local x 50 in a rect from -100, 200 wide, is
// 0.75, or 7.5 on a 0 to 10 range. Rounding to whole numbers is left to SetValue.
float Slider::ValueAt(Vec2 wp) const {
  const Node* n = GetNode();
  Vec2 l = n->WorldMatrix().Inverse().Apply(wp);
  Rect r = n->LocalRect();
  float t = r.w > 0 ? std::clamp((l.x - r.x) / r.w, 0.f, 1.f) : 0.f;
  return minValue + t * (maxValue - minValue);
}

void Slider::SetFromPoint(Vec2 wp) { SetValue(ValueAt(wp)); }

void Slider::OnPointerDown(const PointerEvent& e) {
  if (!interactable || !GroupInteractable(GetNode())) return;
  if (clickStep <= 0) return SetFromPoint(e.position);
  const float to = ValueAt(e.position);
  const float gap = to - value_;
  // Moves towards the pointer by at most clickStep: from 2 with a step of 1, a press at 7.5 gives
  // 3, while one at 2.4 gives 2.4. Dragging ignores the step and follows the pointer.
  SetValue(value_ + std::clamp(gap, -clickStep, clickStep));
}
void Slider::OnBeginDrag(const PointerEvent& e) { OnDrag(e); }
void Slider::OnDrag(const PointerEvent& e) {
  if (interactable && GroupInteractable(GetNode())) SetFromPoint(e.position);
}

// Fill and handle are refreshed every frame, so they also follow values set without notification.
void Slider::Update() {
  float t = Normalized();
  if (fillNode)
    if (auto* img = fillNode->Get<Image>()) img->fillAmount = t;
  if (handleNode) {
    Rect r = GetNode()->LocalRect();
    handleNode->localPosition.x = r.x + t * r.w;
  }
}

// ---- ScrollBar ----

void ScrollBar::SetValue(float v) {
  v = std::clamp(v, 0.f, 1.f);
  if (v == value) return;
  value = v;
  if (onValueChanged) onValueChanged(value);
}

void ScrollBar::OnPointerDown(const PointerEvent& e) {
  Node* n = GetNode();
  Vec2 l = n->WorldMatrix().Inverse().Apply(e.position);
  Rect r = n->LocalRect();
  // A rect with no extent along the bar reads as 0; positions beyond its ends are clamped in
  // SetValue.
  float t = vertical ? (r.h > 0 ? (l.y - r.y) / r.h : 0) : (r.w > 0 ? (l.x - r.x) / r.w : 0);
  SetValue(t);
}
void ScrollBar::OnDrag(const PointerEvent& e) { OnPointerDown(e); }

// ---- ScrollView ----

ScrollView* ScrollViewAbove(const Node* n) {
  // Starts at the parent, so a view does not find itself, and skips disabled views so that an
  // outer one can take the drag.
  for (const Node* p = n ? n->Parent() : nullptr; p; p = p->Parent())
    if (auto* sv = p->FirstOfKind<ScrollView>(Behaviour::kScrollView); sv && sv->enabled) return sv;
  return nullptr;
}

// Gives the limits of the content's localPosition. With view and content both starting at 0, a
// view 300 wide and content 1000 wide, x runs from -700 to 0; content 200 wide gets 0 for both,
// leaving no room to scroll.
void ScrollView::Range(float& minX, float& maxX, float& minY, float& maxY) const {
  minX = maxX = minY = maxY = 0;
  if (!content) return;
  const Rect view = GetNode()->LocalRect();
  const Rect c = content->LocalRect();
  // At the start the content's leading edge meets the viewport's; at the end
  // its trailing edge does. Content shorter than the view stays at the start.
  maxX = view.x - c.x;
  minX = std::min(maxX, view.x + view.w - (c.x + c.w));
  maxY = view.y - c.y;
  minY = std::min(maxY, view.y + view.h - (c.y + c.h));
}

Vec2 ScrollView::NormalizedPosition() const {
  if (!content) return {0, 0};
  float minX, maxX, minY, maxY;
  Range(minX, maxX, minY, maxY);
  auto norm = [](float v, float lo, float hi) {
    // Runs against the position: the highest one is 0 and the lowest 1, so -350 between -700 and 0
    // is 0.5. With no room to scroll the answer is 0.
    return hi > lo ? std::clamp((hi - v) / (hi - lo), 0.f, 1.f) : 0.f;
  };
  return {norm(content->localPosition.x, minX, maxX), norm(content->localPosition.y, minY, maxY)};
}

void ScrollView::SetNormalizedPosition(Vec2 p) {
  if (!content) return;
  float minX, maxX, minY, maxY;
  Range(minX, maxX, minY, maxY);
  if (horizontal) content->localPosition.x = maxX - std::clamp(p.x, 0.f, 1.f) * (maxX - minX);
  if (vertical) content->localPosition.y = maxY - std::clamp(p.y, 0.f, 1.f) * (maxY - minY);
  // Any coasting left over would carry the content away from the place just set.
  velocity_ = {0, 0};
  Notify();
}

// Takes a point in the content's own space. In a view 300 wide whose range is -700 to 0, point 400
// puts the content at -250, while point 50 would need 100 and is held at 0.
void ScrollView::CentreOn(Vec2 contentPoint) {
  if (!content) return;
  float minX, maxX, minY, maxY;
  Range(minX, maxX, minY, maxY);
  const Rect view = GetNode()->LocalRect();
  if (horizontal)
    content->localPosition.x = std::clamp(view.x + view.w / 2 - contentPoint.x, minX, maxX);
  if (vertical)
    content->localPosition.y = std::clamp(view.y + view.h / 2 - contentPoint.y, minY, maxY);
  velocity_ = {0, 0};
  Notify();
}

void ScrollView::Notify() {
  const Vec2 n = NormalizedPosition();
  // The field is written directly, so the bar's own callback does not fire. While Update is
  // applying the bar's value, the bar is left as it is.
  if (horizontalScrollbar && !fromBar_) {
    horizontalScrollbar->value = n.x;  // no echo back into the view
  }
  if (onValueChanged) onValueChanged(n);
  if (GetNode() && GetNode()->GetWorld()) GetNode()->GetWorld()->MarkDirty();
}

void ScrollView::OnBeginDrag(const PointerEvent& e) {
  if (!content || !GroupInteractable(GetNode())) return;
  dragging_ = true;
  velocity_ = {0, 0};
  // From where the finger went down, so the content stays under it past the drag threshold.
  dragStartPointer_ = GetNode()->WorldMatrix().Inverse().Apply(e.pressPosition);
  dragStartContent_ = {content->localPosition.x, content->localPosition.y};
  lastDragTime_ = GetWorld().clock.RealTime();
}

void ScrollView::OnDrag(const PointerEvent& e) {
  if (!dragging_ || !content) return;
  const Vec2 local = GetNode()->WorldMatrix().Inverse().Apply(e.position);
  // Measured from the start of the drag rather than added up event by event, so neither rounding
  // nor the slowdown past an end builds up.
  Vec2 want = dragStartContent_ + (local - dragStartPointer_);
  float minX, maxX, minY, maxY;
  Range(minX, maxX, minY, maxY);
  // Past an end the content follows the finger at a third of its pace.
  auto rubber = [](float v, float lo, float hi) {
    // With hi at 0, a finger asking for 90 moves the content to 30.
    if (v > hi) return hi + (v - hi) / 3;
    if (v < lo) return lo + (v - lo) / 3;
    return v;
  };
  const Vec3 before = content->localPosition;
  if (horizontal) content->localPosition.x = rubber(want.x, minX, maxX);
  if (vertical) content->localPosition.y = rubber(want.y, minY, maxY);
  const double now = GetWorld().clock.RealTime();
  const double dt = now - lastDragTime_;
  // Several events can share one clock reading; their movement shows, but no speed can be worked
  // out from it.
  if (dt > 1e-6) {
    const Vec2 v{static_cast<float>((content->localPosition.x - before.x) / dt),
                 static_cast<float>((content->localPosition.y - before.y) / dt)};
    // Smoothed, so one jerky event does not fling the row.
    velocity_ = velocity_ * 0.5f + v * 0.5f;
  }
  lastDragTime_ = now;
  Notify();
}

void ScrollView::OnEndDrag(const PointerEvent&) {
  dragging_ = false;
  // A finger that stopped before lifting leaves nothing to coast on.
  if (GetWorld().clock.RealTime() - lastDragTime_ > 0.1) velocity_ = {0, 0};
}

void ScrollView::Update() {
  if (!content) return;
  // A bar that disagrees with a resting view was moved from outside, so the view follows it.
  // During a drag or a coast the view leads and Notify updates the bar. The tolerance absorbs
  // rounding between position and fraction.
  if (horizontalScrollbar &&
      std::fabs(horizontalScrollbar->value - NormalizedPosition().x) > 1e-4f && !dragging_ &&
      velocity_.Length() == 0) {
    fromBar_ = true;
    SetNormalizedPosition({horizontalScrollbar->value, NormalizedPosition().y});
    fromBar_ = false;
  }
  if (dragging_) return;
  // Real time, so scrolling does not depend on how game time runs.
  const float dt = static_cast<float>(GetWorld().clock.RealDelta());
  if (dt <= 0) return;
  float minX, maxX, minY, maxY;
  Range(minX, maxX, minY, maxY);
  bool moved = false;
  auto axis = [&](bool on, float& pos, float& vel, float lo, float hi) {
    if (!on) {
      vel = 0;
      return;
    }
    const float out = pos > hi ? pos - hi : pos < lo ? pos - lo : 0.f;
    if (out != 0) {
      // Spring back inside the ends; close enough snaps.
      const float k = std::min(1.f, dt / std::max(elasticity, 1e-3f));
      // Each frame removes dt / elasticity of the overshoot: 0.016 over 0.1 is 0.16, so 30 shrinks
      // to 25.2. The cap of 1 keeps a long frame from throwing the content past the end, and the
      // floor avoids dividing by zero.
      pos -= out * k;
      if (std::fabs(pos - std::clamp(pos, lo, hi)) < 0.5f) pos = std::clamp(pos, lo, hi);
      vel = 0;
      moved = true;
      return;
    }
    if (!inertia || vel == 0) {
      vel = 0;
      return;
    }
    pos += vel * dt;
    // The rate is the share of speed left after one second, whatever the frame rate: at 0.25, half
    // a second leaves half.
    vel *= std::pow(decelerationRate, dt);
    // Decay alone only approaches zero, and the scroll bar is not heeded until the velocity is
    // exactly zero.
    if (std::fabs(vel) < 5.f) vel = 0;
    moved = true;
  };
  axis(horizontal, content->localPosition.x, velocity_.x, minX, maxX);
  axis(vertical, content->localPosition.y, velocity_.y, minY, maxY);
  // A view at rest stays silent, so it neither calls its handler nor marks the world dirty each
  // frame.
  if (moved) Notify();
}

// ---- InputField ----

void InputField::SetText(const std::string& t) {
  std::string v = t;
  if (characterLimit > 0) {
    // Cut at a code point boundary.
    size_t count = 0, i = 0;
    // The lead byte tells how many bytes a character takes, so the limit counts code points: a
    // limit of 2 turns "aéb" into "aé", three bytes long.
    while (i < v.size() && count < static_cast<size_t>(characterLimit)) {
      unsigned char c = v[i];
      i += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
      ++count;
    }
    // A sequence cut short at the end of the string can push i past it.
    v = v.substr(0, std::min(i, v.size()));
  }
  if (v == text_) return;
  text_ = v;
  Refresh();
  if (onValueChanged) onValueChanged(text_);
}

void InputField::Focus(bool f) {
  // Repeated calls change nothing, so onEndEdit fires once for each loss of focus.
  if (focused_ == f) return;
  focused_ = f;
  Refresh();
  if (!f && onEndEdit) onEndEdit(text_);
}

void InputField::OnPointerClick(const PointerEvent&) {
  if (interactable && GroupInteractable(GetNode())) Focus(true);
}

void InputField::Update() {
  if (!focused_) return;
  Input& in = GetWorld().input;
  // Edits gather in a copy and reach SetText once, so the handler fires at most once per frame and
  // the limit is applied to complete characters. Backspaces are taken before the frame's typed
  // text.
  std::string t = text_;
  for (int i = 0; i < in.Backspaces() && !t.empty(); ++i) {
    size_t k = t.size() - 1;
    while (k > 0 && (static_cast<unsigned char>(t[k]) & 0xC0) == 0x80) --k;
    // k has stepped back over the continuation bytes to the lead byte, so both bytes of "é" go
    // together.
    t.erase(k);
  }
  for (char c : in.Typed()) {
    if (c == '\r' || c == '\n') {
      // The text is stored before focus is dropped, so onEndEdit receives the final version.
      // Characters typed after the line break in the same frame are discarded.
      SetText(t);
      Focus(false);
      return;
    }
    t += c;
  }
  SetText(t);
  if (in.BackPressed()) Focus(false);
}

void InputField::Refresh() {
  if (!textView) return;
  // The caret exists only in the view, not in text_; the placeholder shows only while the field is
  // empty and unfocused.
  textView->SetText(text_.empty() && !focused_ ? placeholder : text_ + (focused_ ? "|" : ""));
}

// ---- Layout ----

void LayoutGroup::Rebuild() {
  Node* n = GetNode();
  float pos = paddingStart;
  Rect r = n->LocalRect();

  for (auto& c : n->Children()) {
    // Hidden and ignored children take up neither room nor spacing.
    if (!c->ActiveSelf()) continue;
    auto* le = c->Get<LayoutElement>();
    if (le && le->ignoreLayout) continue;
    // A negative preferred size means unset. A preferred size only reserves room; the child's own
    // size is not changed.
    float w = le && le->preferredWidth >= 0 ? le->preferredWidth : c->size.x;
    float h = le && le->preferredHeight >= 0 ? le->preferredHeight : c->size.y;
    if (vertical) {
      // localPosition places the pivot, not the edge: with the rect at 0, padding 10, height 40
      // and pivot 0.5 the child goes to 30, and with spacing 8 the next slot starts at 58.
      c->localPosition.y = r.y + pos + h * c->pivot.y;
      pos += h + spacing;
    } else {
      c->localPosition.x = r.x + pos + w * c->pivot.x;
      pos += w + spacing;
    }
  }
  if (fitContent) {
    // The loop adds spacing after the last child as well, so one is taken off: two children of 40
    // with padding 10 and spacing 8 reach 106, giving 98 plus paddingEnd.
    float total = std::max(0.f, pos - spacing) + paddingEnd;
    if (vertical) n->size.y = total; else n->size.x = total;
  }
}

void Animator::SetTrigger(const std::string& trigger) {
  // Remembered even when no clip answers to the trigger, and before the clip runs, so the clip
  // already finds it set.
  last_ = trigger;
  auto it = clips_.find(trigger);
  if (it != clips_.end() && it->second) it->second(*this);
}

}  // namespace eng
