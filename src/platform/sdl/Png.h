// PNG pictures in and out on libpng alone. Every picture the game ships is a
// PNG; SDL_image would bring its JPEG, TIFF and WebP decoders (and theirs)
// into the process for nothing.
#pragma once
#include <SDL.h>

#include <cstddef>
#include <string>

namespace eng::sdl {

// The largest picture read, in pixels a side: past it a file is refused
// before anything is decoded (a few bytes can claim gigabytes).
inline constexpr int kMaxPngSide = 8192;

// The picture as an ARGB8888 surface (the caller frees it), or nullptr with
// the reason in SDL_GetError.
SDL_Surface* LoadPng(const std::string& path);
SDL_Surface* LoadPng(const void* bytes, size_t size);
// Writes the surface as an 8-bit RGBA PNG; false with the reason in SDL_GetError.
bool SavePng(SDL_Surface* surface, const std::string& path);

}  // namespace eng::sdl
