// Keeping the recovery file: a brush move on the large picture while the
// writer's thread writes the whole picture again and again (the heaviest
// write it does) against the same move with no writer, and the bytes the
// write after one stroke appends against the tiles the stroke changed.
#include <QTemporaryDir>
#include <atomic>
#include <thread>

#include "app/CBrivoDoc.h"
#include "bench/BenchCases.h"
#include "bench/SamplePictures.h"
#include "files/RecoverySnapshot.h"
#include "files/RecoveryWriter.h"
#include "picture/PictureTiles.h"
#include "settings/ToolId.h"

namespace brivo::bench {
namespace {

constexpr Point kFrom{100, 100};
constexpr Point kTo{160, 130};

// Arguments w, h, recovery (0 without the writer, 1 with it): the large
// picture at zoom 1.
void LargeWithAndWithout(benchmark::internal::Benchmark* b) {
  b->ArgNames({"w", "h", "recovery"});
  b->Args({kLargeWidth, kLargeHeight, 0});
  b->Args({kLargeWidth, kLargeHeight, 1});
}

BenchProgram* Ready(benchmark::State& state) {
  BenchProgram* program = ProgramFor(state);
  if (!program) return nullptr;
  program->EnsureZoom(1);
  program->SelectTool(ID_TOOL_BRUSH);
  return program;
}

void BM_MoveWhileRecoveryWrites(benchmark::State& state) {
  BenchProgram* program = Ready(state);
  if (!program) return;
  QTemporaryDir folder;
  std::atomic<bool> stop{false};
  std::thread feeder;
  if (state.range(2) == 1) {
    // Taken before the moves, as the UI thread takes it between gestures.
    RecoveryState whole = TakeRecoveryState(program->Document()->GetPicture(), true);
    feeder = std::thread([&stop, &folder, whole = std::move(whole)] {
      RecoveryWriter writer(folder.filePath(QStringLiteral("1.recovery")));
      while (!stop) {
        writer.Write(whole);
        writer.WaitUntilIdle();
      }
    });
  }
  MovesBackAndForth(*program, state, kFrom, kTo);
  stop = true;
  if (feeder.joinable()) feeder.join();
}
BENCHMARK(BM_MoveWhileRecoveryWrites)->Apply(LargeWithAndWithout)->UseRealTime();

// A stroke, then the write that follows it, timed from the copy of its
// tiles: its bytes, and the bytes of the tiles the stroke changed.
void BM_RecoveryWriteAfterStroke(benchmark::State& state) {
  BenchProgram* program = Ready(state);
  if (!program) return;
  QTemporaryDir folder;
  RecoveryWriter writer(folder.filePath(QStringLiteral("1.recovery")));
  Picture& picture = program->Document()->GetPicture();
  writer.Write(TakeRecoveryState(picture, true));
  writer.WaitUntilIdle();
  double written = 0;
  double tileBytes = 0;
  bool erase = false;
  for (auto _ : state) {
    // Black, then white again: every stroke changes its pixels.
    program->SelectTool((erase = !erase) ? ID_TOOL_ERASER : ID_TOOL_BRUSH);
    program->Press(kFrom);
    program->Move(kTo);
    program->Release(kTo);
    program->Show();
    Stopwatch watch;
    RecoveryState changed = TakeRecoveryState(picture, false);
    tileBytes = 0;
    for (const RecoveryState::Tile& tile : changed.tiles)
      tileBytes += static_cast<double>(tile.bytes.size());
    writer.Write(std::move(changed));
    writer.WaitUntilIdle();
    state.SetIterationTime(watch.Seconds());
    written = static_cast<double>(writer.LastWriteBytes());
  }
  state.counters["written_bytes"] = written;
  state.counters["stroke_tile_bytes"] = tileBytes;
}
BENCHMARK(BM_RecoveryWriteAfterStroke)
    ->Args({kLargeWidth, kLargeHeight})
    ->ArgNames({"w", "h"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brivo::bench
