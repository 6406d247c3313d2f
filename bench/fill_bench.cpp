// The flood fill on the picture store alone: a whole large area against a
// memset of the same bytes, and a small walled area in the small and the
// large picture.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench/BenchCases.h"
#include "platform/BitmapInfo.h"
#include "platform/DibStore.h"
#include "platform/FloodFill.h"

namespace brivo::bench {
namespace {

constexpr ColorRef kRed = Rgb(255, 0, 0);

int Bits(const benchmark::State& state) {
  return static_cast<int>(state.range(0));
}

// A white picture of the case's depth and size, every byte written once.
std::unique_ptr<DibStore> WhitePicture(const benchmark::State& state) {
  BitmapInfo info = NewPictureHeader(static_cast<int>(state.range(1)),
                                     static_cast<int>(state.range(2)), Bits(state));
  int entries = 0;
  if (Bits(state) <= 8) {
    const ColorRef table[] = {kBlack, kWhite, kRed};
    for (ColorRef c : table) {
      info.bmiColors[entries++] = {static_cast<std::uint8_t>(BlueOf(c)),
                                   static_cast<std::uint8_t>(GreenOf(c)),
                                   static_cast<std::uint8_t>(RedOf(c)), 0};
    }
    info.bmiHeader.biClrUsed = static_cast<std::uint32_t>(entries);
  }
  auto store = DibStore::Create(info, entries, nullptr);
  if (!store) return nullptr;
  const std::uint8_t white = Bits(state) <= 8 ? 1 : 0xff;
  std::memset(store->Bits(), white, store->BitsSize());
  return store;
}

// Each pass fills the whole picture, red and white by turns.
void BM_FillWhole(benchmark::State& state) {
  auto store = WhitePicture(state);
  if (!store) return state.SkipWithError("no picture");
  bool red = false;
  for (auto _ : state) {
    red = !red;
    benchmark::DoNotOptimize(
        FloodFill(*store, {store->Width() / 2, store->Height() / 2}, red ? kRed : kWhite));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(store->BitsSize()));
}
BENCHMARK(BM_FillWhole)->Apply(PicturesAtDepths)->Unit(benchmark::kMillisecond);

// What the fill is held against: the picture's bytes set by memset.
void BM_MemsetPicture(benchmark::State& state) {
  auto store = WhitePicture(state);
  if (!store) return state.SkipWithError("no picture");
  int value = 0;
  for (auto _ : state) {
    std::memset(store->Bits(), ++value & 0xff, store->BitsSize());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(store->BitsSize()));
}
BENCHMARK(BM_MemsetPicture)->Apply(PicturesAtDepths)->Unit(benchmark::kMillisecond);

// A 40 x 30 area walled in black near the middle of the picture.
void BM_FillSmallArea(benchmark::State& state) {
  auto store = WhitePicture(state);
  if (!store) return state.SkipWithError("no picture");
  const Rect box = Rect::FromSize(store->Width() / 2, store->Height() / 2, 42, 32);
  for (int x = box.left; x < box.right; ++x) {
    store->SetPixelAt(x, box.top, kBlack);
    store->SetPixelAt(x, box.bottom - 1, kBlack);
  }
  for (int y = box.top; y < box.bottom; ++y) {
    store->SetPixelAt(box.left, y, kBlack);
    store->SetPixelAt(box.right - 1, y, kBlack);
  }
  bool red = false;
  for (auto _ : state) {
    red = !red;
    benchmark::DoNotOptimize(FloodFill(*store, {box.left + 10, box.top + 10}, red ? kRed : kWhite));
  }
}
BENCHMARK(BM_FillSmallArea)->Apply(PicturesAtDepths)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brivo::bench
