// Small builders for screen layouts: a picture, a label, a button. The
// layout values live in the screens' builders; these only save typing.
#pragma once
#include <functional>
#include <string>

#include "platform/Node.h"
#include "platform/ScreenStack.h"
#include "platform/Widgets.h"
#include "platform/World.h"

namespace ui {

inline constexpr eng::Color kGold{1.f, 0.84f, 0.35f, 1.f};
inline constexpr eng::Color kCream{1.f, 0.97f, 0.88f, 1.f};
inline constexpr eng::Color kShadow{0.f, 0.f, 0.f, 0.55f};

// A node with an Image. An empty picture path draws a plain rectangle of the tint.
eng::Image* Picture(eng::Node* parent, const std::string& name, const std::string& picture, eng::Vec3 pos,
                    eng::Vec2 size, eng::Color tint = eng::Color::White());
// A node with a Text; a soft shadow keeps it readable on the felt.
eng::Text* Label(eng::Node* parent, const std::string& name, const std::string& text, eng::Vec3 pos,
                 eng::Vec2 size, float fontSize, eng::Color color = eng::Color::White(), bool bold = false);
// A picture with a Button and an optional caption.
eng::Button* ButtonWith(eng::Node* parent, const std::string& name, const std::string& picture,
                        const std::string& caption, eng::Vec3 pos, eng::Vec2 size, std::function<void()> onClick,
                        float fontSize = 26.f);
// A full-screen dark layer that catches every touch below a pop-up.
eng::FadingGroup* Dimmer(eng::Node* parent, float opacity = 0.6f);

// The frame a panel pop-up is built in: a full-screen root named `name` over
// `parent` with its fading group (hidden, for the pop-up to fade in), the
// dimmer that keeps touches from the screen below, the panel picture and
// its title.
struct PanelLook {
  std::string picture;
  eng::Vec3 position;
  eng::Vec2 size;
  std::string title;
  eng::Vec3 titlePosition;  // on the panel
  eng::Vec2 titleSize;
  float titleFont = 40;
  eng::Color titleColor = kGold;
};
struct PopupFrame {
  eng::Node* root = nullptr;
  eng::FadingGroup* group = nullptr;  // the whole pop-up's
  eng::Node* panel = nullptr;
  eng::Text* title = nullptr;
};
PopupFrame PanelPopup(eng::Node* parent, const std::string& name, const PanelLook& look);
// The round close button at `position` on `panel`, with its cross.
eng::Button* CloseButton(eng::Node* panel, eng::Vec3 position, std::function<void()> onClick);

// Tweens the group's alpha from `from` to `to` in real time, ease-out
// exponential, owned by `owner`; `done` runs at the end.
void FadeGroup(eng::Behaviour* owner, eng::FadingGroup* group, float from, float to, float seconds,
               float delay = 0, std::function<void()> done = {});

// A panel pop-up coming in: the dimmer fades in after 0.1 s; after `delay` the
// panel fades in and its close button drops (bouncing) onto `closeRef`'s place.
void PopIn(eng::Behaviour* owner, eng::FadingGroup* dimmer, eng::FadingGroup* panel,
           eng::Node* closeBtn, const eng::Node* closeRef, float delay);
// The panel going: it stops taking touches and fades out over 0.4 s.
void PopOut(eng::Behaviour* owner, eng::FadingGroup* panel);

// Opens the pop-up built by `build` (registered as `templateName` on first
// use) over `parent` and pushes it on the screen stack as `screenName`, its
// Escape pressing the button in `T::closeButton`. None while one is up (T::Inst).
template <class T>
T* OpenPopupOnce(eng::Node* parent, const std::string& templateName, eng::World::Template build,
                 const std::string& screenName) {
  eng::World* w = parent ? parent->GetWorld() : nullptr;
  if (!w || T::Inst) return nullptr;
  if (!w->HasTemplate(templateName)) w->RegisterTemplate(templateName, std::move(build));
  eng::Node* n = w->Instantiate(templateName, parent);
  T* popup = n ? n->Get<T>() : nullptr;
  if (!popup) return nullptr;
  w->screens.PushPopup(screenName, popup, [popup] {
    return eng::PressLikeFinger(popup->GetWorld(), popup->closeButton);
  });
  return popup;
}

}  // namespace ui
