// coinche_artgen: draws every image and synthesises every sound the game loads.
//
//   coinche_artgen <out_dir> <robots.json>     generate the asset folders
//   coinche_artgen --contact-sheet <png>       all 32 faces and the back on felt
//
// Output is deterministic: no clock, no system randomness.
#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "artgen.hpp"

#ifndef COINCHE_FONT_DIR
// Used only when the build doesn't define the font folder itself, so another system can point
// elsewhere without a change here.
#define COINCHE_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace fs = std::filesystem;

namespace {

// Gives the base name of a face's file: hearts with value 7 becomes "L_7".
std::string card_name(art::Suit s, int value) { return std::string(1, art::suit_letter(s)) + "_" + std::to_string(value); }

// Turns a false return into an exception, so one image that can't be written ends the whole run
// through the catch in main.
void save(const art::Canvas& cv, const fs::path& path) {
  if (!art::save_png(cv, path.string())) throw std::runtime_error("cannot write " + path.string());
}

// Folders owned by the generator are rebuilt from scratch so no stale file
// (a renamed robot, an old card) survives: the game loads them wholesale.
fs::path fresh_dir(const fs::path& root, const char* name) {
  const fs::path p = root / name;
  fs::remove_all(p);
  fs::create_directories(p);
  return p;
}

// The roster is loaded before any folder is wiped, so if load_roster throws, the earlier output is
// still there.
int generate(const fs::path& out, const fs::path& roster_path) {
  const std::vector<art::Robot> roster = art::load_roster(roster_path.string());
  fs::create_directories(out);
  // The stamp goes first and is written back last, so a run that throws while drawing leaves none
  // behind.
  fs::remove(out / "stamp");
  art::Fonts fonts(COINCHE_FONT_DIR);
  int files = 0;

  const fs::path cards = fresh_dir(out, "Cards");
  for (art::Suit s : art::kSuits) {
    for (int v : art::kCardValues) {
      save(art::card_face(fonts, s, v), cards / (card_name(s, v) + ".png"));
      ++files;
    }
  }

  // Card back and image lists share this one folder, so names must differ across all of them: two
  // equal names would mean the same path.
  const fs::path ui = fresh_dir(out, "UI");
  save(art::card_back(), ui / "card_back.png");
  ++files;
  for (const art::NamedImage& img : art::ui_images(fonts)) {
    save(img.image, ui / (img.name + ".png"));
    ++files;
  }
  for (const art::NamedImage& img : art::lobby_images(fonts)) {
    save(img.image, ui / (img.name + ".png"));
    ++files;
  }
  for (const art::NamedImage& img : art::lobby_view_images(fonts)) {
    save(img.image, ui / (img.name + ".png"));
    ++files;
  }
  for (const art::NamedImage& img : art::trophy_images()) {
    save(img.image, ui / (img.name + ".png"));
    ++files;
  }
  for (const art::NamedImage& img : art::ad_images(fonts)) {
    save(img.image, ui / (img.name + ".png"));
    ++files;
  }
  for (const art::NamedImage& img : art::wheel_images(fonts)) {
    save(img.image, ui / (img.name + ".png"));
    ++files;
  }

  const fs::path avatars = fresh_dir(out, "Avatar");
  for (const art::Robot& r : roster) {
    save(art::robot_avatar(static_cast<uint32_t>(r.id)), avatars / ("U_" + std::to_string(r.id) + ".png"));
    ++files;
  }
  const fs::path profiles = fresh_dir(out, "ProfileAvatar");
  for (int i = 0; i < art::kProfileAvatars; ++i) {
    char name[32];
    // Two digits with a leading zero, so index 0 gives avatar_00.png. Even an eleven-character
    // number would need only 23 of the 32 bytes.
    std::snprintf(name, sizeof name, "avatar_%02d.png", i);
    save(art::profile_avatar(i), profiles / name);
    ++files;
  }

  // The web page's icons for its manifest and the home screen; not loaded by the game.
  const fs::path web = fresh_dir(out, "web");
  for (int size : {192, 512}) {
    save(art::app_icon(fonts, size, false), web / ("icon-" + std::to_string(size) + ".png"));
    save(art::app_icon(fonts, size, true), web / ("icon-maskable-" + std::to_string(size) + ".png"));
    files += 2;
  }

  const fs::path sounds = fresh_dir(out, "Sounds");
  if (!art::write_sounds(sounds.string())) throw std::runtime_error("cannot write sounds");

  // The output folder itself isn't wiped, so a robots.json from an earlier run may be there;
  // without overwrite_existing the copy would then throw.
  fs::copy_file(roster_path, out / "robots.json", fs::copy_options::overwrite_existing);

  std::ofstream stamp(out / "stamp");
  stamp << "coinche assets: " << files << " images, " << roster.size() << " robots\n";
  // An ofstream reports a failed open through its state, not by throwing, and that state lasts
  // through the insertion, so one test covers both.
  if (!stamp) throw std::runtime_error("cannot write stamp");
  std::printf("artgen: %d images, %zu robots -> %s\n", files, roster.size(), out.string().c_str());
  return 0;
}

int contact_sheet(const fs::path& png) {
  art::Fonts fonts(COINCHE_FONT_DIR);
  // Columns 0 to 7 take a suit's eight values and column 8 the back. One gap before the first card
  // and one after each make the margins even.
  constexpr int kGap = 14, kCols = 9;
  const int w = kGap + kCols * (art::kCardW + kGap);
  const int h = kGap + 4 * (art::kCardH + kGap);
  art::Canvas sheet = art::felt_table(w, h);
  int row = 0;
  for (art::Suit s : art::kSuits) {
    int col = 0;
    for (int v : art::kCardValues) {
      art::draw_at(sheet, art::card_face(fonts, s, v), kGap + col * (art::kCardW + kGap),
                   kGap + row * (art::kCardH + kGap));
      ++col;
    }
    ++row;
  }
  art::draw_at(sheet, art::card_back(), kGap + 8 * (art::kCardW + kGap), kGap);
  save(sheet, png);
  return 0;
}

// Exit code 2 marks a wrong call, as opposed to 1 for a run that failed.
int usage() {
  std::fprintf(stderr,
               "usage: coinche_artgen <out_dir> <robots.json>\n"
               "       coinche_artgen --contact-sheet <png>\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return usage();
  if (TTF_Init() != 0) {
    std::fprintf(stderr, "artgen: TTF_Init failed: %s\n", TTF_GetError());
    return 1;
  }
  int rc = 1;
  try {
    const std::string a1 = argv[1];
    // An unknown word starting with a dash gets the usage text; otherwise a mistyped option would
    // be taken for an output folder and created.
    if (a1 == "--contact-sheet") rc = contact_sheet(argv[2]);
    else if (!a1.empty() && a1[0] == '-') rc = usage();
    else rc = generate(argv[1], argv[2]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "artgen: %s\n", e.what());
    rc = 1;
  }
  // The Fonts objects are locals of generate and contact_sheet, so they are destroyed by now,
  // after a return or a throw alike. No font may be closed after TTF_Quit.
  TTF_Quit();
  return rc;
}
