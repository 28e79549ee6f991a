// A short run of the fuzz entries over mutations of real inputs, so the
// parsers meet hostile bytes on every build, sanitizers on.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

std::string Mutate(std::string s, std::mt19937& rng) {
  std::uniform_int_distribution<int> op(0, 4), byte(0, 255);
  int edits = 1 + static_cast<int>(rng() % 6);
  for (int i = 0; i < edits; ++i) {
    size_t at = s.empty() ? 0 : rng() % (s.size() + 1);
    switch (op(rng)) {
      case 0: if (at < s.size()) s[at] = static_cast<char>(byte(rng)); break;
      case 1: s.insert(at, 1, static_cast<char>(byte(rng))); break;
      case 2: if (at < s.size()) s.erase(at, 1 + rng() % 8); break;
      case 3: s = s.substr(0, at); break;
      default: s.insert(at, s.substr(at, 1 + rng() % 16)); break;
    }
  }
  return s;
}

TEST(FuzzSmoke, RecordParsersSurviveMutatedInput) {
  const std::vector<std::string> seeds = {
      R"({"userId":0,"username":"Guest","chip":50000,"highestChip":0,"gamePlay":0,"gameWon":0,"isFBLogin":false})",
      R"({"DailyQuest":[{"Name":"Play Games","questType":0,"Bonus":1500,"TargetValue":10,"AchievedValue":0,"isCompleted":false}],"MilestoneQuest":[]})",
      R"([{"id":1001,"un":"Amelie","chip":"4200000"},{"id":1002,"un":"Bo","chip":3100000}])",
      R"({"chip":9223372036854775807,"gamePlay":-2147483649,"username":"\ud83d\ude00"})",
  };
  eng::log::SetEcho(false);
  std::mt19937 rng(1234);
  for (int i = 0; i < 4000; ++i) {
    std::string input = Mutate(seeds[i % seeds.size()], rng);
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
  }
}

}  // namespace
