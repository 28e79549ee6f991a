// Round portraits: robot players (people seeded from their id) and the
// animal avatars a player can pick for their profile.
#include "artgen.hpp"

namespace art {

namespace {

// Portraits are laid out in a fixed 128 by 128 space with y growing downwards, and the coordinates
// below are literal positions in it. Changing kSize alone would enlarge the canvas without scaling
// or recentring the drawing.
constexpr int kSize = 128;
constexpr Vec2 kCentre{64, 64};
const Color kInk = hex(0x2A1B17);
const Color kWhite = hex(0xFFFFFF);

// Turns the sample point by -angle about c instead of turning the ellipse, then measures it
// against an upright ellipse at the origin. Passing s * angle with s = -1 and 1 gives a mirrored
// pair of tilts.
float sd_ellipse_rot(Vec2 q, Vec2 c, float rx, float ry, float angle) {
  return sd_ellipse(rotate(q - c, -angle), {0, 0}, rx, ry);
}

// Shorthand for filling one shape across the canvas with a flat colour or a gradient. Later calls
// cover earlier ones, so the order of paint calls is the layer order in the functions below.
template <class Sdf, class Paint>
void paint(Canvas& cv, Sdf&& sdf, Paint&& p, float soft = 0.f) {
  fill_all(cv, std::forward<Sdf>(sdf), std::forward<Paint>(p), soft);
}

// The disc has radius 70 while finish cuts at 63, so its own edge is trimmed away. The gradient
// and the rings share the centre (64, 44), 20 units above the middle, which makes the light seem
// to come from behind the top of the head.
void background(Canvas& cv, Color bg) {
  paint(cv, [](Vec2 p) { return sd_circle(p, kCentre, 70); }, Radial{{64, 44}, 90, lighten(bg, 0.35f), darken(bg, 0.08f)});
  for (float r : {30.f, 46.f, 62.f})
    paint(cv, [&](Vec2 p) { return stroke(sd_circle(p, {64, 44}, r), 6.f); }, alpha(kWhite, 0.08f));
}

// Clips to the round portrait and adds a thin rim.
Canvas finish(Canvas& layer) {
  // The cut has to follow the whole drawing, because anything painted afterwards could spill
  // outside the circle. With the stroke centred on its contour, the rim reaches 62.2 + 0.8 = 63,
  // exactly the cut radius.
  mask(layer, [](Vec2 p) { return sd_circle(p, kCentre, 63); });
  paint(layer, [](Vec2 p) { return stroke(sd_circle(p, kCentre, 62.2f), 1.6f); }, alpha(kWhite, 0.55f));
  // The parameter is a reference, so a plain return would copy the pixels. The move leaves the
  // caller's canvas emptied out, and it must not be drawn on again.
  return std::move(layer);
}

// ---------------------------------------------------------------- people

struct Person {
  // Holds the settled choices for one portrait, so the drawing functions only read it and use no
  // random numbers themselves. The style numbers are the case labels of the switches below.
  Color bg, skin, hair, shirt, iris, accent;
  int hair_style, eye_style, mouth_style, collar, extra;
  bool glasses, round_glasses, beard, moustache, earrings, freckles;
};

// Derives a person from the id alone, so the same id gives the same portrait on each run. The
// traits come from one random sequence, which makes the order of the draws part of the result:
// adding, removing or swapping a draw changes the look of existing ids.
Person person_for(uint32_t id) {
  const Color skins[] = {hex(0xFADCC3), hex(0xF2C8A2), hex(0xE3AE85), hex(0xC98C60), hex(0xA36B45), hex(0x7B4D30)};
  const Color hairs[] = {hex(0x2B1D16), hex(0x4E342E), hex(0x7B4A2A), hex(0xA8582A), hex(0xD9A441),
                         hex(0xEAD9B0), hex(0x9EA1A3), hex(0x3B2A4A), hex(0xC2412D)};
  const Color shirts[] = {hex(0xE53935), hex(0x1E88E5), hex(0x43A047), hex(0xFB8C00), hex(0x8E24AA),
                          hex(0x00897B), hex(0x3949AB), hex(0xF4C20D), hex(0x6D4C41), hex(0xD81B60)};
  const Color bgs[] = {hex(0xFFD8A8), hex(0xBFE3C0), hex(0xB8D8F8), hex(0xF8BBD0), hex(0xD1C4E9),
                       hex(0xB2EBF2), hex(0xFFF2A8), hex(0xFFC7B3), hex(0xDCEDC8), hex(0xC5CAE9)};
  const Color irises[] = {hex(0x5D4037), hex(0x1565C0), hex(0x2E7D32), hex(0x455A64)};
  // Widening to 64 bits before the multiplication keeps the product from wrapping at 32 bits. Id 0
  // gives seed 17 and id 1 gives 2654435778, so neighbouring ids start far apart.
  Rng rng(static_cast<uint64_t>(id) * 2654435761ULL + 17);
  Person p{};
  // Each pick argument has to match the length of its table, here 6 skins. A table that grows
  // without its argument leaves the new entries unused, and one that shrinks would be read past
  // its end.
  p.skin = skins[rng.pick(6)];
  p.hair = hairs[rng.pick(9)];
  p.shirt = shirts[rng.pick(10)];
  p.bg = bgs[rng.pick(10)];
  p.iris = irises[rng.pick(4)];
  p.accent = shirts[rng.pick(10)];
  p.hair_style = rng.pick(9);
  p.eye_style = rng.pick(3);
  p.mouth_style = rng.pick(4);
  p.collar = rng.pick(4);
  p.extra = rng.pick(8);  // 0 beanie, 1 cap, 2 headband, others nothing
  p.glasses = rng.uniform() < 0.3f;
  // Drawn even when there are no glasses, so this trait uses up one number for everybody and does
  // not shift the traits after it.
  p.round_glasses = rng.uniform() < 0.5f;
  // Styles 0, 1, 6 and 7 have nothing painted by hair_back. They are the ones that may get a beard
  // or moustache, while the other five may get earrings.
  const bool short_hair = p.hair_style == 0 || p.hair_style == 1 || p.hair_style == 6 || p.hair_style == 7;
  // The && stops before the draw when the hair is not short, so the count of numbers used depends
  // on the style. Putting rng.uniform() first would look equivalent but would change the later
  // traits of existing ids.
  p.beard = short_hair && rng.uniform() < 0.35f;
  p.moustache = !p.beard && short_hair && rng.uniform() < 0.2f;
  p.earrings = !short_hair && rng.uniform() < 0.5f;
  p.freckles = rng.uniform() < 0.25f;
  // Tests the red channel alone, so it also catches auburn, red and grey: 0x9E / 255 is about
  // 0.62. It runs after the last draw and so leaves the random sequence untouched.
  if (p.hair_style == 6 && p.hair.r > 0.6f) p.hair = hairs[1];  // no platinum shaved heads
  return p;
}

// Hair drawn behind the head.
void hair_back(Canvas& cv, const Person& p) {
  const Color h = p.hair, hd = darken(p.hair, 0.15f);
  const Linear grad{{0, 30}, {0, 110}, h, hd};
  // Styles 0, 1, 6 and 7 fall to the default and paint nothing here. The shapes are wider or
  // taller than the head, which spans x 40 to 88 and y 33 to 87, so a border of hair stays visible
  // once the face covers the middle.
  switch (p.hair_style) {
    case 2:  // long
      paint(cv, [](Vec2 q) { return op_union(sd_ellipse(q, {64, 56}, 31, 30), sd_rrect(q, 33, 56, 95, 116, 14)); }, grad);
      break;
    case 3:  // bob
      paint(cv, [](Vec2 q) { return sd_rrect(q, 34, 30, 94, 90, 26); }, grad);
      break;
    case 4:  // curls
      for (int i = 0; i < 14; ++i) {
        // The angle runs from 0.85 pi to 2.15 pi in steps of 0.1 pi. As y points down, that sweeps
        // from below the left ear over the crown to below the right; the first curl lands near
        // (37, 77).
        const float a = kPi * (0.85f + i * 1.3f / 13.f);
        const Vec2 c = Vec2{64, 62} + Vec2{std::cos(a) * 30, std::sin(a) * 32};
        paint(cv, [&](Vec2 q) { return sd_circle(q, c, 11); }, i % 2 ? h : hd);
      }
      paint(cv, [](Vec2 q) { return sd_ellipse(q, {64, 56}, 32, 32); }, h);
      break;
    case 5:  // bun
      // The bun covers y 12 to 36 and the front hair starts at y 26, so the upper part stays
      // visible above the crown.
      paint(cv, [](Vec2 q) { return sd_circle(q, {64, 24}, 12); }, grad);
      paint(cv, [](Vec2 q) { return stroke(sd_circle(q, {64, 24}, 7), 1.2f); }, alpha(hd, 0.8f));
      break;
    case 8:  // ponytail
      paint(cv, [](Vec2 q) { return sd_ellipse(q, {92, 72}, 10, 24); }, grad);
      paint(cv, [](Vec2 q) { return sd_rrect(q, 86, 44, 96, 52, 3); }, p.accent);
      break;
    default: break;
  }
}

// The measure that other parts are placed against: ears sit at 64 ± 24 on its sides, and the hair
// cap and beard are slightly larger ellipses. Resizing the head means adjusting those too.
float head_sdf(Vec2 q) { return sd_ellipse(q, {64, 60}, 24, 27); }

// Hair in front of the head (the part framing the face).
void hair_front(Canvas& cv, const Person& p) {
  const Color h = p.hair;
  const Linear grad{{0, 28}, {0, 70}, lighten(h, 0.12f), h};
  // Reaches about 2.5 units past the head at the sides and 7 above it, which gives the hair some
  // thickness. The styles below intersect it with a hairline, and q.y minus the line is negative
  // above it, so the part above is kept.
  auto cap = [](Vec2 q) { return sd_ellipse(q, {64, 57}, 26.5f, 31); };
  switch (p.hair_style) {
    case 0:  // short crop
      // The hairline is a parabola that drops towards the temples: y 43 at x 64, and 43 + 0.022 *
      // 400 = 51.8 at x 84.
      paint(cv, [&](Vec2 q) { return op_inter(cap(q), q.y - (43 + 0.022f * (q.x - 64) * (q.x - 64))); }, grad);
      break;
    case 1:  // swept side part
      paint(cv,
            [&](Vec2 q) {
              // The comparison acts as 0 or 1, so the quadratic term bends the line only right of
              // the middle. The line falls from y 37 at x 40 to 44.2 at x 64 and 58.2 at x 84,
              // where the separate limit of y 58 takes over.
              const float line = q.y - (37 + 0.3f * (q.x - 40) + 0.02f * (q.x - 64) * (q.x - 64) * (q.x > 64));
              return op_inter(cap(q), op_inter(line, q.y - 58));
            },
            grad);
      break;
    case 2:  // long with a fringe
    case 3:
      // The sine moves the fringe edge between y 42 and 48, with one wave about every 14 units.
      // The two side locks then overlap the edges of the face, joining the fringe to the hair
      // behind.
      paint(cv, [&](Vec2 q) { return op_inter(cap(q), q.y - 45 - 3 * std::sin(q.x * 0.45f)); }, grad);
      paint(cv, [](Vec2 q) { return op_union(sd_rrect(q, 34, 44, 44, 92, 5), sd_rrect(q, 84, 44, 94, 92, 5)); },
            Linear{{0, 44}, {0, 92}, h, darken(h, 0.12f)});
      break;
    case 4:  // curls across the forehead
      for (int i = 0; i < 7; ++i) {
        // Seven curls spread from 1.08 pi to 1.92 pi, which is the upper arc only, so none of them
        // reaches down to the eyes.
        const float a = kPi * (1.08f + i * 0.84f / 6.f);
        const Vec2 c = Vec2{64, 60} + Vec2{std::cos(a) * 24, std::sin(a) * 24};
        paint(cv, [&](Vec2 q) { return sd_circle(q, c, 8.5f); }, i % 2 ? h : lighten(h, 0.1f));
      }
      break;
    case 5:  // bun: smooth pulled-back hair
    case 8:
      paint(cv, [&](Vec2 q) { return op_inter(cap(q), q.y - (40 + 0.02f * (q.x - 64) * (q.x - 64))); }, grad);
      paint(cv, [](Vec2 q) { return sd_bezier(q, {50, 36}, {60, 42}, {64, 34}, 0.8f); }, alpha(darken(h, 0.2f), 0.7f));
      break;
    case 6:  // shaved sides, bald top
      // Only the strips beside the temples get hair colour. The crown keeps the skin painted by
      // face, and the soft white patch gives it a shine.
      paint(cv, [](Vec2 q) { return op_union(sd_ellipse(q, {41, 54}, 4, 9), sd_ellipse(q, {87, 54}, 4, 9)); }, h);
      paint(cv, [](Vec2 q) { return sd_ellipse(q, {56, 40}, 7, 3.5f); }, alpha(kWhite, 0.3f), 1.5f);
      break;
    case 7:  // spiky
      paint(cv,
            [&](Vec2 q) {
              // Starts from a short crop and joins five triangles to it in one shape, so a single
              // gradient runs through without seams. The tips alternate between y 22 and 26 and
              // lean 2 units right of their base centre.
              float d = op_inter(cap(q), q.y - (44 + 0.022f * (q.x - 64) * (q.x - 64)));
              for (int i = 0; i < 5; ++i) {
                const float x = 44 + i * 10.f;
                d = op_union(d, sd_polygon(q, {{x - 7, 40}, {x + 2, 22 + (i % 2) * 4.f}, {x + 7, 40}}));
              }
              return d;
            },
            grad);
      break;
    default: break;
  }
}

// The neck goes first so that the shirt, and later the chin, overlap its ends. The shoulder box
// runs down to y 170, well below the canvas, which keeps its lower rounded corners out of sight.
void body(Canvas& cv, const Person& p) {
  paint(cv, [](Vec2 q) { return sd_rrect(q, 55, 78, 73, 104, 6); }, darken(p.skin, 0.07f));
  auto shoulders = [](Vec2 q) { return sd_rrect(q, 20, 98, 108, 170, 30); };
  const Linear grad{{0, 96}, {0, 128}, lighten(p.shirt, 0.12f), darken(p.shirt, 0.1f)};
  switch (p.collar) {
    case 0:  // round neck
      // Subtracting the ellipse leaves a hole through which the earlier layers show. The band
      // around it is intersected with the shoulders so that it does not float above the shirt's
      // top edge.
      paint(cv, [&](Vec2 q) { return op_sub(shoulders(q), sd_ellipse(q, {64, 98}, 11, 8)); }, grad);
      paint(cv, [&](Vec2 q) { return op_inter(stroke(sd_ellipse(q, {64, 98}, 12, 9), 2.f), shoulders(q)); },
            darken(p.shirt, 0.2f));
      break;
    case 1:  // v neck
      paint(cv, [&](Vec2 q) { return op_sub(shoulders(q), sd_polygon(q, {{52, 96}, {76, 96}, {64, 114}})); }, grad);
      break;
    case 2:  // shirt collar
      paint(cv, shoulders, grad);
      // Here the neckline is painted over a whole shirt instead of being cut out, so it repeats
      // the exact neck shade to blend with the neck. The white flaps then cover its slanted edges.
      paint(cv, [](Vec2 q) { return sd_polygon(q, {{56, 96}, {72, 96}, {64, 108}}); }, darken(p.skin, 0.07f));
      for (float s : {-1.f, 1.f})
        paint(cv, [&](Vec2 q) { return sd_polygon(q, {{64, 108}, {64 + s * 10, 95}, {64 + s * 17, 104}}); }, kWhite);
      break;
    default:  // hoodie
      // The dark ellipse is the inside of the hood. It covers the lower neck and shows through the
      // hole cut in the shirt that is painted next, so the order of these two calls matters.
      paint(cv, [](Vec2 q) { return sd_ellipse(q, {64, 101}, 30, 12); }, darken(p.shirt, 0.2f));
      paint(cv, [&](Vec2 q) { return op_sub(shoulders(q), sd_ellipse(q, {64, 100}, 18, 9)); }, grad);
      for (float x : {58.f, 70.f})
        paint(cv, [&](Vec2 q) { return sd_segment(q, {x, 106}, {x, 120}, 1.2f); }, kWhite);
      break;
  }
}

void face(Canvas& cv, const Person& p) {
  const Color shade = darken(p.skin, 0.12f);
  // Ears are centred on the head's outline and painted before it, so the head hides their inner
  // halves and leaves no seam.
  for (float s : {-1.f, 1.f}) paint(cv, [&](Vec2 q) { return sd_ellipse(q, {64 + s * 24, 63}, 4.5f, 7); }, shade);
  paint(cv, head_sdf, Radial{{58, 50}, 36, lighten(p.skin, 0.12f), darken(p.skin, 0.04f)});
  // Cheeks and freckles.
  for (float s : {-1.f, 1.f}) {
    paint(cv, [&](Vec2 q) { return sd_circle(q, {64 + s * 13, 72}, 4.5f); }, alpha(hex(0xF27979), 0.3f), 1.5f);
    if (p.freckles)
      for (int i = 0; i < 3; ++i)
        paint(cv, [&](Vec2 q) { return sd_circle(q, {64 + s * (11 + i * 2.5f), 68.f + (i % 2) * 2.5f}, 0.8f); },
              alpha(darken(p.skin, 0.35f), 0.8f));
  }
  // Eyes and brows.
  const Color brow = darken(p.hair, 0.2f);
  // Both eyes share one centre formula, 64 ± 10 at y 62, and accessories repeats it for the
  // lenses. Moving the eyes here means moving the glasses there.
  for (float s : {-1.f, 1.f}) {
    const Vec2 e{64 + s * 10, 62};
    if (p.eye_style == 0) {
      paint(cv, [&](Vec2 q) { return sd_ellipse(q, e, 3.2f, 4.f); }, kInk);
      // The highlight offset is not multiplied by s, so it sits on the same side in both eyes, as
      // it would under a single light.
      paint(cv, [&](Vec2 q) { return sd_circle(q, e + Vec2{1, -1.4f}, 1.1f); }, kWhite);
    } else if (p.eye_style == 1) {
      paint(cv, [&](Vec2 q) { return sd_ellipse(q, e, 5.2f, 4.6f); }, kWhite);
      paint(cv, [&](Vec2 q) { return sd_circle(q, e + Vec2{0, 0.5f}, 3.2f); }, p.iris);
      paint(cv, [&](Vec2 q) { return sd_circle(q, e + Vec2{0, 0.5f}, 1.6f); }, kInk);
      paint(cv, [&](Vec2 q) { return sd_circle(q, e + Vec2{1.1f, -0.8f}, 0.9f); }, kWhite);
      // Intersecting the outline with q.y - e.y keeps its upper half, which reads as an eyelid
      // instead of a full ring.
      paint(cv, [&](Vec2 q) { return op_inter(stroke(sd_ellipse(q, e, 5.2f, 4.6f), 1.2f), q.y - e.y); }, kInk);
    } else {
      // The middle control point lies above the ends, so the curve arches upwards like an eye
      // closed in a smile.
      paint(cv, [&](Vec2 q) { return sd_bezier(q, e + Vec2{-4, 1.5f}, e + Vec2{0, -4}, e + Vec2{4, 1.5f}, 1.3f); }, kInk);
    }
    paint(cv, [&](Vec2 q) { return sd_bezier(q, e + Vec2{-5, -7}, e + Vec2{0, -9.5f}, e + Vec2{5, -7.5f}, 1.3f); }, brow);
  }
  // Nose.
  paint(cv, [](Vec2 q) { return sd_bezier(q, {64, 64}, {67, 70}, {62.5f, 71}, 1.f); }, darken(p.skin, 0.2f));
  // Beard first so the mouth sits on it.
  if (p.beard) {
    paint(cv,
          [](Vec2 q) {
            // The term 66 - q.y is negative below y 66 and keeps the lower part of an ellipse a
            // little larger than the head. Subtracting the small ellipse leaves bare skin around
            // the mouth.
            const float jaw = op_inter(sd_ellipse(q, {64, 64}, 25, 26), 66 - q.y);
            return op_sub(jaw, sd_ellipse(q, {64, 79}, 7, 4));
          },
          Linear{{0, 66}, {0, 90}, p.hair, darken(p.hair, 0.15f)});
  }
  // person_for never sets both flags, so the test for beard here is what gives bearded faces hair
  // on the upper lip.
  if (p.beard || p.moustache)
    for (float s : {-1.f, 1.f})
      paint(cv, [&](Vec2 q) { return sd_bezier(q, {64, 75}, {64 + s * 5, 72.5f}, {64 + s * 10, 76}, 2.f); },
            darken(p.hair, 0.1f));
  const Color lip = hex(0xB23A48);
  switch (p.mouth_style) {
    case 0:
      paint(cv, [](Vec2 q) { return sd_bezier(q, {56, 78}, {64, 84}, {72, 78}, 1.4f); }, lip);
      break;
    case 1: {
      // The lower half of an ellipse forms an open mouth. Teeth and tongue are intersected with
      // the same shape so they cannot leave it: the teeth fill y 78 to 80.5, and the tongue shows
      // from 82.5 down.
      auto m = [](Vec2 q) { return op_inter(sd_ellipse(q, {64, 78}, 8, 6.5f), 78 - q.y); };
      paint(cv, m, hex(0x7A2430));
      paint(cv, [&](Vec2 q) { return op_inter(m(q), q.y - 80.5f); }, kWhite);
      paint(cv, [&](Vec2 q) { return op_inter(m(q), sd_ellipse(q, {64, 85}, 4.5f, 2.5f)); }, hex(0xE57373));
      break;
    }
    case 2:
      paint(cv, [](Vec2 q) { return sd_bezier(q, {57, 79}, {65, 82}, {71, 76}, 1.4f); }, lip);
      break;
    default:
      paint(cv, [](Vec2 q) { return op_inter(sd_ellipse(q, {64, 78}, 7, 4.2f), 78 - q.y); }, hex(0xC6424F));
      paint(cv, [](Vec2 q) { return sd_ellipse(q, {64, 78}, 6.5f, 1.6f); }, hex(0xD65663));
      break;
  }
}

// Runs last so that glasses, earrings and headwear lie over both face and hair. Glasses are
// independent of the headwear, but at most one kind of headwear is drawn.
void accessories(Canvas& cv, const Person& p) {
  if (p.glasses) {
    const Color frame = p.round_glasses ? hex(0x3E2723) : p.accent;
    for (float s : {-1.f, 1.f}) {
      const Vec2 e{64 + s * 10, 62};
      // One distance function serves both the pale glass and the frame, so the outline follows the
      // lens in either shape. The side arms start 18 units from the middle, where the rectangular
      // lens ends at 10 + 8.
      auto lens = [&](Vec2 q) {
        return p.round_glasses ? sd_circle(q, e, 7.5f) : sd_round_box(q, e, {8, 6.2f}, 2.5f);
      };
      paint(cv, lens, alpha(kWhite, 0.18f));
      paint(cv, [&](Vec2 q) { return stroke(lens(q), 1.8f); }, frame);
      paint(cv, [&](Vec2 q) { return sd_segment(q, {64 + s * 18, 61}, {64 + s * 24, 59}, 0.9f); }, frame);
    }
    paint(cv, [](Vec2 q) { return sd_bezier(q, {61, 61}, {64, 58.5f}, {67, 61}, 0.9f); }, frame);
  }
  if (p.earrings)
    for (float s : {-1.f, 1.f})
      paint(cv, [&](Vec2 q) { return sd_circle(q, {64 + s * 24.5f, 72}, 2.4f); }, Radial{{64 + s * 24, 71}, 3, hex(0xFFF3B0), hex(0xE0A526)});
  if (p.extra == 0) {  // beanie
    // The dome is cut flat at y 44, and the band over y 38 to 49 hides that cut. The dome is
    // larger than the hair cap at the sides, which lets it enclose the hair.
    paint(cv, [](Vec2 q) { return op_inter(sd_ellipse(q, {64, 48}, 29, 24), q.y - 44); },
          Linear{{0, 24}, {0, 44}, lighten(p.accent, 0.15f), p.accent});
    paint(cv, [](Vec2 q) { return sd_rrect(q, 34, 38, 94, 49, 5); }, darken(p.accent, 0.18f));
    for (int i = 0; i < 8; ++i)
      paint(cv, [&](Vec2 q) { return sd_segment(q, {38.5f + i * 7.3f, 40}, {38.5f + i * 7.3f, 47}, 0.8f); },
            alpha(darken(p.accent, 0.35f), 0.5f));
    paint(cv, [](Vec2 q) { return sd_circle(q, {64, 22}, 6.5f); }, lighten(p.accent, 0.5f));
  } else if (p.extra == 1 && p.hair_style != 5) {  // cap
    paint(cv, [](Vec2 q) { return op_inter(sd_ellipse(q, {64, 46}, 27, 20), q.y - 44); },
          Linear{{0, 26}, {0, 44}, lighten(p.accent, 0.2f), p.accent});
    paint(cv, [](Vec2 q) { return sd_ellipse(q, {46, 44}, 22, 4.5f); }, darken(p.accent, 0.2f));
    paint(cv, [](Vec2 q) { return sd_circle(q, {64, 27}, 2.2f); }, darken(p.accent, 0.3f));
  } else if (p.extra == 2) {  // headband
    // The absolute value keeps a strip 3 units either side of y 42. Clipping it to an ellipse a
    // little wider than the head makes the ends follow the curve of the hair.
    paint(cv, [](Vec2 q) { return op_inter(sd_ellipse(q, {64, 57}, 27, 31), std::fabs(q.y - 42) - 3.f); }, p.accent);
  }
}

// ---------------------------------------------------------------- animals

void eye(Canvas& cv, Vec2 c, float r, Color iris = hex(0x2A1B17)) {
  // The highlight scales with r: for r = 4.8 it is a 1.68 radius dot placed 1.68 right and 1.92
  // up.
  paint(cv, [&](Vec2 q) { return sd_circle(q, c, r); }, iris);
  paint(cv, [&](Vec2 q) { return sd_circle(q, c + Vec2{r * 0.35f, -r * 0.4f}, r * 0.35f); }, kWhite);
}

// dx is the distance of each cheek from the middle line. The colour is translucent, so it tints
// the fur beneath and has to be painted after the head.
void blush(Canvas& cv, float y, float dx) {
  for (float s : {-1.f, 1.f})
    paint(cv, [&](Vec2 q) { return sd_ellipse(q, {64 + s * dx, y}, 6, 3.5f); }, alpha(hex(0xFF7B8A), 0.4f), 1.5f);
}

void cat(Canvas& cv) {
  const Color fur = hex(0xF29B38), dark = hex(0xC96F1C);
  for (float s : {-1.f, 1.f}) {
    // Subtracting 2 from the distance grows the triangle by 2 units and rounds its corners; the
    // same trick shapes noses and beaks below. Ears come before the head so that it covers their
    // bases.
    paint(cv, [&](Vec2 q) { return sd_polygon(q, {{64 + s * 38, 52}, {64 + s * 36, 16}, {64 + s * 12, 38}}) - 2; }, fur);
    paint(cv, [&](Vec2 q) { return sd_polygon(q, {{64 + s * 33, 46}, {64 + s * 33, 25}, {64 + s * 19, 39}}); }, hex(0xFFB3BA));
  }
  paint(cv, [](Vec2 q) { return sd_ellipse(q, {64, 72}, 40, 34); }, Radial{{58, 58}, 50, lighten(fur, 0.15f), fur});
  for (float x : {56.f, 64.f, 72.f})
    paint(cv, [&](Vec2 q) { return sd_bezier(q, {x, 39}, {x, 46}, {x, 50}, 1.8f); }, dark);
  paint(cv, [](Vec2 q) { return op_union(sd_ellipse(q, {56, 84}, 12, 9), sd_ellipse(q, {72, 84}, 12, 9)); }, hex(0xFFF4E6));
  for (float s : {-1.f, 1.f}) {
    const Vec2 e{64 + s * 15, 66};
    paint(cv, [&](Vec2 q) { return sd_ellipse(q, e, 6.5f, 7.5f); }, hex(0x7CB342));
    paint(cv, [&](Vec2 q) { return sd_ellipse(q, e, 2, 6); }, kInk);
    paint(cv, [&](Vec2 q) { return sd_circle(q, e + Vec2{2.5f, -3}, 1.6f); }, kWhite);
    // Scaling dy by 2.5 at the outer end makes the whiskers fan out: the upper goes from y 79 to
    // 70.5, the lower from 84 to 83.
    for (float dy : {-3.f, 2.f})
      paint(cv, [&](Vec2 q) { return sd_segment(q, {64 + s * 24, 82 + dy}, {64 + s * 46, 78 + dy * 2.5f}, 0.7f); },
            alpha(kWhite, 0.9f));
  }
  paint(cv, [](Vec2 q) { return sd_polygon(q, {{59, 77}, {69, 77}, {64, 82}}) - 1; }, hex(0xE57383));
  for (float s : {-1.f, 1.f})
    paint(cv, [&](Vec2 q) { return sd_bezier(q, {64, 82}, {64 + s * 2, 87}, {64 + s * 6, 85}, 1.f); }, kInk);
  blush(cv, 78, 24);
}

void dog(Canvas& cv) {
  const Color fur = hex(0xE8C79A), ear = hex(0x8D5A34);
  for (float s : {-1.f, 1.f})
    paint(cv, [&](Vec2 q) { return sd_ellipse_rot(q, {64 + s * 34, 64}, 12, 27, s * 0.3f); },
          Linear{{0, 40}, {0, 94}, ear, darken(ear, 0.2f)});
  paint(cv, [](Vec2 q) { return sd_ellipse(q, {64, 66}, 32, 34); }, Radial{{58, 54}, 44, lighten(fur, 0.2f), fur});
  // The patch and the slightly raised right eye are deliberately placed one by one instead of in a
  // mirrored loop, so the eye has to stay inside the patch.
  paint(cv, [](Vec2 q) { return sd_ellipse(q, {76, 58}, 11, 10); }, alpha(ear, 0.85f));
  paint(cv, [](Vec2 q) { return sd_ellipse(q, {64, 84}, 17, 13); }, hex(0xFFF6EA));
  eye(cv, {52, 62}, 4.8f);
  eye(cv, {76, 60}, 4.8f);
  paint(cv, [](Vec2 q) { return sd_ellipse(q, {64, 77}, 7, 5); }, kInk);
  paint(cv, [](Vec2 q) { return sd_ellipse(q, {62, 75.5f}, 2.5f, 1.3f); }, alpha(kWhite, 0.6f));
  // The tongue is cut flat at y 87 and painted before the mouth lines, which then run across its
  // top edge.
  paint(cv, [](Vec2 q) { return op_inter(sd_ellipse(q, {64, 91}, 6, 7), 87 - q.y); }, hex(0xF06A7A));
  paint(cv, [](Vec2 q) { return sd_segment(q, {64, 89}, {64, 94}, 0.5f); }, hex(0xC94B5C));
  for (float s : {-1.f, 1.f})
    paint(cv, [&](Vec2 q) { return sd_bezier(q, {64, 81}, {64 + s * 3, 88}, {64 + s * 9, 86}, 1.1f); }, kInk);
  blush(cv, 78, 22);
}

void bear(Canvas& cv) {
  const Color fur = hex(0xA0693E);
  for (float s : {-1.f, 1.f}) {
    paint(cv, [&](Vec2 q) { return sd_circle(q, {64 + s * 30, 38}, 14); }, fur);
    paint(cv, [&](Vec2 q) { return sd_circle(q, {64 + s * 30, 38}, 8); }, hex(0xDDAA7E));
  }
  paint(cv, [](Vec2 q) { return sd_ellipse(q, {64, 70}, 38, 34); }, Radial{{56, 56}, 50, lighten(fur, 0.15f), darken(fur, 0.05f)});
  // The muzzle must precede the nose and mouth, which sit on it.
  paint(cv, [](Vec2 q) { return sd_ellipse(q, {64, 82}, 16, 12); }, hex(0xE8C39A));
  eye(cv, {50, 66}, 4.5f);
  eye(cv, {78, 66}, 4.5f);
  paint(cv, [](Vec2 q) { return sd_ellipse(q, {64, 77}, 6.5f, 4.5f); }, kInk);
  for (float s : {-1.f, 1.f})
    paint(cv, [&](Vec2 q) { return sd_bezier(q, {64, 81}, {64 + s * 2, 87}, {64 + s * 7, 86}, 1.1f); }, kInk);
  blush(cv, 78, 24);
}

void fox(Canvas& cv) {
  const Color fur = hex(0xEF6C2B);
  for (float s : {-1.f, 1.f}) {
    paint(cv, [&](Vec2 q) { return sd_polygon(q, {{64 + s * 38, 58}, {64 + s * 36, 14}, {64 + s * 10, 42}}) - 2; }, fur);
    // Repeats the ear triangle and keeps only what lies above y 26, giving a dark tip that matches
    // the ear's outline. Both copies of the points must change together.
    paint(cv, [&](Vec2 q) { return op_inter(sd_polygon(q, {{64 + s * 38, 58}, {64 + s * 36, 14}, {64 + s * 10, 42}}) - 2, q.y - 26); },
          hex(0x3E2723));
    paint(cv, [&](Vec2 q) { return sd_polygon(q, {{64 + s * 32, 48}, {64 + s * 33, 30}, {64 + s * 20, 42}}); }, hex(0xFFE0C2));
  }
  // The smooth union melts a wide ellipse into a downward triangle, forming a pointed snout
  // without a crease. The same function clips the white cheeks below, whose ellipses would
  // otherwise stick out where the head narrows.
  auto headf = [](Vec2 q) {
    return op_smooth_union(sd_ellipse(q, {64, 64}, 38, 26), sd_polygon(q, {{28, 66}, {100, 66}, {64, 100}}), 8);
  };
  paint(cv, headf, Radial{{56, 54}, 50, lighten(fur, 0.15f), fur});
  paint(cv, [&](Vec2 q) {
    const float cheeks = op_union(sd_ellipse(q, {46, 80}, 18, 12), sd_ellipse(q, {82, 80}, 18, 12));
    return op_inter(headf(q), op_union(cheeks, sd_polygon(q, {{50, 78}, {78, 78}, {64, 100}})));
  }, hex(0xFFF8F0));
  for (float s : {-1.f, 1.f}) {
    const Vec2 e{64 + s * 15, 64};
    paint(cv, [&](Vec2 q) { return sd_bezier(q, e + Vec2{-5, 1}, e + Vec2{0, -4}, e + Vec2{5, 1}, 1.6f); }, kInk);
  }
  paint(cv, [](Vec2 q) { return sd_ellipse(q, {64, 95}, 5, 3.8f); }, kInk);
  blush(cv, 76, 26);
}

void panda(Canvas& cv) {
  const Color black = hex(0x2B2B30);
  for (float s : {-1.f, 1.f}) paint(cv, [&](Vec2 q) { return sd_circle(q, {64 + s * 30, 38}, 13); }, black);
  paint(cv, [](Vec2 q) { return sd_ellipse(q, {64, 70}, 38, 34); }, Radial{{56, 56}, 50, hex(0xFFFFFF), hex(0xE6E9EC)});
  for (float s : {-1.f, 1.f}) {
    paint(cv, [&](Vec2 q) { return sd_ellipse_rot(q, {64 + s * 15, 68}, 10, 13, s * 0.5f); }, black);
    // With a white iris, eye gives a plain white disc on which its own highlight cannot be seen;
    // the black pupil is added separately.
    eye(cv, {64 + s * 14, 66}, 4.f, hex(0xFFFFFF));
    paint(cv, [&](Vec2 q) { return sd_circle(q, {64 + s * 14, 67}, 2.2f); }, black);
  }
  paint(cv, [](Vec2 q) { return sd_ellipse(q, {64, 82}, 6, 4); }, black);
  for (float s : {-1.f, 1.f})
    paint(cv, [&](Vec2 q) { return sd_bezier(q, {64, 85}, {64 + s * 2, 90}, {64 + s * 7, 89}, 1.1f); }, black);
  blush(cv, 82, 25);
}

void rabbit(Canvas& cv) {
  const Color fur = hex(0xF3EEF2), pink = hex(0xF8A5C2);
  for (float s : {-1.f, 1.f}) {
    // The corner radius equals the half width, so each ear is a capsule. It spans y 0 to 56, and
    // the round mask trims its very tip.
    paint(cv, [&](Vec2 q) { return sd_round_box(q, {64 + s * 15, 28}, {9.5f, 28}, 9.5f); }, fur);
    paint(cv, [&](Vec2 q) { return sd_round_box(q, {64 + s * 15, 30}, {4.5f, 21}, 4.5f); }, pink);
  }
  paint(cv, [](Vec2 q) { return sd_ellipse(q, {64, 78}, 36, 31); }, Radial{{56, 66}, 48, hex(0xFFFFFF), hex(0xDCD6DD)});
  eye(cv, {50, 74}, 5.f);
  eye(cv, {78, 74}, 5.f);
  paint(cv, [](Vec2 q) { return sd_polygon(q, {{60, 84}, {68, 84}, {64, 88}}) - 1; }, hex(0xE57383));
  paint(cv, [](Vec2 q) { return sd_rrect(q, 60.5f, 91, 67.5f, 99, 1.5f); }, kWhite);
  paint(cv, [](Vec2 q) { return stroke(sd_rrect(q, 60.5f, 91, 67.5f, 99, 1.5f), 0.9f); }, hex(0xB0A8B2));
  paint(cv, [](Vec2 q) { return sd_segment(q, {64, 91.5f}, {64, 98.5f}, 0.4f); }, hex(0xB0A8B2));
  for (float s : {-1.f, 1.f})
    paint(cv, [&](Vec2 q) { return sd_bezier(q, {64, 88}, {64 + s * 3, 92}, {64 + s * 7, 90}, 1.f); }, kInk);
  blush(cv, 86, 24);
}

void owl(Canvas& cv) {
  const Color feather = hex(0x8D6E63), belly = hex(0xD7C4A8);
  // Body and ear tufts are joined into one shape so that the gradient crosses them without a
  // visible seam.
  paint(cv, [](Vec2 q) {
    float d = sd_ellipse(q, {64, 76}, 40, 42);
    d = op_union(d, sd_polygon(q, {{26, 50}, {32, 22}, {52, 40}}));
    return op_union(d, sd_polygon(q, {{102, 50}, {96, 22}, {76, 40}}));
  }, Radial{{56, 56}, 60, lighten(feather, 0.15f), darken(feather, 0.1f)});
  paint(cv, [](Vec2 q) { return sd_ellipse(q, {64, 100}, 24, 26); }, belly);
  for (int r = 0; r < 3; ++r)
    for (int i = 0; i < 4 - (r % 2); ++i) {
      // Rows hold 4, 3 and 4 feathers. The odd row is shifted by 4.5, half the spacing of 9, so
      // its arcs fall between those of its neighbours: x 50, 59, 68, 77 and then 54.5, 63.5, 72.5.
      const Vec2 c{50.f + i * 9 + (r % 2) * 4.5f, 92.f + r * 8};
      paint(cv, [&](Vec2 q) { return op_inter(stroke(sd_circle(q, c, 4), 1.2f), q.y - c.y); }, darken(belly, 0.25f));
    }
  for (float s : {-1.f, 1.f}) {
    const Vec2 e{64 + s * 17, 62};
    paint(cv, [&](Vec2 q) { return sd_circle(q, e, 15); }, hex(0xFFFFFF));
    paint(cv, [&](Vec2 q) { return stroke(sd_circle(q, e, 15), 2.5f); }, hex(0xF2A93B));
    paint(cv, [&](Vec2 q) { return sd_circle(q, e, 8); }, hex(0xF2A93B));
    eye(cv, e, 5.f);
  }
  // Painted last because the eye discs come within 2 units of the middle line and would crowd the
  // top of the beak.
  paint(cv, [](Vec2 q) { return sd_polygon(q, {{58, 72}, {70, 72}, {64, 84}}) - 1; }, hex(0xF57C00));
}

void penguin(Canvas& cv) {
  const Color black = hex(0x263238);
  paint(cv, [](Vec2 q) { return sd_ellipse(q, {64, 74}, 40, 40); }, Radial{{56, 56}, 50, hex(0x455A64), black});
  paint(cv, [](Vec2 q) {
    // The circles already overlap, and the smooth union softens the notches between them into a
    // heart-like mask.
    return op_smooth_union(sd_circle(q, {50, 74}, 19), sd_circle(q, {78, 74}, 19), 6) ;
  }, hex(0xFFFFFF));
  paint(cv, [](Vec2 q) { return sd_ellipse(q, {64, 100}, 24, 18); }, hex(0xFFFFFF));
  eye(cv, {52, 70}, 4.6f);
  eye(cv, {76, 70}, 4.6f);
  paint(cv, [](Vec2 q) { return sd_polygon(q, {{56, 80}, {72, 80}, {64, 89}}) - 1.2f; }, hex(0xFFA000));
  paint(cv, [](Vec2 q) { return sd_segment(q, {58, 81}, {70, 81}, 0.6f); }, hex(0xE65100));
  blush(cv, 82, 20);
}

}  // namespace

// The order is back to front: rear hair, then neck and shirt over it, then the face over the neck,
// then front hair, then accessories. Swapping steps would, for example, put long hair in front of
// the shirt.
Canvas robot_avatar(uint32_t id) {
  const Person p = person_for(id);
  Canvas cv(kSize, kSize);
  background(cv, p.bg);
  hair_back(cv, p);
  body(cv, p);
  face(cv, p);
  hair_front(cv, p);
  accessories(cv, p);
  return finish(cv);
}

// Indexes wrap, so 8 gives the cat again, but a negative index would fall outside the colour
// table. Colours and cases are paired by position, and a new animal needs a colour, a case and a
// larger kProfileAvatars.
Canvas profile_avatar(int index) {
  const Color bgs[kProfileAvatars] = {hex(0xB8E0F6), hex(0xFFE3A3), hex(0xC8E6C9), hex(0xB3E5FC),
                                      hex(0xF8C9D9), hex(0xD1C4E9), hex(0xFFCCBC), hex(0xB2DFDB)};
  Canvas cv(kSize, kSize);
  background(cv, bgs[index % kProfileAvatars]);
  switch (index % kProfileAvatars) {
    case 0: cat(cv); break;
    case 1: dog(cv); break;
    case 2: bear(cv); break;
    case 3: fox(cv); break;
    case 4: panda(cv); break;
    case 5: rabbit(cv); break;
    case 6: owl(cv); break;
    default: penguin(cv); break;
  }
  return finish(cv);
}

}  // namespace art
