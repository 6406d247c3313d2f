/*
 * Generates BMP files with computed pixels in a temporary folder and hands out their paths.
 * Prepare must succeed first, because Path returns the small and large pictures' names without
 * looking at the disk. Other sizes are written on the first request and remembered in written_.
 * Samples dereferences a pointer this code does not own, so SetSamples must come before it and the
 * object must outlive its use.
 */
#include "bench/SamplePictures.h"

#include <cstdint>
#include <vector>

#include "files/BmpFormat.h"
#include "files/FileBytes.h"
#include "platform/BitmapInfo.h"

namespace brivo::bench {
namespace {

const SamplePictures* g_samples = nullptr;

// Smooth ramps with a fine pattern over them.
std::vector<std::uint8_t> Pixels(int w, int h, int bitCount) {
  const int stride = RowStride(w, bitCount);
  // Widened before multiplying, so the byte count is not computed in int.
  std::vector<std::uint8_t> bits(static_cast<std::size_t>(stride) * h);
  for (int y = 0; y < h; ++y) {
    std::uint8_t* row = bits.data() + static_cast<std::size_t>(y) * stride;
    for (int x = 0; x < w; ++x) {
      // Stays below 255: with w 400, the last x of 399 gives 254.
      const int r = x * 255 / w;
      const int g = y * 255 / h;
      // Wraps at 256, which makes the fine pattern: x 40, y 0 gives 280, stored as 24.
      const int b = (x * 7 + y * 13) & 0xff;
      if (bitCount == 24) {
        row[3 * x] = static_cast<std::uint8_t>(b);
        row[3 * x + 1] = static_cast<std::uint8_t>(g);
        row[3 * x + 2] = static_cast<std::uint8_t>(r);
      } else {
        // The sum is a palette index; Write fills all 256 entries, so each value has a colour.
        row[x] = static_cast<std::uint8_t>((r + g + b) & 0xff);
      }
    }
  }
  return bits;
}

bool Write(const QString& path, int w, int h, int bitCount, QString* why) {
  BitmapInfo info = NewPictureHeader(w, h, bitCount);
  int colors = 0;
  if (bitCount == 8) {
    colors = 256;
    for (int i = 0; i < colors; ++i) {
      info.bmiColors[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                           static_cast<std::uint8_t>((i * 5) & 0xff), 0};
    }
  }
  const std::vector<std::uint8_t> pixels = Pixels(w, h, bitCount);
  info.bmiHeader.biSizeImage = static_cast<std::uint32_t>(pixels.size());
  return WriteFileAtomically(path, SerializeBmp(info, colors, pixels.data(), pixels.size()), why);
}

}  // namespace

bool SamplePictures::Prepare(QString* why) {
  if (!dir_.isValid()) {
    *why = QStringLiteral("no temporary folder: %1").arg(dir_.errorString());
    return false;
  }
  for (int bits : {24, 8}) {
    // Stops at the first failed write, leaving files already written in the folder.
    if (!Write(FileName(kSmallWidth, kSmallHeight, bits), kSmallWidth, kSmallHeight, bits, why) ||
        !Write(FileName(kLargeWidth, kLargeHeight, bits), kLargeWidth, kLargeHeight, bits, why)) {
      return false;
    }
  }
  return true;
}

QString SamplePictures::FileName(int width, int height, int bitCount) const {
  return dir_.filePath(QStringLiteral("picture-%1x%2-%3.bmp").arg(width).arg(height).arg(bitCount));
}

QString SamplePictures::Path(int width, int height, int bitCount) const {
  const QString path = FileName(width, height, bitCount);
  const bool prepared = (width == kSmallWidth && height == kSmallHeight) ||
                        (width == kLargeWidth && height == kLargeHeight);
  if (prepared || written_.count(path)) return path;
  QString why;
  // A failed path is not remembered, so the next request tries again; the reason is dropped and
  // the caller sees only an empty string.
  if (!Write(path, width, height, bitCount, &why)) return {};
  written_.insert(path);
  return path;
}

const SamplePictures& Samples() {
  return *g_samples;
}

void SetSamples(const SamplePictures* samples) {
  g_samples = samples;
}

}  // namespace brivo::bench
