// Small builders for screen layouts: a picture, a label, a button. The
// layout values live in the screens' builders; these only save typing.
#pragma once
#include <functional>
#include <string>

#include "platform/Node.h"
#include "platform/Widgets.h"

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

}  // namespace ui
