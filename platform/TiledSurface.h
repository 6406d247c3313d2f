#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Raster.h"

namespace brivo {

// A raster held in square tiles that exist only where they are read or
// written. A missing tile reads as its source says it would (zero when it has
// none), so a tile whose pixels equal the source may be dropped at any time
// and comes back the same.
//
// A tile readied for part of itself (Prepare) takes only that part from the
// source, and grows to the bounds of what is asked of it later: a window
// over the grid renders its own pixels, not whole tiles at its edges.
class TiledSurface final : public Raster {
 public:
  static constexpr int kTileSize = 128;
  // Fills `area` (surface coordinates, inside one tile) into `pixels`, whose
  // rows lie `stride` pixels apart. Several calls may run at once, on
  // different threads, for different tiles.
  using Source = std::function<void(const Rect& area, std::uint32_t* pixels, int stride)>;

  // nullptr when the size is not positive or the tile table cannot be had.
  static std::unique_ptr<TiledSurface> Create(int width, int height);
  ~TiledSurface() override;

  // What missing tiles read as from now on. Tiles held stay as they are.
  void SetSource(Source source) { source_ = std::move(source); }

  // The source changed under `area`: the tiles held there take it again;
  // missing ones read it when they are used.
  void Refresh(const Rect& area);
  // Every tile goes: all pixels read from the source again.
  void DropAll();
  // The tiles that do not meet `keep` go.
  void DropOutside(const Rect& keep);
  int TilesHeld() const { return static_cast<int>(held_.size()); }
  // How many pixels have been taken from the source (or zeroed without one).
  std::int64_t PixelsRendered() const { return rendered_.load(std::memory_order_relaxed); }
  // The bounds of the tiles held.
  Rect HeldBounds() const;

  std::uint32_t* WriteRun(int x, int y, int want, int* run) override;
  const std::uint32_t* ReadRun(int x, int y, int want, int* run) const override;
  void Prepare(const Rect& area, bool write) const override;
  // As ReadRun, but a missing tile stays missing: nullptr, with *run still
  // the pixels up to the tile's edge. For readers that take what is not
  // held from the source themselves, without keeping it.
  const std::uint32_t* HeldRun(int x, int y, int want, int* run) const;

 private:
  struct Tile {
    std::unique_ptr<std::uint32_t[]> pixels;
    int heldAt = -1;  // index in held_
    Rect filled;      // the part holding pixels, surface coordinates
  };
  // The table is a row of tiles per tile row, made when a tile of it is
  // first held: at the largest zooms the WorkSurface has hundreds of
  // thousands of tiles, nearly all of them never seen.
  using TileRow = std::unique_ptr<Tile[]>;
  TiledSurface(int width, int height, int columns, int rows, std::vector<TileRow> tiles);
  // The tile's entry, or nullptr when its row was never made.
  Tile* Found(int index) const;
  // The tile's entry, its row made if need be.
  Tile& Slot(int index) const;
  int TileIndex(int x, int y) const { return (y / kTileSize) * columns_ + x / kTileSize; }
  Rect TileRect(int index) const;
  // `area` of a tile whose top-left pixel is `origin` from the source into
  // its pixels. The source may run on several threads at once.
  void Render(const Rect& area, Point origin, std::uint32_t* pixels) const;
  // The pixels of `tile`, which hold `filled`, grown to hold `grown` too:
  // what lies between the two from the source.
  void Grow(const Rect& tile, const Rect& filled, const Rect& grown, std::uint32_t* pixels) const;
  // The tile's pixels, holding at least the run of `want` from (x, y),
  // the whole tile taken from the source if they do not.
  std::uint32_t* Materialize(int x, int y, int want) const;
  void Put(int index, std::unique_ptr<std::uint32_t[]> pixels, const Rect& filled) const;
  void Drop(int index);
  std::uint32_t* RunAt(std::uint32_t* tile, int x, int y, int want, int* run) const;

  int columns_;
  int rows_;
  // Missing tiles are made on first use, also by a read: the table is a
  // cache of the source, not part of the value.
  mutable std::vector<TileRow> tiles_;
  mutable std::vector<int> held_;
  Source source_;
  mutable std::atomic<std::int64_t> rendered_{0};
};

}  // namespace brivo
