// Alpha blending of ARGB8888 pixels onto a 32-bit RGB surface with the same
// arithmetic as SDL's own blit (each channel s*a/256 + d*(255-a)/256, rounded
// down; clear pixels untouched, opaque ones copied), four pixels at a time.
// The software window then blends a picture in a fraction of SDL's time and
// shows exactly the pixels SDL_RenderCopy would have drawn.
#pragma once
#include <SDL.h>

namespace eng::sdl {

// dst[i] = src[i] blended over dst[i] for i < n; the byte above the colour stays dst's.
void BlendRow(const Uint32* src, Uint32* dst, int n);

}  // namespace eng::sdl
