// Open and save of a large PNG and JPEG through the view, beside Qt's own
// reader and writer on the same file at the same settings (libpng's
// default compression; JPEG quality 90). Ours writes as every save does:
// a temporary file, synced, renamed over the old one; Qt's writes through
// QSaveFile, which does the same.
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>
#include <mutex>

#include "bench/BenchCases.h"
#include "bench/MemoryChild.h"
#include "bench/SamplePictures.h"
#include "files/FileCommands.h"

namespace brivo::bench {
namespace {

struct Kind {
  PictureFormat format;
  const char* qt;
};

constexpr Kind kKinds[] = {{PictureFormat::kPng, "png"}, {PictureFormat::kJpeg, "jpeg"}};

const Kind& KindOf(const benchmark::State& state) {
  return kKinds[state.range(0)];
}

// The large 24-bit sample written once in each format by Qt.
QString SamplePath(const benchmark::State& state) {
  const Kind& kind = KindOf(state);
  const QString path = Samples().Folder() + QStringLiteral("/picture-%1x%2.%3")
                                                .arg(kLargeWidth)
                                                .arg(kLargeHeight)
                                                .arg(QLatin1String(kind.qt));
  static std::mutex made;
  const std::lock_guard lock(made);
  if (!QFile::exists(path)) {
    QImageWriter writer(path, kind.qt);
    writer.setQuality(90);
    writer.write(QImage(Samples().Path(kLargeWidth, kLargeHeight, 24), "BMP"));
  }
  return path;
}

QString TargetPath(const benchmark::State& state, const char* who) {
  return Samples().Folder() +
         QStringLiteral("/saved-%1.%2").arg(QLatin1String(who), QLatin1String(KindOf(state).qt));
}

// The file to the picture shown, replacing the same picture opened before.
void BM_OpenPicture(benchmark::State& state) {
  TimeOpens(state, SamplePath(state));
}
BENCHMARK(BM_OpenPicture)
    ->DenseRange(0, 1)
    ->ArgName("format")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_QImageReadPicture(benchmark::State& state) {
  const QString path = SamplePath(state);
  for (auto _ : state) {
    QImageReader reader(path, KindOf(state).qt);
    QImage image;
    if (!reader.read(&image)) {
      state.SkipWithError("Qt could not read the file");
      break;
    }
    benchmark::DoNotOptimize(image.constBits());
  }
  state.SetBytesProcessed(state.iterations() * QFile(path).size());
}
BENCHMARK(BM_QImageReadPicture)
    ->DenseRange(0, 1)
    ->ArgName("format")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The opened picture written in its format.
void BM_SavePicture(benchmark::State& state) {
  BenchProgram program;
  const QString path = SamplePath(state);
  if (!ShownAndOpenedOrSkip(program, path, state)) return;
  const QString target = TargetPath(state, "brivo");
  QString why;
  for (auto _ : state) {
    if (!FileCommands(*program.View())
             .WritePictureFile(target, {KindOf(state).format, false, 90}, &why)) {
      state.SkipWithError(("the picture could not be saved: " + why.toStdString()).c_str());
      break;
    }
  }
  state.SetBytesProcessed(state.iterations() * QFile(target).size());
}
BENCHMARK(BM_SavePicture)
    ->DenseRange(0, 1)
    ->ArgName("format")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_QImageWritePicture(benchmark::State& state) {
  const QImage image(SamplePath(state), KindOf(state).qt);
  const QString target = TargetPath(state, "qt");
  for (auto _ : state) {
    QSaveFile file(target);
    QImageWriter writer(&file, KindOf(state).qt);
    writer.setQuality(90);
    if (!file.open(QIODevice::WriteOnly) || !writer.write(image) || !file.commit()) {
      state.SkipWithError("Qt could not write the file");
      break;
    }
  }
  state.SetBytesProcessed(state.iterations() * QFile(target).size());
}
BENCHMARK(BM_QImageWritePicture)
    ->DenseRange(0, 1)
    ->ArgName("format")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Resident memory after opening the large PNG or JPEG at zoom 1, and the
// most the open itself took, in a process of its own, as BM_Memory
// measures the BMP pictures.
void BM_PictureMemory(benchmark::State& state) {
  MeasureInChild(state,
                 {QString::fromLatin1(kMemoryChildFlag), QStringLiteral("1"), SamplePath(state)},
                 {"opening", "opened", "strokes", "peak"});
}
BENCHMARK(BM_PictureMemory)
    ->DenseRange(0, 1)
    ->ArgName("format")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brivo::bench
