#include "files/RleDecoder.h"

#include <algorithm>

namespace brivo {

namespace {

// Where the next pixel goes. Positions only ever move forward, so the
// coordinates stay small enough for 64-bit arithmetic whatever the input.
class RleCursor {
 public:
  RleCursor(int width, int height, std::size_t stride, std::uint8_t* out, int bits)
      : width_(static_cast<std::uint64_t>(width)),
        height_(static_cast<std::uint64_t>(height)),
        stride_(stride),
        out_(out),
        bits_(bits) {}

  bool PastPicture() const { return y_ >= height_; }
  std::uint64_t Outside() const { return outside_; }
  std::uint64_t RowsDone() const { return y_ + (x_ >= width_ ? 1 : 0); }

  // Pixels beyond the row's width are dropped; the position still advances
  // so that the rest of the run lands nowhere either.
  void Put(std::uint8_t value) {
    if (x_ < width_ && y_ < height_) {
      std::uint8_t* row = out_ + y_ * stride_;
      if (bits_ == 8) {
        row[x_] = value;
      } else {
        const int shift = (x_ % 2 == 0) ? 4 : 0;
        std::uint8_t& byte = row[x_ / 2];
        byte = static_cast<std::uint8_t>((byte & ~(0x0f << shift)) | ((value & 0x0f) << shift));
      }
    } else if (y_ < height_ && x_ >= stride_ * 8 / static_cast<std::uint64_t>(bits_)) {
      // Encoders often fill a row's padding bytes too; only what lies past
      // them is lost.
      ++outside_;
    }
    ++x_;
  }

  void EndOfLine() {
    x_ = 0;
    ++y_;
  }

  void Move(std::uint8_t dx, std::uint8_t dy) {
    x_ += dx;
    y_ += dy;
  }

 private:
  std::uint64_t x_ = 0;
  std::uint64_t y_ = 0;
  std::uint64_t outside_ = 0;
  std::uint64_t width_;
  std::uint64_t height_;
  std::size_t stride_;
  std::uint8_t* out_;
  int bits_;
};

RleOutcome Decode(const std::uint8_t* data, std::size_t size, int width, int height,
                  std::size_t stride, std::uint8_t* out, int bits) {
  if (width <= 0 || height <= 0) return {true, 0, 0};
  RleCursor cursor(width, height, stride, out, bits);
  const auto broken = [&cursor, height] {
    const std::uint64_t rows = std::min<std::uint64_t>(cursor.RowsDone(), height);
    return RleOutcome{rows == static_cast<std::uint64_t>(height), rows, cursor.Outside()};
  };
  std::size_t at = 0;
  while (at + 2 <= size && !cursor.PastPicture()) {
    const std::uint8_t count = data[at];
    const std::uint8_t value = data[at + 1];
    at += 2;
    if (count > 0) {
      for (int i = 0; i < count; ++i) {
        // A 4-bit run alternates the high and the low nibble.
        cursor.Put(bits == 8 ? value : (i % 2 == 0 ? value >> 4 : value & 0x0f));
      }
      continue;
    }
    switch (value) {
      case 0:
        cursor.EndOfLine();
        break;
      case 1:
        return {true, static_cast<std::uint64_t>(height), cursor.Outside()};
      case 2:
        if (at + 2 > size) return broken();
        cursor.Move(data[at], data[at + 1]);
        at += 2;
        break;
      default: {
        // Absolute run: `value` literal pixels, padded to a 16-bit boundary.
        const std::size_t bytes = bits == 8 ? value : (value + 1u) / 2;
        for (int i = 0; i < value; ++i) {
          const std::size_t byteAt = at + (bits == 8 ? i : i / 2);
          if (byteAt >= size) return broken();
          const std::uint8_t b = data[byteAt];
          cursor.Put(bits == 8 ? b : (i % 2 == 0 ? b >> 4 : b & 0x0f));
        }
        at += bytes + (bytes % 2);
        break;
      }
    }
  }
  return broken();
}

}  // namespace

RleOutcome DecodeRle8(const std::uint8_t* data, std::size_t size, int width, int height,
                      std::size_t stride, std::uint8_t* out) {
  return Decode(data, size, width, height, stride, out, 8);
}

RleOutcome DecodeRle4(const std::uint8_t* data, std::size_t size, int width, int height,
                      std::size_t stride, std::uint8_t* out) {
  return Decode(data, size, width, height, stride, out, 4);
}

}  // namespace brivo
