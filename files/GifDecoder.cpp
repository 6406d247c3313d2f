/*
 * Decodes the first frame of a GIF into an indexed picture the size of the logical screen. The
 * memory overload wraps its bytes in a stream, so both entries share one path: giflib pulls bytes
 * through ReadSource, records are skipped up to the first image, then the table, the surround and
 * the rows are stored in that order. Trouble before a row is read refuses the file; trouble after
 * it keeps the rows already read and describes the rest as damage. The order of the giflib calls
 * matters, as they walk one stream forwards.
 */
#include "files/GifDecoder.h"

#include <gif_lib.h>

#include <QCoreApplication>
#include <algorithm>
#include <cstring>
#include <vector>

#include "files/StorePicture.h"

namespace brivo {
namespace {

// Fills what giflib asks for, as far as the file goes.
int ReadSource(GifFileType* gif, GifByteType* out, int length) {
  auto* stream = static_cast<PictureStream*>(gif->UserData);
  const auto wanted = static_cast<std::size_t>(std::max(length, 0));
  // A stream may hand over less than asked, so reading goes on until the request is filled or a
  // read gives 0. giflib takes a count below `length` as a failed read.
  std::size_t got = 0;
  while (got < wanted) {
    const std::size_t n = stream->Read(out + got, wanted - got);
    if (n == 0) break;
    got += n;
  }
  return static_cast<int>(got);
}

// giflib's errors in our words: its own texts are English only.
QString Problem(int error) {
  switch (error) {
    case D_GIF_ERR_READ_FAILED:
    case D_GIF_ERR_EOF_TOO_SOON:
    case D_GIF_ERR_NO_SCRN_DSCR:
    case D_GIF_ERR_NO_IMAG_DSCR:
      return QCoreApplication::translate("brivo::Pictures", "the file is cut short");
    case D_GIF_ERR_NO_COLOR_MAP:
      return QCoreApplication::translate("brivo::Pictures", "its colour table is missing");
    case D_GIF_ERR_NOT_ENOUGH_MEM:
      return QCoreApplication::translate("brivo::Pictures",
                                         "there is not enough memory for the picture");
    default:
      return QCoreApplication::translate("brivo::Pictures", "its GIF data is damaged");
  }
}

// Closes the giflib handle on whichever return DecodeGif takes. The null argument means that an
// error in closing is not reported.
struct GifCloser {
  void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
};
using GifHandle = std::unique_ptr<GifFileType, GifCloser>;

// The extensions before the first frame: only a transparent colour matters.
bool SkipExtension(GifFileType* gif, int* transparent) {
  int code = 0;
  GifByteType* block = nullptr;
  if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return false;
  while (block != nullptr) {
    // giflib puts the block's length in byte 0, so the data starts at byte 1: bit 0 of the flags
    // there says that a transparent index is given, in byte 4. A block of 4, 1, 0, 0, 7 makes
    // index 7 transparent.
    if (code == GRAPHICS_EXT_FUNC_CODE && block[0] >= 4 && (block[1] & 1) != 0) {
      *transparent = block[4];
    }
    // The walk must go on until giflib gives a null block, even after the transparent index is
    // found; otherwise the next record would be read from the middle of this extension.
    if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return false;
  }
  return true;
}

// The file order of the rows of an interlaced frame: every eighth from 0,
// every eighth from 4, every fourth from 2, every second from 1.
std::vector<int> RowOrder(int height, bool interlaced) {
  std::vector<int> rows;
  rows.reserve(static_cast<std::size_t>(height));
  if (!interlaced) {
    for (int y = 0; y < height; ++y) rows.push_back(y);
    return rows;
  }
  // For 10 rows the passes give 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9. A start at or past
  // the height adds nothing, so small frames need no special case.
  constexpr int kStart[] = {0, 4, 2, 1};
  constexpr int kStep[] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass)
    for (int y = kStart[pass]; y < height; y += kStep[pass]) rows.push_back(y);
  return rows;
}

}  // namespace

DecodedPicture DecodeGif(const std::uint8_t* data, std::size_t size) {
  MemoryPictureStream stream(data, size);
  return DecodeGif(stream);
}

DecodedPicture DecodeGif(PictureStream& stream) {
  DecodedPicture result;
  result.format = PictureFormat::kGif;
  int error = 0;
  GifHandle gif(DGifOpen(&stream, ReadSource, &error));
  if (!gif) {
    result.error = Problem(error);
    return result;
  }
  // -1 stands for no transparent colour, since real indices begin at 0.
  int transparent = -1;
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif.get(), &type) == GIF_ERROR) {
      result.error = Problem(gif->Error);
      return result;
    }
    // The end record came before an image, so there is nothing to show.
    if (type == TERMINATE_RECORD_TYPE) {
      result.error = QCoreApplication::translate("brivo::Pictures", "the file holds no picture");
      return result;
    }
    // Leaves the loop with the stream just before the frame's description, which DGifGetImageDesc
    // has to read next.
    if (type == IMAGE_DESC_RECORD_TYPE) break;
    if (type == EXTENSION_RECORD_TYPE && !SkipExtension(gif.get(), &transparent)) {
      result.error = Problem(gif->Error);
      return result;
    }
  }
  if (DGifGetImageDesc(gif.get()) == GIF_ERROR) {
    result.error = Problem(gif->Error);
    return result;
  }
  const GifImageDesc& frame = gif->Image;
  // The frame's own table wins over the screen's shared one.
  const ColorMapObject* map = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
  if (map == nullptr || map->ColorCount <= 0 || map->Colors == nullptr) {
    result.error = QCoreApplication::translate("brivo::Pictures", "its colour table is missing");
    return result;
  }
  // A first frame reaching past the screen widens it.
  const int width = std::max(gif->SWidth, frame.Left + frame.Width);
  // A screen 100 high with a frame 80 high at top 50 gives a picture 130 high, so each frame row
  // has a place in the store.
  const int height = std::max(gif->SHeight, frame.Top + frame.Height);
  const int entries = std::min(map->ColorCount, 256);
  const int bits = IndexedStoreBitsFor(entries);
  BmpPicture& picture = result.picture;
  if (!StartStorePicture(width, height, bits, &picture, &result.error)) return result;
  std::vector<std::uint32_t> table;
  for (int i = 0; i < entries; ++i) {
    const GifColorType& c = map->Colors[i];
    table.push_back((std::uint32_t{c.Red} << 16) | (c.Green << 8) | c.Blue);
  }
  SetStoreTable(&picture, table.data(), entries);
  const auto stride = static_cast<std::size_t>(RowStride(width, bits));
  // Around the frame the screen shows its background.
  const int around = transparent >= 0 ? transparent : gif->SBackGroundColor;
  // A surround colour outside the table falls back to index 0. For index 0 the loop below is
  // skipped and the pixels stay as StartStorePicture made them.
  const unsigned fill = around < entries ? static_cast<unsigned>(around) : 0u;
  if (fill != 0) {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) PutIndex(picture.pixels.data() + y * stride, bits, x, fill);
  }

  // At least one element, so the buffer is not empty for a frame of no width.
  std::vector<GifPixelType> line(static_cast<std::size_t>(std::max(frame.Width, 1)));
  const std::vector<int> rows = RowOrder(frame.Height, frame.Interlace);
  std::uint64_t beyond = 0;
  int rowsRead = 0;
  // `y` is the row's place in the frame, taken in file order; the frame's Top and Left then move
  // it to its place on the screen.
  for (const int y : rows) {
    // Stops without refusing, so the rows stored so far are kept and the shortfall is reported
    // below.
    if (frame.Width > 0 && DGifGetLine(gif.get(), line.data(), frame.Width) == GIF_ERROR) break;
    std::uint8_t* out = picture.pixels.data() + static_cast<std::size_t>(frame.Top + y) * stride;
    for (int x = 0; x < frame.Width; ++x) {
      unsigned v = line[static_cast<std::size_t>(x)];
      // An index past the table would have no colour. With 4 entries, a pixel of 5 is stored as 0
      // and counted for the damage note.
      if (v >= static_cast<unsigned>(entries)) {
        ++beyond;
        v = 0;
      }
      PutIndex(out, bits, frame.Left + x, v);
    }
    ++rowsRead;
  }
  if (rowsRead == 0 && frame.Height > 0) {
    result.error = Problem(gif->Error);
    return result;
  }
  // Missing rows of a plain frame are its last ones, but those of an interlaced frame are
  // scattered: with 3 of 10 read, rows 0, 8 and 4 are there and the other 7 lie between and below
  // them. Hence the two wordings.
  if (rowsRead < frame.Height) {
    const QString problem = Problem(gif->Error);
    result.damage << (frame.Interlace
                          ? QCoreApplication::translate(
                                "brivo::Pictures",
                                "is damaged: %1; the frame's rows come interlaced and %2 of %3 "
                                "are missing, shown %4")
                                .arg(problem)
                                .arg(frame.Height - rowsRead)
                                .arg(frame.Height)
                                .arg(ZeroShownAs(picture))
                          : QCoreApplication::translate("brivo::Pictures", "is damaged: %1; %2")
                                .arg(problem, RowsMissing(frame.Height - rowsRead, picture)));
  }
  if (beyond > 0) {
    result.damage << QCoreApplication::translate(
                         "brivo::Pictures",
                         "has %1 pixels of colours beyond its table of %2; they are shown in its "
                         "first colour")
                         .arg(beyond)
                         .arg(entries);
  }
  // Tells the user about transparency only when the index names a real table entry.
  if (transparent >= 0 && transparent < entries) result.notices << TableAlphaNotice();
  result.ok = true;
  return result;
}

}  // namespace brivo
