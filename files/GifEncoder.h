#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "platform/DibStore.h"

namespace brivo {

// The store as a GIF file: an indexed store with its own table; a
// full-colour one with the table of its colours when it has 256 or fewer,
// else each pixel the nearest colour of a fixed table (a 6 × 6 × 6 cube and
// 40 greys). Alpha is not written.
bool EncodeGif(const DibStore& store, std::vector<std::uint8_t>* out, QString* why);

}  // namespace brivo
