// The daily bonus wheel: a face of eight coloured sectors (their amounts are
// drawn by the game, so the picture never disagrees with the prize list), the
// gold rim with its bulbs, the pointer, the hub in its three looks and the two
// title banners.
#include <cmath>

#include "artgen.hpp"
#include "text.hpp"
#include "ui_kit.hpp"

namespace art {

namespace {

constexpr int kFace = 400;
constexpr int kSectors = 8;

// Sector k is centred 45 × k degrees anticlockwise from the top, so that a
// clockwise turn of 45 × k brings it under the pointer.
int SectorOf(Vec2 q) {
  const float cw = std::atan2(q.x, -q.y) * 180.f / kPi;  // clockwise from the top
  int k = static_cast<int>(std::lround(-cw / 45.f)) % kSectors;
  return k < 0 ? k + kSectors : k;
}

Canvas wheel_face() {
  Canvas cv(kFace, kFace);
  const Vec2 c{kFace / 2.f, kFace / 2.f};
  const float r = kFace / 2.f - 1;
  const Color tones[kSectors] = {hex(0xD83A3A), hex(0x2F7FD8), hex(0x2FA85A), hex(0x8E44C9),
                                 hex(0xE58A1F), hex(0x17A2A8), hex(0xD8408F), hex(0xF2C230)};
  fill_all(
      cv, [&](Vec2 p) { return sd_circle(p, c, r); },
      [&](Vec2 p) {
        const Vec2 q = p - c;
        const Color base = tones[SectorOf(q)];
        // Lighter towards the middle, as if lit from the hub.
        return mix(lighten(base, 0.28f), darken(base, 0.18f), clamp01(length(q) / r));
      });
  // Thin gold spokes on the sector borders.
  for (int i = 0; i < kSectors; ++i) {
    const float a = (22.5f + 45.f * i) * kPi / 180.f;
    const Vec2 tip = c + Vec2{std::sin(a), -std::cos(a)} * (r - 2);
    fill_all(
        cv, [&](Vec2 p) { return sd_segment(p, c, tip, 1.6f); }, kGoldHi);
  }
  fill_all(
      cv, [&](Vec2 p) { return stroke(sd_circle(p, c, r - 2), 3.f); }, kGold);
  return cv;
}

Canvas wheel_rim() {
  constexpr int kSize = 470;
  Canvas cv(kSize, kSize);
  const Vec2 c{kSize / 2.f, kSize / 2.f};
  auto ring = [&](Vec2 p) { return op_sub(sd_circle(p, c, 232), sd_circle(p, c, 198)); };
  shadow(
      cv, [&](Vec2 p) { return sd_circle(p, c, 232); }, {0, 6}, 8, 0.5f);
  fill_all(cv, ring, Linear{{0, 0}, {0, static_cast<float>(kSize)}, kGoldHi, kGoldLo});
  fill_all(
      cv, [&](Vec2 p) { return stroke(sd_circle(p, c, 226), 2.f); }, alpha(kGoldHi, 0.8f));
  fill_all(
      cv, [&](Vec2 p) { return stroke(sd_circle(p, c, 203), 2.f); }, alpha(kGoldLo, 0.9f));
  // Bulbs round the rim, alternately warm and pale.
  for (int i = 0; i < 24; ++i) {
    const float a = (7.5f + 15.f * i) * kPi / 180.f;
    const Vec2 b = c + Vec2{std::sin(a), -std::cos(a)} * 215;
    const Color glow = i % 2 ? hex(0xFFF4C8) : hex(0xFFB347);
    fill_all(
        cv, [&](Vec2 p) { return sd_circle(p, b, 9); }, alpha(glow, 0.35f), 3);
    fill_all(
        cv, [&](Vec2 p) { return sd_circle(p, b, 5.5f); },
        Radial{b - Vec2{1.5f, 1.5f}, 6, kWhite, glow});
  }
  return cv;
}

Canvas wheel_pointer() {
  Canvas cv(70, 86);
  auto tri = [](Vec2 p) { return sd_polygon(p, {{8, 10}, {62, 10}, {35, 80}}) - 2; };
  shadow(cv, tri, {0, 4}, 3, 0.45f);
  fill_all(cv, tri, Linear{{0, 10}, {0, 80}, hex(0xFF6B5E), hex(0xB71C1C)});
  fill_all(
      cv, [&](Vec2 p) { return stroke(tri(p), 3.f); }, kGold);
  fill_all(
      cv,
      [](Vec2 p) {
        return sd_circle(p, {35, 22}, 7);
      },
      Radial{{33, 20}, 8, kGoldHi, kGoldLo});
  return cv;
}

// The hub: a red jewel in a gold ring; `dim` is its look while the wheel turns.
Canvas wheel_hub(bool dim) {
  Canvas cv(150, 150);
  const Vec2 c{75, 75};
  shadow(
      cv, [&](Vec2 p) { return sd_circle(p, c, 70); }, {0, 4}, 5, 0.5f);
  fill_all(
      cv, [&](Vec2 p) { return sd_circle(p, c, 70); }, Linear{{0, 5}, {0, 145}, kGoldHi, kGoldLo});
  const Color top = dim ? hex(0x8A5A5A) : hex(0xF0524C),
              bottom = dim ? hex(0x4A2A2A) : hex(0x8E1616);
  fill_all(
      cv, [&](Vec2 p) { return sd_circle(p, c, 58); }, Radial{c - Vec2{14, 18}, 80, top, bottom});
  fill_all(
      cv,
      [&](Vec2 p) {
        return op_inter(sd_ellipse(p, c - Vec2{0, 28}, 40, 18), sd_circle(p, c, 56));
      },
      alpha(kWhite, dim ? 0.08f : 0.22f), 2);
  return cv;
}

// The hub after the spin: a small stack of coins on the jewel.
Canvas wheel_hub_prize() {
  Canvas cv = wheel_hub(false);
  const Vec2 c{75, 84};
  for (int i = 0; i < 4; ++i) {
    const Vec2 at = c - Vec2{0, 7.f * i};
    fill_all(
        cv,
        [&](Vec2 p) {
          return sd_ellipse(p, at + Vec2{0, 5}, 30, 12);
        },
        hex(0x8C5E12));
    fill_all(
        cv, [&](Vec2 p) { return sd_ellipse(p, at, 30, 12); },
        Linear{at - Vec2{30, 12}, at + Vec2{30, 12}, kGoldHi, kGold});
    fill_all(
        cv, [&](Vec2 p) { return stroke(sd_ellipse(p, at, 21, 8), 1.2f); }, alpha(kGoldLo, 0.7f));
  }
  return cv;
}

Canvas wheel_title(Fonts& fonts, const std::string& words, Color band, Color dark) {
  Canvas cv(560, 120);
  auto ribbon = [](Vec2 p) { return sd_rrect(p, 40, 18, 520, 98, 16); };
  auto tails = [](Vec2 p) {
    return op_union(sd_polygon(p, {{4, 44}, {70, 44}, {70, 108}, {4, 108}, {22, 76}}),
                    sd_polygon(p, {{556, 44}, {490, 44}, {490, 108}, {556, 108}, {538, 76}}));
  };
  shadow(
      cv, [&](Vec2 p) { return op_union(ribbon(p), tails(p)); }, {0, 5}, 5, 0.4f);
  fill_all(cv, tails, Linear{{0, 44}, {0, 108}, darken(band, 0.15f), dark});
  fill_all(cv, ribbon, Linear{{0, 18}, {0, 98}, lighten(band, 0.2f), band});
  fill_all(
      cv, [&](Vec2 p) { return stroke(ribbon(p) + 6, 2.5f); }, kGold);
  fonts.draw_centered(cv, Face::SansBold, 60, words, {280, 61}, alpha(kBlack, 0.4f), 46, 440);
  fonts.draw_centered(cv, Face::SansBold, 60, words, {280, 57}, hex(0xFFF1C4), 46, 440);
  return cv;
}

}  // namespace

std::vector<NamedImage> wheel_images(Fonts& fonts) {
  std::vector<NamedImage> out;
  out.push_back({"wheel_face", wheel_face()});
  out.push_back({"wheel_rim", wheel_rim()});
  out.push_back({"wheel_pointer", wheel_pointer()});
  out.push_back({"wheel_hub", wheel_hub(false)});
  out.push_back({"wheel_hub_busy", wheel_hub(true)});
  out.push_back({"wheel_hub_prize", wheel_hub_prize()});
  out.push_back({"wheel_title", wheel_title(fonts, "DAILY SPIN", hex(0xC62828), hex(0x7A1010))});
  out.push_back(
      {"wheel_title_done", wheel_title(fonts, "BONUS COLLECTED", hex(0x2E7D32), hex(0x154A18))});
  return out;
}

}  // namespace art
