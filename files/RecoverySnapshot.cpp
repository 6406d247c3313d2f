/*
 * Copies out of a live picture what its recovery file needs, so the result no longer depends on
 * the store.
 */
#include "files/RecoverySnapshot.h"

#include "picture/PictureTiles.h"

namespace brivo {

RecoveryState TakeRecoveryState(Picture& picture, bool whole) {
  RecoveryState state;
  const DibStore* store = picture.Store();
  if (!store) return state;
  // Taking the changes clears them before anything is copied, so a copy that fails must mark the
  // picture again or these tiles would be missing from the next state.
  ChangedTiles::Taken changed = picture.Changed().Take();
  try {
    // A store that itself changed forces a whole state, even when the caller asked for a partial
    // one.
    state.whole = whole || changed.whole;
    if (state.whole) {
      state.info = store->Info();
      state.colorCount = store->ColorCount();
      state.layout = store->Layout();
      state.pixels.assign(store->Bits(), store->Bits() + store->BitsSize());
      return state;
    }
    const PictureTiles tiles(*store);
    state.tiles.reserve(changed.tiles.size());
    for (const int tile : changed.tiles) {
      RecoveryState::Tile copy{tile, std::vector<std::uint8_t>(tiles.TileBytes(tile))};
      tiles.CopyOut(*store, tile, copy.bytes.data());
      state.tiles.push_back(std::move(copy));
    }
  } catch (const std::bad_alloc&) {
    // Not taken after all: the next take starts over from the whole.
    picture.Changed().MarkWhole();
    throw;
  }
  return state;
}

}  // namespace brivo
