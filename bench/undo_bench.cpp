// Undo and a selection move through the whole program. Both should cost what
// the last gesture changed, not the picture's size: compare a small picture
// with a large one.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "app/CBrivoApp.h"
#include "app/CMainFrame.h"
#include "canvas/CBrivoView.h"

namespace brivo {
namespace {

class Program {
 public:
  Program(int w, int h) {
    app_.InitInstance({}, true);
    frame_ = app_.MainFrame();
    frame_->resize(800, 600);
    QApplication::processEvents();
    view_ = frame_->ActiveView();
    view_->viewport()->repaint();
    BitmapInfo info{};
    info.bmiHeader = {40, w, h, 1, 24, 0, 0, 0, 0, 0, 0};
    ok_ = view_->ImportImage(&info, nullptr);
    view_->viewport()->repaint();
  }
  bool Ok() const { return ok_ && view_->WorkSurface(); }
  CBrivoView* View() const { return view_; }
  CMainFrame* Frame() const { return frame_; }
  void Drag(Point from, Point to) {
    view_->OnLButtonDown(from);
    view_->OnMouseMove(to);
    view_->OnLButtonUp(to);
  }

 private:
  CBrivoApp app_;
  CMainFrame* frame_ = nullptr;
  CBrivoView* view_ = nullptr;
  bool ok_ = false;
};

// A short brush stroke (untimed), then the timed Undo; with whole = 1 the
// whole-surface updates, for comparison.
void BM_UndoAfterStroke(benchmark::State& state) {
  Program p(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (!p.Ok()) {
    state.SkipWithError("the picture could not be made");
    return;
  }
  p.View()->SetDifferentialUpdates(state.range(2) == 0);
  p.Frame()->SelectTool(ID_TOOL_BRUSH);
  for (auto _ : state) {
    state.PauseTiming();
    p.Drag({100, 100}, {140, 120});
    state.ResumeTiming();
    p.View()->OnEditUndo();
  }
}

// A 60 by 40 block moved back and forth; the Undo after each move.
void BM_SelectionMoveAndUndo(benchmark::State& state) {
  Program p(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (!p.Ok()) {
    state.SkipWithError("the picture could not be made");
    return;
  }
  p.Frame()->SelectTool(ID_TOOL_SELECT);
  p.Drag({100, 100}, {160, 140});
  bool forth = true;
  for (auto _ : state) {
    p.Drag(forth ? Point{110, 110} : Point{130, 110}, forth ? Point{130, 110} : Point{110, 110});
    p.View()->OnEditUndo();
    forth = !forth;
  }
}

void PictureSizes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"w", "h"});
  b->Args({400, 300});
  b->Args({4000, 3000});
}

BENCHMARK(BM_UndoAfterStroke)
    ->ArgNames({"w", "h", "whole"})
    ->Args({400, 300, 0})
    ->Args({4000, 3000, 0})
    ->Args({4000, 3000, 1});
BENCHMARK(BM_SelectionMoveAndUndo)->Apply(PictureSizes);

}  // namespace
}  // namespace brivo

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
