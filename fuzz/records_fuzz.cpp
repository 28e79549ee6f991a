// Fuzz entry for the parsers of stored and shipped text: the profile, the
// quest record and the robot roster. Built as a libFuzzer target with
// -DCOINCHE_FUZZ=ON (clang), and run briefly by the tests on every build.
#include <cstddef>
#include <cstdint>
#include <string>

#include "quests/QuestManager.h"
#include "state/Records.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (auto p = PlayerDetailFromJson(text)) {
    // Whatever was read must write and read back the same.
    auto again = PlayerDetailFromJson(ToJson(*p));
    if (!again || ToJson(*again) != ToJson(*p)) __builtin_trap();
  }
  if (auto q = QuestDataFromJson(text)) {
    auto again = QuestDataFromJson(ToJson(*q));
    if (!again || ToJson(*again) != ToJson(*q)) __builtin_trap();
  }
  (void)ParseRoster(text);
  return 0;
}
