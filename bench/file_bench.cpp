// Open and save through the view, beside what the same bytes cost without
// the program: a raw read into fresh memory and Qt's own image load for the
// open, a raw write done the way a save is (temporary file, fdatasync,
// rename) for the save.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/CBrivoDoc.h"
#include "bench/BenchCases.h"
#include "bench/SamplePictures.h"
#include "canvas/CBrivoView.h"
#include "files/FileCommands.h"

namespace brivo::bench {
namespace {

int Bits(const benchmark::State& state) {
  return static_cast<int>(state.range(0));
}

QString SamplePath(const benchmark::State& state) {
  return Samples().Path(static_cast<int>(state.range(1)), static_cast<int>(state.range(2)),
                        Bits(state));
}

// A file of the case's own in the samples' folder.
std::string CaseFile(const benchmark::State& state, const char* what) {
  const QString name = QStringLiteral("%1-%2-%3x%4.bmp")
                           .arg(QLatin1String(what))
                           .arg(Bits(state))
                           .arg(state.range(1))
                           .arg(state.range(2));
  return QFile::encodeName(Samples().Folder() + QLatin1Char('/') + name).toStdString();
}

void SkipWithSystemError(benchmark::State& state, const char* what) {
  state.SkipWithError((std::string(what) + ": " + std::strerror(errno)).c_str());
}

// ReadBmpFile up to the picture shown, replacing the same picture opened
// before.
void BM_Open(benchmark::State& state) {
  TimeOpens(state, SamplePath(state));
}
BENCHMARK(BM_Open)->Apply(PicturesAtDepths)->UseRealTime()->Unit(benchmark::kMillisecond);

// New in place of the picture just opened, up to the blank picture shown:
// what the interface thread spends letting a large picture go. The open
// before each is not timed.
void BM_NewAfterOpen(benchmark::State& state) {
  BenchProgram program;
  const QString path =
      Samples().Path(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 24);
  if (!ShownAndOpenedOrSkip(program, path, state)) return;
  for (auto _ : state) {
    state.PauseTiming();
    if (!OpenOrSkip(program, path, state)) break;
    // The last picture's free is not this one's to pay.
    program.Document()->GetPicture().Releases().WaitUntilIdle();
    state.ResumeTiming();
    if (!program.Document()->OnNewDocument()) {
      state.SkipWithError("New was refused");
      break;
    }
    program.View()->RequestFullRefresh();
    program.Show();
  }
}
BENCHMARK(BM_NewAfterOpen)
    ->ArgNames({"w", "h"})
    ->Args({kSmallWidth, kSmallHeight})
    ->Args({kLargeWidth, kLargeHeight})
    ->Args({kPhotoWidth, kPhotoHeight})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The whole file, with read(2), into memory no one touched before: mapped
// afresh for every read, as the allocator does for large blocks, so each
// read pays its page faults whatever the allocator would have kept.
void BM_RawRead(benchmark::State& state) {
  const std::string path = QFile::encodeName(SamplePath(state)).toStdString();
  std::int64_t total = 0;
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || st.st_size <= 0) {
      SkipWithSystemError(state, "the file could not be read");
      if (fd >= 0) ::close(fd);
      break;
    }
    const auto size = static_cast<std::size_t>(st.st_size);
    void* memory =
        ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) {
      SkipWithSystemError(state, "no memory for the file");
      ::close(fd);
      break;
    }
    auto* bytes = static_cast<std::uint8_t*>(memory);
    std::size_t got = 0;
    while (got < size) {
      const ssize_t n = ::read(fd, bytes + got, size - got);
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    benchmark::DoNotOptimize(bytes[size / 2]);
    ::munmap(memory, size);
    if (got != size) {
      SkipWithSystemError(state, "the file could not be read whole");
      break;
    }
    total += static_cast<std::int64_t>(size);
  }
  state.SetBytesProcessed(total);
}
BENCHMARK(BM_RawRead)->Apply(PicturesAtDepths)->UseRealTime()->Unit(benchmark::kMillisecond);

// Qt's own reader of the same file.
void BM_QImageLoad(benchmark::State& state) {
  const QString path = SamplePath(state);
  for (auto _ : state) {
    QImage image;
    if (!image.load(path, "BMP")) {
      state.SkipWithError("Qt could not load the file");
      break;
    }
    benchmark::DoNotOptimize(image.constBits());
  }
  state.SetBytesProcessed(state.iterations() * QFile(path).size());
}
BENCHMARK(BM_QImageLoad)->Apply(PicturesAtDepths)->UseRealTime()->Unit(benchmark::kMillisecond);

// WriteBmpFile of the opened picture over the file it saved before.
void BM_Save(benchmark::State& state) {
  BenchProgram program;
  const QString path = SamplePath(state);
  if (!ShownAndOpenedOrSkip(program, path, state)) return;
  const QString target = QFile::decodeName(QByteArray::fromStdString(CaseFile(state, "saved")));
  QString why;
  for (auto _ : state) {
    if (!FileCommands(*program.View()).WriteBmpFile(target, &why)) {
      state.SkipWithError(("the picture could not be saved: " + why.toStdString()).c_str());
      break;
    }
  }
  state.SetBytesProcessed(state.iterations() * QFile(path).size());
}
BENCHMARK(BM_Save)->Apply(PicturesAtDepths)->UseRealTime()->Unit(benchmark::kMillisecond);

// The Save command as the user has it: the snapshot on the interface
// thread, the file written and synced behind it. stall_ms is the longest
// the interface thread is held, by the command or by the event that tells
// the outcome; the time is the whole save's, to the outcome told.
void BM_BackgroundSave(benchmark::State& state) {
  BenchProgram program;
  if (!ShownAndOpenedOrSkip(program, SamplePath(state), state)) return;
  CBrivoView& view = *program.View();
  view.m_strPathName = QFile::decodeName(QByteArray::fromStdString(CaseFile(state, "background")));
  FileCommands files(view);
  double command = 0;
  double event = 0;
  for (auto _ : state) {
    const Stopwatch whole;
    files.OnFileSave();
    command = std::max(command, whole.Seconds());
    while (files.Saving()) {
      const Stopwatch one;
      QCoreApplication::processEvents();
      event = std::max(event, one.Seconds());
    }
    state.SetIterationTime(whole.Seconds());
  }
  const qint64 size = QFile(view.m_strPathName).size();
  if (size <= 0) state.SkipWithError("the picture could not be saved");
  state.counters["stall_ms"] = std::max(command, event) * 1e3;
  state.counters["command_ms"] = command * 1e3;
  state.counters["event_ms"] = event * 1e3;
  state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_BackgroundSave)
    ->Apply(PicturesAtDepths)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The file's bytes, already in memory, written to a temporary file that is
// synced and then renamed over the target.
void BM_RawWrite(benchmark::State& state) {
  QFile sample(SamplePath(state));
  if (!sample.open(QIODevice::ReadOnly)) {
    state.SkipWithError("the sample file could not be read");
    return;
  }
  const QByteArray bytes = sample.readAll();
  const std::string target = CaseFile(state, "raw");
  const std::string temporary = target + ".part";
  for (auto _ : state) {
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
      SkipWithSystemError(state, "the temporary file could not be made");
      break;
    }
    qsizetype put = 0;
    while (put < bytes.size()) {
      const ssize_t n =
          ::write(fd, bytes.constData() + put, static_cast<std::size_t>(bytes.size() - put));
      if (n <= 0) break;
      put += n;
    }
    const bool synced = ::fdatasync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (put != bytes.size() || !synced || !closed ||
        std::rename(temporary.c_str(), target.c_str()) != 0) {
      SkipWithSystemError(state, "the file could not be written");
      break;
    }
  }
  state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_RawWrite)->Apply(PicturesAtDepths)->UseRealTime()->Unit(benchmark::kMillisecond);

// A kB field of /proc/self/status.
std::int64_t StatusKiB(const char* field) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith(field))
      return line.mid(static_cast<qsizetype>(std::strlen(field)))
          .trimmed()
          .split(' ')
          .first()
          .toLongLong();
  }
  return 0;
}

// A BMP header of 20000 x 20000 pixels at the start of a 3 GiB file (sparse:
// nothing is written past the header) refused by Open, and the most memory
// a refusal took above what was resident before it (the peak is reset
// first), beside BM_Open of the small picture.
void BM_RefuseTooLargeHeader(benchmark::State& state) {
  BenchProgram program;
  if (!program.Ok()) {
    state.SkipWithError("the window could not be shown");
    return;
  }
  const QString path = Samples().Folder() + QStringLiteral("/too-large-header.bmp");
  {
    QByteArray header(54, '\0');
    const std::uint32_t fields[][2] = {{10, 54}, {14, 40}, {18, 20000}, {22, 20000}};
    header[0] = 'B';
    header[1] = 'M';
    for (const auto& [at, value] : fields)
      for (int i = 0; i < 4; ++i) header[at + i] = static_cast<char>(value >> (8 * i));
    header[26] = 1;
    header[28] = 24;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(header) != header.size() ||
        !file.resize(std::int64_t{3} << 30)) {
      state.SkipWithError("the file could not be made");
      return;
    }
  }
  std::int64_t extraKiB = 0;
  for (auto _ : state) {
    state.PauseTiming();
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) clear.write("5");  // resets the peak
    clear.close();
    const std::int64_t before = StatusKiB("VmRSS:");
    state.ResumeTiming();
    if (program.Open(path)) {
      state.SkipWithError("the picture was not refused");
      break;
    }
    state.PauseTiming();
    extraKiB = std::max(extraKiB, StatusKiB("VmHWM:") - before);
    state.ResumeTiming();
  }
  state.counters["refusal_peak_MiB"] = static_cast<double>(extraKiB) / 1024.0;
  QFile::remove(path);
}
BENCHMARK(BM_RefuseTooLargeHeader)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brivo::bench
