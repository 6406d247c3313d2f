#pragma once

#include <memory>

#include "platform/DibStore.h"
#include "platform/Geometry.h"
#include "platform/UserText.h"

namespace brivo {

// A store of `area`'s size in `from`'s depth, table and layout: where the
// area overlaps `from`, its pixels with their exact bits; white (the
// nearest table entry on an indexed picture) everywhere else. A resize
// frames (0, 0) to the new size, a crop the block it keeps. nullptr, with
// the reason, when the size is refused or the memory cannot be had.
std::unique_ptr<DibStore> ReframedStore(const DibStore& from, const Rect& area, UserText* error);

}  // namespace brivo
