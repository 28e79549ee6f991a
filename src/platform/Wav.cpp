/*
 * Walks the chunk headers of a WAV held in memory without reading samples, and accepts at the
 * first data chunk that fits, leaving anything after it unexamined.
 */
#include "platform/Wav.h"

#include <cstdint>

namespace eng {
namespace {

// Going through unsigned char keeps a byte such as 0xFF from sign-extending over the higher bits.
uint32_t Le32(std::string_view b, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

bool Fail(std::string* why, const std::string& text) {
  if (why) *why = text;
  return false;
}

}  // namespace

bool WavLooksWhole(std::string_view b, std::string* why) {
  if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE")
    return Fail(why, "not a RIFF/WAVE file");
  bool format = false;
  size_t at = 12;
  while (at + 8 <= b.size()) {
    const std::string_view id = b.substr(at, 4);
    const uint64_t size = Le32(b, at + 4);
    // Comparing with the bytes left, in 64 bits, means a huge claimed size cannot wrap around.
    const uint64_t left = b.size() - at - 8;
    if (size > left)
      return Fail(why, "chunk \"" + std::string(id) + "\" claims " + std::to_string(size) + " bytes; " +
                           std::to_string(left) + " remain");
    if (id == "fmt ") {
      if (size < 16) return Fail(why, "the format chunk is too short");
      format = true;
    } else if (id == "data") {
      if (!format) return Fail(why, "samples before the format chunk");
      return true;
    }
    // A 5-byte chunk advances by 8 + 5 + 1 = 14.
    at += 8 + size + (size & 1);  // chunks are padded to an even length
  }
  return Fail(why, format ? "no data chunk" : "no format chunk");
}

}  // namespace eng
