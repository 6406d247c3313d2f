#pragma once

#include <QImage>
#include <memory>

#include "platform/Commands.h"
#include "platform/Surface.h"

namespace brivo {

class CBrivoView;

// The selection's commands: Cut, Copy and Paste through the system
// clipboard, Select All, Delete and Crop to Selection. Copy and Cut offer
// the selection as an image in full colour; Paste floats the clipboard's
// image over the visible part of the picture.
class ClipboardCommands {
 public:
  explicit ClipboardCommands(CBrivoView& view);

  // False, the user told, when the copy cannot be had.
  bool OnCopy();
  void OnCut();
  void OnPaste();
  void OnSelectAll();
  void OnDelete();
  void OnCrop();
  // Whether the clipboard holds an image, as it last said.
  bool ClipboardHasImage() const { return clipboardImage_; }
  void AddTo(CommandMap& commands);

  // The picture's pixels under `area` (picture pixels) in full colour.
  static QImage PictureImage(const CBrivoView& view, const Rect& area);
  // An image as the picture takes it: opaque RGB32 at 1:1, transparency
  // over white. nullptr when the memory cannot be had.
  static std::unique_ptr<Surface> PastedPixels(const QImage& image);

 private:
  bool HasSelection() const;
  // The selection whitened as one edit named `name`; the selection goes.
  void Whiten(const QString& name);
  void ReportError(const QString& text);

  CBrivoView& view_;
  bool clipboardImage_ = false;
};

}  // namespace brivo
