// The clipboard on the large picture: Copy of the whole picture selected
// and Paste of an image of its size put down, each set against copies of
// the picture's bytes (BM_PictureMemcpy) plus the PNG encoding or decoding
// Qt does when another program takes or gives the image, measured here
// too. The offscreen clipboard stays in the process, so the two cases
// measure our conversion and placement alone.
#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

#include "bench/BenchCases.h"
#include "canvas/CBrivoView.h"
#include "res/ResourceIds.h"

namespace brivo::bench {
namespace {

// A picture-sized image of distinct colours, as a screenshot would be.
QImage PatternImage(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < w; ++x) row[x] = qRgb(x & 0xff, y & 0xff, (x ^ y) & 0xff);
  }
  return image;
}

QByteArray EncodePng(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// Select All, then the timed Copy: the selection's pixels in full colour
// onto the clipboard.
void BM_CopySelection(benchmark::State& state) {
  BenchProgram* program = ProgramFor(state);
  if (!program) return;
  program->EnsureZoom(1);
  CBrivoView* view = program->View();
  view->Commands().Execute(ids::ID_EDIT_SELECT_ALL);
  program->Show();
  for (auto _ : state) {
    view->Commands().Execute(ids::ID_EDIT_COPY);
    benchmark::ClobberMemory();
  }
  if (QGuiApplication::clipboard()->image().size() != QSize(Width(state), Height(state))) {
    state.SkipWithError("the clipboard does not hold the picture");
  }
  view->DestroyTracker();
  program->SelectTool(ID_TOOL_BRUSH);
  program->Show();
}
BENCHMARK(BM_CopySelection)
    ->ArgNames({"w", "h"})
    ->Args({4000, 3000})
    ->Unit(benchmark::kMillisecond);

// An image of the picture's size pasted and put down, up to the window
// painted again; the Undo after each is not timed.
void BM_PasteImage(benchmark::State& state) {
  BenchProgram* program = ProgramFor(state);
  if (!program) return;
  program->EnsureZoom(1);
  CBrivoView* view = program->View();
  QGuiApplication::clipboard()->setImage(PatternImage(Width(state), Height(state)));
  for (auto _ : state) {
    Stopwatch watch;
    view->Commands().Execute(ids::ID_EDIT_PASTE);
    view->PutDownFloating();
    program->Show();
    state.SetIterationTime(watch.Seconds());
    view->OnEditUndo();
    program->Show();
  }
  QGuiApplication::clipboard()->clear();
  program->SelectTool(ID_TOOL_BRUSH);
  program->Show();
}
BENCHMARK(BM_PasteImage)
    ->ArgNames({"w", "h"})
    ->Args({4000, 3000})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// What Qt does for another program taking the copied image as PNG.
void BM_ClipboardPngEncode(benchmark::State& state) {
  const QImage image = PatternImage(Width(state), Height(state));
  for (auto _ : state) benchmark::DoNotOptimize(EncodePng(image).size());
}
BENCHMARK(BM_ClipboardPngEncode)
    ->ArgNames({"w", "h"})
    ->Args({4000, 3000})
    ->Unit(benchmark::kMillisecond);

// What Qt does with a PNG another program offers before Paste sees it.
void BM_ClipboardPngDecode(benchmark::State& state) {
  const QByteArray png = EncodePng(PatternImage(Width(state), Height(state)));
  for (auto _ : state) benchmark::DoNotOptimize(QImage::fromData(png, "PNG").width());
}
BENCHMARK(BM_ClipboardPngDecode)
    ->ArgNames({"w", "h"})
    ->Args({4000, 3000})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brivo::bench
