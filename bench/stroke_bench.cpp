// Pointer events through the view's handlers: one move of each freehand tool
// and shape preview, a press after a stroke, a release, and the first stroke
// after a zoom change or an open. Their cost should follow what the gesture touches, not
// the picture: compare the small picture with the large one at the same zoom.
#include "bench/BenchCases.h"
#include "bench/SamplePictures.h"
#include "settings/ToolId.h"

namespace brivo::bench {
namespace {

constexpr Point kFrom{100, 100};
constexpr Point kTo{160, 130};

// The kept program of the case's picture at the case's zoom, `tool` current.
BenchProgram* Ready(benchmark::State& state, int tool) {
  BenchProgram* program = ProgramFor(state);
  if (!program) return nullptr;
  program->EnsureZoom(Zoom(state));
  program->SelectTool(tool);
  return program;
}

void ToolMove(benchmark::State& state, int tool) {
  BenchProgram* program = Ready(state, tool);
  if (program) MovesBackAndForth(*program, state, kFrom, kTo);
}

void BM_PencilMove(benchmark::State& state) {
  ToolMove(state, ID_TOOL_PENCIL);
}
void BM_BrushMove(benchmark::State& state) {
  ToolMove(state, ID_TOOL_BRUSH);
}
void BM_EraserMove(benchmark::State& state) {
  ToolMove(state, ID_TOOL_ERASER);
}
void BM_LineMove(benchmark::State& state) {
  ToolMove(state, ID_TOOL_LINE);
}
void BM_RectMove(benchmark::State& state) {
  ToolMove(state, ID_TOOL_RECT);
}
BENCHMARK(BM_PencilMove)->Apply(PicturesAtZooms)->UseRealTime();
BENCHMARK(BM_BrushMove)->Apply(PicturesAtZooms)->UseRealTime();
BENCHMARK(BM_BrushMove)->Apply(PhotoAtZooms)->UseRealTime();
BENCHMARK(BM_EraserMove)->Apply(PicturesAtZooms)->UseRealTime();
BENCHMARK(BM_LineMove)->Apply(PicturesAtZooms)->UseRealTime();
BENCHMARK(BM_RectMove)->Apply(PicturesAtZooms)->UseRealTime();

// The press that follows a brush stroke: the start of its undo step and the
// tool's start.
void BM_PressAfterStroke(benchmark::State& state) {
  BenchProgram* program = Ready(state, ID_TOOL_BRUSH);
  if (!program) return;
  program->Press(kFrom);
  for (auto _ : state) {
    program->Move(kTo);
    program->Release(kTo);
    program->Show();
    Stopwatch watch;
    program->Press(kFrom);
    state.SetIterationTime(watch.Seconds());
  }
  program->EndGesture();
  program->Show();
}
BENCHMARK(BM_PressAfterStroke)
    ->Apply(PicturesAtZooms)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The release of a one-segment brush stroke: the final dot, the window copy
// and the commit into the picture.
void BM_Release(benchmark::State& state) {
  BenchProgram* program = Ready(state, ID_TOOL_BRUSH);
  if (!program) return;
  for (auto _ : state) {
    program->Press(kFrom);
    program->Move(kTo);
    Stopwatch watch;
    program->Release(kTo);
    state.SetIterationTime(watch.Seconds());
    program->Show();
  }
}
BENCHMARK(BM_Release)->Apply(PicturesAtZooms)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Press and first move of a stroke, up to the ink shown: the seconds it
// took. The release follows, untimed.
double TimedFirstInk(BenchProgram& program) {
  Stopwatch watch;
  program.Press(kFrom);
  program.Move(kTo);
  program.Show();
  const double seconds = watch.Seconds();
  program.Release(kTo);
  program.Show();
  return seconds;
}

// The first brush stroke, up to its ink shown, after a zoom change to the
// case's zoom from the other one (4 or 1), with surfaces used before: the
// WorkSurface's tiles under the stroke are rendered afresh.
void BM_FirstStroke(benchmark::State& state) {
  BenchProgram* program = Ready(state, ID_TOOL_BRUSH);
  if (!program) return;
  const unsigned zoom = Zoom(state);
  const auto zoomChange = [&] {
    program->SetZoom(zoom == 1 ? 4 : 1);
    program->SetZoom(zoom);
  };
  // Once before, so every measured stroke finds its surfaces' pages in use.
  zoomChange();
  program->Press(kFrom);
  program->Release(kTo);
  for (auto _ : state) {
    zoomChange();
    state.SetIterationTime(TimedFirstInk(*program));
  }
}
BENCHMARK(BM_FirstStroke)->Apply(PicturesAtZooms)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same after the picture was just opened and changed from 1 to 4: what a
// user waits for between zooming into a fresh picture and seeing the first
// ink, with every tile under the stroke made for the first time. Only the
// stroke is timed, so the open before each would be repeated until the
// strokes alone fill the minimum time (thousands of opens of the small
// picture): a fixed count keeps the run short.
void BM_FirstStrokeAfterOpen(benchmark::State& state) {
  BenchProgram* program = Ready(state, ID_TOOL_BRUSH);
  if (!program) return;
  const QString path = Samples().Path(Width(state), Height(state), 24);
  for (auto _ : state) {
    if (!OpenOrSkip(*program, path, state)) break;
    program->SetZoom(Zoom(state));
    state.SetIterationTime(TimedFirstInk(*program));
  }
}
BENCHMARK(BM_FirstStrokeAfterOpen)
    ->Apply(PicturesAtZoom4)
    ->Iterations(30)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brivo::bench
