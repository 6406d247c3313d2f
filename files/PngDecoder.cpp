/*
 * Decodes PNG data through libpng's push interface: ReadRows feeds it bytes, and libpng calls back
 * with the header, the rows and the end. The callbacks share one PngRead, which DecodePng owns and
 * turns into the result once feeding has stopped. The header callback must make the store before
 * the first row comes, since rows are combined straight into it. A libpng error jumps back to
 * ReadRows, and the rows stored before it stay, so a damaged file can still open with a note.
 */
#include "files/PngDecoder.h"

#include <png.h>

#include <QCoreApplication>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include "files/StorePicture.h"

namespace brivo {
namespace {

// How much of a streamed file is fed to libpng at a time.
constexpr std::size_t kStreamPieceBytes = std::size_t{1} << 16;

// Everything the libpng callbacks and the row loop share. It lives outside
// the frame that calls setjmp, so nothing in it is lost to a longjmp.
struct PngRead {
  bool ended = false;
  // Set only when the input ran out before the PNG's end without an error. After a jump it stays
  // false, and `message` holds the reason.
  bool cutShort = false;
  char message[200] = {};
  // Set once the header is read.
  int width = 0;
  int height = 0;
  int fileBits = 0;
  int colourType = 0;
  bool interlaced = false;
  // Bits a pixel in the store, which may differ from the file's: a 2-bit palette is held in 4.
  int storeBits = 0;
  bool tableAlpha = false;
  // The palette as 0xRRGGBB words, without the alpha that tableAlpha speaks of.
  std::vector<std::uint32_t> table;
  // Rows finished in the last pass begun, and passes begun.
  int rowsDone = 0;
  int passesBegun = 0;
  bool started = false;
  BmpPicture picture;
  // 2-bit palettes: one byte an index, widened to 4 bits at the end.
  ByteBuffer unpacked;
  // The piece of a streamed file being fed.
  ByteBuffer piece;
  QString why;
};

// libpng does not allow this to return, so it jumps to the setjmp in ReadRows. A jump runs no
// destructors, so the text goes into a fixed array, cut to 199 characters, and not into a string
// object.
void OnError(png_structp png, png_const_charp message) {
  auto* read = static_cast<PngRead*>(png_get_error_ptr(png));
  std::snprintf(read->message, sizeof read->message, "%s", message ? message : "");
  png_longjmp(png, 1);
}

// Being given at all, it keeps libpng from printing warnings to stderr, as it does by default.
void OnWarning(png_structp, png_const_charp) {}

// The transforms that make libpng's rows the store's rows, and the store.
bool SetUp(png_structp png, png_infop info, PngRead* read) {
  png_uint_32 w = 0;
  png_uint_32 h = 0;
  int interlace = 0;
  png_get_IHDR(png, info, &w, &h, &read->fileBits, &read->colourType, &interlace, nullptr, nullptr);
  // PNG sides go up to 2^31 - 1, so they fit an int.
  read->width = static_cast<int>(w);
  read->height = static_cast<int>(h);
  read->interlaced = interlace != PNG_INTERLACE_NONE;
  const bool trns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  int bits = 24;
  if (read->colourType == PNG_COLOR_TYPE_PALETTE) {
    png_colorp plte = nullptr;
    int entries = 0;
    if (png_get_PLTE(png, info, &plte, &entries) == 0 || entries <= 0) {
      read->why = QCoreApplication::translate("brivo::Pictures", "its colour table is missing");
      return false;
    }
    for (int i = 0; i < entries && i < 256; ++i) {
      read->table.push_back((std::uint32_t{plte[i].red} << 16) | (plte[i].green << 8) |
                            plte[i].blue);
    }
    if (trns) {
      png_bytep alpha = nullptr;
      int count = 0;
      png_get_tRNS(png, info, &alpha, &count, nullptr);
      // One entry below 255 is enough. Palette entries past `count` are opaque by PNG's rules, so
      // they need no look.
      for (int i = 0; alpha && i < count; ++i) read->tableAlpha |= alpha[i] != 255;
    }
    bits = IndexedStoreBits(read->fileBits);
    // The store has no 2-bit form, so libpng spreads these indices to one a byte, and they wait in
    // `unpacked` until all rows are in.
    if (read->fileBits == 2) png_set_packing(png);
  } else {
    // Rounds 16-bit samples to the nearest 8-bit value, where stripping would just drop the low
    // byte.
    png_set_scale_16(png);
    if (trns) png_set_tRNS_to_alpha(png);
    const bool alpha = trns || (read->colourType & PNG_COLOR_MASK_ALPHA) != 0;
    // Only grey without transparency keeps an 8-bit store; grey with alpha is turned into B, G, R,
    // A pixels. Low depths are stretched to the full range: level 1 of a 2-bit file becomes 85.
    if (read->colourType == PNG_COLOR_TYPE_GRAY && !alpha) {
      png_set_expand_gray_1_2_4_to_8(png);
      bits = 8;
    } else {
      if ((read->colourType & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
      png_set_bgr(png);
      bits = alpha ? 32 : 24;
    }
  }
  if (read->interlaced) png_set_interlace_handling(png);
  // Has to follow all the transforms above, as it settles the row layout that libpng hands to
  // OnRow.
  png_read_update_info(png, info);
  read->storeBits = bits;
  if (!StartStorePicture(read->width, read->height, bits, &read->picture, &read->why)) return false;
  if (read->colourType == PNG_COLOR_TYPE_PALETTE) {
    SetStoreTable(&read->picture, read->table.data(), static_cast<int>(read->table.size()));
  } else if (bits == 8) {
    SetStoreGreyTable(&read->picture);
  }
  // Zeroed, so a row that never arrives reads as index 0.
  if (read->fileBits == 2 && read->colourType == PNG_COLOR_TYPE_PALETTE &&
      !read->unpacked.AllocateZeroed(static_cast<std::size_t>(read->width) *
                                     static_cast<std::size_t>(read->height))) {
    read->why = QCoreApplication::translate("brivo::Pictures",
                                            "there is not enough memory for the picture");
    return false;
  }
  return true;
}

// Where row y is gathered. The unpacked rows lie close together, one byte a pixel, so at width 5
// row 2 starts at byte 10; the store's rows are RowStride apart. The offset is worked out in
// size_t, as the product may not fit an int.
std::uint8_t* RowFor(PngRead* read, int y) {
  if (!read->unpacked.empty()) {
    return read->unpacked.data() + static_cast<std::size_t>(y) * read->width;
  }
  return read->picture.pixels.data() +
         static_cast<std::size_t>(y) * RowStride(read->width, read->storeBits);
}

void OnInfo(png_structp png, png_infop info) {
  auto* read = static_cast<PngRead*>(png_get_progressive_ptr(png));
  // Without a store the rows have nowhere to go, and png_error is the way out of libpng. DecodePng
  // shows the reason SetUp left in `why` ahead of this message.
  if (!SetUp(png, info, read)) png_error(png, "no store");
  read->started = true;
}

void OnRow(png_structp png, png_bytep row, png_uint_32 y, int pass) {
  auto* read = static_cast<PngRead*>(png_get_progressive_ptr(png));
  if (static_cast<int>(y) >= read->height) return;
  // An interlaced pass brings some pixels of the row (none for some rows);
  // the others stay.
  if (row != nullptr) png_progressive_combine_row(png, RowFor(read, static_cast<int>(y)), row);
  // Passes count from 0, and a new one starts the row count over. After a full first pass and row
  // 3 of the second, passesBegun is 2 and rowsDone is 4.
  if (pass + 1 != read->passesBegun) {
    read->passesBegun = pass + 1;
    read->rowsDone = 0;
  }
  read->rowsDone = static_cast<int>(y) + 1;
}

void OnEnd(png_structp png, png_infop) {
  static_cast<PngRead*>(png_get_progressive_ptr(png))->ended = true;
}

// Feeds the whole file to libpng, which hands over rows as far as they
// decode. True when the file came to its end sound.
bool ReadRows(png_structp png, png_infop info, PictureStream& stream, PngRead* read) {
  // An error in any libpng call below comes back here as a nonzero result. Locals changed since
  // then could not be relied on, so nothing but false leaves this way and the lasting state sits
  // in `read`.
  if (setjmp(png_jmpbuf(png))) return false;
  // Set before any data is fed, so a header beyond the limit fails before SetUp asks for memory.
  png_set_user_limits(png, kMaxPictureSide, kMaxPictureSide);
  png_set_progressive_read_fn(png, read, OnInfo, OnRow, OnEnd);
  const std::span<const std::uint8_t> whole = stream.Whole();
  // Empty means a stream read in pieces. Empty data in memory takes the other branch too, where
  // the first Read gives 0 and the file counts as cut short.
  if (!whole.empty()) {
    png_process_data(png, info, const_cast<png_bytep>(whole.data()), whole.size());
  } else {
    // Stops once the PNG's end is seen, so a tail after it is not read beyond the piece in hand.
    while (!read->ended) {
      const std::size_t got = stream.Read(read->piece.data(), read->piece.size());
      if (got == 0) break;
      png_process_data(png, info, read->piece.data(), got);
    }
  }
  read->cutShort = !read->ended;
  return read->ended;
}

// Packs the waiting indices, 0 to 3 each, into the store's 4-bit rows. A damaged picture needs
// this as well, or the rows that did come would not reach the store.
void WidenTwoBitIndices(PngRead* read) {
  if (read->unpacked.empty()) return;
  for (int y = 0; y < read->height; ++y) {
    const std::uint8_t* in = read->unpacked.data() + static_cast<std::size_t>(y) * read->width;
    std::uint8_t* out = read->picture.pixels.data() +
                        static_cast<std::size_t>(y) * RowStride(read->width, read->storeBits);
    for (int x = 0; x < read->width; ++x) PutIndex(out, 4, x, in[x] & 3u);
  }
}

QString Problem(const PngRead& read) {
  if (read.cutShort) return QCoreApplication::translate("brivo::Pictures", "the file is cut short");
  return QCoreApplication::translate("brivo::Pictures", "its PNG data is damaged (%1)")
      .arg(QString::fromUtf8(read.message));
}

QString Damage(const PngRead& read) {
  // An interlaced picture is complete only when its seventh pass reaches the last row; rowsDone
  // alone equals the height after the first full pass too.
  const bool complete = read.passesBegun == (read.interlaced ? PNG_INTERLACE_ADAM7_PASSES : 1) &&
                        read.rowsDone == read.height;
  if (complete) {
    // Every row came; what broke lay after them.
    return QCoreApplication::translate(
               "brivo::Pictures", "is damaged after the picture: %1; the picture is shown whole")
        .arg(Problem(read));
  }
  if (!read.interlaced) {
    return QCoreApplication::translate("brivo::Pictures", "is damaged: %1; %2")
        .arg(Problem(read), RowsMissing(read.height - read.rowsDone, read.picture));
  }
  // The last pass begun is left out of the count: passesBegun at 4 is told as 3 read.
  return QCoreApplication::translate(
             "brivo::Pictures",
             "is damaged: %1; the picture came in seven passes and only %2 were read, so it is "
             "shown coarse or %3 in parts")
      .arg(Problem(read))
      .arg(read.passesBegun - 1)
      .arg(ZeroShownAs(read.picture));
}

}  // namespace

DecodedPicture DecodePng(const std::uint8_t* data, std::size_t size) {
  MemoryPictureStream stream(data, size);
  return DecodePng(stream);
}

DecodedPicture DecodePng(PictureStream& stream) {
  DecodedPicture result;
  result.format = PictureFormat::kPng;
  PngRead read;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &read, OnError, OnWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info || (stream.Whole().empty() && !read.piece.Allocate(kStreamPieceBytes))) {
    // Takes null structs, so it serves whichever of the steps above failed.
    png_destroy_read_struct(&png, &info, nullptr);
    result.error = QCoreApplication::translate("brivo::Pictures",
                                               "there is not enough memory for the picture");
    return result;
  }
  const bool whole = ReadRows(png, info, stream, &read);
  png_destroy_read_struct(&png, &info, nullptr);
  // With no row at all the file is refused with its problem, instead of opening as a blank
  // picture.
  const bool anyRow = read.started && (read.rowsDone > 0 || read.passesBegun > 1);
  if (!read.why.isEmpty() || !anyRow) {
    result.error = !read.why.isEmpty() ? read.why : Problem(read);
    return result;
  }
  WidenTwoBitIndices(&read);
  if (!whole) result.damage << Damage(read);
  if (read.fileBits == 16) {
    result.notices << SixteenBitNotice();
  }
  if (read.tableAlpha) {
    result.notices << TableAlphaNotice();
  }
  result.ok = true;
  result.grey = read.colourType != PNG_COLOR_TYPE_PALETTE && read.storeBits == 8;
  result.picture = std::move(read.picture);
  return result;
}

}  // namespace brivo
