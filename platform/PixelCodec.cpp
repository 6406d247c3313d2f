/*
 * Converts runs of pixels between a bitmap's stored bytes and 32-bit colour words. The PixelCodec
 * constructor settles how pixels are read: a palette for depths up to 8 bits, three MaskChannel
 * tables for 16 and 32 bits, and plain blue, green, red bytes for 24. DecodeRow and EncodeRow then
 * branch on that depth and leave the codec itself unchanged. Except at 24 bits, encoding first
 * reads the pixel already in the row and skips the write when it shows the wanted colour, so the
 * row must hold valid pixels beforehand.
 */
#include "platform/PixelCodec.h"

#include <algorithm>
#include <bit>

namespace brivo {

namespace {

// Built byte by byte, so the pointer needs no alignment and the result is little-endian on any
// host.
std::uint32_t Load16(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8);
}
void Store16(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
std::uint32_t Load32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
void Store32(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
  p[2] = static_cast<std::uint8_t>(v >> 16);
  p[3] = static_cast<std::uint8_t>(v >> 24);
}
// rgbReserved is ignored and alpha forced to 0xff, so palette words can be compared directly with
// the opaque words being encoded.
std::uint32_t EntryWord(const RgbQuad& q) {
  return 0xff000000u | (static_cast<std::uint32_t>(q.rgbRed) << 16) |
         (static_cast<std::uint32_t>(q.rgbGreen) << 8) | q.rgbBlue;
}
// A table entry read as the little-endian word it is in the file.
std::uint32_t MaskWord(const RgbQuad& q) {
  return q.rgbBlue | (static_cast<std::uint32_t>(q.rgbGreen) << 8) |
         (static_cast<std::uint32_t>(q.rgbRed) << 16) |
         (static_cast<std::uint32_t>(q.rgbReserved) << 24);
}

}  // namespace

// Precomputes both directions: levels_ from channel value to 8-bit level, place_ from level to
// bits already shifted into the mask.
MaskChannel::MaskChannel(std::uint32_t mask, bool replicate) : mask_(mask) {
  if (mask == 0) {
    levels_.assign(1, 0);  // the channel reads and writes nothing
    return;
  }
  shift_ = std::countr_zero(mask);
  // Measured from the lowest to the highest set bit, so gaps in a mask count towards the width.
  // Mask 0x03e0 gives shift 5, span 5 and a full scale of 31.
  const int span = 32 - std::countl_zero(mask) - shift_;
  // A 32-bit mask makes span 32, a shift that would be undefined on a 32-bit operand.
  top_ = (std::uint64_t{1} << span) - 1;
  if (replicate && span <= 8) {
    // Full scale still reads as 255 and zero as 0.
    levels_.resize(top_ + 1);
    for (std::uint32_t v = 0; v <= top_; ++v) {
      std::uint32_t wide = v << (8 - span);
      // Each pass doubles the number of filled bits, so a 1-bit channel goes 128, 192, 240, 255. A
      // 5-bit value of 3 becomes 24 here, where rounding would give 25.
      for (int have = span; have < 8; have *= 2) wide |= wide >> have;
      levels_[v] = static_cast<std::uint8_t>(wide);
    }
  } else if (span <= 16) {
    levels_.resize(top_ + 1);
    for (std::uint32_t v = 0; v <= top_; ++v) {
      levels_[v] = static_cast<std::uint8_t>((std::uint64_t{v} * 255 + top_ / 2) / top_);
    }
  }
  // Rounding to nearest maps every level read back to its own value.
  for (std::uint32_t level = 0; level < 256; ++level) {
    // With full scale 31, level 24 gives (744 + 127) / 255 = 3, the value it was read from. The
    // mask afterwards drops bits that fall into gaps.
    const std::uint64_t q = (level * top_ + 127) / 255;
    place_[level] = static_cast<std::uint32_t>(q << shift_) & mask;
  }
}

PixelCodec::PixelCodec(const BitmapInfo& info, int colorCount, std::uint32_t alphaMask)
    : bitCount_(info.bmiHeader.biBitCount) {
  const int tableSize = std::clamp(colorCount, 0, 256);
  if (bitCount_ <= 8) {
    const int capacity = 1 << bitCount_;
    // Decoding may meet any index the depth can hold, but NearestIndex searches just these
    // entries, so a newly matched colour is not given an index past a short table.
    entries_ = std::min(tableSize, capacity);
    for (int i = 0; i < capacity; ++i) {
      palette_[i] = i < entries_ ? EntryWord(info.bmiColors[i]) : 0xff000000u;
    }
    return;
  }
  // 24-bit pixels need no masks; their field bits and alpha stay zero.
  if (bitCount_ != 16 && bitCount_ != 32) return;
  std::uint32_t masks[3] = {0x7c00u, 0x03e0u, 0x001fu};
  if (info.bmiHeader.biCompression == kBiBitfields) {
    // With bit fields the first three table entries are the red, green and blue masks. A missing
    // one becomes 0, and that channel then reads as 0 and writes nothing.
    for (int i = 0; i < 3; ++i) masks[i] = i < tableSize ? MaskWord(info.bmiColors[i]) : 0;
  } else if (bitCount_ == 32) {
    masks[0] = 0xff0000u;
    masks[1] = 0x00ff00u;
    masks[2] = 0x0000ffu;
  }
  if (bitCount_ == 16) {
    // Bits above 15 cannot occur in a 16-bit pixel; left in, they would widen the channel and
    // falsify its full scale.
    for (std::uint32_t& m : masks) m &= 0xffffu;
  }
  // 16-bit pixels read as the tools that write them most read them.
  const bool replicate = bitCount_ == 16;
  red_ = MaskChannel(masks[0], replicate);
  green_ = MaskChannel(masks[1], replicate);
  blue_ = MaskChannel(masks[2], replicate);
  fieldBits_ = masks[0] | masks[1] | masks[2];
  // Bits claimed by a colour channel are removed, so setting alpha cannot alter a colour.
  alpha_ = alphaMask & ~fieldBits_ & (bitCount_ == 16 ? 0xffffu : 0xffffffffu);
  plain32_ =
      bitCount_ == 32 && masks[0] == 0xff0000u && masks[1] == 0x00ff00u && masks[2] == 0x0000ffu;
  carryAlpha_ = bitCount_ == 32 && alpha_ == 0xff000000u;
}

void PixelCodec::DecodeRow(const std::uint8_t* row, int x, int count, std::uint32_t* out) const {
  switch (bitCount_) {
    case 1:
    case 2:
    case 4: {
      const int perByte = 8 / bitCount_;
      const unsigned valueMask = (1u << bitCount_) - 1;
      for (int i = 0; i < count; ++i) {
        const int px = x + i;
        // The leftmost pixel sits in the high bits. At 2 bits, pixel 5 is in byte 1 with shift 8 -
        // 2 * 2 = 4.
        const int shift = 8 - bitCount_ * (px % perByte + 1);
        out[i] = palette_[(row[px / perByte] >> shift) & valueMask];
      }
      break;
    }
    case 8:
      for (int i = 0; i < count; ++i) out[i] = palette_[row[x + i]];
      break;
    case 16:
      for (int i = 0; i < count; ++i) out[i] = DecodeFields(Load16(row + 2 * (x + i)));
      break;
    case 24: {
      const std::uint8_t* p = row + 3 * x;
      int i = 0;
      // Four pixels from three words: blue, green, red in each three bytes.
      for (; i + 4 <= count; i += 4, p += 12) {
        const std::uint32_t w0 = Load32(p);
        const std::uint32_t w1 = Load32(p + 4);
        const std::uint32_t w2 = Load32(p + 8);
        out[i] = 0xff000000u | (w0 & 0xffffffu);
        // The top byte of w0 is this pixel's blue; the low half of w1 supplies its green and red.
        out[i + 1] = 0xff000000u | (w0 >> 24) | ((w1 & 0xffffu) << 8);
        out[i + 2] = 0xff000000u | (w1 >> 16) | ((w2 & 0xffu) << 16);
        out[i + 3] = 0xff000000u | (w2 >> 8);
      }
      for (; i < count; ++i, p += 3) {
        out[i] = 0xff000000u | (static_cast<std::uint32_t>(p[2]) << 16) |
                 (static_cast<std::uint32_t>(p[1]) << 8) | p[0];
      }
      break;
    }
    case 32:
      if (carryAlpha_) {
        for (int i = 0; i < count; ++i) {
          const std::uint32_t v = Load32(row + 4 * (x + i));
          // DecodeFields returns an opaque word, so its top byte is replaced by the stored alpha.
          out[i] = plain32_ ? v : (v & 0xff000000u) | (DecodeFields(v) & 0xffffffu);
        }
        break;
      }
      for (int i = 0; i < count; ++i) {
        const std::uint32_t v = Load32(row + 4 * (x + i));
        out[i] = plain32_ ? 0xff000000u | (v & 0xffffffu) : DecodeFields(v);
      }
      break;
    default:
      std::fill_n(out, count, 0xff000000u);
      break;
  }
}

// Keeps the old bits outside the channels and sets alpha. In 5-5-5 with alpha 0x8000, pure red
// over 0 gives 0x7c00 | 0x8000 = 0xfc00.
std::uint32_t PixelCodec::EncodeFields(std::uint32_t old, std::uint32_t word) const {
  return (old & ~fieldBits_) | alpha_ | red_.Encode(word >> 16) | green_.Encode(word >> 8) |
         blue_.Encode(word);
}

// Least squared RGB distance by linear scan. The strict comparison lets the lowest index win a
// tie, and an empty table yields 0.
int PixelCodec::NearestIndex(std::uint32_t word) const {
  const int r = static_cast<int>((word >> 16) & 0xffu);
  const int g = static_cast<int>((word >> 8) & 0xffu);
  const int b = static_cast<int>(word & 0xffu);
  int best = 0;
  int bestDistance = -1;
  for (int i = 0; i < entries_; ++i) {
    const int dr = r - static_cast<int>((palette_[i] >> 16) & 0xffu);
    const int dg = g - static_cast<int>((palette_[i] >> 8) & 0xffu);
    const int db = b - static_cast<int>(palette_[i] & 0xffu);
    const int distance = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

// The cache holds bare colour-to-index answers with no trace of the table they came from, so one
// cache must not be shared between codecs with different palettes.
void PixelCodec::EncodeIndexed(const std::uint32_t* in, int step, std::uint8_t* row, int x,
                               int count, NearestCache& cache) const {
  const int perByte = 8 / bitCount_;
  const unsigned valueMask = (1u << bitCount_) - 1;
  for (int i = 0; i < count; ++i) {
    const std::uint32_t word = in[static_cast<std::size_t>(i) * step] | 0xff000000u;
    const int px = x + i;
    std::uint8_t& byte = row[px / perByte];
    const int shift = 8 - bitCount_ * (px % perByte + 1);
    // An unchanged colour keeps its index, even where the table repeats it.
    if (palette_[(byte >> shift) & valueMask] == word) continue;
    int index = cache.Find(word);
    if (index < 0) {
      index = NearestIndex(word);
      cache.Put(word, index);
    }
    // Neighbouring pixels share this byte, so just this pixel's bits are replaced.
    byte = static_cast<std::uint8_t>((byte & ~(valueMask << shift)) |
                                     (static_cast<unsigned>(index) << shift));
  }
}

// Requires carryAlpha_, where alpha_ is the whole top byte. Input words are not forced opaque, and
// a difference in alpha alone is enough to cause a write.
void PixelCodec::EncodeWithAlpha(const std::uint32_t* in, int step, std::uint8_t* row, int x,
                                 int count) const {
  for (int i = 0; i < count; ++i) {
    const std::uint32_t word = in[static_cast<std::size_t>(i) * step];
    std::uint8_t* p = row + 4 * (x + i);
    const std::uint32_t old = Load32(p);
    if (plain32_) {
      if (old != word) Store32(p, word);
    } else if (((old & 0xff000000u) | (DecodeFields(old) & 0xffffffu)) != word) {
      // EncodeFields sets all alpha bits, so they are cleared before the word's own alpha goes in.
      Store32(p, (EncodeFields(old, word) & ~alpha_) | (word & alpha_));
    }
  }
}

void PixelCodec::EncodeRow(const std::uint32_t* in, int step, std::uint8_t* row, int x, int count,
                           NearestCache& cache) const {
  switch (bitCount_) {
    case 1:
    case 2:
    case 4:
    case 8:
      EncodeIndexed(in, step, row, x, count, cache);
      break;
    case 16:
      for (int i = 0; i < count; ++i) {
        const std::uint32_t word = in[static_cast<std::size_t>(i) * step] | 0xff000000u;
        std::uint8_t* p = row + 2 * (x + i);
        const std::uint32_t old = Load16(p);
        // Comparing decoded colours protects bits that decoding drops: in 5-5-5, 0x8000 and 0x0000
        // both read as black, and writing black leaves either as it was.
        if (DecodeFields(old) != word) Store16(p, EncodeFields(old, word));
      }
      break;
    case 24: {
      // Three bytes are the whole colour: writing them back unchanged is a no-op.
      std::uint8_t* p = row + 3 * x;
      for (int i = 0; i < count; ++i, p += 3) {
        const std::uint32_t word = in[static_cast<std::size_t>(i) * step];
        p[0] = static_cast<std::uint8_t>(word);
        p[1] = static_cast<std::uint8_t>(word >> 8);
        p[2] = static_cast<std::uint8_t>(word >> 16);
      }
      break;
    }
    case 32:
      if (carryAlpha_) {
        EncodeWithAlpha(in, step, row, x, count);
        break;
      }
      for (int i = 0; i < count; ++i) {
        const std::uint32_t word = in[static_cast<std::size_t>(i) * step] | 0xff000000u;
        std::uint8_t* p = row + 4 * (x + i);
        const std::uint32_t old = Load32(p);
        if (plain32_) {
          if ((old & 0xffffffu) != (word & 0xffffffu)) {
            // The old top byte survives apart from the alpha bits being set; a pixel whose colour
            // already matches does not even gain those.
            Store32(p, (old & 0xff000000u) | alpha_ | (word & 0xffffffu));
          }
        } else if (DecodeFields(old) != word) {
          Store32(p, EncodeFields(old, word));
        }
      }
      break;
    default:
      break;
  }
}

}  // namespace brivo
