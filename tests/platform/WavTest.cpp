// A WAV's chunk layout is checked before the decoder sees it: a damaged
// header claiming more than the file holds is refused with its reason.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/Wav.h"

namespace {

// Writes the lowest byte first, the order RIFF sizes use, whatever the machine's own order: 16
// becomes the bytes 16, 0, 0, 0.
std::string Le32(uint32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  return s;
}

// The claimed size is separate from the body so that a test can build a header that lies about its
// length.
std::string Chunk(const std::string& id, const std::string& body, uint32_t claimed) {
  return id + Le32(claimed) + body;
}

// The RIFF size counts the four letters of WAVE plus the chunks, but not the eight bytes before
// them.
std::string Wav(const std::string& chunks) { return "RIFF" + Le32(4 + chunks.size()) + "WAVE" + chunks; }

const std::string kFmt = Chunk("fmt ", std::string(16, '\1'), 16);

TEST(WavCheck, EveryChunkMustFitAndTheFormatComeFirst) {
  struct Case {
    const char* why;
    std::string bytes;
    bool whole;
    const char* reason;
  };
  // The padding byte after the 3-byte LIST chunk is not part of its claimed size, so the check
  // must step over it to find the data chunk.
  const Case cases[] = {
      {"a plain file", Wav(kFmt + Chunk("data", "abcd", 4)), true, ""},
      {"an odd chunk padded before the data", Wav(kFmt + Chunk("LIST", "xyz", 3) + std::string(1, '\0') + Chunk("data", "ab", 2)), true,
       ""},
      {"a data size of 4 GiB in a 17-byte file", "RIFF" + Le32(9) + "WAVE" + "data" + Le32(0xFFFFFFF0) + "x", false,
       "claims 4294967280 bytes"},
      {"a format chunk cut short", Wav(Chunk("fmt ", "abcd", 4) + Chunk("data", "ab", 2)), false, "too short"},
      {"samples before the format", Wav(Chunk("data", "ab", 2) + kFmt), false, "before the format"},
      {"no data at all", Wav(kFmt), false, "no data chunk"},
      {"not a WAV", "OggS and more bytes", false, "not a RIFF/WAVE"},
      {"nothing", "", false, "not a RIFF/WAVE"},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_EQ(eng::WavLooksWhole(c.bytes, &why), c.whole) << c.why;
    // The reason is compared only for refused files, and only as a part of the message.
    if (!c.whole) {
      EXPECT_NE(why.find(c.reason), std::string::npos) << c.why << ": " << why;
    }
  }
}

}  // namespace
