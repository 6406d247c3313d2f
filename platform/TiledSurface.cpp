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

TiledSurface::Tile* TiledSurface::Found(int index) const {
  Tile* row = tiles_[static_cast<std::size_t>(index / columns_)].get();
  return row ? row + index % columns_ : nullptr;
}

TiledSurface::Tile& TiledSurface::Slot(int index) const {
  TileRow& row = tiles_[static_cast<std::size_t>(index / columns_)];
  if (!row) row = std::make_unique<Tile[]>(static_cast<std::size_t>(columns_));
  return row[static_cast<std::size_t>(index % columns_)];
}

TiledSurface::~TiledSurface() = default;

Rect TiledSurface::TileRect(int index) const {
  const int left = (index % columns_) * kTileSize;
  const int top = (index / columns_) * kTileSize;
  return {left, top, std::min(left + kTileSize, Width()), std::min(top + kTileSize, Height())};
}

void TiledSurface::Put(int index, std::unique_ptr<std::uint32_t[]> pixels) const {
  Tile& tile = Slot(index);
  if (tile.heldAt < 0) {
    tile.heldAt = static_cast<int>(held_.size());
    held_.push_back(index);
  }
  tile.pixels = std::move(pixels);
}

void TiledSurface::Drop(int index) {
  Tile* found = Found(index);
  if (!found || found->heldAt < 0) return;
  Tile& tile = *found;
  // The last held index takes the dropped one's place in the list.
  const int last = held_.back();
  held_[static_cast<std::size_t>(tile.heldAt)] = last;
  Slot(last).heldAt = tile.heldAt;
  held_.pop_back();
  tile.heldAt = -1;
  tile.pixels.reset();
}

std::unique_ptr<std::uint32_t[]> TiledSurface::Render(int index) const {
  // Every pixel is about to be written by the source: no zero-fill first.
  AllocationGuard::Check();
  std::unique_ptr<std::uint32_t[]> pixels(new std::uint32_t[kTilePixels]);
  const Rect area = TileRect(index);
  if (source_) {
    source_(area, pixels.get(), kTileSize);
  } else {
    for (int y = 0; y < area.Height(); ++y) {
      std::fill_n(pixels.get() + y * kTileSize, area.Width(), 0u);
    }
  }
  return pixels;
}

std::uint32_t* TiledSurface::Materialize(int index) const {
  Tile& tile = Slot(index);
  if (!tile.pixels) Put(index, Render(index));
  return tile.pixels.get();
}

std::uint32_t* TiledSurface::RunAt(std::uint32_t* tile, int x, int y, int want, int* run) const {
  const int inX = x % kTileSize;
  *run = std::min(want, kTileSize - inX);
  return tile + (y % kTileSize) * kTileSize + inX;
}

std::uint32_t* TiledSurface::WriteRun(int x, int y, int want, int* run) {
  return RunAt(Materialize(TileIndex(x, y)), x, y, want, run);
}

const std::uint32_t* TiledSurface::ReadRun(int x, int y, int want, int* run) const {
  return RunAt(Materialize(TileIndex(x, y)), x, y, want, run);
}

const std::uint32_t* TiledSurface::HeldRun(int x, int y, int want, int* run) const {
  const Tile* found = Found(TileIndex(x, y));
  std::uint32_t* tile = found ? found->pixels.get() : nullptr;
  if (tile) return RunAt(tile, x, y, want, run);
  *run = std::min(want, kTileSize - x % kTileSize);
  return nullptr;
}

void TiledSurface::Prepare(const Rect& area, bool) const {
  const Rect r = area.Intersected(Bounds());
  if (r.IsEmpty()) return;
  std::vector<int> missing;
  for (int ty = r.top / kTileSize; ty <= (r.bottom - 1) / kTileSize; ++ty) {
    for (int tx = r.left / kTileSize; tx <= (r.right - 1) / kTileSize; ++tx) {
      const int index = ty * columns_ + tx;
      const Tile* found = Found(index);
      if (!found || !found->pixels) missing.push_back(index);
    }
  }
  // The source renders each missing tile (a "row" of the banded job) into
  // memory of its own, several at once; only then do they join the table,
  // on this thread.
  std::vector<std::unique_ptr<std::uint32_t[]>> made(missing.size());
  const auto n = static_cast<int>(missing.size());
  ForEachRowBand(n, std::int64_t{n} * kTilePixels * kSourceCostPerPixel, [&](int first, int last) {
    for (int i = first; i < last; ++i)
      made[static_cast<std::size_t>(i)] = Render(missing[static_cast<std::size_t>(i)]);
  });
  for (int i = 0; i < n; ++i)
    Put(missing[static_cast<std::size_t>(i)], std::move(made[static_cast<std::size_t>(i)]));
}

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
      const Rect part = tile.Intersected(r);
      source_(part, pixels + (part.top - tile.top) * kTileSize + (part.left - tile.left),
              kTileSize);
    }
  }
}

void TiledSurface::DropAll() {
  for (const int index : held_) {
    Tile& tile = Slot(index);
    tile.pixels.reset();
    tile.heldAt = -1;
  }
  held_.clear();
}

void TiledSurface::DropOutside(const Rect& keep) {
  for (std::size_t i = held_.size(); i-- > 0;) {
    const int index = held_[i];
    if (TileRect(index).Intersected(keep).IsEmpty()) Drop(index);
  }
}

Rect TiledSurface::HeldBounds() const {
  Rect bounds;
  for (const int index : held_) bounds = bounds.United(TileRect(index));
  return bounds;
}

}  // namespace brivo
