/*
 * Supplies the argument lists the cases are registered with, reads those arguments back by
 * position, and holds the programs the cases drive. The order of arguments in a list and the index
 * in its reader must agree: Width, Height, Zoom and LevelOf expect w, h and then the zoom or
 * level. Programs are kept by picture size across cases, so a case may find one as the last case
 * left it, apart from a held button. ReleasePrograms destroys them, and pointers from ProgramFor
 * are dead after that.
 */
#include "bench/BenchCases.h"

#include <QFileInfo>
#include <map>
#include <memory>
#include <utility>

#include "bench/SamplePictures.h"

namespace brivo::bench {
namespace {

// Keyed by picture width and height, and made on first use.
std::map<std::pair<int, int>, std::unique_ptr<BenchProgram>>& Programs() {
  static std::map<std::pair<int, int>, std::unique_ptr<BenchProgram>> programs;
  return programs;
}

}  // namespace

void PicturesAtZooms(benchmark::internal::Benchmark* b) {
  b->ArgNames({"w", "h", "zoom"});
  for (int zoom : {1, 4}) {
    b->Args({kSmallWidth, kSmallHeight, zoom});
    b->Args({kLargeWidth, kLargeHeight, zoom});
  }
}

void PhotoAtZooms(benchmark::internal::Benchmark* b) {
  b->ArgNames({"w", "h", "zoom"});
  for (int zoom : {1, 4}) {
    b->Args({kPhotoWidth, kPhotoHeight, zoom});
  }
}

void PicturesAtZoom4(benchmark::internal::Benchmark* b) {
  b->ArgNames({"w", "h", "zoom"});
  b->Args({kSmallWidth, kSmallHeight, 4});
  b->Args({kLargeWidth, kLargeHeight, 4});
}

void PicturesAtLevels(benchmark::internal::Benchmark* b) {
  b->ArgNames({"w", "h", "level"});
  for (int level = 0; level < static_cast<int>(ZoomLevels().size()); ++level) {
    b->Args({kSmallWidth, kSmallHeight, level});
    b->Args({kLargeWidth, kLargeHeight, level});
  }
}

// ZoomOut giving back the same level marks the smallest one, which has nothing below it to step
// from.
ZoomLevel LevelBefore(ZoomLevel z) {
  const ZoomLevel below = ZoomOut(z);
  return below == z ? ZoomIn(z) : below;
}

Size FillingPicture(ZoomLevel z) {
  const ZoomLevel before = LevelBefore(z);
  // The window at the smaller of the two levels, and a margin of a scroll
  // bar's width and more.
  const ZoomLevel least = z.PerMille() < before.PerMille() ? z : before;
  // The smaller zoom shows the most picture pixels, so a picture that fills the window there fills
  // it at the other level too. At 1/2, the 400-wide window gives (400 + 40) * 2 / 1 = 880.
  const auto side = [least](int window) { return (window + 40) * least.den / least.num; };
  return {side(BenchProgram::kClientWidth), side(BenchProgram::kClientHeight)};
}

void FillingPicturesUpToFullSize(benchmark::internal::Benchmark* b) {
  b->ArgNames({"w", "h", "level"});
  for (int level = 0; level < static_cast<int>(ZoomLevels().size()); ++level) {
    const ZoomLevel z = ZoomLevels()[static_cast<std::size_t>(level)];
    if (z.PerMille() > 1000) continue;
    const Size size = FillingPicture(z);
    b->Args({size.cx, size.cy, level});
  }
}

ZoomLevel LevelOf(const benchmark::State& state) {
  return ZoomLevels()[static_cast<std::size_t>(state.range(2))];
}

// With bits first, Width and Height would read the bits and the width here, so these cases need
// their own indexes.
void PicturesAtDepths(benchmark::internal::Benchmark* b) {
  b->ArgNames({"bits", "w", "h"});
  for (int bits : {24, 8}) {
    b->Args({bits, kSmallWidth, kSmallHeight});
    b->Args({bits, kLargeWidth, kLargeHeight});
  }
}

int Width(const benchmark::State& state) {
  return static_cast<int>(state.range(0));
}

int Height(const benchmark::State& state) {
  return static_cast<int>(state.range(1));
}

bool OpenOrSkip(BenchProgram& program, const QString& path, benchmark::State& state) {
  QString why;
  if (program.Open(path, &why)) return true;
  state.SkipWithError(("the picture could not be opened: " + why.toStdString()).c_str());
  return false;
}

bool ShownAndOpenedOrSkip(BenchProgram& program, const QString& path, benchmark::State& state) {
  if (!program.Ok()) {
    state.SkipWithError("the program's window could not be shown at its size");
    return false;
  }
  return OpenOrSkip(program, path, state);
}

void TimeOpens(benchmark::State& state, const QString& path) {
  BenchProgram program;
  // This first open is not timed; the loop then times opens that replace a picture already there.
  if (!ShownAndOpenedOrSkip(program, path, state)) return;
  for (auto _ : state) {
    // The benchmark library needs the loop left once a case has been skipped with an error.
    if (!OpenOrSkip(program, path, state)) break;
  }
  state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}

unsigned Zoom(const benchmark::State& state) {
  return static_cast<unsigned>(state.range(2));
}

BenchProgram* ProgramFor(benchmark::State& state) {
  const auto size = std::make_pair(Width(state), Height(state));
  // The lookup adds an empty slot for a new size. A failed open leaves it empty, so the next call
  // tries again.
  auto& kept = Programs()[size];
  if (!kept) {
    auto program = std::make_unique<BenchProgram>();
    if (!ShownAndOpenedOrSkip(*program, Samples().Path(size.first, size.second, 24), state)) {
      return nullptr;
    }
    kept = std::move(program);
  }
  kept->EndGesture();
  return kept.get();
}

void ReleasePrograms() {
  Programs().clear();
}

void MovesBackAndForth(BenchProgram& program, benchmark::State& state, Point from, Point to) {
  // The press and first move are untimed. They leave the pointer at `to`, so the first timed move,
  // to `from`, already covers the full segment.
  program.Press(from);
  program.Move(to);
  bool forth = false;
  for (auto _ : state) {
    forth = !forth;
    program.Move(forth ? from : to);
  }
  program.EndGesture();
  program.Show();
}

}  // namespace brivo::bench
