/*
 * Turns strings into canvases through SDL_ttf and places them on other canvases. draw_centered()
 * calls text(), which takes a font from get(), renders it in white, copies the coverage into a
 * Canvas and trims it. Fonts stay open in open_, keyed by face and size, until the Fonts object is
 * destroyed, so SDL_ttf must be initialised before the first get() and still running when the
 * destructor closes them.
 */
#include "text.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <stdexcept>

namespace art {

namespace {
const char* face_file(Face f) {
  switch (f) {
    case Face::Sans: return "DejaVuSans.ttf";
    case Face::SansBold: return "DejaVuSans-Bold.ttf";
  }
  return "DejaVuSans.ttf";
}
}  // namespace

Fonts::~Fonts() {
  for (auto& [key, font] : open_) TTF_CloseFont(font);
}

TTF_Font* Fonts::get(Face face, int size) {
  const auto key = std::make_pair(static_cast<int>(face), size);
  if (auto it = open_.find(key); it != open_.end()) return it->second;
  const std::string path = dir_ + "/" + face_file(face);
  TTF_Font* f = TTF_OpenFont(path.c_str(), size);
  if (!f) throw std::runtime_error("cannot open font " + path + ": " + TTF_GetError());
  TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  open_[key] = f;
  return f;
}

Canvas Fonts::text(Face face, int size, const std::string& utf8, int outline) {
  TTF_Font* f = get(face, size);
  // The cached font is shared with later calls, so the outline is reset to 0 straight after the
  // render, before a failure can throw.
  TTF_SetFontOutline(f, outline);
  SDL_Surface* raw = TTF_RenderUTF8_Blended(f, utf8.c_str(), SDL_Color{255, 255, 255, 255});
  TTF_SetFontOutline(f, 0);
  if (!raw) throw std::runtime_error(std::string("cannot render text: ") + TTF_GetError());
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  if (!s) throw std::runtime_error(std::string("cannot convert text surface: ") + SDL_GetError());
  Canvas cv(s->w, s->h);
  for (int y = 0; y < s->h; ++y) {
    const auto* row = static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
    for (int x = 0; x < s->w; ++x) {
      const float a = row[x * 4 + 3] / 255.f;
      // Premultiplied white: coverage goes into the colour channels as well as alpha.
      cv.at(x, y) = {a, a, a, a};
    }
  }
  SDL_FreeSurface(s);
  return trim(cv);
}

void Fonts::draw_centered(Canvas& dst, Face face, int size, const std::string& utf8, Vec2 at, Color c,
                          float ink_h, float max_w, float rot, float shear) {
  const Canvas t = text(face, size, utf8);
  float s = ink_h > 0.f ? ink_h / t.height() : 1.f;
  float sx = s;
  // Reduces the width alone: 200 pixels at scale 0.5 with max_w 80 gives sx 0.4 and leaves sy at
  // 0.5.
  if (max_w > 0.f && t.width() * sx > max_w) sx = max_w / t.width();
  Place pl;
  pl.at = at;
  pl.sx = sx;
  pl.sy = s;
  pl.rot = rot;
  pl.shear = shear;
  pl.tint = c;
  draw_layer(dst, t, pl);
}

}  // namespace art
