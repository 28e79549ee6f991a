/*
 * Builds screen layouts out of nodes and fades pop-ups in and out. The larger builders stack on
 * Picture and Label: ButtonWith adds a Button to a picture's node, and PanelPopup sets a dimmer, a
 * panel and a title under one full-screen root whose group starts transparent. That root stays
 * unseen until a caller raises the group's alpha. PopIn and PopOut do their fading through
 * FadeGroup, whose tweens are tied to the owning behaviour.
 */
#include "screens/UiKit.h"

#include "platform/Tween.h"
#include "platform/World.h"

namespace ui {

eng::Image* Picture(eng::Node* parent, const std::string& name, const std::string& picture, eng::Vec3 pos,
                    eng::Vec2 size, eng::Color tint) {
  eng::Node* n = parent->AddChild(name);
  n->localPosition = pos;
  n->size = size;
  auto* img = n->Add<eng::Image>();
  img->color = tint;
  // With an empty path, or a parent outside any world, no picture is loaded and the tint alone is
  // left.
  if (!picture.empty() && n->GetWorld()) img->picture = n->GetWorld()->resources.Load(picture);
  return img;
}

eng::Text* Label(eng::Node* parent, const std::string& name, const std::string& text, eng::Vec3 pos,
                 eng::Vec2 size, float fontSize, eng::Color color, bool bold) {
  eng::Node* n = parent->AddChild(name);
  n->localPosition = pos;
  n->size = size;
  auto* t = n->Add<eng::Text>();
  t->SetText(text);
  t->fontSize = fontSize;
  t->color = color;
  t->bold = bold;
  t->shadowColor = kShadow;
  return t;
}

eng::Button* ButtonWith(eng::Node* parent, const std::string& name, const std::string& picture,
                        const std::string& caption, eng::Vec3 pos, eng::Vec2 size, std::function<void()> onClick,
                        float fontSize) {
  eng::Image* img = Picture(parent, name, picture, pos, size);
  auto* b = img->GetNode()->Add<eng::Button>();
  b->onClick = std::move(onClick);
  if (!caption.empty()) {
    auto* t = Label(img->GetNode(), "Caption", caption, {0, -2, 0}, size, fontSize, eng::Color::White(), true);
    // The caption is as large as the button, so it must let touches through to the Button on its
    // parent node.
    t->raycastTarget = false;
  }
  return b;
}

eng::FadingGroup* Dimmer(eng::Node* parent, float opacity) {
  eng::Node* n = parent->AddChild("Dimmer");
  n->pivot = {0, 0};
  eng::Vec3 origin{0, 0, 0};
  // Covers the whole screen whatever the parent's place.
  n->size = {1280, 720};
  // Placed in world space, since a local position would shift the layer along with its parent.
  n->SetWorldPosition(origin);
  auto* img = n->Add<eng::Image>();
  img->color = {0.02f, 0.05f, 0.04f, opacity};
  return n->Add<eng::FadingGroup>();
}

PopupFrame PanelPopup(eng::Node* parent, const std::string& name, const PanelLook& look) {
  PopupFrame f;
  f.root = parent->AddChild(name);
  f.root->pivot = {0, 0};
  f.root->size = {1280, 720};
  f.root->SetWorldPosition({0, 0, 0});
  f.group = f.root->Add<eng::FadingGroup>();
  f.group->alpha = 0.f;
  Dimmer(f.root, 0.7f);
  f.panel = Picture(f.root, "Panel", look.picture, look.position, look.size)->GetNode();
  f.title = Label(f.panel, "Title", look.title, look.titlePosition, look.titleSize, look.titleFont, look.titleColor, true);
  return f;
}

eng::Button* CloseButton(eng::Node* panel, eng::Vec3 position, std::function<void()> onClick) {
  eng::Button* close = ButtonWith(panel, "Close", "UI/btn_round", "", position, {68, 68}, std::move(onClick));
  Picture(close->GetNode(), "Icon", "UI/icon_close", {0, -2, 0}, {40, 40})->raycastTarget = false;
  return close;
}

void FadeGroup(eng::Behaviour* owner, eng::FadingGroup* group, float from, float to, float seconds,
               float delay, std::function<void()> done) {
  // Set at once, since the tween may wait out a delay: in PopIn the panel would otherwise show at
  // its old alpha until its turn comes.
  group->alpha = from;
  auto& tw =
      owner->GetWorld()
          .tweens.Value(owner->GetNode(), from, to, seconds, [group](float v) { group->alpha = v; })
          .SetEase(eng::Ease::OutExpo)
          .SetDelay(delay)
          .SetRealTime()
          .SetOwner(owner);
  if (done) tw.OnComplete(std::move(done));
}

void PopIn(eng::Behaviour* owner, eng::FadingGroup* dimmer, eng::FadingGroup* panel,
           eng::Node* closeBtn, const eng::Node* closeRef, float delay) {
  FadeGroup(owner, dimmer, 0, 1, 0.6f, 0.1f);
  if (closeBtn && closeRef)
    owner->GetWorld()
        .tweens.MoveLocal(closeBtn, closeRef->localPosition, 0.3f)
        .SetEase(eng::Ease::OutBounce)
        .SetDelay(delay)
        .SetRealTime()
        .SetOwner(owner);
  FadeGroup(owner, panel, 0, 1, 0.6f, delay);
}

void PopOut(eng::Behaviour* owner, eng::FadingGroup* panel) {
  // Goes first, so that a second press during the fade finds nothing to act on.
  panel->interactable = false;
  // Starts from the present alpha, so a panel closed at 0.5 fades from 0.5 rather than jumping to
  // 1. The node itself is not removed here.
  FadeGroup(owner, panel, panel->alpha, 0, 0.4f);
}

}  // namespace ui
