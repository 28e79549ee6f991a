// Draws a world's node tree and toasts with one SDL renderer. The window and
// the screenshot canvas both go through here, so what a screenshot shows is
// what the player sees.
#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Node.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "platform/sdl/Blend.h"

namespace eng::sdl {

// Where the design area lands in an output of outW x outH: uniform scale, centred.
struct Letterbox {
  float scale = 0, x = 0, y = 0;
};
Letterbox FitDesign(int outW, int outH);

// How much of a toast shows at real time `now` (0 to 1).
inline constexpr double kToastFadeIn = 0.2, kToastFadeOut = 0.3;
float ToastAlpha(const Toast& t, double now);

class Painter {
 public:
  // The renderer must outlive the painter; TTF must be initialised.
  // ownBlits: in a software window, blended pictures are written by the painter
  // itself and a frame's unchanged first layers are kept as one picture; the
  // pixels are the same either way.
  explicit Painter(SDL_Renderer* renderer, bool ownBlits = true);
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  // Clears the output (black bars) and draws the world letterboxed into it;
  // `shake` moves the scene (not the toasts) by design pixels.
  //
  // With `partial`, the output is taken to still hold the last frame drawn
  // here, and only the region where what is drawn differs from it is drawn
  // again; the answer is that region (empty: nothing changed). Without, or
  // after Invalidate, the whole output is drawn and is the answer.
  // A screenshot passes makeCopies false: it shows the frame as the window would, with the copies
  // made so far.
  SDL_Rect Draw(const World& world, int outW, int outH, Vec2 shake, bool partial = false,
                bool makeCopies = true);
  // The rectangles the last Draw drew again, within the region it answered (none: nothing).
  const std::vector<SDL_Rect>& LastRegions() const { return regions_; }
  // The output no longer holds the last frame (resized, exposed, a screenshot's draw).
  void Invalidate() { lastFrame_.clear(), lastValid_ = false, stillMarks_.clear(); }
  // Textures die with a lost device; they are made again on demand.
  void DropTextures();
  // At rest: frees the picture of the still layers (made again by the next
  // whole frames), and every picture, copy and text the frame on screen does
  // not draw (read or made again when drawn). True when it freed anything.
  bool Trim();

  // One entry a drawing call, in drawing order: what it drew (a hash) and its box in output pixels.
  struct Mark {
    uint64_t hash;
    SDL_Rect box;
    bool exact;  // draws the same pixels when clipped (no scaling or turning by the renderer)
    bool covers = false;  // writes every pixel of the output (an opaque picture over all of it)
  };
  // What finding a frame's changes works in, kept so that it allocates nothing frame after frame.
  struct ChangeWork {
    std::vector<std::pair<uint64_t, int>> before, now;  // each call's key and place, sorted
    std::vector<int> partner;                           // a call of now: its call of before, or -1
    std::vector<char> beforeMatched, inOrder;
    std::vector<int> keptRank, old, tails, tailAt, back;
    std::vector<SDL_Rect> dirty;
  };

 private:
  // A laid-out piece of text of one style, in pixels of its rasterised size.
  struct Segment {
    std::string text;
    bool bold;
    int px;
    Color color;
    float x, y;
    int line;
  };
  struct Layout {
    std::vector<Segment> segments;
    std::vector<float> lineWidths;
    float width = 0, height = 0;
    uint64_t used = 0;
  };
  struct TextTexture {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    uint64_t used = 0;
    uint64_t serial = 0;  // textures are freed and their addresses reused; this is not
  };
  // A picture in the output's pixel format (with an alpha channel only when it has see-through
  // pixels).
  struct PictureTexture {
    SDL_Texture* texture = nullptr;  // nullptr: could not load
    int w = 0, h = 0;
    bool opaque = false;
    // In software a see-through picture's texture is one the painter can read
    // (streaming), so it scales and turns the picture itself, and in a window
    // blends it too, from the very pixels the renderer would use: one copy in
    // memory, not two.
    bool readable = false;
    // An opaque one, in the output's own layout, is copied row by row at its own size.
    bool copyable = false;
    uint64_t used = 0;
    uint64_t serial = 0;  // as TextTexture's
  };
  // A picture scaled and turned once for drawing it the same way frame after frame.
  struct CopyKey {
    uint64_t source;  // the picture's or text's serial
    int sx, sy, sw, sh, w, h, centiDegrees;
    bool flip;
    auto operator<=>(const CopyKey&) const = default;
  };
  struct Copy {
    bool made = false;  // false: asked for in one frame only so far
    uint64_t askedIn = 0;  // the frame it was first asked for in
    // A see-through copy the painter blends itself lives as pixels only (ARGB8888), and
    // gets a texture when drawn tinted or faded.
    SDL_Texture* texture = nullptr;
    std::vector<Uint32> pixels;
    int w = 0, h = 0;
    bool opaque = false;
    size_t bytes = 0;
    uint64_t used = 0;
  };

  void DrawNode(const Node* n, const Affine& parent, float parentAlpha);
  void DrawImage(const Image& img, const Affine& m, Rect r, float alpha);
  void DrawText(const Text& t, const Affine& m, Rect r, float alpha);
  void DrawLayout(const Layout& l, const Text& t, const Affine& m, Rect r, float pxPerUnit, float alpha);
  void DrawToasts(const World& world, const Affine& view);

  // `picture`: a picture's texture (which lives until DropTextures), opaque or not.
  void Blit(SDL_Texture* tex, uint64_t texId, const SDL_Rect* src, const Affine& m, Rect r, Color c,
            PictureTexture* picture = nullptr);
  // Every drawing call passes here first with what it draws and where: while
  // the frame is only being surveyed, it draws nothing.
  bool Record(uint64_t what, float x0, float y0, float x1, float y1, bool exact = true,
              bool covers = false);
  // Looks the copy up; makes it when asked for again in a later frame unless the frame only looks
  // (see lookOnly_): a picture that changes size or angle every frame gets none.
  // What a copy is made from: a picture, or a text's rasterisation.
  struct Source {
    SDL_Texture* texture;
    uint64_t serial;
    bool readable, opaque;
  };
  Copy* TransformedCopy(const Source& p, const SDL_Rect& src, int w, int h, double angle, bool flip);
  void DropCopies();
  SDL_Texture* TextureOf(Copy& c);
  // The window surface the software renderer draws on, when blended pictures
  // may be written into it here; nullptr otherwise.
  SDL_Surface* OwnBlendSurface();
  // Blends w x h ARGB8888 pixels with their corner where SDL puts `at`'s, as SDL_RenderCopyF
  // of the same picture, blended and modulated by `mod`, would; false when that is not possible
  // here. `pitch` in pixels.
  bool BlendOnto(const Uint32* pixels, int pitch, int w, int h, const SDL_FRect& at,
                 Modulation mod, bool copyRows = false);
  // Copies w x h pixels of the output's own layout where BlendOnto would blend them, as SDL's
  // unblended copy of an opaque picture does.
  bool CopyOnto(const Uint32* pixels, int pitch, int w, int h, const SDL_FRect& at);
  // Blends see-through fills into the window surface as SDL's software fill would; false when
  // that is not possible here.
  bool BlendFills(const SDL_FRect* rects, size_t count, Modulation colour);
  void FillRect(const Affine& m, Rect r, Color c);
  void FillRounded(const Affine& m, Rect r, float radius, Color c);
  void FillRoundedUpright(const Affine& m, Rect r, float radius, Color c);
  void FillRadial(SDL_Texture* tex, const Affine& m, Rect r, float amount, Color c);
  // Triangles from `centre` to each consecutive pair of `ring` points (local space).
  void Fan(SDL_Texture* tex, const Affine& m, Rect uvRect, Vec2 centre, const std::vector<Vec2>& ring,
           bool closed, Color c);

  PictureTexture& PictureFor(const Picture& p);
  const Layout& LayoutFor(const Text& t, int px, int wrapPx);
  Layout BuildLayout(const std::vector<TextRun>& runs, int px, int wrapPx);
  const TextTexture& Rasterise(const Segment& s, int outline);
  TTF_Font* Font(bool bold, int px);
  void Evict();

  SDL_Renderer* renderer_;
  TTF_Font* fonts_[2] = {nullptr, nullptr};  // regular, bold; resized on demand
  int fontPx_[2] = {0, 0};
  std::map<std::string, PictureTexture> pictures_;  // by file path
  std::map<CopyKey, Copy> copies_;
  size_t copyBytes_ = 0;
  // A readable picture or text drawn scaled or turned for the first time (an
  // animation's frame): turned here into the same pixels a copy would hold,
  // and kept until the next such drawing in case another region of the frame wants it.
  struct Turned {
    uint64_t source = 0;
    int sx = 0, sy = 0, sw = 0, sh = 0, w = 0, h = 0;
    double degrees = 0;
    bool flip = false;
    bool operator==(const Turned&) const = default;
  };
  Turned turnedKey_;
  SDL_Point turnedBox_{0, 0};
  std::vector<Uint32> turned_;
  // The pixels of `tex` (a readable texture) turned as `key` says, or nullptr.
  const std::vector<Uint32>* TurnReadable(SDL_Texture* tex, const Turned& key);
  // Turns `from` of a readable texture into `out` (see TransformPicture); false if it cannot be read.
  static bool TurnTexture(SDL_Texture* tex, const SDL_Rect& from, int w, int h, double degrees, bool flip,
                          SDL_Point box, std::vector<Uint32>& out);
  // A texture kept for reuse, made larger when something larger is asked of it.
  struct KeptTexture {
    SDL_Texture* texture = nullptr;
    SDL_Point size{0, 0};
  };
  SDL_Texture* AtLeast(KeptTexture& kept, int access, int w, int h);
  static void Drop(KeptTexture& kept);
  KeptTexture turnedTexture_;  // where the renderer blends turned pixels from when the painter cannot
  KeptTexture copyTarget_;     // where a copy kept as pixels is drawn before it is read back
  bool software_ = false;  // copies pay only where every pixel is the CPU's work
  SDL_Window* window_ = nullptr;     // with software_: the blends may go straight into its surface
  SDL_Surface* ownBlend_ = nullptr;  // while a frame is drawn: OwnBlendSurface()
  bool ownBlits_ = true;
  // The output as the calls in stillMarks_ left it, drawn whole from black: a
  // frame that starts with the same calls starts from it instead. Kept as rows
  // of pixels: the whole output, or, when the first call covers all of it
  // (the felt), only the tiles the later calls touch, drawn over a fresh first call.
  struct StillRow {
    int y, x, w;
    size_t at;  // in stillPixels_
  };
  std::vector<StillRow> stillRows_;
  std::vector<Uint32> stillPixels_;
  bool stillOverFirst_ = false;
  std::vector<Mark> stillMarks_;
  bool clipWhole_ = false;     // this frame draws on the whole output (no bars)
  bool drawFirst_ = false;     // this frame draws its first call, then the still rows over it
  bool rowsPending_ = false;   // the still rows wait for the first call to be drawn
  size_t call_ = 0;                             // the drawing call Record is at in this walk
  size_t skipCalls_ = 0;                        // calls already in the output from the still rows
  size_t keepAfter_ = static_cast<size_t>(-1);  // keep the still rows when the walk is this many calls in
  uint64_t clipKey_ = 0;                        // the scroll views clipping what is drawn now
  void KeepStill(size_t calls);
  void CopyStill(const SDL_Rect& area);
  Uint32 opaqueFormat_ = SDL_PIXELFORMAT_ARGB8888;  // the output's own format
  std::unordered_map<std::string, TextTexture> texts_;
  std::unordered_map<std::string, Layout> layouts_;
  std::string key_;                   // the text looked up now
  uint64_t now_ = 0, lastSweep_ = 0;  // ms
  uint64_t frameNumber_ = 0;
  uint64_t nextSerial_ = 1;
  std::vector<Mark> frame_, lastFrame_;
  ChangeWork changeWork_;
  bool lastValid_ = false, surveying_ = false;
  // While a region is drawn after its survey: the survey decided which copies
  // exist, and the drawing must use exactly those.
  bool lookOnly_ = false;
  const SDL_Rect* region_ = nullptr;  // the region being drawn, if not the whole output
  std::vector<SDL_Rect> regions_;     // what this frame draws again
  int lastOutW_ = 0, lastOutH_ = 0;
  Text toast_;  // lays toasts out like any text
};

}  // namespace eng::sdl
