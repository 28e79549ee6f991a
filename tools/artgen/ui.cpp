// Table, buttons, badges, panels and icons.
#include "artgen.hpp"
#include "ui_kit.hpp"

namespace art {

namespace {

// The body's gradient runs from top to base; edge colours the lip below it. ui_images fills these
// by position, so the order of the fields matters.
struct Tone {
  Color top, base, edge;
};

// Two equal rounded boxes, one 5 pixels lower than the other. The lower is painted first, so only
// a 5-pixel lip of it shows under the body and the button looks raised.
Canvas button(const Tone& t) {
  Canvas cv(240, 72);
  auto body = [](Vec2 p) { return sd_rrect(p, 4, 2, 236, 62, 26); };
  auto edge = [](Vec2 p) { return sd_rrect(p, 4, 7, 236, 67, 26); };
  shadow(cv, edge, {0, 2.5f}, 3.f, 0.35f);
  fill_all(cv, edge, t.edge);
  fill_all(cv, body, Linear{{0, 2}, {0, 62}, t.top, t.base});
  gloss(cv, body, 2, 34, 0.42f);
  fill_all(cv, [&](Vec2 p) { return op_inter(stroke(body(p) + 1.2f, 1.4f), p.y - 30); }, alpha(kWhite, 0.35f));
  fill_all(cv, [&](Vec2 p) { return stroke(body(p) + 0.4f, 1.f); }, alpha(darken(t.edge, 0.3f), 0.6f));
  return cv;
}

// Built like button, with circles: the body ends at y = 64 and the darker disc at 68, which leaves
// a 4-pixel lip.
Canvas round_button() {
  Canvas cv(72, 72);
  auto body = [](Vec2 p) { return sd_circle(p, {36, 33}, 31); };
  auto edge = [](Vec2 p) { return sd_circle(p, {36, 37}, 31); };
  shadow(cv, edge, {0, 1.5f}, 2.5f, 0.4f);
  fill_all(cv, edge, hex(0x1A2327));
  fill_all(cv, body, Linear{{0, 2}, {0, 64}, hex(0x5B7380), hex(0x2E3E46)});
  gloss(cv, body, 2, 30, 0.35f);
  fill_all(cv, [&](Vec2 p) { return stroke(body(p) + 1.5f, 1.5f); }, alpha(kWhite, 0.22f));
  return cv;
}

Canvas icon_back() {
  Canvas cv(48, 48);
  // Three round-ended strokes that all start at the tip, so the head and the shaft join there
  // without a gap.
  auto arrow = [](Vec2 p) {
    const Vec2 tip{11, 24};
    float d = sd_segment(p, tip, {24, 11}, 3.6f);
    d = op_union(d, sd_segment(p, tip, {24, 37}, 3.6f));
    return op_union(d, sd_segment(p, tip, {38, 24}, 3.6f));
  };
  shadow(cv, arrow, {0, 1.5f}, 1.5f, 0.35f);
  fill_all(cv, arrow, kWhite);
  return cv;
}

float gear(Vec2 p) {
  const Vec2 c{24, 24};
  const Vec2 q = p - c;
  const float sector = 2 * kPi / 8;
  const float ang = std::atan2(q.y, q.x);
  // Folds the angle into the sector around the nearest tooth, so one box on the x axis serves for
  // all eight. A point at 100 degrees is 2.22 sectors of 45 round, which rounds to 2 and leaves 10
  // degrees.
  const float a = ang - sector * std::round(ang / sector);
  const float r = length(q);
  const Vec2 local{r * std::cos(a), r * std::sin(a)};
  float d = sd_circle(p, c, 13.5f);
  // The tooth spans radius 13 to 22 and so overlaps the 13.5 disc by half a pixel, enough for the
  // smooth union to blend them.
  d = op_smooth_union(d, sd_round_box(local, {17.5f, 0}, {4.5f, 3.8f}, 1.2f), 1.2f);
  // The hole is cut last, so nothing joined before can fill it.
  return op_sub(d, sd_circle(p, c, 5.8f));
}

Canvas icon_settings() {
  Canvas cv(48, 48);
  shadow(cv, gear, {0, 1.5f}, 1.5f, 0.35f);
  fill_all(cv, gear, kWhite);
  return cv;
}

// Designed on a 64-pixel grid; every length is multiplied by s, so the picture keeps its
// proportions at other sizes.
Canvas coin(int size) {
  Canvas cv(size, size);
  const float s = size / 64.f;
  const Vec2 c{32 * s, 31 * s};
  auto rim = [&](Vec2 p) { return sd_circle(p, c, 28.5f * s); };
  shadow(cv, rim, {0, 2 * s}, 2 * s, 0.35f);
  fill_all(cv, rim, Linear{c - Vec2{20 * s, 22 * s}, c + Vec2{20 * s, 24 * s}, kGoldHi, kGoldLo});
  // Reeded edge.
  fill_all(cv,
           [&](Vec2 p) {
             const Vec2 q = p - c;
             const float ang = std::atan2(q.y, q.x);
             const float step = 2 * kPi / 48;
             // The same folding as in gear, with 48 ticks of 7.5 degrees each.
             const float a = ang - step * std::round(ang / step);
             // Angle times radius is the distance along the arc, so a tick stays one design pixel
             // wide at every radius instead of spreading like a wedge.
             const float tick = std::fabs(a) * length(q) - 0.5f * s;
             // Keeps the ticks on a ring centred 2.5 inside the rim and 3.5 wide, which is radius
             // 24.25 to 27.75 of the 28.5 coin.
             return op_inter(tick, stroke(rim(p) + 2.5f * s, 3.5f * s));
           },
           alpha(kGoldLo, 0.35f));
  auto face = [&](Vec2 p) { return sd_circle(p, c, 22 * s); };
  // Runs dark to light, against the rim's light to dark, so the face looks sunk into the coin.
  fill_all(cv, face, Linear{c - Vec2{0, 22 * s}, c + Vec2{0, 22 * s}, hex(0xC98F22), hex(0xFFD977)});
  fill_all(cv, [&](Vec2 p) { return stroke(face(p), 1.2f * s); }, alpha(kGoldLo, 0.8f));
  fill_all(cv, [&](Vec2 p) { return stroke(face(p) + 3 * s, 0.8f * s); }, alpha(kGoldHi, 0.6f));
  // Embossed star.
  Vec2 star[10];
  // Even corners lie at radius 12.5 and odd ones at 5.2. The start at minus a quarter turn puts
  // the first point straight up, since y grows downwards.
  for (int i = 0; i < 10; ++i) {
    const float r = (i % 2 ? 5.2f : 12.5f) * s;
    const float a = -kPi / 2 + i * kPi / 5;
    star[i] = c + Vec2{std::cos(a) * r, std::sin(a) * r};
  }
  // Subtracting 0.6 grows the shape a little and rounds its points. Inside this function the name
  // hides the star_sdf declared in shapes.hpp.
  auto star_sdf = [&](Vec2 p) { return sd_polygon(p, star, 10) - 0.6f * s; };
  // Sampling at p minus the offset moves the shape down by it. This dark copy must come before the
  // bright star, which then leaves just its lower edge in sight.
  fill_all(cv, [&](Vec2 p) { return star_sdf(p - Vec2{0, 1.2f * s}); }, alpha(kGoldLo, 0.7f));
  fill_all(cv, star_sdf, Linear{c - Vec2{0, 12 * s}, c + Vec2{0, 12 * s}, kGoldHi, kGold});
  // Glint.
  fill_all(cv, [&](Vec2 p) { return op_inter(sd_ellipse(p, c - Vec2{9 * s, 13 * s}, 11 * s, 5 * s), rim(p)); },
           alpha(kWhite, 0.45f), 1.5f * s);
  return cv;
}

// One coin of a stack, seen from slightly above.
void stacked_coin(Canvas& cv, Vec2 c, float rx, float ry, float thick) {
  auto top = [&](Vec2 p) { return sd_ellipse(p, c, rx, ry); };
  auto side = [&](Vec2 p) {
    return op_union(sd_ellipse(p, c + Vec2{0, thick}, rx, ry), sd_rrect(p, c.x - rx, c.y, c.x + rx, c.y + thick, 0));
  };
  // The side is painted before the top, whose ellipse then covers the straight upper edge of the
  // rectangle.
  fill_all(cv, side, Linear{c - Vec2{rx, 0}, c + Vec2{rx, 0}, hex(0xB07A1C), hex(0x7A520E)});
  fill_all(cv, [&](Vec2 p) { return op_inter(stroke(sd_ellipse(p, c + Vec2{0, thick * 0.5f}, rx, ry), 0.8f), p.y - c.y); },
           alpha(hex(0xFFD36B), 0.5f));
  fill_all(cv, top, Linear{c - Vec2{rx, ry}, c + Vec2{rx, ry}, kGoldHi, hex(0xD9A12E)});
  fill_all(cv, [&](Vec2 p) { return stroke(sd_ellipse(p, c, rx * 0.72f, ry * 0.72f), 1.f); }, alpha(kGoldLo, 0.55f));
  fill_all(cv, [&](Vec2 p) { return stroke(top(p), 0.8f); }, alpha(kGoldLo, 0.7f));
}

Canvas pot() {
  Canvas cv(90, 90);
  // One flat ellipse on the ground stands for the shadow of all the stacks.
  shadow(cv, [](Vec2 p) { return sd_ellipse(p, {45, 76}, 40, 9); }, {0, 0}, 4, 0.4f);
  const float rx = 18, ry = 6.5f, t = 5;
  // Coins go from the bottom up, at y = 62, 57, 52 and 47. The step equals the thickness, so each
  // side ends level with the centre of the coin below and no gap opens. The short front stack
  // comes last to overlap the other two.
  for (int i = 0; i < 4; ++i) stacked_coin(cv, {29, 62.f - i * t}, rx, ry, t);
  for (int i = 0; i < 6; ++i) stacked_coin(cv, {60, 60.f - i * t}, rx, ry, t);
  for (int i = 0; i < 2; ++i) stacked_coin(cv, {43, 72.f - i * t}, rx, ry, t);
  // A loose coin leaning on the front.
  const Canvas loose = coin(64);
  Place pl;
  pl.at = {68, 72};
  // At 0.36 the 64-pixel coin canvas comes out about 23 pixels wide.
  pl.sx = pl.sy = 0.36f;
  pl.rot = 0.3f;
  draw_layer(cv, loose, pl);
  return cv;
}

Canvas glow() {
  Canvas cv(256, 256);
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 256; ++x) {
      // Measures from pixel centres; the middle of an even-sized canvas lies between pixels 127
      // and 128, so the glow is symmetric.
      const float r = length(Vec2{x + 0.5f - 128, y + 0.5f - 128}) / 128.f;
      // The test for r >= 1 must come first: beyond the circle 1 - r is negative, and pow with a
      // fractional exponent would give NaN. Halfway out the value is 0.5 to the power 2.2, about
      // 0.22, and the smoothstep brings the last 15 % gently to zero.
      const float a = r >= 1.f ? 0.f : std::pow(1.f - r, 2.2f) * (1.f - smoothstep(0.85f, 1.f, r));
      // Canvas pixels hold colour already multiplied by alpha, so white at alpha a has the same
      // value in all four channels.
      cv.at(x, y) = {a, a, a, a};
    }
  }
  return cv;
}

Canvas slider_track() {
  Canvas cv(320, 16);
  auto body = [](Vec2 p) { return sd_rrect(p, 0.5f, 0.5f, 319.5f, 15.5f, 7.5f); };
  fill_all(cv, body, alpha(hex(0x0B1410), 0.55f));
  // Takes away the same shape moved 3 pixels down, which leaves a dark sliver along the top edge,
  // like a groove pressed into the surface.
  fill_all(cv, [&](Vec2 p) { return op_inter(body(p), -sd_rrect(p, 0.5f, 3.5f, 319.5f, 18, 7.5f)); },
           alpha(kBlack, 0.35f));
  fill_all(cv, [&](Vec2 p) { return stroke(body(p) + 0.5f, 1.f); }, alpha(kWhite, 0.18f));
  return cv;
}

Canvas slider_fill() {
  Canvas cv(320, 16);
  // The same outline as in slider_track, so the two images line up when laid on each other. Change
  // both together.
  auto body = [](Vec2 p) { return sd_rrect(p, 0.5f, 0.5f, 319.5f, 15.5f, 7.5f); };
  fill_all(cv, body, Linear{{0, 0}, {0, 16}, hex(0xFFD54F), hex(0xF29A0C)});
  fill_all(cv, [&](Vec2 p) { return op_inter(body(p) + 2, p.y - 7); }, alpha(kWhite, 0.35f));
  fill_all(cv, [&](Vec2 p) { return stroke(body(p) + 0.5f, 1.f); }, alpha(hex(0x8A5300), 0.5f));
  return cv;
}

Canvas slider_knob() {
  Canvas cv(40, 40);
  auto knob = [](Vec2 p) { return sd_circle(p, {20, 19}, 15.5f); };
  shadow(cv, knob, {0, 2}, 2.5f, 0.45f);
  fill_all(cv, knob, Linear{{0, 4}, {0, 35}, hex(0xFFFFFF), hex(0xD5DADD)});
  fill_all(cv, [&](Vec2 p) { return stroke(knob(p) + 0.5f, 1.f); }, alpha(hex(0x607D8B), 0.6f));
  fill_all(cv, [](Vec2 p) { return sd_circle(p, {20, 19}, 5); }, Linear{{0, 14}, {0, 24}, hex(0xF0B41E), hex(0xC77C02)});
  return cv;
}

template <class Sdf>
void dark_glass(Canvas& cv, Sdf&& body, float a) {
  const float h = static_cast<float>(cv.height());
  fill_all(cv, body, Linear{{0, 0}, {0, h}, alpha(hex(0x1C2A24), a), alpha(hex(0x0A100D), a + 0.06f)});
  fill_all(cv, [&](Vec2 p) { return op_inter(stroke(body(p) + 1.2f, 1.2f), p.y - h * 0.5f); }, alpha(kWhite, 0.12f));
  fill_all(cv, [&](Vec2 p) { return stroke(body(p) + 0.5f, 1.f); }, alpha(kWhite, 0.2f));
}

Canvas seat_panel() {
  Canvas cv(220, 90);
  // The half-pixel inset on each side leaves room for the smoothed edge inside the canvas.
  dark_glass(cv, [](Vec2 p) { return sd_rrect(p, 0.5f, 0.5f, 219.5f, 89.5f, 16); }, 0.68f);
  return cv;
}

Canvas toast() {
  Canvas cv(600, 64);
  dark_glass(cv, [](Vec2 p) { return sd_rrect(p, 0.5f, 0.5f, 599.5f, 63.5f, 24); }, 0.82f);
  return cv;
}

Canvas portrait_frame() {
  Canvas cv(110, 110);
  const Vec2 c{55, 55};
  // Radius 48.5 and width 8 give a band from 44.5 to 52.5, with the middle left transparent. The
  // thin lines below trace exactly these two rims, so their radii must follow any change here.
  auto ring = [&](Vec2 p) { return stroke(sd_circle(p, c, 48.5f), 8.f); };
  shadow(cv, ring, {0, 1.5f}, 2, 0.35f);
  fill_all(cv, ring, Linear{{20, 6}, {90, 104}, kGoldHi, kGoldLo});
  fill_all(cv, [&](Vec2 p) { return stroke(sd_circle(p, c, 48.5f), 2.f); }, alpha(hex(0xFFF3C4), 0.5f));
  fill_all(cv, [&](Vec2 p) { return stroke(sd_circle(p, c, 52.5f), 1.f); }, alpha(kGoldLo, 0.9f));
  fill_all(cv, [&](Vec2 p) { return stroke(sd_circle(p, c, 44.5f), 1.f); }, alpha(hex(0x5C3D08), 0.9f));
  return cv;
}

Canvas badge_dealer(Fonts& fonts) {
  Canvas cv(44, 44);
  auto chip = [](Vec2 p) { return sd_circle(p, {22, 21}, 19); };
  shadow(cv, chip, {0, 1.5f}, 1.5f, 0.4f);
  fill_all(cv, chip, Linear{{0, 2}, {0, 40}, hex(0xFFFFFF), hex(0xDCDCDC)});
  fill_all(cv, [](Vec2 p) { return stroke(sd_circle(p, {22, 21}, 15.5f), 1.2f); }, hex(0xC62828));
  fill_all(cv, [&](Vec2 p) { return stroke(chip(p) + 0.5f, 1.f); }, hex(0x8E8E8E));
  // The letter is rendered large and scaled to 19 pixels of ink, which fits inside the red ring of
  // radius 15.5. Its centre is that of the chip, not of the canvas.
  fonts.draw_centered(cv, Face::SansBold, 64, "D", {22, 21}, hex(0x212121), 19.f);
  return cv;
}

Canvas badge_contract() {
  Canvas cv(90, 40);
  // The radius is half of the 37-pixel height, so both ends are full half circles.
  auto pill = [](Vec2 p) { return sd_rrect(p, 1, 1, 89, 38, 18.5f); };
  shadow(cv, pill, {0, 1}, 1.f, 0.3f);
  fill_all(cv, pill, Linear{{0, 1}, {0, 38}, hex(0xFFFDF7), hex(0xEAE2D0)});
  fill_all(cv, [&](Vec2 p) { return stroke(pill(p) + 0.75f, 1.5f); }, hex(0xB9A57A));
  return cv;
}

Canvas badge_coinche() {
  Canvas cv(44, 44);
  auto disc = [](Vec2 p) { return sd_circle(p, {22, 21}, 19); };
  shadow(cv, disc, {0, 1.5f}, 1.5f, 0.4f);
  fill_all(cv, disc, Linear{{0, 2}, {0, 40}, hex(0xF0524C), hex(0xB71C1C)});
  fill_all(cv, [](Vec2 p) { return stroke(sd_circle(p, {22, 21}, 16), 1.4f); }, alpha(kWhite, 0.85f));
  fill_all(cv, [&](Vec2 p) { return op_inter(sd_ellipse(p, {22, 10}, 13, 7), disc(p) + 3); }, alpha(kWhite, 0.3f));
  return cv;
}

// The badge's face: one suit's pip, or (All trumps, No trumps) all four.
enum class BadgeFace { Suit, AllTrumps, NoTrumps };

// For the two faces with four pips the suit is ignored; ui_images passes Hearts there only to fill
// the parameter.
Canvas trump_badge(Suit s, BadgeFace face = BadgeFace::Suit) {
  Canvas cv(96, 96);
  const Vec2 c{48, 47};
  shadow(cv, [&](Vec2 p) { return sd_circle(p, c, 44); }, {0, 2}, 2.5f, 0.4f);
  fill_all(cv, [&](Vec2 p) { return sd_circle(p, c, 44); }, Linear{{20, 4}, {76, 92}, kGoldHi, kGoldLo});
  // Each disc covers the middle of the one before: 44 leaves a 6-pixel gold ring and 38 a 2-pixel
  // bevel round the 36 face. The bevel's gradient runs against the ring's, which makes it look
  // like a step.
  fill_all(cv, [&](Vec2 p) { return sd_circle(p, c, 38); }, Linear{{0, 9}, {0, 85}, hex(0xA87416), hex(0xF7D27A)});
  fill_all(cv, [&](Vec2 p) { return sd_circle(p, c, 36); }, Radial{{48, 38}, 44, hex(0xFFFEF8), hex(0xEDE3CC)});
  if (face == BadgeFace::Suit) {
    draw_pip(cv, s, {48, 48}, 44);
  } else {
    // Four small pips round the middle: every suit counts.
    const Vec2 at[4] = {{35, 35}, {61, 35}, {35, 61}, {61, 61}};
    // Positions pair with the order of kSuits: hearts and spades above, diamonds and clubs below.
    for (int i = 0; i < 4; ++i) draw_pip(cv, kSuits[i], at[i], 22);
    // No trumps is the All trumps face with a red bar, drawn after the pips so that it strikes
    // them out.
    if (face == BadgeFace::NoTrumps)
      fill_all(cv, [](Vec2 p) { return sd_segment(p, {24, 72}, {72, 24}, 3.2f); }, hex(0xC62828));
  }
  fill_all(cv, [&](Vec2 p) { return op_inter(sd_ellipse(p, {48, 24}, 28, 14), sd_circle(p, c, 35)); },
           alpha(kWhite, 0.35f), 1.f);
  fill_all(cv, [&](Vec2 p) { return stroke(sd_circle(p, c, 44), 1.f); }, alpha(hex(0x6B4A0E), 0.7f));
  return cv;
}

Canvas banner(Fonts& fonts, const std::string& word, Color top, Color base, Color dark) {
  Canvas cv(320, 110);
  // Tails behind the band, notched at their ends.
  auto ltail = [](Vec2 p) { return sd_polygon(p, {{6, 40}, {70, 40}, {70, 94}, {6, 94}, {22, 67}}); };
  // The left tail mirrored about x = 160, so 6 becomes 314 and 22 becomes 298. Edit the two
  // together.
  auto rtail = [](Vec2 p) { return sd_polygon(p, {{314, 40}, {250, 40}, {250, 94}, {314, 94}, {298, 67}}); };
  auto band = [](Vec2 p) { return sd_rrect(p, 36, 18, 284, 82, 4); };
  shadow(cv, [&](Vec2 p) { return std::min(band(p), std::min(ltail(p), rtail(p))); }, {0, 4}, 4, 0.35f);
  // Tails, then folds, then band: the band has to cover the inner ends of the tails, which reach
  // 34 pixels under it.
  fill_all(cv, ltail, Linear{{0, 40}, {0, 94}, base, dark});
  fill_all(cv, rtail, Linear{{0, 40}, {0, 94}, base, dark});
  // Folds where the tails pass under the band.
  fill_all(cv, [](Vec2 p) { return sd_polygon(p, {{36, 82}, {54, 82}, {54, 94}}); }, darken(dark, 0.35f));
  fill_all(cv, [](Vec2 p) { return sd_polygon(p, {{284, 82}, {266, 82}, {266, 94}}); }, darken(dark, 0.35f));
  fill_all(cv, band, Linear{{0, 18}, {0, 82}, top, base});
  // The ellipse is centred on the band's top edge, so only its lower half shows, down to y = 44.
  fill_all(cv, [&](Vec2 p) { return op_inter(band(p), sd_ellipse(p, {160, 18}, 150, 26)); }, alpha(kWhite, 0.2f));
  // Gold piping.
  for (float y : {24.f, 76.f})
    fill_all(cv, [&](Vec2 p) { return sd_rrect(p, 42, y - 1, 278, y + 1, 1); }, Linear{{42, 0}, {278, 0}, kGold, kGoldHi});
  for (float x : {44.f, 276.f})
    fill_all(cv, [&](Vec2 p) { return sd_circle(p, {x, 50}, 3.2f); }, Radial{{x - 1, 49}, 4, kGoldHi, kGold});
  // Lettering: outlined, slanted, with a drop shadow.
  const Canvas fill_text = fonts.text(Face::SansBold, 46, word);
  const Canvas outline = fonts.text(Face::SansBold, 46, word, 3);
  Place pl;
  pl.shear = -0.14f;
  pl.tint = alpha(kBlack, 0.35f);
  pl.at = {160, 56};
  // The outline is drawn twice: first as a faint shadow 5 pixels lower, then in a dark shade at
  // the final place.
  draw_layer(cv, outline, pl);
  pl.at = {160, 51};
  pl.tint = darken(dark, 0.45f);
  draw_layer(cv, outline, pl);
  // Gold-to-white lettering: draw white, then a gold lower half.
  Canvas letters(fill_text.width(), fill_text.height());
  draw_at(letters, fill_text, 0, 0);
  for (int y = 0; y < letters.height(); ++y) {
    const float t = static_cast<float>(y) / letters.height();
    // White down to 35 % of the height, full gold from 75 %, and an even mix of the two at 55 %.
    const Color col = mix(hex(0xFFFFFF), hex(0xFFD46A), smoothstep(0.35f, 0.75f, t));
    for (int x = 0; x < letters.width(); ++x) {
      Canvas::Px& q = letters.at(x, y);
      // Each channel is the new colour times the pixel's own alpha, as the canvas format requires.
      // Alpha itself stays untouched, which keeps the smooth edges of the letters.
      q.r = col.r * q.a;
      q.g = col.g * q.a;
      q.b = col.b * q.a;
    }
  }
  // The position and slant are still those of the dark outline, so the letters land on it; only
  // the tint is reset, to keep the gradient's colours.
  pl.tint = kWhite;
  draw_layer(cv, letters, pl);
  return cv;
}

Canvas panel() {
  Canvas cv(640, 400);
  auto body = [](Vec2 p) { return sd_rrect(p, 10, 6, 630, 390, 22); };
  shadow(cv, body, {0, 4}, 7, 0.45f);
  fill_all(cv, body, Linear{{0, 6}, {0, 390}, hex(0xFBF8F1), hex(0xEDE5D4)});
  // Header band.
  auto header = [&](Vec2 p) { return op_inter(body(p), p.y - 68); };
  fill_all(cv, header, Linear{{0, 6}, {0, 68}, hex(0x2F7A57), hex(0x1D5239)});
  fill_all(cv, [&](Vec2 p) { return op_inter(header(p) + 2, sd_ellipse(p, {320, 4}, 340, 34)); }, alpha(kWhite, 0.14f));
  // A 3-pixel line from y = 67.5 to 70.5 that hides the seam between header and body, clipped to
  // the panel's sides.
  fill_all(cv, [&](Vec2 p) { return op_inter(body(p), std::fabs(p.y - 69) - 1.5f); },
           Linear{{10, 0}, {630, 0}, kGold, kGoldHi});
  fill_all(cv, [&](Vec2 p) { return stroke(body(p) + 1.f, 2.f); }, alpha(hex(0x17402C), 0.55f));
  // 72 - p.y is negative only below y = 72, so this inner light line stays out of the header and
  // the gold rule.
  fill_all(cv, [&](Vec2 p) { return op_inter(stroke(body(p) + 3.f, 1.f), 72 - p.y); }, alpha(kWhite, 0.8f));
  return cv;
}

Canvas bubble() {
  Canvas cv(180, 70);
  // The tail starts 4 pixels inside the body and is blended with it into one shape, so the outline
  // runs round both with no line across the joint.
  auto shape = [](Vec2 p) {
    const float body = sd_rrect(p, 3, 2, 177, 54, 16);
    const float tail = sd_polygon(p, {{30, 50}, {54, 50}, {28, 67}});
    return op_smooth_union(body, tail, 3.f);
  };
  shadow(cv, shape, {0, 2}, 2.f, 0.3f);
  fill_all(cv, shape, Linear{{0, 2}, {0, 60}, hex(0xFFFFFF), hex(0xF1F3F4)});
  fill_all(cv, [&](Vec2 p) { return stroke(shape(p) + 0.5f, 1.f); }, alpha(hex(0x90A4AE), 0.7f));
  return cv;
}

Canvas card_shadow() {
  Canvas cv(176, 240);
  // Only the blurred shape, with no card on it. The 10-pixel margin on every side gives the
  // 7-pixel soft edge room to fade.
  fill_all(cv, [](Vec2 p) { return sd_rrect(p, 10, 10, 166, 230, 12); }, alpha(kBlack, 0.5f), 7.f);
  return cv;
}

}  // namespace

// Drawn on a 256-pixel design and scaled to `size`. A maskable icon fills its
// square to the edges (a launcher cuts its own shape out of it) and keeps the
// cards inside the middle 80 %, which every such shape leaves whole.
Canvas app_icon(Fonts& fonts, int size, bool maskable) {
  Canvas cv(size, size);
  const float s = size / 256.f;
  const float k = maskable ? 0.8f : 1.f;
  const Vec2 mid{128, 128};
  // Design point -> pixel, and a design length -> pixels.
  auto px = [&](Vec2 d) { return (mid + (d - mid) * k) * s; };
  const float unit = k * s;
  // The distance is computed in design units and multiplied back by s, so that edge widths are
  // still measured in output pixels.
  auto tile = [&](Vec2 p) { return sd_rrect(p / s, 6, 6, 250, 250, 52) * s; };
  if (maskable) {
    // A distance of -1 everywhere counts as inside, so the felt fills the square right into its
    // corners.
    fill_all(cv, [](Vec2) { return -1.f; }, Radial{px({128, 110}), 190 * unit, hex(0x3FA564), hex(0x11502A)});
    fill_all(cv, [&](Vec2 p) { return stroke(length(p - px(mid)) - 118 * unit, 2.5f * unit); },
             alpha(kGold, 0.85f));
  } else {
    shadow(cv, tile, Vec2{0, 2} * s, 3 * s, 0.4f);
    fill_all(cv, tile, Radial{Vec2{128, 110} * s, 190 * s, hex(0x3FA564), hex(0x11502A)});
    fill_all(cv, [&](Vec2 p) { return stroke(tile(p) + 9 * s, 2.5f * s); }, alpha(kGold, 0.85f));
  }
  const Suit order[3] = {Suit::Hearts, Suit::Diamonds, Suit::Spades};
  const float angles[3] = {-0.36f, 0.f, 0.36f};
  // The pivot lies below the 256-pixel design, and each card sits 160 from it, turned by the same
  // angle, like a hand held in a fan. The middle card is centred at (128, 132).
  const Vec2 pivot{128, 292};
  // Each card with its shadow is finished before the next, so a later card also darkens the one it
  // overlaps.
  for (int i = 0; i < 3; ++i) {
    const Canvas face = card_face(fonts, order[i], 14);
    const Vec2 at = pivot + rotate(Vec2{0, -160}, angles[i]);
    Place pl;
    pl.at = px(at + rotate(Vec2{3, 5}, angles[i]));
    pl.sx = pl.sy = 0.56f * unit;
    pl.rot = angles[i];
    pl.tint = alpha(kBlack, 0.35f);
    Canvas sh = silhouette(face, kBlack);
    // The blur is applied to the card at full size, before the 0.56 scaling, so it looks smaller
    // in the icon.
    blur(sh, 8);
    draw_layer(cv, sh, pl);
    pl.at = px(at);
    pl.tint = kWhite;
    draw_layer(cv, face, pl);
  }
  // Trims whatever passes the tile by more than 1.5 design pixels. A maskable icon skips this, as
  // it must stay filled to its edges.
  if (!maskable) mask(cv, [&](Vec2 p) { return tile(p) - 1.5f * s; });
  return cv;
}

// Needs a canvas wider than 112 and higher than 104 pixels, or the inner printed oval would have
// no positive radii. At 1280 by 720 the main oval measures 596 by 320.
Canvas felt_table(int w, int h) {
  Canvas cv(w, h);
  const Vec2 c{w * 0.5f, h * 0.5f};
  const Color centre = hex(0x2F8F50), edge = hex(0x0E4322);
  const float rx = w * 0.5f - 44.f, ry = h * 0.5f - 40.f;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const Vec2 p{x + 0.5f, y + 0.5f};
      // Scaled by the half sizes, so d is 1 at the middle of each side and about 1.41 in the
      // corners, where the gradient reaches its dark end.
      const float d = length(Vec2{(p.x - c.x) / (w * 0.5f), (p.y - c.y) / (h * 0.5f)});
      Color col = mix(centre, edge, smoothstep(0.05f, 1.4f, d));
      // Darker band outside the oval table line.
      const float e = sd_ellipse(p, c, rx, ry);
      col = darken(col, 0.16f * smoothstep(-10.f, 30.f, e));
      // The seeds are fixed, so the same size gives the same cloth each time. Subtracting 0.5
      // centres the noise so that it lightens as well as darkens.
      const float mottled = fbm(p.x / 70.f, p.y / 70.f, 4, 7u) - 0.5f;
      const float grain = hash2(x, y, 11u) - 0.5f;
      // Sampled far more finely across than down, which stretches the noise into upright threads.
      const float fibre = value_noise(p.x / 1.6f, p.y / 9.f, 23u) - 0.5f;
      const float k = 1.f + mottled * 0.12f + grain * 0.07f + fibre * 0.05f;
      col = {col.r * k, col.g * k, col.b * k, 1.f};
      // The noise factor can push a channel above 1, hence the clamp. With alpha at 1 the
      // multiplied and plain colours are the same.
      cv.at(x, y) = {clamp01(col.r), clamp01(col.g), clamp01(col.b), 1.f};
    }
  }
  // Printed lines on the cloth.
  fill_all(cv, [&](Vec2 p) { return stroke(sd_ellipse(p, c, rx, ry), 3.f); }, alpha(hex(0xCDEBC0), 0.22f));
  fill_all(cv, [&](Vec2 p) { return stroke(sd_ellipse(p, c, rx - 12, ry - 12), 1.2f); }, alpha(hex(0xCDEBC0), 0.14f));
  fill_all(cv, [&](Vec2 p) { return stroke(sd_ellipse(p, c, rx + 3, ry + 3), 4.f); }, alpha(kBlack, 0.10f), 2.f);
  return cv;
}

// The names become file names in the UI folder. Trump badges use the same suit letters as the
// cards, so hearts gives trump_L.
std::vector<NamedImage> ui_images(Fonts& fonts) {
  std::vector<NamedImage> out;
  for (Suit s : kSuits) out.push_back({std::string("trump_") + suit_letter(s), trump_badge(s)});
  out.push_back({"trump_AT", trump_badge(Suit::Hearts, BadgeFace::AllTrumps)});
  out.push_back({"trump_NT", trump_badge(Suit::Hearts, BadgeFace::NoTrumps)});
  out.push_back({"coin", coin(64)});
  out.push_back({"belote", banner(fonts, "Belote", hex(0xF0524C), hex(0xC62828), hex(0x8E1616))});
  out.push_back({"capot", banner(fonts, "Capot", hex(0x7E57C2), hex(0x4527A0), hex(0x2A1670))});
  out.push_back({"felt", felt_table(1280, 720)});
  out.push_back({"seat_panel", seat_panel()});
  out.push_back({"portrait_frame", portrait_frame()});
  out.push_back({"badge_dealer", badge_dealer(fonts)});
  out.push_back({"badge_contract", badge_contract()});
  out.push_back({"badge_coinche", badge_coinche()});
  out.push_back({"btn_green", button({hex(0x7BD27F), hex(0x3E9B43), hex(0x1F5E22)})});
  out.push_back({"btn_red", button({hex(0xF4736E), hex(0xD83431), hex(0x8A1515)})});
  out.push_back({"btn_blue", button({hex(0x64B5F6), hex(0x1E7FD8), hex(0x0D3F86)})});
  out.push_back({"btn_grey", button({hex(0xC9CED1), hex(0x8E979C), hex(0x50585C)})});
  out.push_back({"btn_gold", button({hex(0xFFE082), hex(0xF5A623), hex(0x9A5B00)})});
  out.push_back({"btn_round", round_button()});
  out.push_back({"icon_back", icon_back()});
  out.push_back({"icon_settings", icon_settings()});
  out.push_back({"panel", panel()});
  out.push_back({"bubble", bubble()});
  out.push_back({"pot", pot()});
  out.push_back({"glow", glow()});
  out.push_back({"slider_track", slider_track()});
  out.push_back({"slider_fill", slider_fill()});
  out.push_back({"slider_knob", slider_knob()});
  out.push_back({"toast", toast()});
  out.push_back({"icon", app_icon(fonts, 256, false)});
  out.push_back({"shadow", card_shadow()});
  return out;
}

}  // namespace art
