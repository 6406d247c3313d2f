// The drawing context's figures and block copies on their own, without
// the view around them.
#include <benchmark/benchmark.h>

#include "platform/DrawContext.h"

namespace brivo {
namespace {

constexpr int kSide = 2048;

// One brush move at zoom 4: an 11-pixel-wide brush times four.
void BM_WideBrushSegment(benchmark::State& state) {
  auto surface = Surface::Create(kSide, kSide);
  DrawContext dc(surface.get());
  dc.SelectPen({PenStyle::Solid, static_cast<int>(state.range(0)), Rgb(20, 40, 60)});
  for (auto _ : state) {
    dc.MoveTo({300, 400});
    dc.LineTo({1700, 1100});
    benchmark::DoNotOptimize(surface->Row(700)[1000]);
  }
}
BENCHMARK(BM_WideBrushSegment)->Arg(4)->Arg(44);

// A large ellipse rubber band: wide outline and solid interior, inverted.
void BM_FilledEllipse(benchmark::State& state) {
  auto surface = Surface::Create(kSide, kSide);
  DrawContext dc(surface.get());
  dc.SelectPen({PenStyle::Solid, 8, Rgb(200, 0, 0)});
  dc.SelectFill(Fill::SolidColor(Rgb(0, 0, 200)));
  dc.SetMix(Mix::NotXorPen);
  for (auto _ : state) {
    dc.Ellipse({100, 150, 1900, 1700});
    benchmark::DoNotOptimize(surface->Row(900)[1000]);
  }
}
BENCHMARK(BM_FilledEllipse);

// A figure whose box is far larger than the surface costs only what is visible.
void BM_HugeEllipseClipped(benchmark::State& state) {
  auto surface = Surface::Create(640, 480);
  DrawContext dc(surface.get());
  dc.SelectPen({PenStyle::Solid, 3, Rgb(0, 0, 0)});
  for (auto _ : state) {
    dc.Ellipse({-2000000000, -1000000, 2000000000, 1000400});
    benchmark::DoNotOptimize(surface->Row(200)[100]);
  }
}
BENCHMARK(BM_HugeEllipseClipped);

// The window refresh after every stylus move: plain and zoomed copies.
void BM_WindowRefresh(benchmark::State& state) {
  const int zoom = static_cast<int>(state.range(0));
  auto work = Surface::Create(kSide, kSide);
  auto window = Surface::Create(1024, 768);
  for (auto _ : state) {
    if (zoom == 1) {
      CopyBlock(*window, {0, 0}, {1024, 768}, *work, {100, 100});
    } else {
      CopyBlockScaled(*window, {0, 0, 1024, 768}, *work,
                      Rect::FromSize(100, 100, 1024 / zoom, 768 / zoom));
    }
    benchmark::DoNotOptimize(window->Row(300)[300]);
  }
  state.SetItemsProcessed(state.iterations() * 1024 * 768);
}
BENCHMARK(BM_WindowRefresh)->Arg(1)->Arg(4);

// The commit at zoom 4: the zoomed work surface shrunk onto the picture.
void BM_ShrinkCommit(benchmark::State& state) {
  auto work = Surface::Create(kSide, kSide);
  auto picture = Surface::Create(kSide / 4, kSide / 4);
  for (auto _ : state) {
    CopyBlockScaled(*picture, picture->Bounds(), *work, work->Bounds());
    benchmark::DoNotOptimize(picture->Row(10)[10]);
  }
  state.SetItemsProcessed(state.iterations() * (kSide / 4) * (kSide / 4));
}
BENCHMARK(BM_ShrinkCommit);

}  // namespace
}  // namespace brivo
