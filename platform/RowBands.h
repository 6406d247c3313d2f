#pragma once

#include <cstdint>
#include <functional>

namespace brivo {

// Runs work(first, last) over the rows [0, rows), split into bands that run
// on several threads when the job (`pixels` in all) is large enough to pay
// for handing them out; otherwise in one call on this thread. The caller's
// thread takes bands itself and returns once every band is done, so the
// surfaces stay in its hands, rethrowing the first exception a band threw.
// Bands must write disjoint memory. A job started inside a band runs whole
// on that band's thread.
void ForEachRowBand(int rows, std::int64_t pixels, const std::function<void(int, int)>& work);

// A large job is due on this thread soon: the threads that share jobs, once
// a job has started them, wake now and wait for it a while (about a
// millisecond) rather than wake once its bands are handed out, a wake-up
// costing about as much as a band.
void WakeBandThreads();

// The number of bands ForEachRowBand uses for such a job.
int RowBandCount(int rows, std::int64_t pixels);

}  // namespace brivo
