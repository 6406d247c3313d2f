// Flips and rotations of the whole large picture in its own depth, against
// a memcpy of the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/SamplePictures.h"
#include "platform/BitmapInfo.h"
#include "platform/DibStore.h"
#include "platform/PixelTransform.h"

namespace brivo::bench {
namespace {

// A picture of the case's depth whose bytes are all written.
std::unique_ptr<DibStore> FilledPicture(const benchmark::State& state) {
  const int bits = static_cast<int>(state.range(0));
  BitmapInfo info = NewPictureHeader(kLargeWidth, kLargeHeight, bits);
  auto store = DibStore::Create(info, bits <= 8 ? 1 << bits : 0, nullptr);
  if (!store) return nullptr;
  for (std::size_t i = 0; i < store->BitsSize(); ++i) {
    store->Bits()[i] = static_cast<std::uint8_t>(i * 7);
  }
  return store;
}

void Depths(benchmark::internal::Benchmark* b) {
  b->ArgNames({"bits", "turn"});
  for (int bits : {24, 8, 32}) {
    for (int turn = 0; turn < 5; ++turn) b->Args({bits, turn});
  }
}

// The whole turned picture made, as the command makes it.
void BM_TurnPicture(benchmark::State& state) {
  auto store = FilledPicture(state);
  if (!store) return state.SkipWithError("no picture");
  const auto turn = static_cast<Turn>(state.range(1));
  for (auto _ : state) {
    auto turned = TurnedPicture(*store, turn, nullptr);
    benchmark::DoNotOptimize(turned->Bits());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(store->BitsSize()));
}
BENCHMARK(BM_TurnPicture)->Apply(Depths)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same turn into a picture already had: the pixel work alone, without
// the new picture's memory.
void BM_TurnIntoPicture(benchmark::State& state) {
  auto store = FilledPicture(state);
  if (!store) return state.SkipWithError("no picture");
  const auto turn = static_cast<Turn>(state.range(1));
  const Size size = TurnedSize({store->Width(), store->Height()}, turn);
  auto turned = DibStore::CreateSized(*store, size.cx, size.cy, nullptr);
  if (!turned) return state.SkipWithError("no picture");
  for (auto _ : state) {
    TurnBlock(*store, {0, 0, store->Width(), store->Height()}, turn, *turned, {0, 0});
    benchmark::DoNotOptimize(turned->Bits());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(store->BitsSize()));
}
BENCHMARK(BM_TurnIntoPicture)->Apply(Depths)->Unit(benchmark::kMillisecond)->UseRealTime();

// The yardstick: the picture's bytes copied once into memory already had.
void BM_TurnYardstick(benchmark::State& state) {
  auto store = FilledPicture(state);
  if (!store) return state.SkipWithError("no picture");
  std::vector<std::uint8_t> copy(store->BitsSize());
  for (auto _ : state) {
    std::memcpy(copy.data(), store->Bits(), copy.size());
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(store->BitsSize()));
}
// The same copy into memory had afresh, as a new picture must be: its
// pages are first touched by the copy.
void BM_TurnFreshYardstick(benchmark::State& state) {
  auto store = FilledPicture(state);
  if (!store) return state.SkipWithError("no picture");
  for (auto _ : state) {
    auto fresh = DibStore::CreateSized(*store, store->Width(), store->Height(), nullptr);
    std::memcpy(fresh->Bits(), store->Bits(), store->BitsSize());
    benchmark::DoNotOptimize(fresh->Bits());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(store->BitsSize()));
}
BENCHMARK(BM_TurnFreshYardstick)
    ->ArgNames({"bits", "turn"})
    ->Args({24, 0})
    ->Args({8, 0})
    ->Args({32, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK(BM_TurnYardstick)
    ->ArgNames({"bits", "turn"})
    ->Args({24, 0})
    ->Args({8, 0})
    ->Args({32, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace brivo::bench
