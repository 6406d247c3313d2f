#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "picture/FileFormat.h"
#include "platform/BitmapInfo.h"
#include "platform/DibStore.h"

namespace brivo {

class DeltaCodec;

// The state of an unsaved picture as a recovery file keeps it, taken on the
// UI thread and written on another. A whole state holds the store's header
// and every byte; a partial one only the picture tiles (PictureTiles)
// changed since the last write, which are appended to the file.
struct RecoveryState {
  struct Tile {
    int index = 0;
    std::vector<std::uint8_t> bytes;  // as PictureTiles::CopyOut gives them
  };
  bool whole = false;
  BitmapInfo info{};
  int colorCount = 0;
  BitmapLayout layout;
  std::vector<std::uint8_t> pixels;  // whole: the store's bytes
  std::vector<Tile> tiles;           // partial
  // The file the picture belongs to (empty when untitled), the format Save
  // writes it in, and when the state was taken, in milliseconds since the
  // epoch.
  std::string path;
  FileFormat format;
  std::int64_t takenAt = 0;
};

// The file: an 8-byte mark and a version, then records of a kind, a length,
// the bytes and their CRC-32. The document record holds the time, the file
// name, the format's name ("PNG") and what else its saving keeps (grey, the
// JPEG quality). A whole state is the picture, its pixels, the
// document and a commit; each later write appends its tiles, the document
// and a commit. Only what a commit closes counts, so an append cut short by
// a crash leaves the state before it.
std::vector<std::uint8_t> EncodeRecoveryBase(const RecoveryState& state, DeltaCodec& codec);
std::vector<std::uint8_t> EncodeRecoveryAppend(const RecoveryState& state, DeltaCodec& codec);

// What a recovery file gives back; on refusal `store` is null and `why`
// says what is wrong.
struct RecoveredPicture {
  std::unique_ptr<DibStore> store;
  int colorCount = 0;
  QString path;
  FileFormat format;
  std::int64_t takenAt = 0;
  QString why;
};
RecoveredPicture DecodeRecovery(const std::uint8_t* data, std::size_t size);

}  // namespace brivo
