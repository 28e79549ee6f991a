// The cloud-save reader on hostile bytes: whatever it reads, the writer writes
// in a form that reads back and writes again to the same bytes, and a profile
// it takes comes back the same through our own writer.
#include <span>
#include <vector>

#include "FuzzEntry.h"
#include "platform/Nrbf.h"
#include "state/CloudSave.h"

int fuzz::Nrbf(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  const auto doc = eng::nrbf::Read(bytes);
  if (doc.ok()) {
    const auto once = eng::nrbf::Write(*doc.value);
    const auto again = eng::nrbf::Read(once);
    if (!again.ok() || eng::nrbf::Write(*again.value) != once) __builtin_trap();
  }
  const auto save = DeserializeObject(bytes);
  if (save.ok()) {
    if (!doc.ok()) __builtin_trap();
    const auto back = DeserializeObject(SerializeObject(*save.value));
    if (!back.ok() || ToJson(back.value->myInfo) != ToJson(save.value->myInfo)) __builtin_trap();
  }
  return 0;
}

COINCHE_FUZZ_ENTRY(Nrbf)
