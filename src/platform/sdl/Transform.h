// A picture scaled, turned and mirrored by the painter itself, for a software
// window: SDL's software renderer scales and turns a picture pixel by pixel
// through its general blitters and fresh surfaces, every frame a card turns
// in flight; this does it in one pass over the box the turned picture fills.
//
// Sampling is bilinear on alpha-weighted colour, so see-through edges take
// no dark fringe, and the rectangle's own edges are smoothed by how much of
// each pixel they cover once turned. Upright at a whole-pixel size, every
// pixel of the box is covered whole.
#pragma once
#include <SDL.h>

#include <vector>

namespace eng::sdl {

// The box a picture shown w x h, turned by `degrees`, fills: w x h upright,
// otherwise the turned rectangle's bounds and a pixel on each side.
SDL_Point TurnedBox(int w, int h, double degrees);

// Writes into `out` (box.x x box.y pixels of ARGB8888, straight alpha, from
// TurnedBox) the rectangle `from` of `src` (ARGB8888 rows of `pitch` pixels)
// scaled to w x h, mirrored top to bottom with `flip`, turned clockwise by
// `degrees` about its centre, which is the box's centre. Pixels it does not
// cover are clear.
void TransformPicture(const Uint32* src, int pitch, const SDL_Rect& from, int w, int h,
                      double degrees, bool flip, SDL_Point box, std::vector<Uint32>& out);

}  // namespace eng::sdl
