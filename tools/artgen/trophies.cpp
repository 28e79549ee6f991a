// The games-service views' pictures: a gold cup for the leaderboard, one
// medal per achievement (bronze to a crowned king), and a padlock for the
// ones still to earn.
#include <cmath>

#include "artgen.hpp"
#include "ui_kit.hpp"

namespace art {
namespace {

// Signed distance to the cup, negative inside, drawn on a 120-unit grid and scaled by s.
// Intersecting with 30 * s - p.y keeps the part of the bowl ellipse below y = 30, since y grows
// downwards.
float cup(Vec2 p, float s) {
  auto at = [s](float x, float y) { return Vec2{x * s, y * s}; };
  const float bowl = op_inter(sd_ellipse(p, at(60, 30), 36 * s, 46 * s), 30 * s - p.y);
  const float top = sd_rrect(p, 22 * s, 22 * s, 98 * s, 34 * s, 4 * s);
  const float handles =
      op_union(op_inter(stroke(sd_circle(p, at(26, 46), 14 * s), 6 * s), 40 * s - p.x),
               op_inter(stroke(sd_circle(p, at(94, 46), 14 * s), 6 * s), p.x - 80 * s));
  const float stem = sd_rrect(p, 53 * s, 72 * s, 67 * s, 92 * s, 2 * s);
  const float base = sd_rrect(p, 34 * s, 92 * s, 86 * s, 108 * s, 4 * s);
  return op_union(op_union(op_union(bowl, top), handles), op_union(stem, base));
}

Canvas trophy() {
  Canvas cv(120, 120);
  auto shape = [](Vec2 p) { return cup(p, 1.f); };
  shadow(cv, shape, {0, 3}, 3, 0.45f);
  fill_all(cv, shape, Linear{{20, 10}, {100, 110}, kGoldHi, kGoldLo});
  fill_all(
      cv,
      [](Vec2 p) {
        // Both radii are 8 units smaller than the bowl in cup() and the cut at y = 30 is the same,
        // so a lighter wall stays visible around the darker inside.
        return op_inter(sd_ellipse(p, {60, 30}, 28, 38), 30 - p.y);
      },
      Linear{{0, 30}, {0, 70}, kGold, hex(0xB77E1C)});
  fill_all(
      cv,
      [](Vec2 p) {
        return star_sdf(p, {60, 46}, 15, 6.5f);
      },
      kGoldHi);
  gloss(cv, shape, 20, 52, 0.3f);
  return cv;
}

// Colours and emblem of one medal. When crown is true, stars is not read.
struct MedalLook {
  Color hi, mid, lo;
  Color ribbonA, ribbonB;
  int stars;
  bool crown;
};

Canvas medal(const MedalLook& m) {
  Canvas cv(96, 96);
  // Two ribbon tails behind the disc.
  auto tailL = [](Vec2 p) { return sd_polygon(p, {{26, 4}, {44, 4}, {54, 46}, {36, 50}}); };
  auto tailR = [](Vec2 p) { return sd_polygon(p, {{52, 4}, {70, 4}, {60, 50}, {42, 46}}); };
  shadow(cv, tailL, {0, 1.5f}, 1.5f, 0.35f);
  shadow(cv, tailR, {0, 1.5f}, 1.5f, 0.35f);
  fill_all(cv, tailL, Linear{{0, 4}, {0, 50}, m.ribbonA, darken(m.ribbonA, 0.35f)});
  // The tails start to overlap at about y = 21, so the right one, painted second, lies on top
  // until the disc begins at y = 30.
  fill_all(cv, tailR, Linear{{0, 4}, {0, 50}, m.ribbonB, darken(m.ribbonB, 0.35f)});
  const Vec2 c{48, 60};
  auto rim = [c](Vec2 p) { return sd_circle(p, c, 30); };
  shadow(cv, rim, {0, 2.5f}, 2.5f, 0.45f);
  fill_all(cv, rim, Linear{{22, 32}, {74, 90}, m.hi, m.lo});
  // The face runs from lo at the top to mid at the bottom while the rim runs from hi to lo, so the
  // face looks sunk into the rim.
  fill_all(
      cv, [c](Vec2 p) { return sd_circle(p, c, 23); }, Linear{{0, 38}, {0, 84}, m.lo, m.mid});
  fill_all(
      cv, [c](Vec2 p) { return stroke(sd_circle(p, c, 23), 1.4f); }, alpha(m.hi, 0.8f));
  if (m.crown) {
    auto crown = [c](Vec2 p) {
      // The crown is laid out around the disc centre, so moving c moves the band, the spikes and
      // the jewels together.
      const Vec2 q = p - c;
      const float band = sd_rrect(q, -14, 4, 14, 10, 1.5f);
      const float spikes =
          sd_polygon(q, {{-14, 5}, {-16, -10}, {-7, -2}, {0, -14}, {7, -2}, {16, -10}, {14, 5}});
      return op_union(band, spikes);
    };
    shadow(cv, crown, {0, 1}, 1, 0.4f);
    fill_all(cv, crown, Linear{{0, 46}, {0, 70}, m.hi, lighten(m.mid, 0.2f)});
    for (float x : {-16.f, 0.f, 16.f})
      fill_all(
          cv,
          [c, x](Vec2 p) {
            // Each jewel sits one unit above its spike tip, and the middle tip is 4 units higher
            // than the others. The exact comparison with 0 works because x comes straight from the
            // literals in the loop header.
            return sd_circle(p, c + Vec2{x, x == 0 ? -15.f : -11.f}, 2.6f);
          },
          hex(0xE53935));
  } else {
    const float spread = 13;
    // Centres the row on the disc: three stars start at -13 and land at -13, 0 and 13, two land at
    // -6.5 and 6.5, and a single star lands at 0.
    const float first = -(m.stars - 1) * spread / 2;
    for (int i = 0; i < m.stars; ++i) {
      const Vec2 at = c + Vec2{first + i * spread, 0};
      const float r = m.stars == 1 ? 13.f : 8.5f;
      auto s = [at, r](Vec2 p) { return star_sdf(p, at, r, r * 0.45f); };
      shadow(cv, s, {0, 1}, 1, 0.35f);
      fill_all(cv, s, m.hi);
    }
  }
  gloss(cv, rim, 32, 58, 0.22f);
  return cv;
}

Canvas padlock() {
  Canvas cv(48, 48);
  auto shape = [](Vec2 p) {
    // The shackle is cut at y = 24 but the body starts at y = 21, so the 3-unit overlap hides the
    // cut ends. The keyhole is subtracted after the union, so it goes through the joined shape and
    // no fill is painted there.
    const float shackle = op_inter(stroke(sd_rrect(p, 15, 6, 33, 30, 9), 4.2f), p.y - 24);
    const float body = sd_rrect(p, 10, 21, 38, 43, 4);
    const float hole = op_union(sd_circle(p, {24, 30}, 3.2f), sd_rrect(p, 22.6f, 30, 25.4f, 37, 1));
    return op_sub(op_union(shackle, body), hole);
  };
  shadow(cv, shape, {0, 1.5f}, 1.5f, 0.4f);
  fill_all(cv, shape, Linear{{0, 6}, {0, 43}, hex(0xE9ECEF), hex(0x9AA3A8)});
  return cv;
}

}  // namespace

std::vector<NamedImage> trophy_images() {
  std::vector<NamedImage> out;
  out.push_back({"trophy", trophy()});
  // Each row fills MedalLook in declaration order, and its index becomes the number in the image
  // name, so reordering rows changes which picture each medal name gets.
  const MedalLook looks[5] = {
      {hex(0xF3C7A0), hex(0xC7814A), hex(0x7A4621), hex(0x2E7D32), hex(0x1B5E20), 1, false},
      {hex(0xF4F6F8), hex(0xB8C0C6), hex(0x6E777D), hex(0x1565C0), hex(0x0D47A1), 2, false},
      {kGoldHi, kGold, kGoldLo, hex(0xC62828), hex(0x8E1B1B), 3, false},
      {hex(0xB9F6E4), hex(0x26A69A), hex(0x0B5E55), hex(0x6A1B9A), hex(0x4A148C), 3, false},
      {kGoldHi, kGold, kGoldLo, hex(0x283593), hex(0xC62828), 0, true},
  };
  for (int i = 0; i < 5; ++i) out.push_back({"medal_" + std::to_string(i), medal(looks[i])});
  out.push_back({"icon_lock", padlock()});
  return out;
}

}  // namespace art
