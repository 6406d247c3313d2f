// Every zoom level from 12.5 % to 3200 %: a step to it from the level below
// (Ctrl+plus), the first stroke after it, and fit-to-window against 100 %.
// The work should follow the visible area, not the picture.
#include "bench/BenchCases.h"
#include "bench/SamplePictures.h"
#include "settings/ZoomLevel.h"

namespace brivo::bench {
namespace {

// Inside the small picture at every level (a 50 × 38 window area at an
// eighth), so that both pictures take the same stroke.
constexpr Point kFrom{10, 10};
constexpr Point kTo{40, 30};

void BM_LevelChange(benchmark::State& state) {
  BenchProgram* program = ProgramFor(state);
  if (!program) return;
  const ZoomLevel to = LevelOf(state);
  program->SetZoomLevel(LevelBefore(to));
  program->SetZoomLevel(to);
  for (auto _ : state) {
    program->SetZoomLevel(LevelBefore(to));
    Stopwatch watch;
    program->SetZoomLevel(to);
    state.SetIterationTime(watch.Seconds());
  }
}
BENCHMARK(BM_LevelChange)->Apply(PicturesAtLevels)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelChange)
    ->Apply(FillingPicturesUpToFullSize)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Press and first move of a brush stroke up to its ink shown, right after
// the step to the level.
void BM_LevelFirstStroke(benchmark::State& state) {
  BenchProgram* program = ProgramFor(state);
  if (!program) return;
  program->SelectTool(ID_TOOL_BRUSH);
  const ZoomLevel to = LevelOf(state);
  for (auto _ : state) {
    program->SetZoomLevel(LevelBefore(to));
    program->SetZoomLevel(to);
    Stopwatch watch;
    program->Press(kFrom);
    program->Move(kTo);
    program->Show();
    state.SetIterationTime(watch.Seconds());
    program->Release(kTo);
    program->Show();
  }
}
BENCHMARK(BM_LevelFirstStroke)
    ->Apply(PicturesAtLevels)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The large picture shown whole by Fit to Window, from 100 %; and shown at
// 100 %, from the fit.
void ShowLarge(benchmark::State& state, bool fit) {
  BenchProgram* program = ProgramFor(state);
  if (!program) return;
  for (auto _ : state) {
    fit ? program->ZoomActual() : program->ZoomFit();
    Stopwatch watch;
    fit ? program->ZoomFit() : program->ZoomActual();
    state.SetIterationTime(watch.Seconds());
  }
}
void BM_FitToWindow(benchmark::State& state) {
  ShowLarge(state, true);
}
void BM_ActualSize(benchmark::State& state) {
  ShowLarge(state, false);
}
BENCHMARK(BM_FitToWindow)
    ->ArgNames({"w", "h"})
    ->Args({kLargeWidth, kLargeHeight})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ActualSize)
    ->ArgNames({"w", "h"})
    ->Args({kLargeWidth, kLargeHeight})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brivo::bench
