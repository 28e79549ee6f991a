// Cost of writing and reading the cloud-save payload: a new profile, and one
// with a 16 KB name (the reader's string copy and the writer's prefix).
#include <benchmark/benchmark.h>

#include <string>

#include "state/CloudSave.h"

namespace {

SAVEDATA Profile(size_t nameBytes) {
  SAVEDATA s;
  if (nameBytes) s.myInfo.username.assign(nameBytes, 'x');
  return s;
}

void BM_SerializeObject(benchmark::State& state) {
  const SAVEDATA save = Profile(static_cast<size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(SerializeObject(save));
}
BENCHMARK(BM_SerializeObject)->Arg(0)->Arg(16384);

void BM_DeserializeObject(benchmark::State& state) {
  const auto bytes = SerializeObject(Profile(static_cast<size_t>(state.range(0))));
  for (auto _ : state) {
    auto read = DeserializeObject(bytes);
    if (!read.ok()) state.SkipWithError(read.error.message.c_str());
    benchmark::DoNotOptimize(read);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DeserializeObject)->Arg(0)->Arg(16384);

}  // namespace

BENCHMARK_MAIN();
