// A window frame that redraws only the region that changed must show what
// a frame drawn whole shows, pixel for pixel: moving, turning, tinting,
// restacking, hiding and retexting things over a still table.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/Widgets.h"
#include "platform/World.h"
#include "platform/sdl/Frontend.h"
#include "sdl/PixelTools.h"

namespace {

void WritePng(const std::string& path, int w, int h, bool seeThrough) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(s, nullptr);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Uint8 a = seeThrough && (x < 3 || y < 3 || x >= w - 3 || y >= h - 3) ? 90 : 255;
      auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
      p[0] = static_cast<Uint8>(x * 255 / w), p[1] = static_cast<Uint8>(y * 255 / h), p[2] = 128,
      p[3] = a;
    }
  ASSERT_EQ(eng::sdl::SavePng(s, path) ? 0 : -1, 0);
  SDL_FreeSurface(s);
}

int DifferentPixels(const Png& a, const Png& b) {
  int n = 0;
  for (int y = 0; y < a.H(); ++y)
    for (int x = 0; x < a.W(); ++x) {
      Rgb p = a.At(x, y), q = b.At(x, y);
      n += p.r != q.r || p.g != q.g || p.b != q.b;
    }
  return n;
}

// A still table with cards (two turned), texts (one stretched by the
// renderer) and a badge, and the changes a game makes to such a table.
struct Table {
  eng::World w;
  eng::Node *a, *b, *c;
  eng::Text* text;
  eng::Image* badgeImage;

  explicit Table(const TempDir& dir) {
    w.resources.SetRoot(dir.Str());
    auto picture = [&](eng::Node* parent, const char* name, eng::Vec2 at, eng::Vec2 size,
                       float turn) {
      eng::Node* n = w.CreateNode(name, parent);
      n->localPosition = {at.x, at.y, 0};
      n->size = size;
      n->localEuler.z = turn;
      n->Add<eng::Image>()->picture = w.resources.Load(name[0] == 'f' ? "felt" : "card");
      return n;
    };
    picture(w.Root(), "felt", {640, 360}, {1280, 720}, 0);
    eng::Node* hand = w.CreateNode("hand");
    a = picture(hand, "cardA", {400, 500}, {100, 150}, -12);
    b = picture(hand, "cardB", {450, 500}, {100, 150}, 0);
    c = picture(hand, "cardC", {500, 505}, {100, 150}, 12);
    // A card at its picture's own size, drawn without a copy.
    picture(w.Root(), "cardD", {1100, 150}, {50, 75}, 0);
    // An opaque flag at its own size, where cards pass over it: copied, not blended.
    picture(w.Root(), "flag", {110, 600}, {64, 36}, 0);
    eng::Node* label = w.CreateNode("label");
    label->localPosition = {900, 200, 0};
    label->size = {400, 80};
    text = label->Add<eng::Text>();
    text->fontSize = 36;
    text->SetText("Trump: <color=#FFD75A>hearts</color>");
    eng::Node* badge = w.CreateNode("badge");
    badge->localPosition = {200, 150, 0};
    badge->size = {160, 60};
    badgeImage = badge->Add<eng::Image>();
    badgeImage->color = eng::Color::Rgba8(20, 40, 60, 200);
    badgeImage->cornerRadius = 16;
    // Text under a scale the renderer stretches it by, so it samples otherwise when clipped.
    eng::Node* sign = w.CreateNode("sign");
    sign->localPosition = {950, 300, 0};
    sign->localScale = {1.13f, 1.13f, 1};
    sign->size = {500, 60};
    sign->Add<eng::Text>()->fontSize = 36;
    sign->Get<eng::Text>()->SetText("a sign much wider than any card");
  }

  struct Change {
    const char* what;
    std::function<void(Table&)> change;
    // A new angle or size is turned or scaled by the renderer (its copy comes
    // on the next frame), which samples otherwise when clipped: the region
    // takes in the whole of it, and stays small. Only a change under
    // everything redraws the whole window.
    bool small = true;
  };
  static std::vector<Change> Changes() {
    return {
        {"one card moves",
         [](Table& t) {
           t.b->localPosition = {470, 430, 0};
         }},
        {"a card turns", [](Table& t) { t.c->localEuler.z = 30; }},
        {"two cards move at opposite corners",
         [](Table& t) {
           t.a->localPosition = {80, 620, 0};
           t.w.Root()->FindDeep("cardD")->localPosition = {1220, 60, 0};
         }},
        {"a card grows", [](Table& t) { t.b->localScale = {1.25f, 1.25f, 1}; }},
        {"a card slides under the stretched sign",
         [](Table& t) { t.c->localPosition = {950, 340, 0}; }},
        // A pulsing label (the daily wheel's): stretched afresh every frame,
        // a small region each time.
        {"the sign pulses", [](Table& t) { t.w.Root()->FindDeep("sign")->localScale = {1.2f, 1.2f, 1}; }},
        {"the sign pulses back", [](Table& t) { t.w.Root()->FindDeep("sign")->localScale = {1.07f, 1.07f, 1}; }},
        {"a card is tinted",
         [](Table& t) { t.a->Get<eng::Image>()->color = eng::Color::Rgba8(200, 200, 255); }},
        {"the first card comes to the top", [](Table& t) { t.a->SetAsLastSibling(); }},
        {"a card is hidden", [](Table& t) { t.b->SetActive(false); }},
        {"the text changes",
         [](Table& t) { t.text->SetText("Trump: <color=#FFD75A>spades</color>"); }},
        {"the badge fades", [](Table& t) { t.badgeImage->color.a = 0.4f; }},
        {"a turned card fades", [](Table& t) { t.c->Get<eng::Image>()->color.a = 0.55f; }},
        {"the upright card fades to all but nothing",
         [](Table& t) { t.w.Root()->FindDeep("cardD")->Get<eng::Image>()->color.a = 0.001f; }},
        {"a veil comes over the hand",
         [](Table& t) {
           eng::Node* veil = t.w.CreateNode("veil");
           veil->localPosition = {430.3f, 470.6f, 0};
           veil->size = {301.7f, 120.4f};
           veil->Add<eng::Image>()->color = eng::Color::Rgba8(0, 0, 0, 150);
         }},
        {"the text is tinted and faded",
         [](Table& t) { t.text->color = eng::Color::Rgba8(120, 200, 255, 160); }},
        {"the felt moves under everything",
         [](Table& t) { t.w.Root()->Children().front()->localPosition.x += 3; }, false},
        {"the hand card comes back", [](Table& t) { t.b->SetActive(true); }},
    };
  }
};

void WritePictures(const TempDir& dir) {
  WritePng(dir / "felt.png", 64, 36, false);
  WritePng(dir / "card.png", 50, 75, true);
}

std::unique_ptr<eng::sdl::Frontend> Window(eng::World& w, bool dirtyRects, bool ownBlits) {
  eng::sdl::FrontendOptions o;
  o.renderer = "software";
  o.holdFrameRate = false;
  o.dirtyRects = dirtyRects;
  o.ownBlits = ownBlits;
  std::string err;
  auto fe = eng::sdl::Frontend::Create(w, o, &err);
  EXPECT_NE(fe, nullptr) << err;
  return fe;
}

// What the window shows after its last frame is what a frame drawn whole shows, pixel for pixel.
void ExpectShownEqualsWhole(eng::sdl::Frontend& fe, const TempDir& dir, const std::string& name) {
  const std::string shown = dir / (name + "-shown.png"), whole = dir / (name + "-whole.png");
  ASSERT_TRUE(fe.SaveScreenshot(shown, false));
  ASSERT_TRUE(fe.SaveScreenshot(whole));
  Png p(shown), q(whole);
  ASSERT_TRUE(p.Ok() && q.Ok());
  EXPECT_EQ(DifferentPixels(p, q), 0);
}

TEST(DirtyFrame, RegionFramesEqualWholeFrames) {
  TempDir dir;
  WritePictures(dir);
  Table t(dir);
  auto fe = Window(t.w, true, true);
  ASSERT_NE(fe, nullptr);
  fe->Render();
  fe->Render();  // scaled and turned copies are made on a picture's second frame
  fe->Render();
  EXPECT_EQ(fe->LastRegion().w, 0) << "nothing changed, nothing drawn";

  int i = 0;
  for (const Table::Change& k : Table::Changes())
    for (int frame = 0; frame < 2; ++frame) {
      SCOPED_TRACE(testing::Message() << k.what << ", frame " << frame);
      if (frame == 0) k.change(t);
      fe->Render();
      float drawn = 0;
      for (const eng::Rect& r : fe->LastRegions()) drawn += r.w * r.h;
      if (frame == 0) {
        EXPECT_GT(drawn, 0);
      }
      if (k.small) {
        EXPECT_LT(drawn, 1280 * 720 / 4) << "a small change redraws small regions";
      }
      ExpectShownEqualsWhole(*fe, dir, "regions" + std::to_string(i++));
    }
}

// What decides the pixels decides the redraw: a card moved within the pixel it
// is drawn at, or a fade by less than a byte of alpha, draws nothing; a whole
// step draws, and shows what a whole frame shows.
TEST(DirtyFrame, ChangesTooSmallToShowDrawNothing) {
  TempDir dir;
  WritePictures(dir);
  Table t(dir);
  auto fe = Window(t.w, true, true);
  ASSERT_NE(fe, nullptr);
  for (int frame = 0; frame < 3; ++frame) fe->Render();
  eng::Node* card = t.w.Root()->FindDeep("cardD");  // upright at its own size
  eng::Node* turned = t.c;
  struct Step {
    const char* what;
    std::function<void()> change;
    bool shows;
  };
  const Step steps[] = {
      {"the upright card moves a fifth of a pixel", [&] { card->localPosition.x += 0.2f; }, false},
      {"the upright card moves a whole pixel", [&] { card->localPosition.x += 1; }, true},
      {"the turned card moves a fifth of a pixel", [&] { turned->localPosition.y += 0.2f; }, false},
      {"the turned card moves two pixels", [&] { turned->localPosition.y += 2; }, true},
      {"the badge fades by a tenth of a byte", [&] { t.badgeImage->color.a -= 0.1f / 255; }, false},
      {"the badge fades by two bytes", [&] { t.badgeImage->color.a -= 2.f / 255; }, true},
      {"the card fades by a tenth of a byte", [&] { card->Get<eng::Image>()->color.a -= 0.1f / 255; }, false},
  };
  int i = 0;
  for (const Step& k : steps) {
    SCOPED_TRACE(k.what);
    k.change();
    fe->Render();
    const float drawn = fe->LastRegion().w;
    fe->Render();  // a copy the change asked for comes on the second frame
    if (k.shows) {
      EXPECT_GT(drawn, 0);
    } else {
      EXPECT_EQ(drawn, 0);
      EXPECT_EQ(fe->LastRegion().w, 0);
    }
    ExpectShownEqualsWhole(*fe, dir, "small" + std::to_string(i++));
  }
}

// The window's own blending and its kept still layers show, frame after
// frame, what SDL drawing every picture itself shows.
TEST(DirtyFrame, OwnBlitsAndStillLayersEqualSdlsDrawing) {
  TempDir dir;
  WritePictures(dir);
  struct Mode {
    const char* name;
    bool dirtyRects, ownBlits;
  };
  const Mode modes[] = {
      {"sdl", false, false}, {"own-whole", false, true}, {"own-regions", true, true}};
  for (const Mode& m : modes) {
    Table t(dir);
    auto fe = Window(t.w, m.dirtyRects, m.ownBlits);
    ASSERT_NE(fe, nullptr);
    int i = 0;
    auto shoot = [&] {
      ASSERT_TRUE(
          fe->SaveScreenshot(dir / (std::string(m.name) + std::to_string(i++) + ".png"), false));
    };
    // Each state over three frames: the copies come on the second, the kept layers serve the third.
    for (int frame = 0; frame < 3; ++frame) fe->Render();
    shoot();
    for (const Table::Change& k : Table::Changes()) {
      k.change(t);
      for (int frame = 0; frame < 3; ++frame) {
        fe->Render();
        shoot();
      }
    }
  }
  int compared = 0;
  for (int i = 0;; ++i) {
    const std::string want = dir / ("sdl" + std::to_string(i) + ".png");
    if (!fs::exists(want)) break;
    Png reference(want);
    ASSERT_TRUE(reference.Ok());
    for (const char* name : {"own-whole", "own-regions"}) {
      SCOPED_TRACE(testing::Message() << name << ", shot " << i);
      Png got(dir / (name + std::to_string(i) + ".png"));
      ASSERT_TRUE(got.Ok());
      EXPECT_EQ(DifferentPixels(got, reference), 0);
    }
    ++compared;
  }
  EXPECT_EQ(compared, 1 + 3 * static_cast<int>(Table::Changes().size()));
}

// At rest the window lets go of the pictures, copies and texts the frame on
// screen does not draw; when they come back they are read or made afresh and
// the window shows what it showed before.
TEST(DirtyFrame, WhatARestLetsGoComesBackTheSame) {
  TempDir dir;
  WritePictures(dir);
  Table t(dir);
  auto fe = Window(t.w, true, true);
  ASSERT_NE(fe, nullptr);
  for (int frame = 0; frame < 3; ++frame) fe->Render();
  ASSERT_TRUE(fe->SaveScreenshot(dir / "before.png", false));
  // Away: a card whose copy no other draws, the text, and the felt under everything.
  eng::Node* felt = t.w.Root()->Children().front().get();
  t.b->SetActive(false);
  felt->SetActive(false);
  t.text->SetText("Contract: 80");
  for (int frame = 0; frame < 3; ++frame) fe->Render();
  fe->WaitForEvent(0.3);  // a rest
  t.b->SetActive(true);
  felt->SetActive(true);
  t.text->SetText("Trump: <color=#FFD75A>hearts</color>");
  for (int frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE(testing::Message() << "frame " << frame << " after the rest");
    fe->Render();
    const std::string shot = dir / ("after" + std::to_string(frame) + ".png");
    ASSERT_TRUE(fe->SaveScreenshot(shot, false));
    Png before(dir / "before.png"), after(shot);
    ASSERT_TRUE(before.Ok() && after.Ok());
    EXPECT_EQ(DifferentPixels(before, after), 0);
  }
}

}  // namespace
