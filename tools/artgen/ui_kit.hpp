// Colours and finishing touches shared by the UI pictures.
#pragma once

#include "canvas.hpp"
#include "shapes.hpp"

namespace art {

inline const Color kBlack = hex(0x000000);
inline const Color kWhite = hex(0xFFFFFF);
inline const Color kGoldHi = hex(0xFFE9A8);
inline const Color kGold = hex(0xE8B33C);
inline const Color kGoldLo = hex(0x9C6B16);

template <class Sdf>
void shadow(Canvas& cv, Sdf&& sdf, Vec2 offset, float soft, float a) {
  fill_all(
      cv, [&](Vec2 p) { return sdf(p - offset); }, alpha(kBlack, a), soft);
}

// White sheen over the upper part of a shape.
template <class Sdf>
void gloss(Canvas& cv, Sdf&& sdf, float top, float bottom, float a) {
  const float w = static_cast<float>(cv.width());
  fill_all(
      cv,
      [&](Vec2 p) {
        const float band = sd_ellipse(p, {w / 2, top}, w * 0.62f, bottom - top);
        return op_inter(sdf(p) + 2.5f, band);
      },
      Linear{{0, top}, {0, bottom}, alpha(kWhite, a), alpha(kWhite, 0.02f)});
}

}  // namespace art
