// Entry points of the art and sound generator.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "canvas.hpp"
#include "shapes.hpp"
#include "text.hpp"

namespace art {

constexpr int kCardW = 160;
constexpr int kCardH = 224;
constexpr int kCardValues[8] = {7, 8, 9, 10, 11, 12, 13, 14};

// Card colours shared by faces and UI badges.
inline Color suit_color(Suit s) { return suit_is_red(s) ? hex(0xD32F2F) : hex(0x1E2124); }

Canvas card_face(Fonts& fonts, Suit suit, int value);
// The game's icon, `size` pixels square; maskable: full bleed, for launchers that cut their own shape.
Canvas app_icon(Fonts& fonts, int size, bool maskable);
Canvas card_back();
// Suit shape with a soft top-lit gradient.
void draw_pip(Canvas& cv, Suit suit, Vec2 c, float h, float rot = 0.f, Color col = {0, 0, 0, 0});

// Everything in UI/ as (file name without extension, image).
struct NamedImage {
  std::string name;
  Canvas image;
};
std::vector<NamedImage> ui_images(Fonts& fonts);
// The lobby's pictures, saved into UI/ beside the others.
std::vector<NamedImage> lobby_images(Fonts& fonts);
// The lobby's pop-ups: table list, private table, rules, rating.
std::vector<NamedImage> lobby_view_images(Fonts& fonts);
// The games service's leaderboard cup, achievement medals and padlock.
std::vector<NamedImage> trophy_images();
// The daily bonus wheel and its banners.
std::vector<NamedImage> wheel_images(Fonts& fonts);
// The house ads: banner strip, interstitial poster, video screen, tag.
std::vector<NamedImage> ad_images(Fonts& fonts);
Canvas felt_table(int w, int h);

Canvas robot_avatar(uint32_t id);
Canvas profile_avatar(int index);
constexpr int kProfileAvatars = 8;

// Writes every sound into `dir`; returns false on an I/O error.
bool write_sounds(const std::string& dir);

struct Robot {
  int64_t id;
  std::string name;
  std::string chip;
};
// Reads and checks the robot roster; throws std::runtime_error with a reason.
std::vector<Robot> load_roster(const std::string& path);

}  // namespace art
