/*
 * Encodes a picture's state as checksummed records and reads them back. Writer puts the kind,
 * length and CRC around each payload; ReadRecord checks them and hands DecodeRecovery a Reader
 * that ends where the payload ends. Decoding goes in stages: the picture record creates the store,
 * the pixels fill it, and tiles and document values wait until a commit applies them. Numbers are
 * copied raw from memory, so the file has the byte order of the machine that wrote it.
 */
#include "files/RecoveryFile.h"

#include <QCoreApplication>
#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include "files/PictureFormat.h"
#include "picture/DeltaCodec.h"
#include "picture/PictureTiles.h"

namespace brivo {
namespace {

// Eight characters with no closing zero, so `sizeof` is the exact length to write and compare.
constexpr char kMark[8] = {'B', 'R', 'I', 'V', 'O', 'R', 'E', 'C'};
constexpr std::uint32_t kVersion = 1;

// These numbers are stored in the file; renumbering them would make files already written decode
// wrongly.
enum Kind : std::uint32_t { kPicture = 1, kPixels = 2, kTile = 3, kDocument = 4, kCommit = 5 };

// Table-driven CRC-32, one byte at a time. Because the value is inverted on entry and on return,
// an earlier result can be passed as `crc` to carry on over more data, and empty input gives `crc`
// back unchanged.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

class Writer {
 public:
  explicit Writer(std::vector<std::uint8_t>* out) : out_(*out) {}
  void Bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    out_.insert(out_.end(), p, p + size);
  }
  template <typename T>
  void Value(T v) {
    // The width written is that of T, so a field must be read back with the same type. This is why
    // callers cast to fixed-width types.
    Bytes(&v, sizeof v);
  }
  void Text(const std::string& s) {
    Value(static_cast<std::uint32_t>(s.size()));
    Bytes(s.data(), s.size());
  }
  // A record whose payload `fill` writes; its length and CRC put around it.
  template <typename Fill>
  void Record(Kind kind, Fill fill) {
    // An offset and not a pointer, since `fill` grows the vector and may move its storage.
    const std::size_t start = out_.size();
    Value(static_cast<std::uint32_t>(kind));
    Value(std::uint32_t{0});
    fill();
    // The length is known only now and replaces the zero written above. With a payload of 5 bytes
    // the record so far is 13, and 13 - 8 = 5. The CRC comes after this step because it covers
    // kind and length too; with it the record takes 17 bytes.
    const auto length = static_cast<std::uint32_t>(out_.size() - start - 8);
    std::memcpy(out_.data() + start + 4, &length, 4);
    Value(Crc32(out_.data() + start, out_.size() - start));
  }

 private:
  std::vector<std::uint8_t>& out_;
};

// Ends both kinds of write. The order and types of the fields must match the kDocument case in
// DecodeRecovery.
void AppendDocument(Writer& w, const RecoveryState& state) {
  w.Record(kDocument, [&] {
    w.Value(state.takenAt);
    w.Text(state.path);
    w.Text(PictureFormatName(state.format.format));
    w.Value(static_cast<std::uint8_t>(state.format.grey));
    w.Value(static_cast<std::int32_t>(state.format.jpegQuality));
  });
  w.Record(kCommit, [] {});
}

// A failed pack is thrown as `std::bad_alloc`, so the encoders need no error result;
// RecoveryWriter::Run catches it and counts the write as failed.
std::vector<std::uint8_t> Packed(DeltaCodec& codec, const std::vector<std::uint8_t>& bytes) {
  std::vector<std::uint8_t> packed;
  if (!codec.Pack(bytes.data(), bytes.size(), &packed)) throw std::bad_alloc();
  return packed;
}

// A cursor over borrowed bytes. `at_` stays at or below `size_`, so `size_ - at_` cannot wrap, and
// sizes are compared with what is left because `at_ + n` could overflow. A Take that fails moves
// nothing.
class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool Take(void* to, std::size_t n) {
    if (n > size_ - at_) return false;
    std::memcpy(to, data_ + at_, n);
    at_ += n;
    return true;
  }
  template <typename T>
  bool Value(T* v) {
    return Take(v, sizeof *v);
  }
  bool Text(std::string* s) {
    std::uint32_t n = 0;
    // The count is checked before the string is made, so a damaged one cannot ask for a huge
    // allocation.
    if (!Value(&n) || n > size_ - at_) return false;
    s->assign(reinterpret_cast<const char*>(data_ + at_), n);
    at_ += n;
    return true;
  }
  void Skip(std::size_t n) { at_ += std::min(n, size_ - at_); }
  const std::uint8_t* Here() const { return data_ + at_; }
  std::size_t Left() const { return size_ - at_; }
  bool AtEnd() const { return at_ == size_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// `payload` points into the caller's data and is valid only as long as that is. Rest copies
// whatever has not been read yet, so the fixed fields must be taken first.
struct Record {
  std::uint32_t kind = 0;
  Reader payload{nullptr, 0};
  std::vector<std::uint8_t> Rest() const {
    return {payload.Here(), payload.Here() + payload.Left()};
  }
};

// Running out of bytes is kept apart from a wrong checksum, because DecodeRecovery accepts a short
// tail after a commit but refuses a file with a damaged record anywhere.
enum class Next { kRecord, kEnd, kCutShort, kDamaged };

Next ReadRecord(Reader& file, Record* record) {
  if (file.AtEnd()) return Next::kEnd;
  const std::uint8_t* start = file.Here();
  std::uint32_t length = 0;
  // `length` is compared with what is left before the subtraction, which could otherwise wrap.
  // With 20 bytes left and a length of 17, only 3 remain for the 4-byte CRC, so the record is cut
  // short.
  if (!file.Value(&record->kind) || !file.Value(&length) || length > file.Left() ||
      file.Left() - length < 4)
    return Next::kCutShort;
  record->payload = Reader(file.Here(), length);
  file.Skip(length);
  std::uint32_t crc = 0;
  file.Value(&crc);
  // The 8 bytes are the kind and length. Widening `length` first keeps the sum from wrapping at 32
  // bits.
  return crc == Crc32(start, 8 + std::size_t{length}) ? Next::kRecord : Next::kDamaged;
}

QString Why(const char* text) {
  return QCoreApplication::translate("brivo::Recovery", text);
}

}  // namespace

std::vector<std::uint8_t> EncodeRecoveryBase(const RecoveryState& state, DeltaCodec& codec) {
  std::vector<std::uint8_t> out;
  Writer w(&out);
  w.Bytes(kMark, sizeof kMark);
  w.Value(kVersion);
  w.Record(kPicture, [&] {
    // Copied byte for byte, so a change to the layout of BitmapInfo changes the file format.
    w.Bytes(&state.info, sizeof state.info);
    w.Value(static_cast<std::int32_t>(state.colorCount));
    w.Value(state.layout.headerSize);
    w.Value(static_cast<std::uint8_t>(state.layout.topDown));
    w.Bytes(state.layout.extension.data(), state.layout.extension.size());
    w.Value(static_cast<std::uint32_t>(state.layout.profile.size()));
    w.Bytes(state.layout.profile.data(), state.layout.profile.size());
  });
  const std::vector<std::uint8_t> pixels = Packed(codec, state.pixels);
  w.Record(kPixels, [&] {
    // The unpacked size goes first, so that the decoder can compare it with the store before
    // unpacking.
    w.Value(static_cast<std::uint64_t>(state.pixels.size()));
    w.Bytes(pixels.data(), pixels.size());
  });
  AppendDocument(w, state);
  return out;
}

std::vector<std::uint8_t> EncodeRecoveryAppend(const RecoveryState& state, DeltaCodec& codec) {
  std::vector<std::uint8_t> out;
  Writer w(&out);
  // With no tiles the result is still a document and a commit, which is enough to record a new
  // file name or format.
  for (const RecoveryState::Tile& tile : state.tiles) {
    const std::vector<std::uint8_t> packed = Packed(codec, tile.bytes);
    w.Record(kTile, [&] {
      w.Value(static_cast<std::uint32_t>(tile.index));
      w.Bytes(packed.data(), packed.size());
    });
  }
  AppendDocument(w, state);
  return out;
}

RecoveredPicture DecodeRecovery(const std::uint8_t* data, std::size_t size) {
  RecoveredPicture result;
  // Moves `result` out, so each use must return at once. Values from an earlier commit may still
  // be in it; after a refusal only `store` and `why` count.
  auto refuse = [&result](const char* why) {
    result.store.reset();
    result.why = Why(why);
    return std::move(result);
  };
  Reader file(data, size);
  char mark[sizeof kMark] = {};
  std::uint32_t version = 0;
  if (!file.Take(mark, sizeof mark) || std::memcmp(mark, kMark, sizeof mark) != 0 ||
      !file.Value(&version))
    return refuse(QT_TRANSLATE_NOOP("brivo::Recovery", "it is not a recovery file"));
  if (version != kVersion)
    return refuse(
        QT_TRANSLATE_NOOP("brivo::Recovery", "it was written by another version of Brivo"));

  // Changes are applied to a copy and kept only when their commit is read.
  std::unique_ptr<DibStore> store;
  // Empty until the picture record has made the store whose tiles it describes.
  std::optional<PictureTiles> tiles;
  DeltaCodec codec;
  std::vector<std::uint8_t> scratch;
  struct Pending {
    int tile;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<Pending> pending;
  bool havePixels = false;
  bool committed = false;
  std::string path;
  std::string formatName;
  FileFormat format;
  std::int64_t takenAt = 0;
  Record record;
  for (;;) {
    const Next next = ReadRecord(file, &record);
    if (next == Next::kEnd) break;
    if (next == Next::kDamaged)
      return refuse(QT_TRANSLATE_NOOP("brivo::Recovery", "it is damaged (a checksum is wrong)"));
    if (next == Next::kCutShort) {
      // An append a crash cut short leaves the state before it.
      if (committed) break;
      return refuse(QT_TRANSLATE_NOOP("brivo::Recovery", "it is cut short"));
    }
    Reader& r = record.payload;
    const bool first = !store;
    // The first record must be the picture, and no later one may be. The cases below the picture
    // can therefore use `store` and `tiles` without a check.
    if (first != (record.kind == kPicture))
      return refuse(QT_TRANSLATE_NOOP("brivo::Recovery", "its records are out of order"));
    switch (record.kind) {
      case kPicture: {
        BitmapInfo info{};
        std::int32_t colors = 0;
        BitmapLayout layout;
        std::uint8_t topDown = 0;
        std::uint32_t profile = 0;
        // The profile must fill the rest of the payload exactly, so a wrong length is refused here
        // and Rest below is the profile alone.
        if (!r.Take(&info, sizeof info) || !r.Value(&colors) || !r.Value(&layout.headerSize) ||
            !r.Value(&topDown) || !r.Take(layout.extension.data(), layout.extension.size()) ||
            !r.Value(&profile) || profile != r.Left() || colors < 0 || colors > 256)
          return refuse(QT_TRANSLATE_NOOP("brivo::Recovery", "its picture header is damaged"));
        layout.topDown = topDown != 0;
        layout.profile = record.Rest();
        UserText reason;
        store = DibStore::Create(info, colors, &reason, std::move(layout));
        if (!store)
          return refuse(QT_TRANSLATE_NOOP("brivo::Recovery", "its picture header is damaged"));
        result.colorCount = colors;
        tiles.emplace(*store);
        break;
      }
      case kPixels: {
        std::uint64_t bytes = 0;
        // Unpacks straight into the store, which is dropped if no commit follows. A second pixels
        // record is refused, since it would overwrite committed pixels without waiting for its own
        // commit.
        if (havePixels || !r.Value(&bytes) || bytes != store->BitsSize() ||
            !codec.Unpack(record.Rest(), store->Bits(), store->BitsSize()))
          return refuse(QT_TRANSLATE_NOOP("brivo::Recovery", "its pixels are damaged"));
        havePixels = true;
        break;
      }
      case kTile: {
        std::uint32_t index = 0;
        // Compared as unsigned before the cast to int, so a huge index cannot turn negative. With
        // 12 tiles, 11 is the last one accepted.
        if (!havePixels || !r.Value(&index) || index >= static_cast<std::uint32_t>(tiles->Count()))
          return refuse(QT_TRANSLATE_NOOP("brivo::Recovery", "its pixels are damaged"));
        Pending tile{static_cast<int>(index), {}};
        tile.bytes.resize(tiles->TileBytes(tile.tile));
        if (!codec.Unpack(record.Rest(), tile.bytes.data(), tile.bytes.size()))
          return refuse(QT_TRANSLATE_NOOP("brivo::Recovery", "its pixels are damaged"));
        pending.push_back(std::move(tile));
        break;
      }
      case kDocument: {
        std::uint8_t grey = 0;
        std::int32_t quality = 0;
        // `AtEnd` also refuses a payload with bytes left over. The values stay in locals until the
        // commit.
        if (!havePixels || !r.Value(&takenAt) || !r.Text(&path) || !r.Text(&formatName) ||
            !r.Value(&grey) || !r.Value(&quality) || !r.AtEnd() || quality < 0 || quality > 100)
          return refuse(QT_TRANSLATE_NOOP("brivo::Recovery", "its file name is damaged"));
        format = {PictureFormatNamed(formatName), grey != 0, quality};
        // A picture belongs to a file in a format Brivo writes, or to none.
        if (!path.empty() && format.format == PictureFormat::kUnknown)
          return refuse(QT_TRANSLATE_NOOP("brivo::Recovery", "its file name is damaged"));
        break;
      }
      case kCommit:
        if (!havePixels || takenAt == 0)
          return refuse(QT_TRANSLATE_NOOP("brivo::Recovery", "its records are out of order"));
        // Applied in file order, so when a tile occurs twice the later copy wins.
        for (const Pending& tile : pending) tiles->CopyIn(*store, tile.tile, tile.bytes.data());
        pending.clear();
        result.path = QString::fromStdString(path);
        result.format = format;
        result.takenAt = takenAt;
        // Zero means no document since the last commit, so each commit needs a document of its
        // own. It follows that a state encoded with a `takenAt` of 0 is refused here.
        takenAt = 0;
        committed = true;
        break;
      default:
        return refuse(QT_TRANSLATE_NOOP("brivo::Recovery", "its records are out of order"));
    }
  }
  // Reached also when the file ends neatly after tiles or a document with no commit. If an earlier
  // commit was read, those leftovers are simply dropped.
  if (!committed) return refuse(QT_TRANSLATE_NOOP("brivo::Recovery", "it is cut short"));
  result.store = std::move(store);
  return result;
}

}  // namespace brivo
