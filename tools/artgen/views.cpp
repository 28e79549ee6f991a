// Pictures of the table list, the private table, the rules and the rating
// prompt: a velvet panel, the table tiles, option pills and tick marks, the
// star, the page dots, the close cross and the shine streak.
#include "artgen.hpp"
#include "ui_kit.hpp"

namespace art {

namespace {

// Dark green velvet with a gold frame: the lobby's big pop-up panels.
Canvas velvet_panel(int w, int h) {
  Canvas cv(w, h);
  const float W = static_cast<float>(w), H = static_cast<float>(h);
  // The corner arguments are edges, not sizes. The margin is 8 at the top and 14 at the bottom,
  // which leaves room for the shadow shifted 6 down. All insets are fixed pixels, so the frame is
  // equally thick on panels of any size.
  auto body = [&](Vec2 p) { return sd_rrect(p, 12, 8, W - 12, H - 14, 30); };
  shadow(cv, body, {0, 6}, 10, 0.5f);
  // Gold frame, then the cloth inside it.
  fill_all(cv, body, Linear{{0, 8}, {0, H - 14}, kGoldHi, kGoldLo});
  // Inset 10 from the body on all four sides, so a 10 pixel gold band stays visible. The panel
  // must be wider than 44 and taller than 42, or no cloth is left.
  auto cloth = [&](Vec2 p) { return sd_rrect(p, 22, 18, W - 22, H - 24, 22); };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const Vec2 p{x + 0.5f, y + 0.5f};
      const float cov = coverage(cloth(p), 0.f);
      if (cov <= 0) continue;
      // Distance from a point 42% of the way down, scaled so that 1 is half the panel's width or
      // height. On the 1200 by 640 panel the cloth's lower corners reach about 1.45, past the 1.3
      // where the darker green is complete.
      const float d = length(Vec2{(p.x - W / 2) / (W / 2), (p.y - H * 0.42f) / (H / 2)});
      Color col = mix(hex(0x1F6B43), hex(0x0B3320), smoothstep(0.1f, 1.3f, d));
      // Broad mottling plus per-pixel grain, each centred on zero by the 0.5. With noise in 0..1
      // the factor stays between 0.92 and 1.08, so the cloth varies without changing its mean
      // tone.
      const float k = 1.f + (fbm(p.x / 60.f, p.y / 60.f, 4, 31u) - 0.5f) * 0.10f +
                      (hash2(x, y, 5u) - 0.5f) * 0.06f;
      col = {clamp01(col.r * k), clamp01(col.g * k), clamp01(col.b * k), 1.f};
      cv.blend(x, y, col, cov);
    }
  }
  // Inner bevel and a stitched line.
  fill_all(
      cv, [&](Vec2 p) { return stroke(cloth(p) + 1.5f, 3.f); }, alpha(kBlack, 0.35f), 2.f);
  // Distances are negative inside a shape, so adding 12 moves the stroked outline 12 pixels
  // inwards. The other strokes here use the same trick.
  fill_all(
      cv, [&](Vec2 p) { return stroke(cloth(p) + 12.f, 1.2f); }, alpha(kGoldHi, 0.28f));
  fill_all(
      cv, [&](Vec2 p) { return stroke(body(p) + 1.f, 1.5f); }, alpha(hex(0x5A3A06), 0.8f));
  // Intersecting with p.y - H * 0.4 keeps only what lies above 40% of the height, so just the
  // upper frame catches light.
  fill_all(
      cv, [&](Vec2 p) { return op_inter(stroke(body(p) + 4.f, 1.2f), p.y - H * 0.4f); },
      alpha(kWhite, 0.45f));
  return cv;
}

// A table seen from above: felt oval, wooden rim, four chairs, cards in the middle.
void table_from_above(Canvas& cv, Fonts& fonts, Vec2 c, float rx, float ry) {
  const Color chair = hex(0x7B1F24), chairLo = hex(0x4A0F13);
  // Order is bottom, right, top, left, so odd indices are the side chairs and get the upright box.
  // Chairs come before the rim, whose shadow then falls on them.
  const Vec2 seats[4] = {{0, ry + 14}, {rx + 14, 0}, {0, -ry - 14}, {-rx - 14, 0}};
  for (int i = 0; i < 4; ++i) {
    const Vec2 s = c + seats[i];
    const bool side = i % 2 == 1;
    auto seat = [&](Vec2 p) { return sd_round_box(p, s, side ? Vec2{11, 20} : Vec2{20, 11}, 7); };
    shadow(cv, seat, {0, 2}, 2, 0.4f);
    fill_all(cv, seat, Linear{s - Vec2{0, 12}, s + Vec2{0, 12}, chair, chairLo});
    fill_all(
        cv, [&](Vec2 p) { return stroke(seat(p) + 2.5f, 1.f); }, alpha(kWhite, 0.2f));
  }
  auto rim = [&](Vec2 p) { return sd_ellipse(p, c, rx, ry); };
  shadow(cv, rim, {0, 4}, 5, 0.5f);
  fill_all(cv, rim, Linear{c - Vec2{0, ry}, c + Vec2{0, ry}, hex(0xA56A35), hex(0x5B3212)});
  // The 9 pixels taken off each radius are the visible wood. The line drawn next takes off 17 and
  // 16, so rx must exceed 17 and ry 16.
  auto felt = [&](Vec2 p) { return sd_ellipse(p, c, rx - 9, ry - 9); };
  fill_all(cv, felt, Radial{c - Vec2{0, ry * 0.2f}, rx, hex(0x3FA564), hex(0x14562F)});
  fill_all(
      cv, [&](Vec2 p) { return stroke(sd_ellipse(p, c, rx - 17, ry - 16), 1.2f); },
      alpha(hex(0xCDEBC0), 0.3f));
  fill_all(
      cv, [&](Vec2 p) { return op_inter(stroke(rim(p) + 1.5f, 1.5f), p.y - c.y); },
      alpha(kWhite, 0.25f));
  // Three cards fanned on the felt.
  const Suit suits[3] = {Suit::Spades, Suit::Hearts, Suit::Clubs};
  // For i = 0, 1, 2 the cards turn by -0.35, 0 and 0.35, sit at x offsets -15, 0 and 15 and y
  // offsets 5, 2 and 5, so the middle one stands 3 higher. Each shadow is drawn just before its
  // own face and so falls on the card before it.
  for (int i = 0; i < 3; ++i) {
    const float rot = (i - 1) * 0.35f;
    const Vec2 at = c + Vec2{(i - 1) * 15.f, 2.f + std::fabs(i - 1.f) * 3};
    const Canvas face = card_face(fonts, suits[i], 14 - i);
    Place pl;
    pl.at = at;
    pl.sx = pl.sy = 0.2f;
    pl.rot = rot;
    Canvas sh = silhouette(face, kBlack);
    // The blur is applied at full card size, before the 0.2 scale, so its 5 pixels shrink to about
    // 1 on the table.
    blur(sh, 5);
    pl.tint = alpha(kBlack, 0.4f);
    pl.at = at + Vec2{1.5f, 2.5f};
    draw_layer(cv, sh, pl);
    pl.at = at;
    pl.tint = kWhite;
    draw_layer(cv, face, pl);
  }
}

// One table of the list: a lacquered tile with the table on top and a dark
// plate below for the stake, drawn by the game over it.
Canvas table_tile(Fonts& fonts) {
  Canvas cv(250, 300);
  auto body = [](Vec2 p) { return sd_rrect(p, 8, 6, 242, 292, 26); };
  shadow(cv, body, {0, 5}, 6, 0.5f);
  fill_all(cv, body, Linear{{0, 6}, {0, 292}, hex(0xFFE9A8), hex(0x9C6B16)});
  auto face = [](Vec2 p) { return sd_rrect(p, 15, 13, 235, 285, 20); };
  fill_all(cv, face, Linear{{0, 13}, {0, 285}, hex(0x234C3A), hex(0x0F2219)});
  fill_all(
      cv,
      [&](Vec2 p) {
        return op_inter(face(p), sd_ellipse(p, {125, 70}, 130, 90));
      },
      alpha(hex(0x3E8E63), 0.35f), 8.f);
  // The lowest chair is centred at 92 + 46 + 14 = 152, above the plate's top edge at 168. Larger
  // radii would run into the plate.
  table_from_above(cv, fonts, {125, 92}, 68, 46);
  // The stake plate.
  auto plate = [](Vec2 p) { return sd_rrect(p, 26, 168, 224, 274, 14); };
  fill_all(cv, plate,
           Linear{{0, 168}, {0, 274}, alpha(hex(0x000000), 0.55f), alpha(hex(0x000000), 0.35f)});
  fill_all(
      cv, [&](Vec2 p) { return stroke(plate(p) + 0.5f, 1.2f); }, alpha(kGold, 0.75f));
  // Drawn after the table so that the sheen lies over it too. Its ellipse is centred at y = 6 and
  // ends at 120, clear of the plate.
  gloss(cv, body, 6, 120, 0.22f);
  fill_all(
      cv, [&](Vec2 p) { return stroke(body(p) + 1.f, 1.5f); }, alpha(hex(0x5A3A06), 0.8f));
  return cv;
}

// The radius of 27 is half the 54 pixel height, giving fully round ends. The fill is translucent,
// so whatever lies behind the pill shows through.
Canvas option_pill() {
  Canvas cv(156, 60);
  auto body = [](Vec2 p) { return sd_rrect(p, 3, 3, 153, 57, 27); };
  shadow(cv, body, {0, 2}, 2, 0.35f);
  fill_all(cv, body,
           Linear{{0, 3}, {0, 57}, alpha(hex(0x0E2A1C), 0.85f), alpha(hex(0x061510), 0.9f)});
  fill_all(
      cv, [&](Vec2 p) { return stroke(body(p) + 0.8f, 1.5f); }, alpha(kGold, 0.7f));
  fill_all(
      cv, [&](Vec2 p) { return op_inter(stroke(body(p) + 3.f, 1.f), p.y - 24); },
      alpha(kWhite, 0.18f));
  return cv;
}

// Shares its 40 by 40 canvas size with tick(), whose mark stays within this box's edges, so the
// two line up when drawn at the same position.
Canvas tick_box() {
  Canvas cv(40, 40);
  auto box = [](Vec2 p) { return sd_rrect(p, 3, 3, 37, 37, 8); };
  shadow(cv, box, {0, 1.5f}, 1.5f, 0.4f);
  fill_all(cv, box, Linear{{0, 3}, {0, 37}, hex(0xFBF8F1), hex(0xD9CFB9)});
  fill_all(
      cv, [&](Vec2 p) { return stroke(box(p) + 0.5f, 1.4f); }, alpha(kGoldLo, 0.9f));
  fill_all(
      cv, [&](Vec2 p) { return op_inter(box(p) + 2, 14 - p.y); }, alpha(kBlack, 0.08f));
  return cv;
}

// Both strokes share the point (17, 29) and are joined into one shape first, so neither the shadow
// nor the outline shows a seam at the bend.
Canvas tick() {
  Canvas cv(40, 40);
  auto mark = [](Vec2 p) {
    return op_union(sd_segment(p, {9, 20}, {17, 29}, 3.4f), sd_segment(p, {17, 29}, {33, 8}, 3.4f));
  };
  shadow(cv, mark, {0, 1.5f}, 1.2f, 0.35f);
  fill_all(cv, mark, Linear{{0, 6}, {0, 32}, hex(0x66D16A), hex(0x1E7D28)});
  fill_all(
      cv, [&](Vec2 p) { return stroke(mark(p), 0.8f); }, alpha(hex(0x0F4514), 0.6f));
  return cv;
}

Canvas icon_close() {
  Canvas cv(40, 40);
  auto cross = [](Vec2 p) {
    return op_union(sd_segment(p, {11, 11}, {29, 29}, 3.4f),
                    sd_segment(p, {29, 11}, {11, 29}, 3.4f));
  };
  shadow(cv, cross, {0, 1.5f}, 1.5f, 0.35f);
  fill_all(cv, cross, kWhite);
  return cv;
}

// A five-pointed star, light so that a tint colours it (lit or unlit).
Canvas star() {
  Canvas cv(96, 96);
  Vec2 pts[10];
  const Vec2 c{48, 50};
  // Even points lie on the outer radius and odd ones on the inner, 36 degrees apart, starting
  // straight up because y grows downwards: point 0 is (48, 8), point 1 about (58.9, 35).
  for (int i = 0; i < 10; ++i) {
    const float r = i % 2 ? 18.5f : 42.f;
    const float a = -kPi / 2 + i * kPi / 5;
    pts[i] = c + Vec2{std::cos(a) * r, std::sin(a) * r};
  }
  auto shape = [&](Vec2 p) { return sd_polygon(p, pts, 10) - 3.f; };  // rounded points
  shadow(cv, shape, {0, 3}, 3, 0.35f);
  fill_all(cv, shape, Linear{{0, 8}, {0, 92}, hex(0xFFFFFF), hex(0xC8C8C8)});
  // A facet on each arm: the left half of every point a shade lighter.
  fill_all(
      cv, [&](Vec2 p) { return op_inter(shape(p) + 3.f, p.x - c.x); }, alpha(kWhite, 0.35f));
  fill_all(
      cv, [&](Vec2 p) { return stroke(shape(p) + 0.8f, 1.6f); }, alpha(hex(0x6E6E6E), 0.7f));
  fill_all(
      cv,
      [&](Vec2 p) {
        return op_inter(sd_ellipse(p, {40, 34}, 10, 5), shape(p));
      },
      alpha(kWhite, 0.6f), 2.f);
  return cv;
}

Canvas dot() {
  Canvas cv(24, 24);
  fill_all(
      cv,
      [](Vec2 p) {
        return sd_circle(p, {12, 12}, 8.5f);
      },
      kWhite);
  return cv;
}

Canvas dot_ring() {
  Canvas cv(24, 24);
  fill_all(
      cv,
      [](Vec2 p) {
        return sd_circle(p, {12, 12.8f}, 11);
      },
      alpha(kBlack, 0.35f), 1.f);
  fill_all(
      cv,
      [](Vec2 p) {
        return sd_circle(p, {12, 12}, 10.5f);
      },
      hex(0xE9DFC8));
  return cv;
}

// A soft diagonal streak of light swept across a button.
Canvas shine() {
  Canvas cv(120, 300);
  for (int y = 0; y < 300; ++y) {
    for (int x = 0; x < 120; ++x) {
      // Horizontal distance from the streak's centre line, which runs from about x = 112 in the
      // top row through 60 at mid-height to about 8 at the bottom.
      const float u = (x + 0.5f - 60.f) + (y + 0.5f - 150.f) * 0.35f;  // slanted
      const float band = std::exp(-u * u / (2 * 14.f * 14.f));
      const float core = std::exp(-u * u / (2 * 4.f * 4.f));
      // Full strength within 110 rows of the middle, then down to almost nothing at both ends, so
      // the streak has no hard cut where it nears the canvas edge.
      const float fade = 1.f - smoothstep(110.f, 150.f, std::fabs(y + 0.5f - 150.f));
      const float a = clamp01((band * 0.45f + core * 0.35f) * fade);
      // Equal colour and alpha make this premultiplied white. At the centre a is 0.45 + 0.35 =
      // 0.8.
      cv.at(x, y) = {a, a, a, a};
    }
  }
  return cv;
}

}  // namespace

// Draws every picture afresh on each call and pairs it with its name. The fonts are needed only by
// table_tile(), for its card faces.
std::vector<NamedImage> lobby_view_images(Fonts& fonts) {
  std::vector<NamedImage> out;
  out.push_back({"panel_wide", velvet_panel(1200, 640)});
  out.push_back({"panel_help", velvet_panel(1100, 620)});
  out.push_back({"panel_rate", velvet_panel(640, 440)});
  out.push_back({"table_tile", table_tile(fonts)});
  out.push_back({"option_pill", option_pill()});
  out.push_back({"tick_box", tick_box()});
  out.push_back({"tick", tick()});
  out.push_back({"icon_close", icon_close()});
  out.push_back({"star", star()});
  out.push_back({"dot", dot()});
  out.push_back({"dot_ring", dot_ring()});
  out.push_back({"shine", shine()});
  return out;
}

}  // namespace art
