#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/BitmapInfo.h"

namespace brivo {

// Remembers recent colour -> table index answers; the strokes of a commit
// bring the same few colours over and over.
class NearestCache {
 public:
  // Returns -1 when the colour is not cached.
  int Find(std::uint32_t word) const {
    const Slot& s = slots_[SlotOf(word)];
    return s.word == word ? s.index : -1;
  }
  void Put(std::uint32_t word, int index) { slots_[SlotOf(word)] = {word, index}; }

 private:
  static constexpr int kSlots = 64;
  static std::size_t SlotOf(std::uint32_t word) { return (word * 2654435761u) >> 26; }
  // The words handed in always carry alpha 0xff, so 0 marks an empty slot.
  struct Slot {
    std::uint32_t word = 0;
    int index = 0;
  };
  std::array<Slot, kSlots> slots_{};
};

// One colour channel of a bit-field pixel, read as an 8-bit level: v * 255
// / max, rounded to nearest, whatever the channel's width; a level is
// written rounding to nearest. `replicate` widens channels of up to 8 bits
// by bit replication instead, as ImageMagick and ffmpeg read the 5- and
// 6-bit channels of 16-bit pixels (at other widths the two agree).
class MaskChannel {
 public:
  explicit MaskChannel(std::uint32_t mask = 0, bool replicate = false);
  std::uint32_t Mask() const { return mask_; }
  std::uint32_t Decode(std::uint32_t pixel) const {
    const std::uint32_t v = (pixel & mask_) >> shift_;
    if (!levels_.empty()) return levels_[v];
    return static_cast<std::uint32_t>((std::uint64_t{v} * 255 + top_ / 2) / top_);
  }
  // The 8-bit level quantised to the channel and placed in its mask.
  std::uint32_t Encode(std::uint32_t level) const { return place_[level & 0xffu]; }

 private:
  std::uint32_t mask_ = 0;
  int shift_ = 0;          // lowest bit of the mask
  std::uint64_t top_ = 1;  // the channel's full scale
  // The level of every channel value, for channels of up to 16 bits; wider
  // ones are computed.
  std::vector<std::uint8_t> levels_;
  std::array<std::uint32_t, 256> place_{};
};

// Reads and writes the pixel rows of one store format. Colours cross this
// interface as RGB32 surface words (0xffRRGGBB); those of a 32-bit format
// whose alpha is the top byte carry that alpha (0xAARRGGBB) both ways, so
// a pixel read and written back is unchanged and a drawn one opaque.
class PixelCodec {
 public:
  // For a header the store has accepted; colorCount entries of its table
  // are meaningful. Pixels written with a new colour get every bit of
  // alphaMask set (opaque); other bits outside the colour channels are kept.
  PixelCodec(const BitmapInfo& info, int colorCount, std::uint32_t alphaMask = 0);

  bool CarriesAlpha() const { return carryAlpha_; }

  // Decodes count pixels of a row, starting at pixel x.
  void DecodeRow(const std::uint8_t* row, int x, int count, std::uint32_t* out) const;
  // Writes count words, taking every step-th one from in, into a row from
  // pixel x. A pixel whose colour is already the word's keeps its bits.
  void EncodeRow(const std::uint32_t* in, int step, std::uint8_t* row, int x, int count,
                 NearestCache& cache) const;
  // The bits of a 16- or 32-bit pixel that hold its colour channels.
  std::uint32_t FieldBits() const { return fieldBits_; }

 private:
  std::uint32_t DecodeFields(std::uint32_t pixel) const {
    return 0xff000000u | (red_.Decode(pixel) << 16) | (green_.Decode(pixel) << 8) |
           blue_.Decode(pixel);
  }
  std::uint32_t EncodeFields(std::uint32_t old, std::uint32_t word) const;
  int NearestIndex(std::uint32_t word) const;
  void EncodeWithAlpha(const std::uint32_t* in, int step, std::uint8_t* row, int x,
                       int count) const;
  void EncodeIndexed(const std::uint32_t* in, int step, std::uint8_t* row, int x, int count,
                     NearestCache& cache) const;

  int bitCount_ = 0;
  bool plain32_ = false;  // 32 bits in the 8-8-8 layout
  bool carryAlpha_ = false;
  // Indexed depths: the colour of every index the depth can hold, black
  // beyond the table, so that no pixel value reads outside it.
  std::array<std::uint32_t, 256> palette_{};
  int entries_ = 0;  // table entries a reduced colour may use
  MaskChannel red_;
  MaskChannel green_;
  MaskChannel blue_;
  std::uint32_t fieldBits_ = 0;
  std::uint32_t alpha_ = 0;
};

}  // namespace brivo
