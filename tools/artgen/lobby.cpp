// The lobby's art: the backdrop and title, the chip bonus in its two looks,
// the three ways to play and the menu icons.
#include <cmath>

#include "artgen.hpp"
#include "ui_kit.hpp"

namespace art {

namespace {

// Draws the lobby's pictures in code and hands them back as named images. lobby_images is the way
// in: it calls one builder per picture, and each builder makes its own canvas and returns it by
// value. The builders paint from back to front with signed distances (negative inside a shape), so
// a later fill covers an earlier one and the order of the calls is part of the picture. The three
// tiles start from the same tile_frame, and the chest and the tables tile share stack_coin. Noise
// and random choices have fixed seeds, so a picture comes out the same at every run.
const Color kGoldMid = kGold;

// Paints every pixel of the cloth first, then the suits, then light and vignette, so that the last
// two also tint the suits.
Canvas backdrop(int w, int h) {
  Canvas cv(w, h);
  // The glow's centre sits above the middle: at 1280 x 720 it is (640, 302.4).
  const Vec2 c{w * 0.5f, h * 0.42f};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Vec2 p{x + 0.5f, y + 0.5f};
      // Offsets are divided by the width and height, so the falloff is an ellipse that follows the
      // picture's shape. A bottom corner gives (0.5, 0.58), a length of 0.77, past the 0.75 where
      // the dark colour is complete; a top corner gives 0.65 and stays slightly lighter.
      const float d = length(Vec2{(p.x - c.x) / w, (p.y - c.y) / h});
      Color col = mix(hex(0x1F6B4A), hex(0x0A1F24), smoothstep(0.0f, 0.75f, d));
      // Two scales of noise: broad patches about 90 pixels wide and a per-pixel speckle of at most
      // 1.5% either way. One factor scales all three channels, so the cloth changes in brightness
      // and not in hue.
      const float grain =
          (fbm(p.x / 90.f, p.y / 90.f, 4, 31u) - 0.5f) * 0.08f + (hash2(x, y, 5u) - 0.5f) * 0.03f;
      col = {clamp01(col.r * (1 + grain)), clamp01(col.g * (1 + grain)),
             clamp01(col.b * (1 + grain)), 1};
      // Written straight into the pixel instead of blended: with alpha 1 the premultiplied and the
      // straight colour are equal, and nothing lies beneath.
      cv.at(x, y) = {col.r, col.g, col.b, 1};
    }
  // Faint suits scattered over the cloth.
  Rng rng(77);
  // Each suit takes four numbers from the generator in a fixed order: x, y, size, tilt. One more
  // or one fewer draw in the loop would move the suits that follow.
  for (int i = 0; i < 46; ++i) {
    const Vec2 at{rng.range(0, static_cast<float>(w)), rng.range(0, static_cast<float>(h))};
    const float size = rng.range(26, 70);
    // The scratch canvas is 1.6 times the suit's size with the suit at its middle: size 50 gives
    // 80 x 80 and a centre at 40. draw_layer places a layer by its centre, so the suit lands on
    // `at` and turns about itself.
    Canvas pip(static_cast<int>(size * 1.6f), static_cast<int>(size * 1.6f));
    draw_pip(pip, kSuits[i % 4], {size * 0.8f, size * 0.8f}, size, 0.f, kWhite);
    // The last two values are shear 0 and opacity 0.05; the white suit is kept faint here, not by
    // its own colour.
    draw_layer(cv, pip, {at, 1, 1, rng.range(-0.6f, 0.6f), 0, 0.05f});
  }
  // Gold light from above and a vignette at the corners.
  fill_all(
      cv,
      [&](Vec2 p) {
        // The ellipse is centred 40 pixels above the picture, so just its lower part shows. With a
        // softness of 160 the light has half its strength on the ellipse's edge and fades out 160
        // pixels beyond it.
        return sd_ellipse(p, {w * 0.5f, -40.f}, w * 0.45f, h * 0.38f);
      },
      alpha(hex(0xFFE6A0), 0.10f), 160.f);
  fill_all(
      cv,
      [&](Vec2 p) {
        // The minus sign turns the shape inside out, so the fill lands outside the ellipse. Its
        // radii at 1280 x 720 are about 794 and 475: the corners fall outside it and darken, while
        // the middles of the sides stay practically clear.
        return -sd_ellipse(p, {w * 0.5f, h * 0.5f}, w * 0.62f, h * 0.66f);
      },
      alpha(kBlack, 0.45f), 120.f);
  return cv;
}

Canvas top_bar() {
  Canvas cv(1280, 104);
  // The plate reaches 30 pixels past the canvas at the top and sides, which puts its rounded
  // corners out of sight and leaves one straight edge at y = 96. The 8 rows below that are for the
  // shadow.
  auto body = [](Vec2 p) { return sd_rrect(p, -30, -30, 1310, 96, 26); };
  shadow(cv, body, {0, 4}, 6, 0.5f);
  fill_all(cv, body, Linear{{0, 0}, {0, 96}, hex(0x243B47, 0.95f), hex(0x0F1B22, 0.95f)});
  // Adding 1.5 to the distance moves the rim's line inside the plate, to y = 94.5. The gradient
  // spans just y 80 to 96, because the bottom rim is the part that shows.
  fill_all(
      cv, [&](Vec2 p) { return stroke(body(p) + 1.5f, 3.f); },
      Linear{{0, 80}, {0, 96}, kGoldHi, kGoldLo});
  return cv;
}

// Builds a coin seen at a slant from three layers: the wall, the face over it, and a ring at 72%
// of the face. `c` is the centre of the upper face, so the coin reaches down to c.y + thick + ry.
// Coins of a pile must be drawn from the back or the bottom up.
void stack_coin(Canvas& cv, Vec2 c, float rx, float ry, float thick, Color hi, Color mid,
                Color lo) {
  fill_all(
      cv,
      [&](Vec2 p) {
        // The wall is the face's ellipse moved down by `thick`, joined to a rectangle that fills
        // the straight sides between the two. The face painted next hides the rectangle's flat
        // top.
        return op_union(sd_ellipse(p, c + Vec2{0, thick}, rx, ry),
                        sd_rrect(p, c.x - rx, c.y, c.x + rx, c.y + thick, 0));
      },
      Linear{c - Vec2{rx, 0}, c + Vec2{rx, 0}, mid, lo});
  fill_all(
      cv, [&](Vec2 p) { return sd_ellipse(p, c, rx, ry); },
      Linear{c - Vec2{rx, ry}, c + Vec2{rx, ry}, hi, mid});
  fill_all(
      cv, [&](Vec2 p) { return stroke(sd_ellipse(p, c, rx * 0.72f, ry * 0.72f), 1.5f); },
      alpha(lo, 0.6f));
}

// A chest of coins: lid open and coins heaped when ready, closed and cold while waiting.
Canvas bonus(bool ready) {
  Canvas cv(128, 128);
  // Both looks share the box, straps and lock below; the palette alone turns them from warm wood
  // and gold to cold grey.
  const Color wood = ready ? hex(0x9B5A22) : hex(0x5E5A5A);
  const Color woodLo = ready ? hex(0x5A300E) : hex(0x343234);
  const Color band = ready ? kGoldMid : hex(0x9AA3A8);
  const Color bandLo = ready ? kGoldLo : hex(0x5C6469);
  auto box = [](Vec2 p) { return sd_rrect(p, 18, 62, 110, 116, 8); };
  shadow(cv, box, {0, 4}, 4, 0.45f);
  if (ready) {
    // Lid thrown back, a heap of coins and their shine.
    fill_all(
        cv, [](Vec2 p) { return sd_rrect(p, 22, 26, 106, 52, 10); },
        Linear{{0, 26}, {0, 52}, woodLo, wood});
    // The heap spans y 42 to 82. The box is painted later from y = 62 down and hides its lower
    // half, so the coins seem to lie inside.
    fill_all(
        cv,
        [](Vec2 p) {
          return sd_ellipse(p, {64, 62}, 50, 20);
        },
        Radial{{64, 50}, 56, hex(0xFFF3C4), kGoldMid});
    for (int i = 0; i < 7; ++i) {
      // Seven coins 10 pixels apart, from x = 34 to 94, alternating between y = 52 and 58. The
      // lower ones reach y = 66, behind the box's front.
      const Vec2 at{34.f + i * 10.f, 52.f + (i % 2) * 6.f};
      stack_coin(cv, at, 10, 5, 3, kGoldHi, kGoldMid, kGoldLo);
    }
  } else {
    // The closed lid reaches down to y = 70, 8 pixels behind the box's upper edge, so no gap shows
    // between them.
    fill_all(
        cv, [](Vec2 p) { return sd_rrect(p, 16, 40, 112, 70, 14); },
        Linear{{0, 40}, {0, 70}, lighten(wood, 0.15f), wood});
    fill_all(
        cv, [&](Vec2 p) { return sd_rrect(p, 16, 52, 112, 58, 2); }, band);
  }
  // Must come after the lid and the heap, since it covers their lower parts.
  fill_all(cv, box, Linear{{0, 62}, {0, 116}, wood, woodLo});
  for (float x : {30.f, 98.f})
    fill_all(
        cv, [&](Vec2 p) { return sd_rrect(p, x - 5, 60, x + 5, 116, 2); },
        Linear{{0, 60}, {0, 116}, band, bandLo});
  fill_all(
      cv, [](Vec2 p) { return sd_rrect(p, 54, 70, 74, 92, 4); },
      Linear{{0, 70}, {0, 92}, band, bandLo});
  fill_all(
      cv,
      [](Vec2 p) {
        return sd_circle(p, {64, 80}, 3.2f);
      },
      woodLo);
  if (ready) {
    // Sparkles, each a plus of two crossed strokes reaching 7 pixels from its centre; drawn last
    // so that they lie over lid and coins.
    for (Vec2 s : {Vec2{22, 30}, Vec2{104, 22}, Vec2{92, 48}}) {
      fill_all(
          cv,
          [&](Vec2 p) {
            return op_union(sd_segment(p, s - Vec2{7, 0}, s + Vec2{7, 0}, 1.2f),
                            sd_segment(p, s - Vec2{0, 7}, s + Vec2{0, 7}, 1.2f));
          },
          kWhite);
    }
  }
  return cv;
}

Canvas logo(Fonts& fonts) {
  Canvas cv(640, 300);
  // Three cards fanned behind the name.
  const Canvas back = card_back();
  const Canvas ace = card_face(fonts, Suit::Hearts, 14);
  const Canvas jack = card_face(fonts, Suit::Spades, 11);
  // The shadow is a dark silhouette of the left card, 6 pixels right and 8 down and slightly
  // larger. The two outer cards tilt by the same angle in opposite directions, and the ace goes
  // last to lie on top of both.
  draw_layer(cv, silhouette(back, alpha(kBlack, 0.35f)), {{256, 112}, 0.62f, 0.62f, -0.42f});
  draw_layer(cv, back, {{250, 104}, 0.6f, 0.6f, -0.42f});
  draw_layer(cv, jack, {{390, 104}, 0.6f, 0.6f, 0.42f});
  draw_layer(cv, ace, {{320, 88}, 0.62f, 0.62f, 0.f});
  // The name on a gold ribbon.
  auto ribbon = [](Vec2 p) { return sd_rrect(p, 40, 168, 600, 262, 24); };
  shadow(cv, ribbon, {0, 6}, 8, 0.5f);
  fill_all(cv, ribbon, Linear{{0, 168}, {0, 262}, hex(0xB3261E), hex(0x6E0F0B)});
  fill_all(
      cv, [&](Vec2 p) { return stroke(ribbon(p) + 4, 4); },
      Linear{{0, 168}, {0, 262}, kGoldHi, kGoldLo});
  // The name is drawn twice, first as a dark copy 2 pixels right and 4 down. The gold one is
  // centred on the ribbon: x = (40 + 600) / 2 = 320, y = (168 + 262) / 2 = 215.
  fonts.draw_centered(cv, Face::SansBold, 96, "COINCHE", {322, 219}, alpha(kBlack, 0.5f), 70, 520);
  fonts.draw_centered(cv, Face::SansBold, 96, "COINCHE", {320, 215}, kGoldHi, 70, 520);
  return cv;
}

// The colours that tell one tile from another: the body's gradient from top to bottom, and the
// rim, which tile_frame lightens by 40% at its upper end.
struct TileLook {
  Color top, bottom, rim;
};

// The ground shared by the tiles. Callers paint their picture over it and keep the main motif
// above y = 214, where the dark band starts.
Canvas tile_frame(const TileLook& look) {
  Canvas cv(320, 320);
  auto body = [](Vec2 p) { return sd_rrect(p, 10, 8, 310, 306, 30); };
  shadow(cv, body, {0, 7}, 7, 0.55f);
  fill_all(cv, body, Linear{{0, 8}, {0, 306}, look.top, look.bottom});
  fill_all(
      cv,
      [&](Vec2 p) {
        // The sheen is where the body, drawn in by 3 pixels, meets a wide ellipse that ends at y =
        // 110; the intersection keeps it off the rim and within the rounded corners.
        return op_inter(body(p) + 3, sd_ellipse(p, {160, 20}, 190, 90));
      },
      alpha(kWhite, 0.16f), 2);
  fill_all(
      cv, [&](Vec2 p) { return stroke(body(p) + 3, 5); },
      Linear{{0, 8}, {0, 306}, lighten(look.rim, 0.4f), look.rim});
  // A dark band under the caption.
  fill_all(
      cv, [](Vec2 p) { return op_inter(sd_rrect(p, 14, 12, 306, 302, 27), 214 - p.y); },
      alpha(kBlack, 0.28f));
  return cv;
}

Canvas tile_classic(Fonts& fonts) {
  Canvas cv = tile_frame({hex(0xFFC94D), hex(0xC8661A), hex(0x7A3A08)});
  const int values[4] = {14, 13, 12, 11};
  const Suit suits[4] = {Suit::Spades, Suit::Hearts, Suit::Clubs, Suit::Diamonds};
  for (int i = 0; i < 4; ++i) {
    // Counting from the middle of the fan, i - 1.5 gives -1.5, -0.5, 0.5 and 1.5: tilts of -0.42,
    // -0.14, 0.14 and 0.42 radians, and centres at x = 103, 141, 179 and 217.
    const float a = (i - 1.5f) * 0.28f;
    const Canvas card = card_face(fonts, suits[i], values[i]);
    // Each shadow is drawn just before its own card, so it falls on the card to the left; drawing
    // the shadows together beforehand would lose that.
    draw_layer(cv, silhouette(card, alpha(kBlack, 0.3f)),
               {{164 + (i - 1.5f) * 38, 122}, 0.62f, 0.62f, a});
    draw_layer(cv, card, {{160 + (i - 1.5f) * 38, 116}, 0.62f, 0.62f, a});
  }
  return cv;
}

Canvas tile_tables() {
  Canvas cv = tile_frame({hex(0x5EB0F2), hex(0x1B4F9A), hex(0x0C2A5C)});
  const Vec2 c{160, 112};
  fill_all(
      cv,
      [&](Vec2 p) {
        return sd_ellipse(p, c + Vec2{0, 8}, 112, 62);
      },
      alpha(kBlack, 0.35f), 6);
  // The wood is a full ellipse, and the smaller felt painted over it leaves a rim 14 pixels wide
  // at the sides and 12 at top and bottom.
  fill_all(
      cv, [&](Vec2 p) { return sd_ellipse(p, c, 110, 60); },
      Linear{{0, 52}, {0, 172}, hex(0x8A5A2B), hex(0x4A2C12)});
  fill_all(
      cv, [&](Vec2 p) { return sd_ellipse(p, c, 96, 48); },
      Radial{c, 100, hex(0x3FA864), hex(0x17592F)});
  fill_all(
      cv, [&](Vec2 p) { return stroke(sd_ellipse(p, c, 80, 36), 1.5f); },
      alpha(hex(0xCDEBC0), 0.4f));
  // Four seats and a few stacks of coins.
  for (Vec2 s : {Vec2{160, 38}, Vec2{160, 186}, Vec2{34, 112}, Vec2{286, 112}}) {
    fill_all(
        cv,
        [&](Vec2 p) {
          return sd_circle(p, s + Vec2{0, 3}, 16);
        },
        alpha(kBlack, 0.4f), 2);
    // The highlight's centre is moved up and to the left of the seat's, which makes the flat disc
    // look round.
    fill_all(
        cv, [&](Vec2 p) { return sd_circle(p, s, 15); },
        Radial{s - Vec2{4, 5}, 20, hex(0xF4E3C2), hex(0xB98B52)});
  }
  // Each coin is 18 pixels further right and 4 higher than the last. They are 22 wide, so
  // neighbours overlap by 4 with the later one in front.
  for (int i = 0; i < 3; ++i)
    stack_coin(cv, {140.f + i * 18, 116.f - i * 4}, 11, 5, 4, kGoldHi, kGoldMid, kGoldLo);
  return cv;
}

Canvas tile_private() {
  Canvas cv = tile_frame({hex(0xB084F0), hex(0x4E2A94), hex(0x2A1260)});
  const Vec2 c{160, 120};
  // A padlock over a card back.
  const Canvas back = card_back();
  draw_layer(cv, back, {{124, 112}, 0.55f, 0.55f, -0.25f, 0, 0.9f});
  draw_layer(cv, back, {{196, 112}, 0.55f, 0.55f, 0.25f, 0, 0.9f});
  // Upper half of a steel ring around (160, 110): the distance is negative between radii 23 and
  // 37, and the intersection with q.y drops what lies below the centre.
  auto shackle = [&](Vec2 p) {
    const Vec2 q = p - Vec2{c.x, c.y - 10};
    const float arc = std::fabs(length(q) - 30) - 7;
    return op_inter(arc, q.y);
  };
  // The legs are as wide as the ring, 23 to 37 pixels from the middle. They start 2 pixels above
  // the ring's cut and end 8 inside the body, so neither joint can show a gap.
  auto legs = [&](Vec2 p) {
    return op_union(sd_rrect(p, c.x - 37, c.y - 12, c.x - 23, c.y + 10, 2),
                    sd_rrect(p, c.x + 23, c.y - 12, c.x + 37, c.y + 10, 2));
  };
  auto body = [&](Vec2 p) { return sd_rrect(p, c.x - 50, c.y + 2, c.x + 50, c.y + 74, 12); };
  // One shadow for the joined outline; separate shadows would darken twice where the parts
  // overlap.
  shadow(
      cv, [&](Vec2 p) { return op_union(body(p), op_union(shackle(p), legs(p))); }, {0, 5}, 5,
      0.5f);
  fill_all(
      cv, [&](Vec2 p) { return op_union(shackle(p), legs(p)); },
      Linear{{c.x - 40, 0}, {c.x + 40, 0}, hex(0xE6EAEE), hex(0x8C959C)});
  // Painted after the steel, to cover the feet of the legs.
  fill_all(cv, body, Linear{{0, c.y + 2}, {0, c.y + 74}, kGoldHi, kGoldLo});
  fill_all(
      cv, [&](Vec2 p) { return stroke(body(p) + 3, 2); }, alpha(kWhite, 0.4f));
  fill_all(
      cv,
      [&](Vec2 p) {
        return op_union(sd_circle(p, {c.x, c.y + 32}, 9),
                        sd_rrect(p, c.x - 4, c.y + 34, c.x + 4, c.y + 58, 2));
      },
      hex(0x4A2A06));
  return cv;
}

// ---- Menu icons: white, 48 x 48, with a soft shadow ----

template <class Sdf>
Canvas icon(Sdf&& sdf) {
  Canvas cv(48, 48);
  shadow(cv, sdf, {0, 1.5f}, 1.5f, 0.4f);
  fill_all(cv, sdf, kWhite);
  return cv;
}

std::vector<NamedImage> icons() {
  std::vector<NamedImage> out;
  out.push_back({"icon_quest", icon([](Vec2 p) {
                   const float sheet =
                       op_sub(sd_rrect(p, 10, 5, 38, 43, 4), sd_rrect(p, 14, 9, 34, 39, 2));
                   float ticks = sd_segment(p, {17, 16}, {20, 19}, 1.6f);
                   ticks = op_union(ticks, sd_segment(p, {20, 19}, {25, 13}, 1.6f));
                   ticks = op_union(ticks, sd_segment(p, {17, 27}, {20, 30}, 1.6f));
                   ticks = op_union(ticks, sd_segment(p, {20, 30}, {25, 24}, 1.6f));
                   ticks = op_union(ticks, sd_segment(p, {27, 17}, {31, 17}, 1.4f));
                   ticks = op_union(ticks, sd_segment(p, {27, 28}, {31, 28}, 1.4f));
                   return op_union(sheet, ticks);
                 })});
  out.push_back({"icon_profile", icon([](Vec2 p) {
                   const float head = sd_circle(p, {24, 16}, 8);
                   // The shoulders are the top of an ellipse that starts at y = 27, 3 pixels below
                   // the head, cut flat at y = 40.
                   const float body = op_inter(sd_ellipse(p, {24, 42}, 16, 15), p.y - 40);
                   return op_union(head, body);
                 })});
  out.push_back({"icon_rules", icon([](Vec2 p) {
                   const float left = sd_polygon(p, {{6, 11}, {23, 14}, {23, 41}, {6, 38}});
                   const float right = sd_polygon(p, {{25, 14}, {42, 11}, {42, 38}, {25, 41}});
                   const float lines = op_union(sd_segment(p, {10, 20}, {19, 22}, 1),
                                                sd_segment(p, {10, 27}, {19, 29}, 1));
                   return op_sub(op_union(left, right),
                                 op_union(lines, sd_segment(p, {29, 22}, {38, 20}, 1)));
                 })});
  out.push_back({"icon_leaderboard", icon([](Vec2 p) {
                   // 8 - p.y is negative below y = 8, so the intersection keeps the circle's lower
                   // half as the bowl.
                   const float bowl = op_inter(sd_circle(p, {24, 8}, 14), 8 - p.y);
                   const float rim = sd_rrect(p, 9, 5, 39, 10, 1.5f);
                   const float handles =
                       op_union(op_inter(stroke(sd_circle(p, {10, 15}, 5), 2.6f), 24 - p.x),
                                op_inter(stroke(sd_circle(p, {38, 15}, 5), 2.6f), p.x - 24));
                   const float stem = sd_rrect(p, 21, 21, 27, 34, 1);
                   const float base = sd_rrect(p, 13, 34, 35, 42, 2);
                   return op_union(op_union(op_union(bowl, rim), handles), op_union(stem, base));
                 })});
  out.push_back({"icon_share", icon([](Vec2 p) {
                   float d = op_union(sd_circle(p, {34, 11}, 6), sd_circle(p, {34, 37}, 6));
                   d = op_union(d, sd_circle(p, {13, 24}, 6));
                   d = op_union(d, sd_segment(p, {13, 24}, {34, 11}, 2));
                   return op_union(d, sd_segment(p, {13, 24}, {34, 37}, 2));
                 })});
  // Subtracting 1.5 from the distance grows the star by that much and rounds its points.
  out.push_back({"icon_rate", icon([](Vec2 p) { return star_sdf(p, {24, 25}, 19, 8) - 1.5f; })});
  out.push_back({"icon_more", icon([](Vec2 p) {
                   // A distance far outside any shape, so the first union simply takes the first
                   // square. The squares cover 8 to 22 and 26 to 40 both ways, centred on 24.
                   float d = 1e9f;
                   for (float x : {8.f, 26.f})
                     for (float y : {8.f, 26.f})
                       d = op_union(d, sd_rrect(p, x, y, x + 14, y + 14, 3.5f));
                   return d;
                 })});
  out.push_back({"icon_exit", icon([](Vec2 p) {
                   const Vec2 c{24, 26};
                   // The wedge has its tip at the ring's centre and opens upwards, leaving a gap
                   // about 13 pixels wide at the ring's top for the upright stroke.
                   const float ring = op_sub(stroke(sd_circle(p, c, 14), 5),
                                             sd_polygon(p, {{24, 26}, {13, 2}, {35, 2}}));
                   return op_union(ring, sd_segment(p, {24, 6}, {24, 24}, 2.6f));
                 })});
  // The name editor's pencil, tilted as a hand holds it.
  out.push_back({"icon_edit", icon([](Vec2 p) {
                   const float body = sd_segment(p, {34, 10}, {16, 30}, 5.5f);
                   const float tip = sd_polygon(p, {{11, 29}, {17, 35}, {8, 40}});
                   const float band = sd_segment(p, {31, 13}, {37, 19}, 1.2f);
                   // The band is cut from the shaft before the tip is joined on, so it can't bite
                   // into the tip.
                   return op_union(op_sub(body, band), tip);
                 })});
  // A speaker with two sound waves.
  out.push_back({"icon_sound", icon([](Vec2 p) {
                   const float cone =
                       sd_polygon(p, {{7, 18}, {15, 18}, {25, 9}, {25, 39}, {15, 30}, {7, 30}});
                   const Vec2 c{24, 24};
                   const float right = p.x - 28;
                   // -right is negative beyond x = 28, so just the arc on the side away from the
                   // cone stays. The limit of 13 pixels above and below y = 24, applied at the
                   // end, trims the outer wave; the inner one is too small to reach it.
                   float waves = op_inter(stroke(sd_circle(p, c, 9), 1.8f), -right);
                   waves =
                       op_union(waves, op_inter(stroke(sd_circle(p, c, 16), 1.8f), -(p.x - 29)));
                   return op_union(cone, op_inter(waves, std::fabs(p.y - 24) - 13));
                 })});
  // A phone between two shake marks.
  out.push_back({"icon_vibrate", icon([](Vec2 p) {
                   const float phone =
                       op_sub(sd_rrect(p, 15, 6, 33, 42, 4), sd_rrect(p, 18, 11, 30, 35, 1));
                   const float button = sd_circle(p, {24, 38.5f}, 1.6f);
                   auto zigzag = [&](float x0, float x1) {
                     float d = 1e9f;
                     // Odd steps swap the two ends, so each stroke starts where the last one
                     // stopped: (x0, 14) to (x1, 19), then (x1, 19) to (x0, 24), down to y = 34.
                     for (int i = 0; i < 4; ++i)
                       d = op_union(d, sd_segment(p, {i % 2 ? x1 : x0, 14.f + i * 5},
                                                  {i % 2 ? x0 : x1, 19.f + i * 5}, 1.3f));
                     return d;
                   };
                   // The arguments mirror each other about x = 24: 9 with 39 and 6 with 42.
                   const float marks = zigzag(9, 6), right = zigzag(39, 42);
                   return op_union(op_union(phone, button), op_union(marks, right));
                 })});
  // A speedometer: the dial's arc, its ticks and the needle pushed towards fast.
  out.push_back({"icon_speed", icon([](Vec2 p) {
                   const Vec2 c{24, 30};
                   // The cut lies 4 pixels below the dial's centre, so the arc is a little more
                   // than a half circle.
                   const float arc = op_inter(stroke(sd_circle(p, c, 17), 3.4f), p.y - 34);
                   float ticks = 1e9f;
                   // Degrees with y pointing down, so -90 is straight up: that tick runs from (24,
                   // 20) to (24, 17.5). The others lie in pairs on either side of it.
                   for (float a : {-150.f, -115.f, -90.f, -65.f, -30.f}) {
                     const float r = a * 3.14159265f / 180.f;
                     const Vec2 dir{std::cos(r), std::sin(r)};
                     ticks = op_union(ticks, sd_segment(p, {c.x + dir.x * 10, c.y + dir.y * 10},
                                                        {c.x + dir.x * 12.5f, c.y + dir.y * 12.5f}, 1.1f));
                   }
                   const float needle = sd_segment(p, c, {35, 18}, 2.2f);
                   return op_union(op_union(arc, ticks), op_union(needle, sd_circle(p, c, 3.5f)));
                 })});
  // A rule book: an open book with lines of text on its pages.
  out.push_back({"icon_rules", icon([](Vec2 p) {
                   const float left = sd_polygon(p, {{5, 12}, {23, 15}, {23, 40}, {5, 37}});
                   const float right = sd_polygon(p, {{25, 15}, {43, 12}, {43, 37}, {25, 40}});
                   float lines = 1e9f;
                   for (int i = 0; i < 4; ++i) {
                     const float y = 20.f + 5.f * static_cast<float>(i);
                     lines = op_union(lines, sd_segment(p, {9, y}, {19, y + 1.f}, 0.9f));
                     lines = op_union(lines, sd_segment(p, {29, y + 1.f}, {39, y}, 0.9f));
                   }
                   return op_sub(op_union(left, right), lines);
                 })});
  // A game pad, for the games service.
  out.push_back(
      {"icon_games", icon([](Vec2 p) {
         float pad =
             op_smooth_union(sd_rrect(p, 6, 16, 42, 32, 8),
                             op_union(sd_circle(p, {13, 32}, 6), sd_circle(p, {35, 32}, 6)), 3);
         const float cross = op_union(sd_segment(p, {11, 24}, {19, 24}, 1.6f),
                                      sd_segment(p, {15, 20}, {15, 28}, 1.6f));
         const float keys = op_union(sd_circle(p, {31, 22}, 2.2f), sd_circle(p, {35, 27}, 2.2f));
         return op_sub(pad, op_union(cross, keys));
       })});
  // Free coins: a gold coin with a plus.
  {
    // Painted by hand because icon() gives a single white shape, and this one needs gold and a
    // second shadow.
    Canvas cv(48, 48);
    auto rim = [](Vec2 p) { return sd_circle(p, {22, 25}, 17); };
    shadow(cv, rim, {0, 1.5f}, 1.5f, 0.4f);
    fill_all(cv, rim, Linear{{8, 8}, {36, 42}, kGoldHi, kGoldLo});
    fill_all(
        cv,
        [](Vec2 p) {
          return sd_circle(p, {22, 25}, 12);
        },
        Linear{{0, 13}, {0, 37}, hex(0xC98F22), hex(0xFFD977)});
    // The face beneath runs from dark to light, against the rim's light to dark, which makes it
    // look sunken; the star goes on top of it.
    fill_all(
        cv,
        [](Vec2 p) {
          return star_sdf(p, {22, 25}, 8, 3.4f);
        },
        kGoldHi);
    auto plus = [](Vec2 p) {
      return op_union(sd_segment(p, {38, 6}, {38, 20}, 2.6f),
                      sd_segment(p, {31, 13}, {45, 13}, 2.6f));
    };
    // Comes after the coin, so that the plus casts its shadow on it.
    shadow(cv, plus, {0, 1}, 1, 0.5f);
    fill_all(cv, plus, kWhite);
    out.push_back({"icon_free", std::move(cv)});
  }
  return out;
}

}  // namespace

// The names become file names without extension, so renaming one here renames the picture. The
// fonts are needed just for the logo and the classic tile, which draw card faces.
std::vector<NamedImage> lobby_images(Fonts& fonts) {
  std::vector<NamedImage> out;
  out.push_back({"lobby_bg", backdrop(1280, 720)});
  out.push_back({"topbar", top_bar()});
  out.push_back({"logo", logo(fonts)});
  out.push_back({"bonus_wait", bonus(false)});
  out.push_back({"bonus_ready", bonus(true)});
  out.push_back({"tile_classic", tile_classic(fonts)});
  out.push_back({"tile_tables", tile_tables()});
  out.push_back({"tile_private", tile_private()});
  // The list from icons() lives until the loop ends, and its images are moved out so that their
  // pixels aren't copied.
  for (auto& i : icons()) out.push_back(std::move(i));
  return out;
}

}  // namespace art
