#pragma once

#include <ostream>

#include "bench/ResultsReporter.h"

namespace brivo::bench {

// The ratios the performance targets speak of, side by side from one run:
// large picture against small for every gesture and zoom change, open and
// save against the same bytes read and written without the program, the
// fill against a memset of the picture's bytes and a small area's fill in
// the large picture against the small, a keystroke in a text box of 200
// characters against one of 10, and
// memory above the small picture's against the picture's own bytes plus
// 16 MiB. Rows whose cases did not run show a dash; the answer is false
// when any did not.
bool PrintRatioTables(const ResultsReporter& results, std::ostream& out);

}  // namespace brivo::bench
