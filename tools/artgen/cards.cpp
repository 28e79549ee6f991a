// Card faces and the card back.
#include <array>

#include "artgen.hpp"

namespace art {

namespace {

// Draws playing cards by filling signed distance shapes, back to front, onto canvases of card
// size. A face starts as blank paper, gets a centre chosen by its value (a court panel, one big
// pip or a pip grid) and then a corner index twice, the second turned by half a turn. Court
// figures are painted once on a transparent half panel, which is placed upright in the top half
// and rotated in the bottom half. The back uses the same blank paper under a masked lattice and a
// medallion. Later fills cover earlier ones, so the order of calls is the stacking order.
constexpr float W = kCardW, H = kCardH;
constexpr float kRadius = 12.f;

const Color kGold = hex(0xE2AE3E);
const Color kGoldDark = hex(0xA87A22);
const Color kSkin = hex(0xF6D3B3);
const Color kSkinShade = hex(0xE6B08C);
const Color kInk = hex(0x2B1E1A);
const Color kWhite = hex(0xFFFFFF);

// The outline lies half a pixel inside the canvas, so a straight edge passes through the centres
// of the outermost pixels. Their distance is 0, which gives coverage 0.5 and a smooth edge.
float card_body(Vec2 p) { return sd_rrect(p, 0.5f, 0.5f, W - 0.5f, H - 0.5f, kRadius); }

Canvas blank_card() {
  Canvas cv(kCardW, kCardH);
  fill_all(cv, card_body, Linear{{0, 0}, {W * 0.3f, H}, hex(0xFFFEFB), hex(0xF5F0E6)});
  // Adding 0.9 to the distance moves the contour 0.9 pixels inward, so the edge line runs on the
  // paper and not around it.
  fill_all(cv, [](Vec2 p) { return stroke(card_body(p) + 0.9f, 1.5f); }, hex(0xA9A091));
  return cv;
}

// Shorthand for a hard-edged fill_all. It tests each pixel of the canvas for each shape, which
// stays cheap because the figures live on the small half panel.
template <class Sdf, class Paint>
void paint(Canvas& cv, Sdf&& sdf, Paint&& p) {
  fill_all(cv, std::forward<Sdf>(sdf), std::forward<Paint>(p));
}

// ---------------------------------------------------------------- indices

const char* rank_label(int value) {
  switch (value) {
    case 11: return "J";
    case 12: return "Q";
    case 13: return "K";
    case 14: return "A";
    case 10: return "10";
    case 9: return "9";
    case 8: return "8";
    // Takes 7 and also whatever value has no case above, so an unexpected rank prints as 7 without
    // an error.
    default: return "7";
  }
}

// Rank text as one layer; "10" is set tighter than the font does.
Canvas rank_layer(Fonts& fonts, int value) {
  // corner_index measures its reference digit at 72 as well; the two sizes have to change together
  // or the index is scaled wrongly.
  constexpr int kSize = 72;
  if (value != 10) return fonts.text(Face::SansBold, kSize, rank_label(value));
  const Canvas one = fonts.text(Face::SansBold, kSize, "1");
  const Canvas zero = fonts.text(Face::SansBold, kSize, "0");
  const int gap = 3;
  // Wide enough for both digits plus the gap. They are copied at y = 0, so their tops line up and
  // the taller one sets the height.
  Canvas out(one.width() + gap + zero.width(), std::max(one.height(), zero.height()));
  draw_at(out, one, 0, 0);
  draw_at(out, zero, one.width() + gap, 0);
  return out;
}

// Places the rank and the small pip below it in the top left corner. With flip, both centres are
// reflected through the middle of the card and both drawings turn by pi, so the card reads the
// same from either end.
void corner_index(Canvas& cv, Fonts& fonts, Suit suit, int value, bool flip) {
  const Color col = suit_color(suit);
  const Canvas label = rank_layer(fonts, value);
  // The scale comes from the height of an 8 for every rank, so a label whose layer is taller or
  // shorter still gets the same letter size.
  const float cap = static_cast<float>(fonts.text(Face::SansBold, 72, "8").height());
  const float s = 31.f / cap;  // cap height on the card
  // Only the width is squeezed when a label would pass 35 pixels. With cap 50 and a label 100
  // wide, s is 0.62, which would give 62 pixels, so sx becomes 0.35 while the height keeps its
  // scale.
  const float sx = std::min(s, 35.f / label.width());
  const float cx = 22.f, top = 10.f;
  // draw_layer positions a layer by its centre, so half the scaled height is added to keep the
  // label's top edge at y = 10.
  Vec2 at{cx, top + label.height() * s * 0.5f};
  Vec2 pip{cx, 58.f};
  float rot = 0.f;
  if (flip) {
    at = Vec2{W, H} - at;
    pip = Vec2{W, H} - pip;
    rot = kPi;
  }
  Place pl;
  pl.at = at;
  pl.sx = sx;
  pl.sy = s;
  pl.rot = rot;
  pl.tint = col;
  draw_layer(cv, label, pl);
  draw_pip(cv, suit, pip, 23.f, rot);
}

// ---------------------------------------------------------------- pips

struct PipPos {
  // Centre of the pip, in card pixels.
  float x, y;
};

// Lists pip centres for the number cards 7 to 10. Two side columns come first, then the pips of
// the middle column that bring the count up to the value.
std::vector<PipPos> pip_layout(int value) {
  // R mirrors L across the card. The columns of 9 and 10 stand 2 pixels further out than those of
  // 7 and 8.
  const float L = value <= 8 ? 56 : 54, C = 80, R = W - L;
  // Both row sets run from 40 to 184 and are symmetric about 112, with steps of 48 and 72. Moving
  // one row without its partner breaks the balance between the two ends of the card.
  const std::array<float, 4> rows4 = {40, 88, 136, 184};
  const std::array<float, 3> rows3 = {40, 112, 184};
  std::vector<PipPos> out;
  if (value <= 8) {
    for (float y : rows3) out.push_back({L, y}), out.push_back({R, y});
    // The three rows gave six pips. The seventh sits at 76, halfway between rows 40 and 112, and
    // an 8 adds its counterpart at 148.
    out.push_back({C, 76});
    if (value == 8) out.push_back({C, 148});
  } else {
    for (float y : rows4) out.push_back({L, y}), out.push_back({R, y});
    // Four rows gave eight pips. A 9 adds one at the middle, a 10 adds two: 64 is halfway between
    // rows 40 and 88, and 160 between 136 and 184.
    if (value == 9) {
      out.push_back({C, 112});
    } else {
      out.push_back({C, 64});
      out.push_back({C, 160});
    }
  }
  return out;
}

// ---------------------------------------------------------------- court cards

struct Court {
  Suit suit;
  int value;
  // main colours the robe, the dress, and the jack's stripes and beret. second is the jack's tunic
  // and the middle jewel of the crown and tiara. trim is for small jewels and the queen's rose,
  // and hair also tints brows and beard.
  Color main, second, hair, trim;
};

// The figures use this half panel as their coordinate space, with the origin at its top left. They
// hard-code x = 42, half of PW, as their axis, so a new PW would leave them off centre.
constexpr float PW = 84, PH = 100;        // one half of the portrait panel
constexpr float kPanelX = 38, kPanelY = 12;  // panel origin on the card

// Paints neck, head and features from back to front. Loops over sx = -1 and 1 mirror a feature
// about x = 42; the eyes, for example, land at 37.4 and 46.6. Call it after the clothes and the
// hair behind the head, and before headgear or a fringe that must overlap the forehead.
void face(Canvas& h, const Court& c, bool beard) {
  const Vec2 head{42, 44};
  // Neck and head.
  paint(h, [](Vec2 p) { return sd_rrect(p, 37.5f, 52, 46.5f, 66, 3); }, kSkinShade);
  paint(h, [&](Vec2 p) { return sd_ellipse(p, head, 11.5f, 13.5f); },
        Linear{{30, 34}, {52, 58}, lighten(kSkin, 0.2f), kSkin});
  // Ears.
  for (float sx : {-1.f, 1.f})
    paint(h, [&](Vec2 p) { return sd_ellipse(p, {42 + sx * 11.5f, 45}, 2.2f, 3.2f); }, kSkinShade);
  // Cheeks.
  for (float sx : {-1.f, 1.f})
    paint(h, [&](Vec2 p) { return sd_circle(p, {42 + sx * 7.f, 49}, 2.6f); }, alpha(hex(0xF08A8A), 0.45f));
  // Eyes and brows.
  for (float sx : {-1.f, 1.f}) {
    paint(h, [&](Vec2 p) { return sd_ellipse(p, {42 + sx * 4.6f, 43.5f}, 1.5f, 2.f); }, kInk);
    // The 0.5 shift is not multiplied by sx, so the glint sits on the same side of both pupils, as
    // from one light.
    paint(h, [&](Vec2 p) { return sd_circle(p, {42 + sx * 4.6f + 0.5f, 42.8f}, 0.55f); }, kWhite);
    paint(h,
          [&](Vec2 p) {
            return sd_bezier(p, {42 + sx * 2.2f, 39.6f}, {42 + sx * 4.6f, 38.2f}, {42 + sx * 7.f, 39.6f}, 0.65f);
          },
          darken(c.hair, 0.25f));
  }
  // Nose.
  paint(h, [](Vec2 p) { return sd_bezier(p, {42, 44.5f}, {43.4f, 47.5f}, {41.6f, 48.4f}, 0.5f); }, kSkinShade);
  // Both branches draw a mouth. The bearded one has to do it after the beard and moustache, which
  // would otherwise cover it.
  if (beard) {
    const Color b = c.hair;
    paint(h,
          [&](Vec2 p) {
            // The second term is negative below y = 49.5, so the intersection keeps only the lower
            // part of the ellipse and leaves the cheeks bare.
            const float chin = sd_ellipse(p, {42, 55}, 11.5f, 10.5f);
            return op_inter(chin, 49.5f - p.y);
          },
          Linear{{42, 49}, {42, 66}, lighten(b, 0.15f), darken(b, 0.1f)});
    for (float sx : {-1.f, 1.f})
      paint(h, [&](Vec2 p) { return sd_bezier(p, {42, 50.5f}, {42 + sx * 4.f, 49.f}, {42 + sx * 7.5f, 52.f}, 1.5f); },
            darken(b, 0.2f));
    paint(h, [](Vec2 p) { return sd_ellipse(p, {42, 54}, 2.6f, 1.2f); }, hex(0xB5474B));
  } else {
    paint(h, [](Vec2 p) { return sd_bezier(p, {38.6f, 51}, {42, 54.2f}, {45.4f, 51}, 0.7f); }, hex(0xB5474B));
  }
}

// The body reaches y = 140 though the half panel ends at 100, so its rounded lower corners fall
// off the canvas and the clothes run right to the middle of the card. The figures also use this
// shape to clip garments.
float shoulders(Vec2 p) { return sd_rrect(p, 10, 64, 74, 140, 17); }

// Each figure calls this last, so the suit mark lies over anything painted in the top left corner,
// and it turns along with the half panel.
void small_suit(Canvas& h, const Court& c) {
  draw_pip(h, c.suit, {10.5f, 11.f}, 12.f, 0.f, suit_color(c.suit));
}

// Builds the king from back to front: hair, robe, collar, face, crown, sceptre. The face must
// follow the collar so the neck lies on top, and precede the crown so the crown covers the top of
// the head.
void king_half(Canvas& h, const Court& c) {
  // Hair behind the head.
  paint(h, [](Vec2 p) { return sd_ellipse(p, {42, 46}, 15, 14); }, c.hair);
  // Robe with a gold placket.
  paint(h, shoulders, Linear{{0, 64}, {0, 100}, lighten(c.main, 0.12f), darken(c.main, 0.1f)});
  paint(h, [](Vec2 p) { return op_inter(sd_rrect(p, 38, 66, 46, 120, 1), shoulders(p)); }, kGold);
  for (float y : {80.f, 90.f})
    paint(h, [&](Vec2 p) { return sd_circle(p, {42, y}, 1.8f); }, kGoldDark);
  // Ermine collar.
  paint(h, [](Vec2 p) { return op_inter(sd_ellipse(p, {42, 66}, 27, 8), shoulders(p) - 1.f); }, hex(0xFBF8F1));
  for (float x : {22.f, 32.f, 52.f, 62.f})
    paint(h, [&](Vec2 p) { return sd_ellipse(p, {x, 67}, 1.1f, 2.2f); }, kInk);
  face(h, c, true);
  // Crown.
  const float base = 29.f;
  // The band and the three points are joined into one distance before filling, so a single
  // gradient crosses the whole crown without seams.
  paint(h,
        [&](Vec2 p) {
          float d = sd_rrect(p, 29, base - 5, 55, base + 1, 1.2f);
          d = op_union(d, sd_polygon(p, {{29, base - 3}, {31, 14}, {36.5f, base - 4}}));
          d = op_union(d, sd_polygon(p, {{36, base - 3}, {42, 11}, {48, base - 3}}));
          d = op_union(d, sd_polygon(p, {{47.5f, base - 4}, {53, 14}, {55, base - 3}}));
          return d;
        },
        Linear{{0, 10}, {0, base + 1}, lighten(kGold, 0.35f), kGoldDark});
  // These centres repeat the three tips of the crown polygons and must move with them.
  for (Vec2 t : {Vec2{31, 14}, Vec2{42, 11}, Vec2{53, 14}})
    paint(h, [&](Vec2 p) { return sd_circle(p, t, 1.9f); }, lighten(kGold, 0.4f));
  paint(h, [&](Vec2 p) { return sd_circle(p, {42, base - 2}, 2.f); }, c.second);
  for (float x : {34.f, 50.f}) paint(h, [&](Vec2 p) { return sd_circle(p, {x, base - 2}, 1.4f); }, c.trim);
  // Sceptre.
  paint(h, [](Vec2 p) { return sd_segment(p, {69, 100}, {69, 56}, 1.4f); }, kGoldDark);
  paint(h, [](Vec2 p) { return sd_circle(p, {69, 54}, 3.6f); },
        Radial{{68, 53}, 4, lighten(kGold, 0.5f), kGoldDark});
  // This upright and the bar after it form the cross on top of the orb.
  paint(h, [](Vec2 p) { return sd_rrect(p, 68.2f, 45, 69.8f, 51.5f, 0.5f); }, kGold);
  paint(h, [](Vec2 p) { return sd_rrect(p, 66.2f, 47, 71.8f, 48.6f, 0.5f); }, kGold);
  small_suit(h, c);
}

// Builds the queen from back to front. The dress hides the hair below the shoulder line, and the
// fringe and tiara wait until the face is done because they overlap the forehead.
void queen_half(Canvas& h, const Court& c) {
  // Long hair framing the face.
  paint(h,
        [](Vec2 p) {
          return op_union(sd_ellipse(p, {42, 42}, 16, 15.5f), sd_rrect(p, 26.5f, 40, 57.5f, 74, 9));
        },
        Linear{{0, 28}, {0, 74}, lighten(c.hair, 0.15f), darken(c.hair, 0.15f)});
  // Dress with a V neckline.
  paint(h, shoulders, Linear{{0, 64}, {0, 100}, lighten(c.main, 0.12f), darken(c.main, 0.1f)});
  paint(h, [](Vec2 p) { return op_inter(sd_polygon(p, {{32, 63}, {52, 63}, {42, 80}}), shoulders(p)); }, kSkin);
  // This triangle is slightly larger than the skin-coloured one, so the gold line borders the
  // neckline.
  paint(h, [](Vec2 p) { return stroke(sd_polygon(p, {{31, 63}, {53, 63}, {42, 81.5f}}), 2.2f); }, kGold);
  // Puffed sleeves and a laced bodice.
  for (float sx : {-1.f, 1.f}) {
    // The sleeve ellipses are centred at x = 15 and 69 and reach past the body, so they are
    // clipped to the shoulder outline, and so is their gold border.
    paint(h, [&](Vec2 p) { return op_inter(sd_ellipse(p, {42 + sx * 27, 76}, 9, 12), shoulders(p)); },
          Linear{{0, 64}, {0, 90}, lighten(c.main, 0.3f), c.main});
    paint(h, [&](Vec2 p) { return op_inter(stroke(sd_ellipse(p, {42 + sx * 27, 76}, 9, 12), 1.4f), shoulders(p)); },
          kGold);
  }
  for (float y : {84.f, 91.f, 98.f}) {
    paint(h, [&](Vec2 p) { return sd_segment(p, {38.5f, y - 3}, {45.5f, y + 3}, 0.7f); }, kGold);
    paint(h, [&](Vec2 p) { return sd_segment(p, {45.5f, y - 3}, {38.5f, y + 3}, 0.7f); }, kGold);
  }
  face(h, c, false);
  // Hair fringe.
  paint(h,
        [](Vec2 p) { return op_inter(sd_ellipse(p, {42, 33}, 12.5f, 6.5f), -sd_ellipse(p, {48, 41}, 10, 6)); },
        lighten(c.hair, 0.1f));
  // Necklace.
  paint(h, [](Vec2 p) { return op_inter(stroke(sd_circle(p, {42, 58}, 9), 1.2f), p.y < 60 ? 1.f : -1.f); },
        kGold);
  paint(h, [](Vec2 p) { return sd_circle(p, {42, 68}, 1.9f); }, c.trim);
  // Tiara: arches with pearls.
  paint(h,
        [](Vec2 p) {
          float d = sd_rrect(p, 31, 25, 53, 29.5f, 1.5f);
          d = op_union(d, op_inter(sd_circle(p, {42, 26}, 7), 26 - p.y));
          d = op_union(d, op_inter(sd_circle(p, {34.5f, 26.5f}, 3.8f), 26.5f - p.y));
          d = op_union(d, op_inter(sd_circle(p, {49.5f, 26.5f}, 3.8f), 26.5f - p.y));
          return d;
        },
        Linear{{0, 18}, {0, 30}, lighten(kGold, 0.35f), kGoldDark});
  paint(h, [](Vec2 p) { return sd_circle(p, {42, 18.5f}, 1.8f); }, kWhite);
  paint(h, [](Vec2 p) { return sd_circle(p, {42, 24.5f}, 2.1f); }, c.second);
  // Rose held at the shoulder.
  paint(h, [](Vec2 p) { return sd_bezier(p, {20, 99}, {19, 88}, {22, 80}, 0.9f); }, hex(0x3E8E41));
  paint(h, [](Vec2 p) { return sd_ellipse(p, {25, 86}, 3, 1.5f); }, hex(0x4CAF50));
  // The gradient is centred one pixel up and left of the flower, which puts the highlight off
  // centre and makes it look round.
  paint(h, [](Vec2 p) { return sd_circle(p, {22, 78}, 4.4f); }, Radial{{21, 77}, 5, lighten(c.trim, 0.3f), c.trim});
  paint(h, [](Vec2 p) { return stroke(sd_circle(p, {22, 78}, 2.2f), 0.8f); }, darken(c.trim, 0.3f));
  small_suit(h, c);
}

// Builds the jack from back to front. The tunic is filled whole in the second colour, then stripes
// of the main colour go over it.
void jack_half(Canvas& h, const Court& c) {
  // Short hair.
  paint(h, [](Vec2 p) { return sd_ellipse(p, {42, 42}, 13.5f, 14); }, c.hair);
  // Striped tunic with a white collar.
  paint(h, shoulders, Linear{{0, 64}, {0, 100}, lighten(c.second, 0.12f), darken(c.second, 0.1f)});
  paint(h,
        [](Vec2 p) {
          // Gives stripes 6 pixels wide every 12, negative inside a stripe. At x = 38, 138 mod 12
          // is 6 and the result is -3, the middle of a stripe; at x = 42 it is 1, outside. The
          // added 100 keeps the operand positive, since fmod follows the sign of its first
          // argument.
          const float band = std::fabs(std::fmod(p.x + 100.f, 12.f) - 6.f) - 3.f;
          return op_inter(shoulders(p), band);
        },
        alpha(c.main, 0.9f));
  // Adding 2 to the shoulder distance shrinks the clip, so the collar stays 2 pixels inside the
  // tunic's edge.
  paint(h, [](Vec2 p) { return op_inter(sd_polygon(p, {{28, 62}, {56, 62}, {42, 76}}), shoulders(p) + 2); },
        hex(0xFBF8F1));
  paint(h, [](Vec2 p) { return sd_polygon(p, {{38, 62}, {46, 62}, {42, 70}}); }, kSkinShade);
  face(h, c, false);
  // Side locks.
  for (float sx : {-1.f, 1.f})
    paint(h, [&](Vec2 p) { return sd_ellipse(p, {42 + sx * 11.f, 40}, 3.2f, 6); }, c.hair);
  // Beret with a feather.
  paint(h, [](Vec2 p) { return sd_ellipse(p, {40, 30}, 17.5f, 6.8f); },
        Linear{{0, 22}, {0, 36}, lighten(c.main, 0.2f), darken(c.main, 0.15f)});
  paint(h, [](Vec2 p) { return sd_rrect(p, 28, 31, 56, 35, 2); }, kGold);
  // The gradient uses the same end points as the curve, so the feather lightens from root to tip.
  // The thin dark quill is drawn over it.
  paint(h, [](Vec2 p) { return sd_bezier(p, {50, 29}, {60, 22}, {71, 10}, 2.4f); }, Linear{{50, 29}, {71, 10}, kGold, lighten(kGold, 0.5f)});
  paint(h, [](Vec2 p) { return sd_bezier(p, {51, 28.5f}, {60, 22}, {70.5f, 10.5f}, 0.5f); }, kGoldDark);
  paint(h, [](Vec2 p) { return sd_circle(p, {49, 31}, 2.3f); }, c.trim);
  // Halberd.
  paint(h, [](Vec2 p) { return sd_segment(p, {14, 100}, {14, 26}, 1.3f); }, hex(0x8D6E63));
  paint(h, [](Vec2 p) { return sd_polygon(p, {{14, 12}, {17.5f, 24}, {14, 28}, {10.5f, 24}}); },
        Linear{{10, 12}, {18, 28}, hex(0xECEFF1), hex(0x90A4AE)});
  paint(h, [](Vec2 p) { return op_inter(sd_circle(p, {14, 30}, 6), op_sub(p.x - 14, sd_circle(p, {22, 30}, 5))); },
        hex(0xB0BEC5));
  small_suit(h, c);
}

// Picks the palette for one court card. The empty hair and the gold trim are placeholders that
// each of the three branches overwrites.
Court court_for(Suit s, int value) {
  const bool red = suit_is_red(s);
  Court c{s, value, red ? hex(0xC62828) : hex(0x263238), red ? hex(0x2F5DA8) : hex(0xC62828), {}, kGold};
  // The suit's numeric value indexes the four-entry hair tables, so it has to stay within 0 to 3,
  // and reordering the enumerators would swap the hair colours.
  const int si = static_cast<int>(s);
  if (value == 13) {
    const Color beards[4] = {hex(0xE9E4D8), hex(0x5D4037), hex(0xB0A89A), hex(0xA65A2E)};
    c.hair = beards[si];
    c.trim = red ? hex(0xC62828) : hex(0x2F5DA8);
  } else if (value == 12) {
    const Color hair[4] = {hex(0xD9A441), hex(0x3E2723), hex(0xB5562A), hex(0x6D4C41)};
    c.hair = hair[si];
    c.trim = red ? hex(0xE53950) : hex(0xC62828);
  } else {
    const Color hair[4] = {hex(0x6D4C41), hex(0xC98A3C), hex(0x3E2723), hex(0x8E4B2A)};
    c.hair = hair[si];
    c.trim = red ? hex(0xF4F4F4) : hex(0xE9B949);
  }
  return c;
}

// Paints the tinted panel, both copies of the figure and then the frame. A value other than 13 or
// 12 gets a jack, matching the last branch of court_for.
void court_panel(Canvas& cv, Suit suit, int value) {
  const Court c = court_for(suit, value);
  const float x0 = kPanelX, y0 = kPanelY, x1 = kPanelX + PW, y1 = kPanelY + 2 * PH;
  auto panel = [&](Vec2 p) { return sd_rrect(p, x0, y0, x1, y1, 5); };
  const Color tint = suit_is_red(suit) ? hex(0xFCEFE6) : hex(0xEEF1F2);
  fill_all(cv, panel, Linear{{0, y0}, {0, y1}, tint, lighten(tint, 0.5f)});

  // A new canvas is fully transparent, so the panel tint shows around the figure once the half is
  // composited.
  Canvas half(static_cast<int>(PW), static_cast<int>(PH));
  if (value == 13) king_half(half, c);
  else if (value == 12) queen_half(half, c);
  else jack_half(half, c);
  // Trims the figure to the panel's rounded top corners. The mask runs 20 pixels past the bottom
  // of the half, so that edge stays uncut and the two copies meet without a gap.
  mask(half, [](Vec2 p) { return sd_rrect(p, 1, 1, PW - 1, PH + 20, 4); });
  draw_at(cv, half, static_cast<int>(x0), static_cast<int>(y0));
  Place pl;
  // This is the centre of the lower half: 38 + 42 = 80 across and 12 + 150 = 162 down. After the
  // half turn the figure's cut edge meets the upper copy at y = 112.
  pl.at = {x0 + PW * 0.5f, y0 + PH * 1.5f};
  pl.rot = kPi;
  draw_layer(cv, half, pl);

  // Frame: suit-coloured line, gold hairline inside, divider across the middle.
  const Color line = suit_color(suit);
  // The frame comes after the figures so that it covers their edges at the border, and the divider
  // hides the seam between the halves.
  fill_all(cv, [&](Vec2 p) { return stroke(panel(p), 1.8f); }, line);
  fill_all(cv, [&](Vec2 p) { return stroke(panel(p) + 3.f, 1.f); }, kGold);
  fill_all(cv, [&](Vec2 p) { return sd_rrect(p, x0 + 3, y0 + PH - 0.8f, x1 - 3, y0 + PH + 0.8f, 0.5f); }, line);
}

// ---------------------------------------------------------------- back

void back_pattern(Canvas& cv, Box area, float r) {
  // The ground, the lattice mask and both gold frames derive from this one shape, so they follow
  // the area and its radius together.
  auto inner = [&](Vec2 p) { return sd_rrect(p, area.x0, area.y0, area.x1, area.y1, r); };
  fill_all(cv, inner, Radial{{W / 2, H / 2}, H * 0.62f, hex(0x2450A8), hex(0x142F6E)});
  // Lattice of fine diagonal lines with diamonds at the crossings.
  Canvas lattice(kCardW, kCardH);
  const float step = 13.f;
  fill_all(lattice,
           [&](Vec2 p) {
             // u and v are coordinates turned by 45 degrees about the card centre. Dividing by the
             // root of 2 keeps them in pixels, so line widths and spacing are true.
             const float u = (p.x - W / 2 + p.y - H / 2) / std::sqrt(2.f);
             const float v = (p.x - W / 2 - p.y + H / 2) / std::sqrt(2.f);
             // Distance to the nearest multiple of the step: for u = 15, round(15 / 13) is 1 and
             // du is 2. Taking the smaller of du and dv joins the two sets of lines.
             const float du = std::fabs(u - step * std::round(u / step));
             const float dv = std::fabs(v - step * std::round(v / step));
             return std::min(du, dv) - 0.55f;
           },
           alpha(hex(0x8FB2F0), 0.35f));
  fill_all(lattice,
           [&](Vec2 p) {
             const float u = (p.x - W / 2 + p.y - H / 2) / std::sqrt(2.f);
             const float v = (p.x - W / 2 - p.y + H / 2) / std::sqrt(2.f);
             // Offset from the nearest odd half step, so the marks fall in the middle of the
             // lattice cells. For u = 6.5, round(1.0) is 1 and cu = 6.5 - 13 + 6.5 = 0.
             const float cu = u - step * std::round(u / step + 0.5f) + step / 2;
             const float cv2 = v - step * std::round(v / step + 0.5f) + step / 2;
             return (std::fabs(cu) + std::fabs(cv2)) / std::sqrt(2.f) - 1.6f;
           },
           alpha(hex(0xC9DAFA), 0.5f));
  // The lattice covers the whole card on its own layer, so it can be cut to the rounded area
  // without touching the paper or the ground already on cv.
  mask(lattice, inner);
  draw_at(cv, lattice, 0, 0);
  // Gold frame inside the pattern.
  fill_all(cv, [&](Vec2 p) { return stroke(inner(p) + 4.5f, 1.4f); }, kGold);
  fill_all(cv, [&](Vec2 p) { return stroke(inner(p) + 7.5f, 0.8f); }, alpha(kGold, 0.7f));
  // Central medallion with the four suits.
  const Vec2 c{W / 2, H / 2};
  // Shrinking by 4 and softening by 6 lets the shadow fade out about 2 pixels beyond the 40 by 52
  // ellipse. The medallion then covers its middle.
  fill_all(cv, [&](Vec2 p) { return sd_ellipse(p, c, 40, 52) + 4; }, alpha(hex(0x000000), 0.35f), 6.f);
  fill_all(cv, [&](Vec2 p) { return sd_ellipse(p, c, 38, 50); },
           Radial{{c.x, c.y - 10}, 56, hex(0x1D3F8A), hex(0x0F2459)});
  fill_all(cv, [&](Vec2 p) { return stroke(sd_ellipse(p, c, 38, 50), 2.2f); },
           Linear{{0, c.y - 50}, {0, c.y + 50}, lighten(kGold, 0.3f), kGoldDark});
  fill_all(cv, [&](Vec2 p) { return stroke(sd_ellipse(p, c, 33, 45), 0.8f); }, alpha(kGold, 0.8f));
  const Color cream = hex(0xF3E3BE);
  draw_pip(cv, Suit::Spades, {c.x, c.y - 23}, 20, 0, cream);
  draw_pip(cv, Suit::Hearts, {c.x - 17, c.y}, 18, 0, cream);
  draw_pip(cv, Suit::Diamonds, {c.x + 17, c.y}, 20, 0, cream);
  draw_pip(cv, Suit::Clubs, {c.x, c.y + 23}, 20, 0, cream);
}

}  // namespace

// Draws one pip centred on c, h high and turned by rot radians. It fills only the shape's bounding
// box, so small pips don't scan the whole card.
void draw_pip(Canvas& cv, Suit suit, Vec2 c, float h, float rot, Color col) {
  // A fully transparent colour stands for the suit's own colour.
  if (col.a <= 0.f) col = suit_color(suit);
  const SuitShape shape{suit, c, h, rot};
  // The vector from the centre to the pip's own top. The gradient follows it, so a pip turned by
  // pi has its light end towards the bottom of the card.
  const Vec2 up = rotate(Vec2{0, -h * 0.5f}, rot);
  fill(cv, shape.bounds(), shape, Linear{c + up, c - up, lighten(col, 0.16f), darken(col, 0.08f)});
}

// Values 11 to 13 get a court panel, 14 the single big pip, and the rest a pip grid. The indices
// come last so that they lie on top.
Canvas card_face(Fonts& fonts, Suit suit, int value) {
  Canvas cv = blank_card();
  if (value >= 11 && value <= 13) {
    court_panel(cv, suit, value);
  } else if (value == 14) {
    const Vec2 c{W / 2, H / 2};
    // The diamond is drawn taller than the other suits, here and on the number cards.
    const float h = suit == Suit::Diamonds ? 104.f : 92.f;
    // Soft shadow under the big pip, then a fine ring ornament.
    Canvas sh(kCardW, kCardH);
    // The same shape 3 pixels lower, filled with a soft edge before the pip is painted over it.
    const SuitShape shape{suit, c + Vec2{0, 3}, h};
    fill_all(sh, shape, alpha(hex(0x000000), 0.22f), 4.f);
    draw_at(cv, sh, 0, 0);
    fill_all(cv, [&](Vec2 p) { return stroke(sd_circle(p, c, 62), 1.2f); }, alpha(suit_color(suit), 0.25f));
    fill_all(cv, [&](Vec2 p) { return stroke(sd_circle(p, c, 58), 0.6f); }, alpha(kGold, 0.6f));
    draw_pip(cv, suit, c, h);
  } else {
    // Pips shrink by 2.5 on the fuller cards: a diamond goes from 31 to 28.5 and the other suits
    // from 28 to 25.5.
    const float h = (suit == Suit::Diamonds ? 31.f : 28.f) - (value >= 9 ? 2.5f : 0.f);
    // Pips below the middle are turned upside down. The 1 pixel margin keeps a pip on the middle
    // line upright.
    for (const PipPos& p : pip_layout(value)) draw_pip(cv, suit, {p.x, p.y}, h, p.y > H / 2 + 1 ? kPi : 0.f);
  }
  corner_index(cv, fonts, suit, value, false);
  corner_index(cv, fonts, suit, value, true);
  return cv;
}

// The pattern starts 7 pixels in, which leaves a border of plain paper around it.
Canvas card_back() {
  Canvas cv = blank_card();
  back_pattern(cv, Box{7, 7, W - 7, H - 7}, 7);
  return cv;
}

}  // namespace art
