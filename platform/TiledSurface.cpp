/*
 * Stores a raster as a table of square tiles whose pixels are allocated on demand and filled from
 * a source callback. ReadRun and WriteRun go through Materialize, which fills a tile when the run
 * asked for is not there; Prepare does that work ahead for a whole area on several threads, and
 * HeldRun only looks. Each tile's filled rectangle says which of its pixels are valid. The list
 * held_ names the tiles that have pixels and heldAt points back into it, so Put, Drop and DropAll
 * change both together.
 */
#include "platform/TiledSurface.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/AllocationGuard.h"
#include "platform/RowBands.h"

namespace brivo {
namespace {

constexpr int kTilePixels = TiledSurface::kTileSize * TiledSurface::kTileSize;
// A source decodes and enlarges: each pixel costs about what several copied
// ones do, which is what the banding's threshold counts.
constexpr std::int64_t kSourceCostPerPixel = 4;

// Rounds up, so a partly used last tile counts: 128 gives 255 / 128 = 1, 129 gives 256 / 128 = 2.
int TilesFor(int length) {
  return (length + TiledSurface::kTileSize - 1) / TiledSurface::kTileSize;
}

}  // namespace

std::unique_ptr<TiledSurface> TiledSurface::Create(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  const int columns = TilesFor(width);
  const int rows = TilesFor(height);
  std::vector<TileRow> tiles;
  try {
    // Only the row pointers are allocated here, all null; Slot makes a row's entries later.
    tiles.resize(static_cast<std::size_t>(rows));
  } catch (const std::bad_alloc&) {
    return nullptr;
  } catch (const std::length_error&) {
    return nullptr;
  }
  return std::unique_ptr<TiledSurface>(
      new TiledSurface(width, height, columns, rows, std::move(tiles)));
}

TiledSurface::TiledSurface(int width, int height, int columns, int rows, std::vector<TileRow> tiles)
    : Raster(width, height), columns_(columns), rows_(rows), tiles_(std::move(tiles)) {}

// Indices run row by row: with 3 columns, index 7 is row 2, column 1.
TiledSurface::Tile* TiledSurface::Found(int index) const {
  Tile* row = tiles_[static_cast<std::size_t>(index / columns_)].get();
  return row ? row + index % columns_ : nullptr;
}

// May allocate and change the table even though const, so Prepare calls it only after its bands
// have finished.
TiledSurface::Tile& TiledSurface::Slot(int index) const {
  TileRow& row = tiles_[static_cast<std::size_t>(index / columns_)];
  if (!row) row = std::make_unique<Tile[]>(static_cast<std::size_t>(columns_));
  return row[static_cast<std::size_t>(index % columns_)];
}

TiledSurface::~TiledSurface() = default;

Rect TiledSurface::TileRect(int index) const {
  const int left = (index % columns_) * kTileSize;
  const int top = (index / columns_) * kTileSize;
  // Tiles at the right and bottom are cut to the surface: at width 300, column 2 covers 256 to
  // 300. Their memory keeps the full 128-pixel row stride.
  return {left, top, std::min(left + kTileSize, Width()), std::min(top + kTileSize, Height())};
}

namespace {

// What `grown` holds beyond `filled`, which it contains: the bands above and
// below it, then the sides between them. At most four.
int Around(const Rect& filled, const Rect& grown, Rect (&parts)[4]) {
  if (filled.IsEmpty()) {
    parts[0] = grown;
    return 1;
  }
  int n = 0;
  // The parts never overlap, so no pixel is rendered twice. For filled 10..20 and grown 0..30 both
  // ways they hold 300 + 300 + 100 + 100 = 800 pixels, which is 900 less the 100 already there.
  for (const Rect& r : {Rect{grown.left, grown.top, grown.right, filled.top},
                        Rect{grown.left, filled.bottom, grown.right, grown.bottom},
                        Rect{grown.left, filled.top, filled.left, filled.bottom},
                        Rect{filled.right, filled.top, grown.right, filled.bottom}}) {
    if (!r.IsEmpty()) parts[n++] = r;
  }
  return n;
}

std::unique_ptr<std::uint32_t[]> NewTile() {
  // Every pixel used is written by the source first: no zero-fill.
  AllocationGuard::Check();
  return std::unique_ptr<std::uint32_t[]>(new std::uint32_t[kTilePixels]);
}

}  // namespace

void TiledSurface::Put(int index, std::unique_ptr<std::uint32_t[]> pixels,
                       const Rect& filled) const {
  Tile& tile = Slot(index);
  // A tile already held keeps its place, so an index is listed in held_ only once.
  if (tile.heldAt < 0) {
    tile.heldAt = static_cast<int>(held_.size());
    held_.push_back(index);
  }
  tile.pixels = std::move(pixels);
  tile.filled = filled;
}

// Pixels written into the tile are lost with it; nothing goes back to the source.
void TiledSurface::Drop(int index) {
  Tile* found = Found(index);
  if (!found || found->heldAt < 0) return;
  Tile& tile = *found;
  // The last held index takes the dropped one's place in the list.
  const int last = held_.back();
  // Dropping 4 from {4, 9, 7} leaves {7, 9}, with tile 7's heldAt now 0. When the dropped tile is
  // itself the last, both names mean the same entry, so heldAt may become -1 only after this.
  held_[static_cast<std::size_t>(tile.heldAt)] = last;
  Slot(last).heldAt = tile.heldAt;
  held_.pop_back();
  tile.heldAt = -1;
  tile.pixels.reset();
  tile.filled = {};
}

void TiledSurface::Render(const Rect& area, Point origin, std::uint32_t* pixels) const {
  // For an area starting at (130, 129) in the tile at (128, 128) the offset is 1 * 128 + 2 = 130.
  std::uint32_t* at = pixels + (area.top - origin.y) * kTileSize + (area.left - origin.x);
  if (source_) {
    source_(area, at, kTileSize);
  } else {
    // NewTile leaves its memory uninitialized, so the zeros must be written here.
    for (int y = 0; y < area.Height(); ++y) std::fill_n(at + y * kTileSize, area.Width(), 0u);
  }
  // Atomic because Prepare's bands render at once; relaxed because the count orders no other data.
  rendered_.fetch_add(std::int64_t{area.Width()} * area.Height(), std::memory_order_relaxed);
}

// Leaves the pixels inside `filled` untouched, so what was drawn there survives. The caller must
// record the new filled rectangle itself.
void TiledSurface::Grow(const Rect& tile, const Rect& filled, const Rect& grown,
                        std::uint32_t* pixels) const {
  Rect parts[4];
  const int n = Around(filled, grown, parts);
  for (int i = 0; i < n; ++i) Render(parts[i], {tile.left, tile.top}, pixels);
}

std::uint32_t* TiledSurface::Materialize(int x, int y, int want) const {
  const int index = TileIndex(x, y);
  Tile& tile = Slot(index);
  const Rect& f = tile.filled;
  // The run stops at the tile's edge: x = 120 with want = 50 gives end = 128.
  const int end = x + std::min(want, kTileSize - x % kTileSize);
  if (tile.pixels && y >= f.top && y < f.bottom && x >= f.left && end <= f.right)
    return tile.pixels.get();
  // A run outside what was readied takes the whole tile: strokes and reads
  // that did not ready their area go on without a render per row.
  if (!tile.pixels) Put(index, NewTile(), {});
  const Rect whole = TileRect(index);
  Grow(whole, tile.filled, whole, tile.pixels.get());
  tile.filled = whole;
  return tile.pixels.get();
}

// For x = 300, y = 5, want = 200: inX is 44, the run is 84 and the offset 5 * 128 + 44 = 684. A
// longer span takes further calls, each starting where the last run ended.
std::uint32_t* TiledSurface::RunAt(std::uint32_t* tile, int x, int y, int want, int* run) const {
  const int inX = x % kTileSize;
  *run = std::min(want, kTileSize - inX);
  return tile + (y % kTileSize) * kTileSize + inX;
}

std::uint32_t* TiledSurface::WriteRun(int x, int y, int want, int* run) {
  return RunAt(Materialize(x, y, want), x, y, want, run);
}

const std::uint32_t* TiledSurface::ReadRun(int x, int y, int want, int* run) const {
  return RunAt(Materialize(x, y, want), x, y, want, run);
}

const std::uint32_t* TiledSurface::HeldRun(int x, int y, int want, int* run) const {
  *run = std::min(want, kTileSize - x % kTileSize);
  const Tile* found = Found(TileIndex(x, y));
  if (!found || !found->pixels) return nullptr;
  // Beside the part filled the tile still reads as its source.
  const Rect& f = found->filled;
  // Above, below or right of the filled part, nothing more of this row is held in the tile. To the
  // left, the run ends where held pixels begin: x = 10 with filled from 40 gives at most 30.
  if (y < f.top || y >= f.bottom || x >= f.right) return nullptr;
  if (x < f.left) {
    *run = std::min(*run, f.left - x);
    return nullptr;
  }
  *run = std::min(*run, f.right - x);
  return found->pixels.get() + (y % kTileSize) * kTileSize + x % kTileSize;
}

// Reading and writing need the same pixels present, so the write flag is ignored.
void TiledSurface::Prepare(const Rect& area, bool) const {
  const Rect r = area.Intersected(Bounds());
  if (r.IsEmpty()) return;
  struct Job {
    int index;
    Rect tile;
    Rect filled;
    Rect grown;
    std::uint32_t* pixels;  // nullptr: the tile is missing
  };
  std::vector<Job> jobs;
  // Right and bottom are exclusive, hence the minus one: a right of 256 ends in tile column 1, not
  // 2.
  for (int ty = r.top / kTileSize; ty <= (r.bottom - 1) / kTileSize; ++ty) {
    for (int tx = r.left / kTileSize; tx <= (r.right - 1) / kTileSize; ++tx) {
      const int index = ty * columns_ + tx;
      const Rect tile = TileRect(index);
      const Rect need = tile.Intersected(r);
      const Tile* found = Found(index);
      std::uint32_t* pixels = found ? found->pixels.get() : nullptr;
      const Rect filled = pixels ? found->filled : Rect{};
      if (pixels && need.Intersected(filled) == need) continue;
      // The union is a bounding box and can exceed both: filled 0..10 and need 50..60 each way
      // grow to 0..60.
      jobs.push_back({index, tile, filled, filled.United(need), pixels});
    }
  }
  // The source fills each tile's part (a "row" of the banded job), several
  // tiles at once, missing ones in memory of their own; only then do they
  // join the table, on this thread.
  std::vector<std::unique_ptr<std::uint32_t[]>> made(jobs.size());
  const auto n = static_cast<int>(jobs.size());
  std::int64_t pixels = 0;
  // Counts just the pixels still to be rendered, so a tile that grows a little weighs little in
  // the choice of banding.
  for (const Job& job : jobs)
    pixels += std::int64_t{job.grown.Width()} * job.grown.Height() -
              std::int64_t{job.filled.Width()} * job.filled.Height();
  ForEachRowBand(n, pixels * kSourceCostPerPixel, [&](int first, int last) {
    for (int i = first; i < last; ++i) {
      const Job& job = jobs[static_cast<std::size_t>(i)];
      std::uint32_t* into = job.pixels;
      if (!into) into = (made[static_cast<std::size_t>(i)] = NewTile()).get();
      Grow(job.tile, job.filled, job.grown, into);
    }
  });
  for (int i = 0; i < n; ++i) {
    const Job& job = jobs[static_cast<std::size_t>(i)];
    if (made[static_cast<std::size_t>(i)])
      Put(job.index, std::move(made[static_cast<std::size_t>(i)]), job.grown);
    else
      Slot(job.index).filled = job.grown;
  }
}

// Overwrites anything drawn in the filled pixels under `area`. Without a source, held tiles stay
// as they are.
void TiledSurface::Refresh(const Rect& area) {
  const Rect r = area.Intersected(Bounds());
  if (r.IsEmpty() || !source_) return;
  for (int ty = r.top / kTileSize; ty <= (r.bottom - 1) / kTileSize; ++ty) {
    for (int tx = r.left / kTileSize; tx <= (r.right - 1) / kTileSize; ++tx) {
      const int index = ty * columns_ + tx;
      const Tile* found = Found(index);
      std::uint32_t* pixels = found ? found->pixels.get() : nullptr;
      if (!pixels) continue;
      const Rect tile = TileRect(index);
      // What is not filled yet takes the source when it is first used.
      const Rect part = found->filled.Intersected(r);
      if (!part.IsEmpty()) Render(part, {tile.left, tile.top}, pixels);
    }
  }
}

// Walks held_ rather than the whole table; the row arrays stay allocated for reuse.
void TiledSurface::DropAll() {
  for (const int index : held_) {
    Tile& tile = Slot(index);
    tile.pixels.reset();
    tile.heldAt = -1;
    tile.filled = {};
  }
  held_.clear();
}

void TiledSurface::DropOutside(const Rect& keep) {
  // Goes backwards because Drop moves the last entry into the freed place, and that entry has
  // already been checked.
  for (std::size_t i = held_.size(); i-- > 0;) {
    const int index = held_[i];
    if (TileRect(index).Intersected(keep).IsEmpty()) Drop(index);
  }
}

Rect TiledSurface::HeldBounds() const {
  Rect bounds;
  // Counts whole tiles, even those filled only in part.
  for (const int index : held_) bounds = bounds.United(TileRect(index));
  return bounds;
}

}  // namespace brivo
