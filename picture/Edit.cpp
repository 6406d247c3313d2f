/*
 * Sums the memory an edit takes up, counting vectors by capacity, for the history's budget.
 */
#include "picture/Edit.h"

namespace brivo {

std::size_t Edit::Bytes() const {
  std::size_t bytes = sizeof(Edit) + tiles.capacity() * sizeof(TileChange);
  for (const TileChange& t : tiles) bytes += t.packed.capacity();
  if (otherStore) bytes += sizeof(DibStore) + otherStore->BitsSize();
  return bytes;
}

}  // namespace brivo
