// Alpha blending of ARGB8888 pixels onto a 32-bit RGB surface with the same
// arithmetic as SDL's own blits, four pixels at a time (eight where the
// processor has AVX2): a plain picture as SDL's per-pixel alpha blit does it
// (each channel s*a/256 + d*(255-a)/256, rounded down; clear pixels
// untouched, opaque ones copied), and a tinted or faded one (text in its
// colour, a panel fading in) as SDL's general blit does, in exact divisions
// by 255. The software window then blends a picture in a fraction of SDL's
// time and shows exactly the pixels SDL_RenderCopy would have drawn.
#pragma once
#include <SDL.h>

namespace eng::sdl {

// dst[i] = src[i] blended over dst[i] for i < n; the byte above the colour stays dst's.
void BlendRow(const Uint32* src, Uint32* dst, int n);

// A texture's colour and alpha modulation, as SDL_SetTextureColorMod and AlphaMod take them.
struct Modulation {
  Uint8 r = 255, g = 255, b = 255, a = 255;
  bool Plain() const { return r == 255 && g == 255 && b == 255 && a == 255; }
};

// dst[i] = src[i] tinted by m's colour and faded by its alpha, blended over
// dst[i], for i < n; the byte above the colour stays dst's. With a plain m,
// SDL uses the other blit: call BlendRow.
void BlendRowModulated(const Uint32* src, Uint32* dst, int n, Modulation m);

// dst[i] = colour c blended over dst[i] by its alpha, as SDL's software fill of a blended
// rectangle does, for i < n; the byte above the colour stays dst's.
void BlendFillRow(Uint32* dst, int n, Modulation c);

}  // namespace eng::sdl
