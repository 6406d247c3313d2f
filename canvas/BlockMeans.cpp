/*
 * Averages the picture block by block into one packed pixel each, redoing only the areas flagged
 * as changed. Allocate sets up the block and area grids with every area flagged, MarkStale flags
 * more, and Refresh has MeanArea fetch each flagged area through the source before the flags are
 * cleared. Row checks no flag, so a Refresh covering the wanted blocks must come before they are
 * read. A non-empty stale_ is what tells that the object is allocated.
 */
#include "canvas/BlockMeans.h"

#include <algorithm>
#include <new>

#include "platform/RowBands.h"

namespace brivo {
namespace {

// The rounded mean of `sum` over `area` pixels by a kept reciprocal: exact
// while sum times area stays under 2^32, as an opaque block's does.
class OpaqueMean {
 public:
  std::uint32_t operator()(std::uint32_t sum, std::uint32_t area) {
    if (area != area_) {
      area_ = area;
      // The extra 1 makes up for the truncated division: for area 9 and sum 14, 18 × 477218589 >>
      // 32 gives 2, where 477218588 would give 1. area_ starts at 0, which no block has, so the
      // first call always sets the reciprocal.
      reciprocal_ = (std::uint64_t{1} << 32) / area + 1;
    }
    return static_cast<std::uint32_t>((sum + area / 2) * reciprocal_ >> 32);
  }

 private:
  std::uint32_t area_ = 0;
  std::uint64_t reciprocal_ = 0;
};

// A fully transparent block has an alpha sum of 0: its colours become 0 instead of dividing by
// zero.
std::uint32_t MeanOf(std::uint32_t sum, std::uint32_t of) {
  return of ? (sum + of / 2) / of : 0;
}

}  // namespace

bool BlockMeans::Allocate(Size size, bool alpha) {
  Clear();
  if (side_ < 2 || side_ > 8) return false;
  if (size.cx <= 0 || size.cy <= 0) return false;
  // Both grids round up so that the edges are covered: 1000 pixels at side 3 make 334 blocks, the
  // last one pixel wide, and 8 areas of 129.
  const int columns = (size.cx + side_ - 1) / side_;
  const int rows = (size.cy + side_ - 1) / side_;
  const int areaColumns = (size.cx + areaSide_ - 1) / areaSide_;
  const int areaRows = (size.cy + areaSide_ - 1) / areaSide_;
  try {
    means_ = std::make_unique_for_overwrite<std::uint32_t[]>(static_cast<std::size_t>(columns) *
                                                             static_cast<std::size_t>(rows));
    stale_.assign(static_cast<std::size_t>(areaColumns) * static_cast<std::size_t>(areaRows), 1);
  } catch (const std::bad_alloc&) {
    Clear();
    return false;
  }
  // Set only after both allocations succeeded, so a failure leaves the cleared state.
  size_ = size;
  alpha_ = alpha;
  columns_ = columns;
  rows_ = rows;
  areaColumns_ = areaColumns;
  staleCount_ = static_cast<int>(stale_.size());
  return true;
}

void BlockMeans::Clear() {
  means_.reset();
  stale_ = {};
  staleCount_ = 0;
  size_ = {};
  columns_ = rows_ = areaColumns_ = 0;
}

bool BlockMeans::Holds(Size size, bool alpha) const {
  return !stale_.empty() && size_ == size && alpha_ == alpha;
}

void BlockMeans::MarkStale(const Rect& area) {
  // The clip keeps the indices inside stale_; after Clear the size is empty and nothing is
  // touched.
  const Rect r = area.Intersected({0, 0, size_.cx, size_.cy});
  if (r.IsEmpty()) return;
  for (int y = r.top / areaSide_; y <= (r.bottom - 1) / areaSide_; ++y)
    for (int x = r.left / areaSide_; x <= (r.right - 1) / areaSide_; ++x) {
      std::uint8_t& s = stale_[static_cast<std::size_t>(y) * areaColumns_ + x];
      // Counts an area only if its flag was clear, so staleCount_ stays equal to the number of
      // flags set.
      staleCount_ += !s;
      s = 1;
    }
}

void BlockMeans::MarkAllStale() {
  MarkStale({0, 0, size_.cx, size_.cy});
}

Rect BlockMeans::AreaRect(int index) const {
  const int x = index % areaColumns_ * areaSide_;
  const int y = index / areaColumns_ * areaSide_;
  return Rect{x, y, x + areaSide_, y + areaSide_}.Intersected({0, 0, size_.cx, size_.cy});
}

void BlockMeans::Refresh(const TiledSurface::Source& source) {
  Refresh(source, {0, 0, size_.cx, size_.cy});
}

void BlockMeans::Refresh(const TiledSurface::Source& source, const Rect& picture) {
  const Rect r = picture.Intersected({0, 0, size_.cx, size_.cy});
  if (!staleCount_ || r.IsEmpty()) return;
  std::vector<int> stale;
  for (int y = r.top / areaSide_; y <= (r.bottom - 1) / areaSide_; ++y)
    for (int x = r.left / areaSide_; x <= (r.right - 1) / areaSide_; ++x)
      if (const int index = y * areaColumns_ + x; stale_[static_cast<std::size_t>(index)])
        stale.push_back(index);
  if (stale.empty()) return;
  // Each area writes its own blocks, so the areas share a few threads.
  const std::int64_t pixels = std::int64_t{areaSide_} * areaSide_ * std::ssize(stale);
  ForEachRowBand(static_cast<int>(stale.size()), pixels, [&](int first, int last) {
    // One buffer per call of the lambda, as bands may run at the same time.
    std::vector<std::uint32_t> scratch(static_cast<std::size_t>(areaSide_) * areaSide_);
    for (int i = first; i < last; ++i)
      MeanArea(stale[static_cast<std::size_t>(i)], source, scratch.data());
  });
  // Only once all are made: an area left half made for want of memory
  // stays stale.
  for (const int index : stale) stale_[static_cast<std::size_t>(index)] = 0;
  // The list holds each index once and only flagged ones, so the count stays exact; stale areas
  // outside the rectangle remain flagged.
  staleCount_ -= static_cast<int>(stale.size());
}

void BlockMeans::MeanArea(int index, const TiledSurface::Source& source, std::uint32_t* scratch) {
  const Rect area = AreaRect(index);
  const int w = area.Width();
  // The rows are packed at the clipped width, so w is also the stride below.
  source(area, scratch, w);
  OpaqueMean opaque;
  for (int y = 0; y < area.Height(); y += side_) {
    const int down = std::min(side_, area.Height() - y);
    std::uint32_t* out = means_.get() +
                         static_cast<std::size_t>((area.top + y) / side_) * columns_ +
                         area.left / side_;
    for (int x = 0; x < w; x += side_) {
      const int across = std::min(side_, w - x);
      std::uint32_t a = 0, r = 0, g = 0, b = 0;
      for (int row = 0; row < down; ++row) {
        const std::uint32_t* p = scratch + static_cast<std::ptrdiff_t>(y + row) * w + x;
        for (int i = 0; i < across; ++i) {
          // Weight 1 lets opaque pixels share the loop, whatever their top byte holds.
          const std::uint32_t weight = alpha_ ? p[i] >> 24 : 1;
          a += weight;
          r += weight * ((p[i] >> 16) & 0xffu);
          g += weight * ((p[i] >> 8) & 0xffu);
          b += weight * (p[i] & 0xffu);
        }
      }
      // Alpha is averaged over the pixels, colours over the alpha sum: one opaque red pixel among
      // 15 clear ones gives alpha (255 + 8) / 16 = 16 and red still 255.
      const auto pixels = static_cast<std::uint32_t>(down * across);
      *out++ =
          alpha_
              ? MeanOf(a, pixels) << 24 | MeanOf(r, a) << 16 | MeanOf(g, a) << 8 | MeanOf(b, a)
              : 0xff000000u | opaque(r, pixels) << 16 | opaque(g, pixels) << 8 | opaque(b, pixels);
    }
  }
}

}  // namespace brivo
