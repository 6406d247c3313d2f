#pragma once

// What the cases share: their arguments, the programs they drive, timing.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/BenchProgram.h"

namespace brivo::bench {

// Arguments w, h, zoom: both picture sizes at zoom 1 and at zoom 4.
void PicturesAtZooms(benchmark::internal::Benchmark* b);
// The photograph at zoom 1 and 4, beside the large picture's cases.
void PhotoAtZooms(benchmark::internal::Benchmark* b);
// Arguments w, h, zoom: both picture sizes at zoom 4 only.
void PicturesAtZoom4(benchmark::internal::Benchmark* b);
// Both pictures at every zoom level, by its place in ZoomLevels().
void PicturesAtLevels(benchmark::internal::Benchmark* b);
ZoomLevel LevelOf(const benchmark::State& state);
// The level a step up reaches `z` from; the smallest from the next one.
ZoomLevel LevelBefore(ZoomLevel z);
// Up to 100 %: a picture that fills the bench window, scroll bars and all,
// both at `z` and at the level its step comes from, so that it shows as
// many screen pixels as the large one; beside the large one it tells
// whether a step's work follows what is seen or the picture's size.
Size FillingPicture(ZoomLevel z);
void FillingPicturesUpToFullSize(benchmark::internal::Benchmark* b);
// Arguments bits, w, h: both picture sizes at 24 and at 8 bits per pixel.
void PicturesAtDepths(benchmark::internal::Benchmark* b);

// A program holding the 24-bit sample picture of the case's size, kept
// between runs of the cases, since opening and laying out the large picture
// costs far more than most cases measure. Null, with the case skipped, when
// the picture could not be opened.
BenchProgram* ProgramFor(benchmark::State& state);
// Let the kept programs go, before the application object does.
void ReleasePrograms();

// Opens `path` in `program`; false, with the case skipped and the reason
// given, when it cannot.
bool OpenOrSkip(BenchProgram& program, const QString& path, benchmark::State& state);
// The same for a program just made, whose window must first have come up at
// its size.
bool ShownAndOpenedOrSkip(BenchProgram& program, const QString& path, benchmark::State& state);

// A case that opens `path` over and over in a program of its own, up to
// the picture shown, with the file's bytes as the case's bytes.
void TimeOpens(benchmark::State& state, const QString& path);

int Width(const benchmark::State& state);
int Height(const benchmark::State& state);
// The zoom of a case whose arguments are w, h, zoom.
unsigned Zoom(const benchmark::State& state);
// The zooms a keystroke in a text box is timed at, from 100 % to the largest.
inline constexpr int kTextZooms[] = {1, 2, 4, 8, 32};

// The case's iterations as moves back and forth between `from` and `to`
// with the button held, so every move draws the same segment (and a shape
// preview erases the last one and draws the next); the gesture ends after.
void MovesBackAndForth(BenchProgram& program, benchmark::State& state, Point from, Point to);

// Wall-clock time of one timed step, for cases that time by hand.
class Stopwatch {
 public:
  Stopwatch() : start_(std::chrono::steady_clock::now()) {}
  double Seconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }

 private:
  std::chrono::steady_clock::time_point start_;
};

}  // namespace brivo::bench
