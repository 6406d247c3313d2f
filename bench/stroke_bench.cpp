// One freehand move through the whole program: the segment, the window copy
// and, for the pencil, the commit. Its cost should follow the segment, not
// the picture: compare a small picture with a large one at the same zoom.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QStringList>

#include "app/CBrivoApp.h"
#include "app/CMainFrame.h"
#include "canvas/CBrivoView.h"

namespace brivo {
namespace {

// The program with a w by h picture at a zoom, a stroke of `tool` pending.
class StrokeInProgress {
 public:
  StrokeInProgress(int tool, int w, int h, unsigned zoom) {
    app_.InitInstance({}, true);
    CMainFrame* frame = app_.MainFrame();
    frame->resize(800, 600);
    QApplication::processEvents();
    view_ = frame->ActiveView();
    view_->viewport()->repaint();
    BitmapInfo info{};
    info.bmiHeader = {40, w, h, 1, 24, 0, 0, 0, 0, 0, 0};
    ok_ = view_->ImportImage(&info, nullptr);
    frame->Settings().m_nZoom = zoom;
    view_->RelayoutCanvas();
    frame->SelectTool(tool);
    view_->viewport()->repaint();
    view_->OnLButtonDown({100, 100});
  }
  ~StrokeInProgress() { view_->OnLButtonUp({100, 100}); }
  bool Ok() const { return ok_ && view_->WorkSurface(); }
  // Back and forth between two points, so every move draws the same segment.
  void Move() {
    forth_ = !forth_;
    view_->OnMouseMove(forth_ ? Point{160, 130} : Point{100, 100});
  }
  const Surface& Window() const { return *view_->WindowImage(); }

 private:
  CBrivoApp app_;
  CBrivoView* view_ = nullptr;
  bool ok_ = false;
  bool forth_ = false;
};

void StrokeMove(benchmark::State& state, int tool) {
  const int w = static_cast<int>(state.range(0));
  const int h = static_cast<int>(state.range(1));
  StrokeInProgress stroke(tool, w, h, static_cast<unsigned>(state.range(2)));
  if (!stroke.Ok()) {
    state.SkipWithError("the picture could not be made");
    return;
  }
  for (auto _ : state) {
    stroke.Move();
    benchmark::DoNotOptimize(stroke.Window().Row(110)[120]);
  }
}

void BM_BrushMove(benchmark::State& state) {
  StrokeMove(state, ID_TOOL_BRUSH);
}
void BM_PencilMove(benchmark::State& state) {
  StrokeMove(state, ID_TOOL_PENCIL);
}

// Picture width, height, zoom.
void PictureSizes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"w", "h", "zoom"});
  for (int zoom : {1, 4}) {
    b->Args({400, 300, zoom});
    b->Args({4000, 3000, zoom});
  }
}

BENCHMARK(BM_BrushMove)->Apply(PictureSizes);
BENCHMARK(BM_PencilMove)->Apply(PictureSizes);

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
