#pragma once

#include <benchmark/benchmark.h>

#include <QStringList>
#include <vector>

#include "settings/ZoomLevel.h"

namespace brivo::bench {

// Each memory figure comes from a process of its own: the benchmark started
// again with this flag, followed by the zoom ("4", or "2/3") and the picture's path.
inline constexpr char kMemoryChildFlag[] = "--brivo_memory_child";

// In that process: opens the picture, changes to the zoom, draws 20 brush
// strokes, and prints its resident memory after the open, after the strokes,
// and at its peak. The process's exit status.
int RunMemoryChild(ZoomLevel zoom, const QString& path);

// The history's process: opens the picture at zoom 1, draws 100 brush
// strokes across all of it, each kept for Undo, and prints its resident
// memory after the open and after the strokes, and what the history holds.
inline constexpr char kHistoryChildFlag[] = "--brivo_history_child";
int RunHistoryChild(const QString& path);

// Runs a measuring process with `arguments` and reads the figures it prints
// ("name_kib=KiB"), named as `names` has them, into the case's counters in
// MiB ("name_MiB").
void MeasureInChild(benchmark::State& state, const QStringList& arguments,
                    const std::vector<const char*>& names);

}  // namespace brivo::bench
