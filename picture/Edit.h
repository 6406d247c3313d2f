#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/DibStore.h"
#include "platform/Geometry.h"

namespace brivo {

// What the view showed on either side of an edit: the zoom (the press's on
// the near side) and the selection rectangle, in work coordinates at that
// zoom.
struct ViewAtEdit {
  int zoom = 1;  // the zoom is zoom / zoomDiv
  Rect selection;
  // The edit changed the selected block itself (a command on the
  // selection): shown again, the block is lifted afresh from the picture.
  bool liftAgain = false;
  int zoomDiv = 1;
};

// One change of the picture, recorded in the store's own bytes, so that
// taking it back gives exactly the bytes it found and doing it again
// exactly those it left.
struct Edit {
  // A picture tile it changed: the XOR of the tile's bytes before and
  // after, packed. Applying it once more turns either side into the other.
  struct TileChange {
    int tile = 0;  // PictureTiles index
    std::vector<std::uint8_t> packed;
  };

  QString name;  // as the Undo and Redo items name it
  ViewAtEdit before;
  ViewAtEdit after;
  // The picture pixels it changed (the bounds of its tiles), on the side it
  // leads to.
  Rect area;
  std::vector<TileChange> tiles;
  // An edit of the whole picture (its size, depth or table) keeps the store
  // of the other side instead: the one it replaced, until it is undone, then
  // the one it made.
  std::unique_ptr<DibStore> otherStore;

  bool ReplacesStore() const { return otherStore != nullptr; }
  // The memory it holds.
  std::size_t Bytes() const;
};

}  // namespace brivo
