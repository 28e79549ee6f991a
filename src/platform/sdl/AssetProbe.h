// Reads an asset's bytes the way the front end does (picture, font, sound),
// without a window or a sound device, and tells whether it would load.
#pragma once
#include <string>
#include <string_view>

namespace eng::sdl {

enum class AssetKind { Picture, Font, Sound };

// True when `bytes` load as that kind of asset; false with *why otherwise.
bool ProbeAsset(AssetKind kind, std::string_view bytes, std::string* why);

}  // namespace eng::sdl
