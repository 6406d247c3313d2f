/*
 * Writes a store as PNG data into a byte vector through libpng. EncodePng owns the libpng structs
 * and the shared PngWrite; WriteRows picks the colour type from the kind of the store's rows, then
 * sends the header and the rows, and the finished bytes arrive in OnData. Failures come two ways:
 * libpng errors jump back to WriteRows, while its own vectors may throw, which EncodePng catches.
 */
#include "files/PngEncoder.h"

#include <png.h>

#include <QCoreApplication>
#include <csetjmp>
#include <cstdio>
#include <new>

#include "files/StoreRows.h"

namespace brivo {
namespace {

struct PngWrite {
  std::vector<std::uint8_t>* out = nullptr;
  char message[200] = {};
  // Rows converted one at a time for stores libpng cannot take as they are.
  std::vector<std::uint8_t> row;
  // This and `row` live outside WriteRows, so a jump out of libpng does not skip their
  // destructors.
  std::vector<png_color> table;
};

// Must not return to libpng; the jump lands at the setjmp in WriteRows, which gives false.
void OnError(png_structp png, png_const_charp message) {
  auto* write = static_cast<PngWrite*>(png_get_error_ptr(png));
  std::snprintf(write->message, sizeof write->message, "%s", message ? message : "");
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

void OnData(png_structp png, png_bytep data, png_size_t length) {
  auto* write = static_cast<PngWrite*>(png_get_io_ptr(png));
  // No exception may cross libpng's frames.
  bool full = false;
  try {
    write->out->insert(write->out->end(), data, data + length);
  } catch (const std::bad_alloc&) {
    full = true;
  }
  // Raised only after the handler is over, as a jump out of a catch block would leave the
  // exception unfinished.
  if (full) png_error(png, "out of memory");
}

// Has nothing to do for bytes in memory, but must be given: for a null flush function libpng uses
// its own, which expects a FILE.
void OnFlush(png_structp) {}

// Everything between the jumps; false when libpng gave up.
bool WriteRows(png_structp png, png_infop info, const DibStore& store, bool grey, PngWrite* write) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, write, OnData, OnFlush);
  const StoreRowKind kind = RowKindOf(store);
  const auto width = static_cast<png_uint_32>(store.Width());
  const auto height = static_cast<png_uint_32>(store.Height());
  // The row bytes go out as grey levels with no table, so the store's table has to be a grey one
  // as well as `grey` being asked for.
  if (kind == StoreRowKind::kIndexed && grey && HasGreyTable(store)) {
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  } else if (kind == StoreRowKind::kIndexed) {
    for (const std::uint32_t c : UsedTable(store)) {
      // Splits a 0xRRGGBB word: 0xff8000 becomes 255, 128, 0.
      write->table.push_back({static_cast<png_byte>(c >> 16), static_cast<png_byte>(c >> 8),
                              static_cast<png_byte>(c)});
    }
    png_set_IHDR(png, info, width, height, store.BitCount(), PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, write->table.data(), static_cast<int>(write->table.size()));
  } else {
    const bool alpha = kind == StoreRowKind::kBgra;
    png_set_IHDR(png, info, width, height, 8, alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  }
  png_write_info(png, info);
  // Set after the header and before the first row. Converted kOther rows need it too, since
  // RowAsBgr gives them blue first.
  if (kind != StoreRowKind::kIndexed) png_set_bgr(png);
  // Here the filler is taken away: rows have 4 bytes a pixel, the RGB file 3.
  if (kind == StoreRowKind::kBgrx) png_set_filler(png, 0, PNG_FILLER_AFTER);
  if (kind == StoreRowKind::kOther) write->row.resize(static_cast<std::size_t>(width) * 3);
  for (int y = 0; y < store.Height(); ++y) {
    // libpng reads the rows it is given and writes none of them.
    auto* row = const_cast<png_bytep>(store.RowBits(y));
    if (kind == StoreRowKind::kOther) {
      RowAsBgr(store, y, false, write->row.data());
      row = write->row.data();
    }
    png_write_row(png, row);
  }
  png_write_end(png, info);
  return true;
}

}  // namespace

bool EncodePng(const DibStore& store, bool grey, std::vector<std::uint8_t>* out, QString* why) {
  // Emptied first, as OnData appends. After a failure it may hold the start of a file, so it is of
  // use only when this gives true.
  out->clear();
  PngWrite write;
  write.out = out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &write, OnError, OnWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = info != nullptr;
  try {
    ok = ok && WriteRows(png, info, store, grey, &write);
  } catch (const std::bad_alloc&) {
    ok = false;
    std::snprintf(write.message, sizeof write.message, "out of memory");
  }
  png_destroy_write_struct(&png, &info);
  if (!ok && why) {
    *why = QCoreApplication::translate("brivo::Pictures", "the PNG data could not be made (%1)")
               .arg(QString::fromUtf8(write.message));
  }
  return ok;
}

}  // namespace brivo
