// The asset readers behind COINCHE_ASSETS: the PNG size the layout reads, and
// pictures, fonts and sounds as the front end loads them. The first byte picks
// the reader.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "FuzzEntry.h"
#include "platform/Resources.h"
#include "platform/sdl/AssetProbe.h"

int fuzz::Assets(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string why;
  switch (data[0] % 4) {
    case 0: {
      static const std::string path = "/tmp/coinche-asset-fuzz-" + std::to_string(getpid()) + ".png";
      { std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes; }
      int w = -1, h = -1;
      if (eng::ReadPngSize(path, w, h) && (w < 0 || h < 0)) __builtin_trap();
      std::remove(path.c_str());
      break;
    }
    case 1:
      (void)eng::sdl::ProbeAsset(eng::sdl::AssetKind::Picture, bytes, &why);
      break;
    case 2:
      (void)eng::sdl::ProbeAsset(eng::sdl::AssetKind::Font, bytes, &why);
      break;
    default:
      (void)eng::sdl::ProbeAsset(eng::sdl::AssetKind::Sound, bytes, &why);
      break;
  }
  return 0;
}

COINCHE_FUZZ_ENTRY(Assets)
