// Undo, Redo and a selection move through the whole program. They should
// cost what the edit changed, not the picture's size: compare a small
// picture with a large one. An edit of the whole picture (a resize) is set
// against a copy of the picture's bytes.
#include <cstring>
#include <vector>

#include "bench/BenchCases.h"
#include "files/PictureResize.h"
#include "settings/ToolId.h"

namespace brivo::bench {
namespace {

constexpr Point kFrom{100, 100};
constexpr Point kTo{140, 120};
// The selected block, window pixels: 200 by 200, moved back and forth by
// kShift.
constexpr Rect kBlock{40, 40, 240, 240};
constexpr int kShift = 40;

void Drag(BenchProgram* program, Point from, Point to) {
  program->Press(from);
  program->Move(to);
  program->Release(to);
}

// A brush stroke from kFrom to kTo that changes the picture whatever an
// earlier case left there: each in a colour of its own, so that it is an
// edit, never a step of a press alone.
void FreshStroke(BenchProgram* program) {
  static int count = 0;
  ++count;
  program->Settings().m_crColor = Rgb(count % 256, 40, 255 - count % 256);
  Drag(program, kFrom, kTo);
}

// The Undo of a short brush stroke, up to the window painted again.
void BM_Undo(benchmark::State& state) {
  BenchProgram* program = ProgramFor(state);
  if (!program) return;
  program->EnsureZoom(Zoom(state));
  program->SelectTool(ID_TOOL_BRUSH);
  for (auto _ : state) {
    FreshStroke(program);
    program->Show();
    Stopwatch watch;
    program->View()->OnEditUndo();
    program->Show();
    state.SetIterationTime(watch.Seconds());
  }
}
BENCHMARK(BM_Undo)->Apply(PicturesAtZooms)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Undo)->Apply(PhotoAtZooms)->UseManualTime()->Unit(benchmark::kMicrosecond);

// One Undo and one Redo of a short brush stroke, up to the window painted
// again after each.
void BM_UndoAndRedo(benchmark::State& state) {
  BenchProgram* program = ProgramFor(state);
  if (!program) return;
  program->EnsureZoom(Zoom(state));
  program->SelectTool(ID_TOOL_BRUSH);
  FreshStroke(program);
  program->Show();
  for (auto _ : state) {
    Stopwatch watch;
    program->View()->OnEditUndo();
    program->Show();
    program->View()->OnEditRedo();
    program->Show();
    state.SetIterationTime(watch.Seconds());
  }
}
BENCHMARK(BM_UndoAndRedo)->Apply(PicturesAtZooms)->UseManualTime()->Unit(benchmark::kMicrosecond);

// One Undo and one Redo of a resize by one column, up to the window painted
// again after each; the picture is left as it was found.
void BM_ResizeUndoAndRedo(benchmark::State& state) {
  BenchProgram* program = ProgramFor(state);
  if (!program) return;
  program->EnsureZoom(1);
  CBrivoView* view = program->View();
  const Size size = program->Picture();
  view->m_nNewWidth = size.cx + 1;
  view->m_nNewHeight = size.cy;
  if (!ResizeImage(*view)) {
    state.SkipWithError("the resize was refused");
    return;
  }
  program->Show();
  for (auto _ : state) {
    Stopwatch watch;
    view->OnEditUndo();
    program->Show();
    view->OnEditRedo();
    program->Show();
    state.SetIterationTime(watch.Seconds());
  }
  view->OnEditUndo();
  program->Show();
}
BENCHMARK(BM_ResizeUndoAndRedo)
    ->ArgNames({"w", "h"})
    ->Args({4000, 3000})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The yardstick of a whole-picture edit: the picture's bytes copied once.
void BM_PictureMemcpy(benchmark::State& state) {
  BenchProgram* program = ProgramFor(state);
  if (!program) return;
  const DibStore& picture = *program->View()->ImageSurface();
  std::vector<std::uint8_t> copy(picture.BitsSize());
  for (auto _ : state) {
    std::memcpy(copy.data(), picture.Bits(), copy.size());
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PictureMemcpy)
    ->ArgNames({"w", "h"})
    ->Args({4000, 3000})
    ->Unit(benchmark::kMicrosecond);

// A 200 by 200 block (window pixels) grabbed, dragged and put down, up to the
// window painted again; back and forth, so every move is alike.
void BM_SelectionMove(benchmark::State& state) {
  BenchProgram* program = ProgramFor(state);
  if (!program) return;
  program->EnsureZoom(Zoom(state));
  program->SelectTool(ID_TOOL_SELECT);
  Drag(program, {kBlock.left, kBlock.top}, {kBlock.right, kBlock.bottom});
  program->Show();
  Point grab{(kBlock.left + kBlock.right) / 2, (kBlock.top + kBlock.bottom) / 2};
  int shift = kShift;
  for (auto _ : state) {
    const Point drop{grab.x + shift, grab.y};
    Stopwatch watch;
    Drag(program, grab, drop);
    program->Show();
    state.SetIterationTime(watch.Seconds());
    grab = drop;
    shift = -shift;
  }
  program->SelectTool(ID_TOOL_BRUSH);
}
BENCHMARK(BM_SelectionMove)->Apply(PicturesAtZooms)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A short brush stroke, then the timed Undo; with whole = 1 on the
// whole-surface updates, for comparison.
void BM_UndoAfterStroke(benchmark::State& state) {
  BenchProgram* program = ProgramFor(state);
  if (!program) return;
  program->EnsureZoom(1);
  program->SelectTool(ID_TOOL_BRUSH);
  program->View()->SetDifferentialUpdates(state.range(2) == 0);
  for (auto _ : state) {
    state.PauseTiming();
    FreshStroke(program);
    state.ResumeTiming();
    program->View()->OnEditUndo();
  }
  program->View()->SetDifferentialUpdates(true);
}
BENCHMARK(BM_UndoAfterStroke)
    ->ArgNames({"w", "h", "whole"})
    ->Args({400, 300, 0})
    ->Args({4000, 3000, 0})
    ->Args({4000, 3000, 1});

// A 60 by 40 block moved back and forth; the Undo after each move.
void BM_SelectionMoveAndUndo(benchmark::State& state) {
  BenchProgram* program = ProgramFor(state);
  if (!program) return;
  program->EnsureZoom(1);
  program->SelectTool(ID_TOOL_SELECT);
  Drag(program, {100, 100}, {160, 140});
  bool forth = true;
  for (auto _ : state) {
    Drag(program, forth ? Point{110, 110} : Point{130, 110},
         forth ? Point{130, 110} : Point{110, 110});
    program->View()->OnEditUndo();
    forth = !forth;
  }
  program->SelectTool(ID_TOOL_BRUSH);
}
BENCHMARK(BM_SelectionMoveAndUndo)->ArgNames({"w", "h"})->Args({400, 300})->Args({4000, 3000});

}  // namespace
}  // namespace brivo::bench
