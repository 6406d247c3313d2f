#pragma once

namespace brivo {

// The picture formats Open reads and Save writes.
enum class PictureFormat { kUnknown, kBmp, kPng, kJpeg, kGif, kWebp, kTiff };

// How the picture's file is written back: its format, and what the store's
// depth and table do not tell.
struct FileFormat {
  PictureFormat format = PictureFormat::kBmp;
  // An 8-bit picture read as grey levels, written as grey again.
  bool grey = false;
  // The JPEG quality, 1 to 100; 0 until one is chosen for this picture.
  int jpegQuality = 0;
};

}  // namespace brivo
