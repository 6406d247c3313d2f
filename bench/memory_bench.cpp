// Resident memory of the program holding a picture: after opening it and
// changing to the zoom, after 20 brush strokes there, and at its peak. Each
// figure comes from a fresh process, so nothing an earlier case held counts.
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/BenchCases.h"
#include "bench/MemoryChild.h"
#include "bench/SamplePictures.h"
#include "settings/ToolId.h"

namespace brivo::bench {
namespace {

// A figure of /proc/self/status in KiB, or -1.
long StatusKib(const char* field) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly | QIODevice::Text)) return -1;
  const QByteArray prefix = QByteArray(field) + ':';
  for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
    if (!line.startsWith(prefix)) continue;
    bool ok = false;
    const long kib = line.mid(prefix.size()).trimmed().split(' ').first().toLong(&ok);
    return ok ? kib : -1;
  }
  return -1;
}

constexpr int kStrokes = 20;
constexpr int kMovesPerStroke = 20;

void BM_Memory(benchmark::State& state) {
  const QString path = Samples().Path(Width(state), Height(state), 24);
  MeasureInChild(state, {QString::fromLatin1(kMemoryChildFlag), QString::number(Zoom(state)), path},
                 {"opening", "opened", "strokes", "peak"});
}
BENCHMARK(BM_Memory)
    ->Apply(PicturesAtZooms)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memory)
    ->Apply(PhotoAtZooms)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The memory child at each level (BM_Memory has 1 and 4).
void BM_MemoryAtLevel(benchmark::State& state) {
  const QString path = Samples().Path(Width(state), Height(state), 24);
  const ZoomLevel z = LevelOf(state);
  MeasureInChild(
      state,
      {QString::fromLatin1(kMemoryChildFlag), QStringLiteral("%1/%2").arg(z.num).arg(z.den), path},
      {"opened", "strokes", "peak"});
}
BENCHMARK(BM_MemoryAtLevel)
    ->Apply(PicturesAtLevels)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// 100 brush strokes across the large picture, all kept in the history.
void BM_HistoryMemory(benchmark::State& state) {
  const QString path = Samples().Path(Width(state), Height(state), 24);
  MeasureInChild(state, {QString::fromLatin1(kHistoryChildFlag), path},
                 {"opened", "strokes", "history"});
}
BENCHMARK(BM_HistoryMemory)
    ->ArgNames({"w", "h"})
    ->Args({kLargeWidth, kLargeHeight})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

void MeasureInChild(benchmark::State& state, const QStringList& arguments,
                    const std::vector<const char*>& names) {
  std::vector<long> figures(names.size());
  for (auto _ : state) {
    Stopwatch watch;
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit ||
        child.exitCode() != 0) {
      state.SkipWithError("the measuring process failed");
      return;
    }
    const QString out = QString::fromLatin1(child.readAllStandardOutput());
    for (std::size_t i = 0; i < names.size(); ++i) {
      const QRegularExpressionMatch m =
          QRegularExpression(QStringLiteral("%1_kib=(\\d+)").arg(QLatin1String(names[i])))
              .match(out);
      if (!m.hasMatch()) {
        state.SkipWithError("the measuring process printed no figures");
        return;
      }
      figures[i] = m.captured(1).toLong();
    }
    state.SetIterationTime(watch.Seconds());
  }
  constexpr double kMiB = 1024.0;
  for (std::size_t i = 0; i < names.size(); ++i)
    state.counters[std::string(names[i]) + "_MiB"] = static_cast<double>(figures[i]) / kMiB;
}

int RunMemoryChild(ZoomLevel zoom, const QString& path) {
  BenchProgram program;
  QString why;
  if (!program.Ok() || !program.Open(path, &why)) {
    std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(path), qPrintable(why));
    return 1;
  }
  // The most the open took, before anything else could add to it.
  const long openPeak = StatusKib("VmHWM");
  program.SetZoomLevel(zoom);
  const long opened = StatusKib("VmRSS");
  program.SelectTool(ID_TOOL_BRUSH);
  // Strokes side by side across the window, each one shown as it goes.
  for (int i = 0; i < kStrokes; ++i) {
    const Point a{20 + 15 * i, 20};
    const Point b{a.x + 60, 260};
    program.Press(a);
    for (int m = 1; m <= kMovesPerStroke; ++m) {
      program.Move(
          {a.x + (b.x - a.x) * m / kMovesPerStroke, a.y + (b.y - a.y) * m / kMovesPerStroke});
      program.Show();
    }
    program.Release(b);
    program.Show();
  }
  const long strokes = StatusKib("VmRSS");
  const long peak = StatusKib("VmHWM");
  if (openPeak < 0 || opened < 0 || strokes < 0 || peak < 0) {
    std::fprintf(stderr, "no memory figures in /proc/self/status\n");
    return 1;
  }
  std::printf("opening_kib=%ld opened_kib=%ld strokes_kib=%ld peak_kib=%ld\n", openPeak, opened,
              strokes, peak);
  return 0;
}

int RunHistoryChild(const QString& path) {
  constexpr int kHistoryStrokes = 100;
  BenchProgram program;
  QString why;
  if (!program.Ok() || !program.Open(path, &why)) {
    std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(path), qPrintable(why));
    return 1;
  }
  program.Show();
  const long opened = StatusKib("VmRSS");
  program.SelectTool(ID_TOOL_BRUSH);
  // Slanting strokes from the top edge to the bottom one, side by side
  // across the whole width, the view scrolled to none of them.
  const Size size = program.Picture();
  for (int i = 0; i < kHistoryStrokes; ++i) {
    const Point a{i * (size.cx - 200) / kHistoryStrokes, 0};
    const Point b{a.x + 200, size.cy - 1};
    program.Press(a);
    for (int m = 1; m <= kMovesPerStroke; ++m) {
      program.Move(
          {a.x + (b.x - a.x) * m / kMovesPerStroke, a.y + (b.y - a.y) * m / kMovesPerStroke});
    }
    program.Release(b);
    program.Show();
  }
  const long strokes = StatusKib("VmRSS");
  const History& history = program.View()->GetPicture().Edits();
  if (history.Count() != kHistoryStrokes) {
    std::fprintf(stderr, "the history kept %zu strokes\n", history.Count());
    return 1;
  }
  std::printf("opened_kib=%ld strokes_kib=%ld history_kib=%zu\n", opened, strokes,
              history.Bytes() / 1024);
  return opened < 0 || strokes < 0 ? 1 : 0;
}

}  // namespace brivo::bench
