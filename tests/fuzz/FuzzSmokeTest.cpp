// A short run of every fuzz entry over mutations of its seed corpus, so the
// parsers meet hostile bytes on every build, sanitizers on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "../../fuzz/FuzzEntry.h"
#include "platform/Log.h"

namespace {

// Makes one to six random edits: overwrite, insert or erase bytes, cut the tail off, or repeat a
// stretch. The generator is passed by reference so that each call carries on its sequence.
std::string Mutate(std::string s, std::mt19937& rng) {
  std::uniform_int_distribution<int> op(0, 4), byte(0, 255);
  int edits = 1 + static_cast<int>(rng() % 6);
  for (int i = 0; i < edits; ++i) {
    // The position may equal the size, which lets an insert append. Overwriting and erasing need a
    // real byte there, so they check first and otherwise do nothing.
    size_t at = s.empty() ? 0 : rng() % (s.size() + 1);
    switch (op(rng)) {
      case 0: if (at < s.size()) s[at] = static_cast<char>(byte(rng)); break;
      case 1: s.insert(at, 1, static_cast<char>(byte(rng))); break;
      case 2: if (at < s.size()) s.erase(at, 1 + rng() % 8); break;
      case 3: s = s.substr(0, at); break;
      // Repeats up to 16 bytes in place: "abcd" at 1 with length 2 becomes "abcbcd".
      default: s.insert(at, s.substr(at, 1 + rng() % 16)); break;
    }
  }
  return s;
}

std::vector<std::string> Seeds(const std::string& entry) {
  std::vector<std::string> out;
  for (const auto& f : std::filesystem::directory_iterator(std::string(COINCHE_FUZZ_CORPUS) + "/" + entry)) {
    std::ifstream in(f.path(), std::ios::binary);
    out.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return out;
}

// The corpus name is both the folder the seeds come from and the name of the test case, so it must
// stay a valid test name.
struct Entry {
  const char* corpus;
  int (*run)(const uint8_t*, size_t);
  int rounds;  // the file-backed entries are slower per input
};

class FuzzSmoke : public testing::TestWithParam<Entry> {};

TEST_P(FuzzSmoke, SurvivesMutatedSeeds) {
  eng::log::SetEcho(false);
  const auto seeds = Seeds(GetParam().corpus);
  // Must be fatal, since the loop below takes a remainder by the number of seeds.
  ASSERT_FALSE(seeds.empty()) << "no seeds for " << GetParam().corpus;
  // A fixed seed keeps the random sequence the same from run to run, so a crash can be met again.
  std::mt19937 rng(1234);
  // The seeds go in unchanged first, so a failure on good input shows up before any mutation.
  for (const auto& s : seeds) GetParam().run(reinterpret_cast<const uint8_t*>(s.data()), s.size());
  for (int i = 0; i < GetParam().rounds; ++i) {
    // Takes the seeds in turn: with 7 of them, round 299 mutates seed 299 % 7 = 5.
    std::string input = Mutate(seeds[i % seeds.size()], rng);
    GetParam().run(reinterpret_cast<const uint8_t*>(input.data()), input.size());
  }
}

INSTANTIATE_TEST_SUITE_P(Entries, FuzzSmoke,
                         testing::Values(Entry{"records", fuzz::Records, 4000}, Entry{"store", fuzz::Store, 300},
                                         Entry{"cmdline", fuzz::CommandLine, 4000},
                                         Entry{"dates", fuzz::Dates, 4000}, Entry{"assets", fuzz::Assets, 1000},
                                         Entry{"nrbf", fuzz::Nrbf, 4000}, Entry{"games", fuzz::Games, 300},
                                         Entry{"gamelog", fuzz::GameLog, 2000}),
                         [](const testing::TestParamInfo<Entry>& i) { return std::string(i.param.corpus); });

}  // namespace
