#pragma once

#include <QString>
#include <QTemporaryDir>
#include <set>

namespace brivo::bench {

// The two picture sizes the cases compare.
constexpr int kSmallWidth = 400;
constexpr int kSmallHeight = 300;
constexpr int kLargeWidth = 4000;
constexpr int kLargeHeight = 3000;
// A 48-megapixel photograph, against the large picture; it and any other
// size a case asks for are written on first asking.
constexpr int kPhotoWidth = 8064;
constexpr int kPhotoHeight = 6048;

// BMP files of both sizes at 24 and at 8 bits per pixel, written into a
// temporary folder when the benchmark starts. Their pixels vary, as a
// photograph's do, so no page of them is left to the kernel's zero page.
class SamplePictures {
 public:
  // Writes the files; false, and why, when the folder or a file failed.
  bool Prepare(QString* why);
  // A size not prepared is written on first asking; empty when it failed.
  QString Path(int width, int height, int bitCount) const;
  // A folder for the cases' own files, removed with the pictures.
  QString Folder() const { return dir_.path(); }

 private:
  QString FileName(int width, int height, int bitCount) const;
  QTemporaryDir dir_;
  mutable std::set<QString> written_;
};

// The pictures of this run, prepared by main before any case runs.
const SamplePictures& Samples();
void SetSamples(const SamplePictures* samples);

}  // namespace brivo::bench
