// The parsers of stored and shipped text: the profile, the quest record and
// the robot roster. Whatever is read must write and read back the same.
#include <string>

#include "FuzzEntry.h"
#include "quests/QuestManager.h"
#include "state/Records.h"

int fuzz::Records(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (auto p = PlayerDetailFromJson(text)) {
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

COINCHE_FUZZ_ENTRY(Records)
