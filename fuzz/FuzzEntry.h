// Each fuzz entry is a plain function, so the smoke test links them all into
// one program; a libFuzzer build (COINCHE_LIBFUZZER) turns one file's entry
// into that program's LLVMFuzzerTestOneInput.
#pragma once
#include <cstddef>
#include <cstdint>

namespace fuzz {
int Records(const uint8_t* data, size_t size);
int Store(const uint8_t* data, size_t size);
int CommandLine(const uint8_t* data, size_t size);
int Dates(const uint8_t* data, size_t size);
int Assets(const uint8_t* data, size_t size);
int Nrbf(const uint8_t* data, size_t size);
int Games(const uint8_t* data, size_t size);
int GameLog(const uint8_t* data, size_t size);
}  // namespace fuzz

#ifdef COINCHE_LIBFUZZER
#define COINCHE_FUZZ_ENTRY(fn) \
  extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return fuzz::fn(data, size); }
#else
#define COINCHE_FUZZ_ENTRY(fn)
#endif
