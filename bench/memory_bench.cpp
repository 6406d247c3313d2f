// Resident memory of the program holding a picture: after opening it and
// changing to the zoom, after 20 brush strokes there, and at its peak. Each
// figure comes from a fresh process, so nothing an earlier case held counts.
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <cstdio>
#include <string>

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
  const unsigned zoom = Zoom(state);
  const QString path = Samples().Path(Width(state), Height(state), 24);
  long figures[3] = {};
  for (auto _ : state) {
    Stopwatch watch;
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(kMemoryChildFlag), QString::number(zoom), path});
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit ||
        child.exitCode() != 0) {
      state.SkipWithError("the measuring process failed");
      break;
    }
    const QString out = QString::fromLatin1(child.readAllStandardOutput());
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("opened_kib=(\\d+) strokes_kib=(\\d+) peak_kib=(\\d+)"))
            .match(out);
    if (!m.hasMatch()) {
      state.SkipWithError("the measuring process printed no figures");
      break;
    }
    for (int i = 0; i < 3; ++i) figures[i] = m.captured(i + 1).toLong();
    state.SetIterationTime(watch.Seconds());
  }
  constexpr double kMiB = 1024.0;
  state.counters["opened_MiB"] = static_cast<double>(figures[0]) / kMiB;
  state.counters["strokes_MiB"] = static_cast<double>(figures[1]) / kMiB;
  state.counters["peak_MiB"] = static_cast<double>(figures[2]) / kMiB;
}
BENCHMARK(BM_Memory)
    ->Apply(PicturesAtZooms)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int RunMemoryChild(unsigned zoom, const QString& path) {
  BenchProgram program;
  QString why;
  if (!program.Ok() || !program.Open(path, &why)) {
    std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(path), qPrintable(why));
    return 1;
  }
  program.SetZoom(zoom);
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
  if (opened < 0 || strokes < 0 || peak < 0) {
    std::fprintf(stderr, "no memory figures in /proc/self/status\n");
    return 1;
  }
  std::printf("opened_kib=%ld strokes_kib=%ld peak_kib=%ld\n", opened, strokes, peak);
  return 0;
}

}  // namespace brivo::bench
