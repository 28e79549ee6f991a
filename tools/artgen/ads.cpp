// Pictures of the house ads: the banner strip over the table, the poster of
// an interstitial, the screen a rewarded video plays in, and the "AD" tag.
#include "artgen.hpp"
#include "ui_kit.hpp"

namespace art {

namespace {

const Color kWine = hex(0x5B1420);
const Color kWineLo = hex(0x2A070D);

// A gold-framed plate of wine-red lacquer with a soft sheen: the house ads'
// own look, warm against the green of the felt and the lobby.
Canvas lacquer_plate(int w, int h, float radius, float frame) {
  Canvas cv(w, h);
  const float W = static_cast<float>(w), H = static_cast<float>(h);
  auto body = [&](Vec2 p) { return sd_rrect(p, 6, 4, W - 6, H - 8, radius); };
  shadow(cv, body, {0, 4}, 6, 0.5f);
  fill_all(cv, body, Linear{{0, 4}, {0, H - 8}, kGoldHi, kGoldLo});
  auto inner = [&](Vec2 p) {
    return sd_rrect(p, 6 + frame, 4 + frame, W - 6 - frame, H - 8 - frame,
                    std::max(2.f, radius - frame));
  };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const Vec2 p{x + 0.5f, y + 0.5f};
      const float cov = coverage(inner(p), 0.f);
      if (cov <= 0) continue;
      const float d = length(Vec2{(p.x - W * 0.5f) / (W * 0.6f), (p.y - H * 0.35f) / (H * 0.8f)});
      Color col = mix(lighten(kWine, 0.12f), kWineLo, smoothstep(0.f, 1.2f, d));
      const float k = 1.f + (fbm(p.x / 40.f, p.y / 40.f, 3, 77u) - 0.5f) * 0.08f;
      col = {clamp01(col.r * k), clamp01(col.g * k), clamp01(col.b * k), 1.f};
      cv.blend(x, y, col, cov);
    }
  }
  fill_all(
      cv, [&](Vec2 p) { return stroke(inner(p) + 1.f, 2.f); }, alpha(kBlack, 0.4f), 1.5f);
  fill_all(
      cv, [&](Vec2 p) { return stroke(inner(p) + frame * 0.6f + 3.f, 1.f); }, alpha(kGoldHi, 0.3f));
  gloss(cv, inner, 4 + frame, H * 0.42f, 0.10f);
  return cv;
}

// The interstitial's poster: the plate with rays of light behind a fan of
// cards, so the feature it tells of reads as part of the game.
Canvas poster() {
  Canvas cv = lacquer_plate(880, 540, 34, 12);
  const Vec2 c{440, 230};
  for (int i = 0; i < 14; ++i) {
    const float a = kPi * 2 * i / 14.f;
    fill_all(
        cv,
        [&](Vec2 p) {
          const Vec2 q = rotate(p - c, -a);
          const float wedge = std::fabs(q.y) - q.x * 0.11f;
          return op_inter(op_inter(wedge, -q.x), length(p - c) - 420.f);
        },
        alpha(kGoldHi, 0.06f), 2.f);
  }
  fill_all(
      cv, [&](Vec2 p) { return sd_circle(p, c, 150); },
      Radial{c, 150, alpha(kGoldHi, 0.25f), alpha(kGoldHi, 0)});
  return cv;
}

// The screen a video plays in: a black bezel with a thin gold lip.
Canvas video_screen() {
  Canvas cv(980, 580);
  const float W = 980, H = 580;
  auto bezel = [&](Vec2 p) { return sd_rrect(p, 6, 4, W - 6, H - 8, 26); };
  shadow(cv, bezel, {0, 6}, 10, 0.6f);
  fill_all(cv, bezel, Linear{{0, 4}, {0, H - 8}, hex(0x2B2B30), hex(0x0E0E11)});
  fill_all(
      cv, [&](Vec2 p) { return stroke(bezel(p) + 1.f, 2.f); }, alpha(kGold, 0.8f));
  auto glass = [&](Vec2 p) { return sd_rrect(p, 26, 24, W - 26, H - 28, 10); };
  fill_all(cv, glass, hex(0x050607));
  gloss(cv, bezel, 8, 120, 0.06f);
  return cv;
}

// The small tag every ad carries.
Canvas ad_tag(Fonts& fonts) {
  Canvas cv(52, 30);
  auto b = [](Vec2 p) { return sd_rrect(p, 1, 1, 51, 29, 7); };
  fill_all(cv, b, hex(0xF5C542));
  fill_all(
      cv, [&](Vec2 p) { return stroke(b(p) + 1.f, 1.5f); }, alpha(kGoldLo, 0.9f));
  fonts.draw_centered(cv, Face::SansBold, 20, "AD", {26, 15}, hex(0x3A1A00), 15.f);
  return cv;
}

}  // namespace

std::vector<NamedImage> ad_images(Fonts& fonts) {
  std::vector<NamedImage> out;
  out.push_back({"ad_banner", lacquer_plate(500, 46, 12, 3)});
  out.push_back({"ad_poster", poster()});
  out.push_back({"ad_screen", video_screen()});
  out.push_back({"ad_tag", ad_tag(fonts)});
  return out;
}

}  // namespace art
