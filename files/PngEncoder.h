#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "platform/DibStore.h"

namespace brivo {

// The store as a PNG file of its own kind: indexed with its table at its
// depth, grey levels (8 bits) when `grey`, RGB, or RGBA with its alpha.
bool EncodePng(const DibStore& store, bool grey, std::vector<std::uint8_t>* out, QString* why);

}  // namespace brivo
