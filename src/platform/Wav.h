// A check of a WAV file's chunk layout before any decoder sees it: a damaged
// header that claims gigabytes of samples must be refused, not allocated.
#pragma once
#include <string>
#include <string_view>

namespace eng {

// True when `bytes` is a RIFF/WAVE file whose every chunk fits in the file,
// with a "fmt " chunk of at least 16 bytes before its "data" chunk; false
// with *why otherwise.
bool WavLooksWhole(std::string_view bytes, std::string* why);

}  // namespace eng
