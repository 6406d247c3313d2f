// A zoom change as the options panel makes it: the zoom set, the canvas laid
// out again and the window shown. Its work should follow the visible area,
// not the picture.
#include "bench/BenchCases.h"
#include "bench/SamplePictures.h"

namespace brivo::bench {
namespace {

// To the case's zoom from the other one (1 or 4), both shown before.
void BM_ZoomChange(benchmark::State& state) {
  BenchProgram* program = ProgramFor(state);
  if (!program) return;
  const unsigned to = Zoom(state);
  const unsigned from = to == 1 ? 4 : 1;
  program->SetZoom(from);
  program->SetZoom(to);
  for (auto _ : state) {
    program->SetZoom(from);
    Stopwatch watch;
    program->SetZoom(to);
    state.SetIterationTime(watch.Seconds());
  }
}
BENCHMARK(BM_ZoomChange)->Apply(PicturesAtZooms)->UseManualTime()->Unit(benchmark::kMillisecond);

// From 1 to 4 for the first time after the picture was opened.
void BM_FirstZoomChange(benchmark::State& state) {
  BenchProgram* program = ProgramFor(state);
  if (!program) return;
  const QString path = Samples().Path(Width(state), Height(state), 24);
  for (auto _ : state) {
    if (!OpenOrSkip(*program, path, state)) break;
    Stopwatch watch;
    program->SetZoom(Zoom(state));
    state.SetIterationTime(watch.Seconds());
  }
}
BENCHMARK(BM_FirstZoomChange)
    ->Apply(PicturesAtZoom4)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brivo::bench
