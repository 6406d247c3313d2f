// libFuzzer target: any bytes through the reader, and every accepted picture
// back through the writer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "files/BmpFormat.h"
#include "platform/BitmapInfo.h"

namespace {

// Parses the input, checks the fields of the result against one another, writes the picture out
// and reads it back. A broken rule calls abort, which libFuzzer reports as a crash, also in builds
// where assert is compiled out. Refused input ends early, once it is seen to carry an error text
// and no damage notes.
void Check(bool condition) {
  if (!condition) std::abort();
}

// Reads four bytes, lowest first, as BMP stores its numbers. The top byte is widened before its
// shift because as an int 0x80 << 24 would not fit.
std::uint32_t Get32(const std::uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t{p[3]} << 24);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const brivo::BmpParseResult r = brivo::ParseBmp(data, size);
  if (!r.ok) {
    Check(!r.error.empty());
    Check(r.damage.empty());
    return 0;
  }
  const brivo::BmpPicture& p = r.picture;
  const brivo::BitmapInfoHeader& h = p.info.bmiHeader;
  const brivo::BitmapLayout& layout = p.layout;
  Check(r.error.empty());
  Check(h.biWidth > 0 && h.biHeight > 0);
  Check(h.biCompression == brivo::kBiRgb || h.biCompression == brivo::kBiBitfields);
  // The three channel masks count as table entries here.
  Check(h.biCompression != brivo::kBiBitfields || p.colorCount >= 3);
  Check(p.colorCount >= 0 && p.colorCount <= 256);
  Check(layout.headerSize == brivo::kCoreHeaderSize ||
        layout.headerSize == brivo::kInfoHeaderSize || layout.headerSize == brivo::kV4HeaderSize ||
        layout.headerSize == brivo::kV5HeaderSize);
  Check(layout.profile.size() <= size);
  for (const brivo::UserText& note : r.damage) Check(!note.English().empty());
  // BMP rows are padded to four bytes: 3 by 2 pixels at 24 bits take 12 * 2 = 24 bytes. The cast
  // comes first so that the product is not computed in int.
  const std::size_t expected =
      static_cast<std::size_t>(brivo::RowStride(h.biWidth, h.biBitCount)) * h.biHeight;
  Check(p.pixels.size() == expected);
  Check(h.biSizeImage == expected);

  // The form that takes over a file buffer reads the same picture.
  brivo::ByteBuffer file;
  if (file.Assign(data, size)) {
    const brivo::BmpParseResult adopted = brivo::ParseBmp(std::move(file));
    Check(adopted.ok && adopted.picture.pixels == p.pixels && adopted.damage == r.damage);
  }

  const std::vector<std::uint8_t> saved =
      brivo::SerializeBmp(p.info, p.colorCount, p.pixels.data(), p.pixels.size(), layout);
  // The file header is 14 bytes long, with the file size at 2 and the pixel offset at 10; the next
  // header starts at 14 with its own size.
  const std::size_t offBits = Get32(saved.data() + 10);
  Check(Get32(saved.data() + 2) == saved.size());
  Check(Get32(saved.data() + 14) == layout.headerSize);
  // The profile follows the pixels directly and ends the file.
  Check(offBits + expected + layout.profile.size() == saved.size());
  Check(std::memcmp(saved.data() + offBits, p.pixels.data(), expected) == 0);

  // What was saved reads back as the same picture in the same layout, and
  // saves to the same bytes again.
  const brivo::BmpParseResult again = brivo::ParseBmp(saved.data(), saved.size());
  Check(again.ok);
  Check(again.picture.colorCount == p.colorCount);
  Check(again.picture.pixels == p.pixels);
  Check(again.picture.layout.headerSize == layout.headerSize);
  Check(again.picture.layout.topDown == layout.topDown);
  Check(again.picture.layout.profile == layout.profile);
  // Comparing whole files also covers header fields that have no check of their own above.
  Check(brivo::SerializeBmp(again.picture.info, again.picture.colorCount,
                            again.picture.pixels.data(), again.picture.pixels.size(),
                            again.picture.layout) == saved);
  return 0;
}
