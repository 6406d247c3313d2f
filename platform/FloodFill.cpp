#include "platform/FloodFill.h"

#include <cstring>
#include <vector>

#include "platform/PixelValue.h"

namespace brivo {
namespace {

// Finds and fills runs of one stored value within a row. Whole-byte depths
// compare and copy against rows made of the two values, so long runs go at
// memcmp and memcpy speed; narrower depths go pixel by pixel.
class RunFinder {
 public:
  RunFinder(int bits, int width, std::uint32_t target, std::uint32_t fill)
      : bits_(bits), bytes_(bits / 8), target_(target), fill_(fill) {
    if (bytes_ == 0) return;
    const auto length = static_cast<std::size_t>(width) * static_cast<std::size_t>(bytes_);
    targetRow_.resize(length);
    fillRow_.resize(length);
    for (int x = 0; x < width; ++x) {
      StorePixelValue(targetRow_.data(), x, bits_, target_);
      StorePixelValue(fillRow_.data(), x, bits_, fill_);
    }
  }

  bool Is(const std::uint8_t* row, int x) const {
    if (bytes_ == 0) return LoadPixelValue(row, x, bits_) == target_;
    const std::size_t at = Offset(x);
    return std::memcmp(row + at, targetRow_.data() + at, static_cast<std::size_t>(bytes_)) == 0;
  }

  // The end of the run of target pixels from x, at most `limit`.
  int RunEnd(const std::uint8_t* row, int x, int limit) const {
    if (bytes_ != 0) {
      while (x + kChunk <= limit && Same(row, x, kChunk)) x += kChunk;
    }
    while (x < limit && Is(row, x)) ++x;
    return x;
  }

  // The start of the run of target pixels ending just before x, at least
  // `limit`.
  int RunStart(const std::uint8_t* row, int x, int limit) const {
    if (bytes_ != 0) {
      while (x - kChunk >= limit && Same(row, x - kChunk, kChunk)) x -= kChunk;
    }
    while (x > limit && Is(row, x - 1)) --x;
    return x;
  }

  void Fill(std::uint8_t* row, int from, int to) const {
    if (bytes_ == 0) {
      for (int x = from; x < to; ++x) StorePixelValue(row, x, bits_, fill_);
      return;
    }
    std::memcpy(row + Offset(from), fillRow_.data() + Offset(from), Offset(to - from));
  }

 private:
  static constexpr int kChunk = 64;
  std::size_t Offset(int x) const {
    return static_cast<std::size_t>(x) * static_cast<std::size_t>(bytes_);
  }
  bool Same(const std::uint8_t* row, int x, int count) const {
    return std::memcmp(row + Offset(x), targetRow_.data() + Offset(x), Offset(count)) == 0;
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
  const RunFinder runs(store.BitCount(), width, target, fill);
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
