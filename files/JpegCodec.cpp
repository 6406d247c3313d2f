/*
 * Moves JPEG rows between libjpeg and a store without a picture-sized buffer in between. libjpeg
 * reports fatal errors by OnError's long jump, which lands in ReadRows or WriteRows; their
 * callers, Decode and EncodeJpeg, own whatever needs freeing and clean up whether the work
 * succeeded or not. Decoding takes bytes from memory or, through the StreamSource callbacks, a
 * piece at a time. It gives nothing rather than a partial picture, so that another reader can take
 * the file.
 */
#include "files/JpegCodec.h"

// jpeglib.h needs the types of stdio.h first.
#include <jpeglib.h>
// After it: its messages and the macros that raise them.
#include <jerror.h>

#include <QCoreApplication>
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "files/StorePicture.h"
#include "files/StoreRows.h"

namespace brivo {
namespace {

// `manager` must stay the first member: libjpeg hands back a pointer to it, and the callbacks cast
// that to the whole struct.
struct JpegError {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  bool warned = false;
  char message[JMSG_LENGTH_MAX] = {};
};

// libjpeg requires that this does not return. The text is made before the jump, and EncodeJpeg
// puts it in its reason.
void OnError(j_common_ptr info) {
  auto* error = reinterpret_cast<JpegError*>(info->err);
  info->err->format_message(info, error->message);
  std::longjmp(error->jump, 1);
}

// Level -1 is a warning: damaged data that libjpeg goes past.
void OnMessage(j_common_ptr info, int level) {
  if (level < 0) reinterpret_cast<JpegError*>(info->err)->warned = true;
}

// A streamed file's bytes for libjpeg, a piece at a time; at its end the
// marker that ends a picture, with a warning, as jpeg_mem_src does.
struct StreamSource {
  // `manager` comes first here too, for the cast in FillSource. It starts zeroed, so libjpeg finds
  // an empty buffer and asks for the first piece.
  static constexpr std::size_t kPieceBytes = std::size_t{1} << 16;
  jpeg_source_mgr manager{};
  PictureStream* stream = nullptr;
  JOCTET piece[kPieceBytes];
};

// Nothing to prepare, but libjpeg calls this pointer without a test, so it must be set.
void StartSource(j_decompress_ptr) {}

boolean FillSource(j_decompress_ptr info) {
  auto* source = reinterpret_cast<StreamSource*>(info->src);
  std::size_t got = source->stream->Read(source->piece, sizeof source->piece);
  if (got == 0) {
    // The warning marks the file as damaged, so ReadRows refuses it in the end; the made-up end
    // marker lets libjpeg finish instead of asking for bytes for ever.
    WARNMS(info, JWRN_JPEG_EOF);
    source->piece[0] = 0xFF;
    source->piece[1] = JPEG_EOI;
    got = 2;
  }
  source->manager.next_input_byte = source->piece;
  source->manager.bytes_in_buffer = got;
  return TRUE;
}

void SkipSource(j_decompress_ptr info, long count) {
  jpeg_source_mgr& manager = *info->src;
  // A skip may reach past the buffered piece: with 65536 bytes at hand, a skip of 100000 uses them
  // up, refills and drops 34464 more. At the end of the file FillSource still gives 2 bytes a
  // time, so the loop ends.
  while (count > 0) {
    if (manager.bytes_in_buffer == 0) FillSource(info);
    const std::size_t step = std::min(manager.bytes_in_buffer, static_cast<std::size_t>(count));
    manager.next_input_byte += step;
    manager.bytes_in_buffer -= step;
    count -= static_cast<long>(step);
  }
}

void EndSource(j_decompress_ptr) {}

// The bytes 01 12 read as 0x0112 when `big`, else as 0x1201.
unsigned Read16(const std::uint8_t* p, bool big) {
  return big ? (p[0] << 8) | p[1] : p[0] | (p[1] << 8);
}

// The EXIF orientation in an APP1 marker's data, 1 (upright) when there is
// none.
unsigned Orientation(const jpeg_saved_marker_ptr markers) {
  for (jpeg_saved_marker_ptr m = markers; m; m = m->next) {
    const std::uint8_t* d = m->data;
    const std::size_t n = m->data_length;
    // 14 bytes are the 6 of the Exif mark and the 8 of the TIFF header read below. Other APP1 data
    // is passed over.
    if (m->marker != JPEG_APP0 + 1 || n < 14 || std::memcmp(d, "Exif\0\0", 6) != 0) continue;
    const std::uint8_t* tiff = d + 6;
    const std::size_t size = n - 6;
    // TIFF data opens with MM for big-endian numbers and II for little-endian ones; offsets count
    // from this header, not from the marker.
    const bool big = tiff[0] == 'M';
    const std::uint32_t ifd =
        big ? (std::uint32_t{tiff[4]} << 24) | (tiff[5] << 16) | (tiff[6] << 8) | tiff[7]
            : tiff[4] | (tiff[5] << 8) | (tiff[6] << 16) | (std::uint32_t{tiff[7]} << 24);
    if (ifd + 2 > size) return 0;  // unreadable: let Qt decide
    const unsigned count = Read16(tiff + ifd, big);
    for (unsigned i = 0; i < count; ++i) {
      // Entries of 12 bytes follow a count of 2. With the directory at 8, the first entry is at 10
      // and its value at 18.
      const std::size_t at = ifd + 2 + 12 * std::size_t{i};
      if (at + 12 > size) return 0;
      if (Read16(tiff + at, big) == 0x0112) return Read16(tiff + at + 8, big);
    }
  }
  return 1;
}

// Everything between the jumps; false when libjpeg gave up or the file is
// for Qt's reader.
// Nothing with a destructor lives in these frames: a jump would skip it.
// `source` null: the bytes are in memory at `data`.
bool ReadRows(jpeg_decompress_struct* info, JpegError* error, const std::uint8_t* data,
              std::size_t size, StreamSource* source, DecodedPicture* result, QString* why) {
  // Must come before the first libjpeg call that can fail. A jump returns here a second time, with
  // a value other than 0, and leaves `info` for Decode to destroy.
  if (setjmp(error->jump)) return false;
  jpeg_create_decompress(info);
  // The source is set after jpeg_create_decompress, which clears the struct apart from a few
  // fields such as `err`.
  if (source) {
    info->src = &source->manager;
  } else {
    jpeg_mem_src(info, data, static_cast<unsigned long>(size));
  }
  // Has to precede jpeg_read_header, or the APP1 markers would be dropped and Orientation would
  // find none.
  jpeg_save_markers(info, JPEG_APP0 + 1, 0xffff);
  if (jpeg_read_header(info, TRUE) != JPEG_HEADER_OK) return false;
  const bool grey = info->jpeg_color_space == JCS_GRAYSCALE;
  // Whatever is for the other reader is turned away here, before memory for the picture is taken.
  // An unreadable orientation comes back as 0 and so is refused as well.
  if ((!grey && info->jpeg_color_space != JCS_YCbCr) || Orientation(info->marker_list) != 1 ||
      !PictureSizeAllowed(info->image_width, info->image_height)) {
    return false;
  }
  // Asks for the byte order the store's rows have, so that libjpeg can write straight into them.
  info->out_color_space = grey ? JCS_GRAYSCALE : JCS_EXT_BGR;
  if (!StartStorePicture(static_cast<int>(info->image_width), static_cast<int>(info->image_height),
                         grey ? 8 : 24, &result->picture, why)) {
    return false;
  }
  if (grey) SetStoreGreyTable(&result->picture);
  jpeg_start_decompress(info);
  const auto stride =
      static_cast<std::size_t>(RowStride(static_cast<int>(info->output_width), grey ? 8 : 24));
  while (info->output_scanline < info->output_height) {
    // output_scanline moves on as rows are delivered, so it serves as both the loop's counter and
    // the row's offset.
    JSAMPROW row = result->picture.pixels.data() + info->output_scanline * stride;
    jpeg_read_scanlines(info, &row, 1);
  }
  jpeg_finish_decompress(info);
  result->grey = grey;
  // A warning alone refuses the picture, even with all its rows decoded: the damage is for the
  // other reader to describe.
  return !error->warned;
}

bool WriteRows(jpeg_compress_struct* info, JpegError* error, const DibStore& store, bool grey,
               int quality, std::uint8_t* converted, unsigned char** bytes, unsigned long* size) {
  // As in ReadRows, a jump ends here with false; `converted` and the output belong to the caller,
  // so none of it is lost.
  if (setjmp(error->jump)) return false;
  jpeg_create_compress(info);
  jpeg_mem_dest(info, bytes, size);
  const StoreRowKind kind = RowKindOf(store);
  const bool levels = grey && HasGreyTable(store);
  info->image_width = static_cast<JDIMENSION>(store.Width());
  info->image_height = static_cast<JDIMENSION>(store.Height());
  // This must match the rows fed below: 1 byte per pixel for grey levels, 4 for the BGRA and BGRx
  // kinds, else 3, which also fits the converted rows.
  info->input_components = levels                                                       ? 1
                           : kind == StoreRowKind::kBgra || kind == StoreRowKind::kBgrx ? 4
                                                                                        : 3;
  info->in_color_space = levels                        ? JCS_GRAYSCALE
                         : info->input_components == 4 ? JCS_EXT_BGRX
                                                       : JCS_EXT_BGR;
  // The defaults depend on in_color_space and would overwrite the quality, so this stands between
  // the two.
  jpeg_set_defaults(info);
  jpeg_set_quality(info, quality, TRUE);
  jpeg_start_compress(info, TRUE);
  for (int y = 0; y < store.Height(); ++y) {
    // libjpeg reads the rows it is given and writes none of them.
    auto* row = const_cast<JSAMPROW>(store.RowBits(y));
    if (converted) {
      RowAsBgr(store, y, false, converted);
      row = converted;
    }
    jpeg_write_scanlines(info, &row, 1);
  }
  jpeg_finish_compress(info);
  return true;
}

}  // namespace

namespace {

std::optional<DecodedPicture> Decode(const std::uint8_t* data, std::size_t size,
                                     StreamSource* source) {
  jpeg_decompress_struct info{};
  JpegError error;
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = OnError;
  error.manager.emit_message = OnMessage;
  DecodedPicture result;
  result.format = PictureFormat::kJpeg;
  QString why;
  const bool ok = ReadRows(&info, &error, data, size, source, &result, &why);
  // Needed after a jump as well, since it releases what libjpeg allocated up to then.
  jpeg_destroy_decompress(&info);
  if (!ok) return std::nullopt;
  result.ok = true;
  return result;
}

}  // namespace

std::optional<DecodedPicture> DecodeJpegDirectly(const std::uint8_t* data, std::size_t size) {
  if (!data || size == 0) return std::nullopt;
  return Decode(data, size, nullptr);
}

std::optional<DecodedPicture> DecodeJpegDirectly(PictureStream& stream) {
  const std::span<const std::uint8_t> whole = stream.Whole();
  // A stream that has its bytes in memory is decoded from there, without copying pieces.
  if (!whole.empty()) return DecodeJpegDirectly(whole.data(), whole.size());
  // On the heap because of the 64 KiB piece. It is owned in this frame, above the setjmp, so a
  // jump does not skip its release.
  auto source = std::unique_ptr<StreamSource>(new (std::nothrow) StreamSource);
  if (!source) return std::nullopt;
  source->stream = &stream;
  source->manager.init_source = StartSource;
  source->manager.fill_input_buffer = FillSource;
  source->manager.skip_input_data = SkipSource;
  source->manager.resync_to_restart = jpeg_resync_to_restart;
  source->manager.term_source = EndSource;
  return Decode(nullptr, 0, source.get());
}

bool EncodeJpeg(const DibStore& store, bool grey, int quality, std::vector<std::uint8_t>* out,
                QString* why) {
  out->clear();
  jpeg_compress_struct info{};
  JpegError error;
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = OnError;
  // From a null pointer libjpeg allocates the output with malloc, hence std::free below.
  unsigned char* bytes = nullptr;
  unsigned long size = 0;
  // Rows libjpeg cannot take as they are go through one converted row,
  // whose memory is had before the jumps.
  const StoreRowKind kind = RowKindOf(store);
  // Must agree with the layouts WriteRows picks: a row passed directly has to have the bytes per
  // pixel that are declared there.
  const bool direct = (grey && HasGreyTable(store)) || kind == StoreRowKind::kBgr ||
                      kind == StoreRowKind::kBgra || kind == StoreRowKind::kBgrx;
  std::vector<std::uint8_t> converted;
  bool ok = true;
  try {
    if (!direct) converted.resize(static_cast<std::size_t>(store.Width()) * 3);
  } catch (const std::bad_alloc&) {
    ok = false;
  }
  ok = ok && WriteRows(&info, &error, store, grey, quality, direct ? nullptr : converted.data(),
                       &bytes, &size);
  // Also reached when WriteRows never ran; on a zeroed struct libjpeg finds nothing to release.
  jpeg_destroy_compress(&info);
  // The copy has to be made before the buffer is freed.
  if (ok) out->assign(bytes, bytes + size);
  std::free(bytes);
  if (!ok && why) {
    *why = QCoreApplication::translate("brivo::Pictures", "the JPEG data could not be made (%1)")
               .arg(QString::fromLocal8Bit(error.message));
  }
  return ok;
}

}  // namespace brivo
