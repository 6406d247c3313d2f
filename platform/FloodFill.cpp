#include "platform/FloodFill.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/PixelValue.h"

namespace brivo {
namespace {

// Finds and fills runs of one stored value within a row. Whole-byte depths
// compare and copy against a stretch of pixels of each value, so long runs
// go at memcmp and memcpy speed; narrower depths go pixel by pixel. The
// stretches are short enough to be made for every fill, so a small area
// costs what it touches whatever the picture's width.
class RunFinder {
 public:
  RunFinder(int bits, std::uint32_t target, std::uint32_t fill)
      : bits_(bits), bytes_(bits / 8), target_(target), fill_(fill) {
    if (bytes_ == 0) return;
    Repeat(targetRow_, target_);
    Repeat(fillRow_, fill_);
  }

  bool Is(const std::uint8_t* row, int x) const { return LoadPixelValue(row, x, bits_) == target_; }

  // The end of the run of target pixels from x, at most `limit`. Stretches
  // grow from x while they match and halve where one does not, so the scan
  // costs about the run's length however far the row goes on.
  int RunEnd(const std::uint8_t* row, int x, int limit) const {
    if (bytes_ != 0) {
      for (int n = kByPixel;;) {
        n = std::min(n, limit - x);
        if (n < kByPixel) break;
        if (Same(row, x, n)) {
          x += n;
          n = std::min(2 * n, kStretch);
        } else if (n > kByPixel) {
          n /= 2;
        } else {
          break;
        }
      }
    }
    while (x < limit && Is(row, x)) ++x;
    return x;
  }

  // The start of the run of target pixels ending just before x, at least
  // `limit`, found the same way leftwards.
  int RunStart(const std::uint8_t* row, int x, int limit) const {
    if (bytes_ != 0) {
      for (int n = kByPixel;;) {
        n = std::min(n, x - limit);
        if (n < kByPixel) break;
        if (Same(row, x - n, n)) {
          x -= n;
          n = std::min(2 * n, kStretch);
        } else if (n > kByPixel) {
          n /= 2;
        } else {
          break;
        }
      }
    }
    while (x > limit && Is(row, x - 1)) --x;
    return x;
  }

  void Fill(std::uint8_t* row, int from, int to) const {
    if (bytes_ == 0) {
      for (int x = from; x < to; ++x) StorePixelValue(row, x, bits_, fill_);
      return;
    }
    for (int x = from; x < to; x += kStretch) {
      std::memcpy(row + Offset(x), fillRow_.data(), Offset(std::min(kStretch, to - x)));
    }
  }

 private:
  static constexpr int kStretch = 4096;
  static constexpr int kByPixel = 16;
  std::size_t Offset(int x) const {
    return static_cast<std::size_t>(x) * static_cast<std::size_t>(bytes_);
  }
  bool Same(const std::uint8_t* row, int x, int count) const {
    return std::memcmp(row + Offset(x), targetRow_.data(), Offset(count)) == 0;
  }
  // kStretch pixels of `value`, doubled from the first.
  void Repeat(std::vector<std::uint8_t>& stretch, std::uint32_t value) const {
    stretch.resize(Offset(kStretch));
    StorePixelValue(stretch.data(), 0, bits_, value);
    for (std::size_t have = Offset(1); have < stretch.size(); have *= 2) {
      std::memcpy(stretch.data() + have, stretch.data(), std::min(have, stretch.size() - have));
    }
  }

  int bits_;
  int bytes_;
  std::uint32_t target_;
  std::uint32_t fill_;
  std::vector<std::uint8_t> targetRow_;
  std::vector<std::uint8_t> fillRow_;
};

// Columns first to last of row y, whose neighbours in row y - dy gave rise
// to it.
struct Span {
  int first;
  int last;
  int y;
  int dy;
};

}  // namespace

Rect FloodFill(DibStore& store, Point seed, ColorRef color,
               const std::function<void(const Rect&)>& willChange) {
  const int width = store.Width();
  const int height = store.Height();
  if (seed.x < 0 || seed.y < 0 || seed.x >= width || seed.y >= height) return {};
  const std::uint32_t target = store.ValueAt(seed.x, seed.y);
  const std::uint32_t fill = store.ValueWritten(target, color);
  if (fill == target) return {};
  const RunFinder runs(store.BitCount(), target, fill);
  Rect changed;
  const auto fillRun = [&](std::uint8_t* row, int from, int to, int y) {
    const Rect run{from, y, to, y + 1};
    if (willChange) willChange(run);
    runs.Fill(row, from, to);
    changed = changed.United(run);
  };

  // Each span popped is scanned for target pixels; every run found is
  // filled and the rows above and below it are pushed, the row it came
  // from only where the run reaches past the span.
  std::vector<Span> stack{{seed.x, seed.x, seed.y, 1}, {seed.x, seed.x, seed.y - 1, -1}};
  while (!stack.empty()) {
    const Span s = stack.back();
    stack.pop_back();
    if (s.y < 0 || s.y >= height) continue;
    std::uint8_t* row = store.RowBits(s.y);
    int x1 = s.first;
    int start = x1;
    if (runs.Is(row, x1)) {
      start = runs.RunStart(row, x1, 0);
      if (start < x1) stack.push_back({start, x1 - 1, s.y - s.dy, -s.dy});
    }
    while (x1 <= s.last) {
      x1 = runs.RunEnd(row, x1, width);
      if (x1 > start) {
        fillRun(row, start, x1, s.y);
        stack.push_back({start, x1 - 1, s.y + s.dy, s.dy});
        if (x1 - 1 > s.last) stack.push_back({s.last + 1, x1 - 1, s.y - s.dy, -s.dy});
      }
      ++x1;
      while (x1 < s.last && !runs.Is(row, x1)) ++x1;
      start = x1;
    }
  }
  return changed;
}

}  // namespace brivo
