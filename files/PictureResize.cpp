#include "files/PictureResize.h"

#include <QCoreApplication>
#include <QDialog>
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "canvas/CBrivoView.h"
#include "files/CAttributesDlg.h"
#include "platform/Surface.h"
#include "platform/UiLanguage.h"

namespace brivo {
namespace {

// Copies the first `bits` bits of a row; the rest of the last byte touched
// keeps what `to` held. BMP rows keep the leftmost pixel in the high bits.
void CopyLeadingBits(std::uint8_t* to, const std::uint8_t* from, std::int64_t bits) {
  const auto whole = static_cast<std::size_t>(bits / 8);
  std::memcpy(to, from, whole);
  const int rest = static_cast<int>(bits % 8);
  if (rest == 0) return;
  const auto keep = static_cast<std::uint8_t>(0xffu << (8 - rest));
  to[whole] = static_cast<std::uint8_t>((from[whole] & keep) | (to[whole] & ~keep));
}

// Every pixel of `store` white, in its own depth: the nearest table entry
// for an indexed picture.
bool FillWhite(DibStore& store) {
  auto white = Surface::Create(store.Width(), 1);
  if (!white) return false;
  std::fill_n(white->Row(0), store.Width(), ToPixel(kWhite));
  store.TakeFrom(*white, {0, 0}, {0, 0, store.Width(), 1});
  // Rows are whole bytes and every row encodes white alike.
  const auto stride = static_cast<std::size_t>(store.Stride());
  const std::uint8_t* first = store.RowBits(0);
  for (int y = 1; y < store.Height(); ++y) std::memcpy(store.RowBits(y), first, stride);
  return true;
}

// The old picture's top-left part into the new one, byte for byte, so that
// every kept pixel keeps its exact bits. Both are of one depth and table.
void CopyTopLeft(DibStore& to, const DibStore& from) {
  const int bits = from.Header().biBitCount;
  const int width = std::min(to.Width(), from.Width());
  const int height = std::min(to.Height(), from.Height());
  for (int y = 0; y < height; ++y) {
    CopyLeadingBits(to.RowBits(y), from.RowBits(y), std::int64_t{width} * bits);
  }
}

}  // namespace

void OnAttributes(CBrivoView& view) {
  CAttributesDlg dialog(&view, view.window());
  if (dialog.DoModal() != QDialog::Accepted) return;
  view.m_nNewWidth = dialog.m_nWidth;
  view.m_nNewHeight = dialog.m_nHeight;
  QString why;
  if (!ResizeImage(view, &why)) {
    view.Host()->Prompts().ShowError(
        view.window(), QCoreApplication::translate(
                           "brivo::Canvas", "Cannot change the picture to %1 × %2 pixels: %3.")
                           .arg(dialog.m_nWidth)
                           .arg(dialog.m_nHeight)
                           .arg(why));
  }
}

bool ResizeImage(CBrivoView& view, QString* why) {
  const int width = view.m_nNewWidth;
  const int height = view.m_nNewHeight;
  // A refused size leaves the asked-for size back at the picture's, so the
  // next Attributes dialog shows the picture as it is.
  auto refuse = [&view, why](const QString& reason) {
    view.m_nNewWidth = view.m_sizePicture.cx;
    view.m_nNewHeight = view.m_sizePicture.cy;
    if (why) *why = reason;
    return false;
  };
  const DibStore* old = view.ImageSurface();
  if (!old || !view.WorkSurface()) {
    return refuse(QCoreApplication::translate("brivo::Canvas", "there is no picture yet"));
  }
  if (width <= 0 || height <= 0) {
    return refuse(QCoreApplication::translate("brivo::Canvas",
                                              "the width and the height must be at least 1 pixel"));
  }
  if (!PictureSizeAllowed(width, height)) return refuse(ShownText(PictureTooLarge(width, height)));
  if (width == old->Width() && height == old->Height()) {
    // Nothing to change: the picture stays, its history with it.
    view.ShowPictureAfresh();
    return true;
  }

  // The new picture keeps the depth, the colour table and the file layout,
  // with a header that describes its bytes.
  UserText reason;
  auto image = DibStore::CreateSized(*old, width, height, &reason);
  if (!image) return refuse(ShownText(reason));
  if (!FillWhite(*image)) return refuse(CBrivoView::NoMemoryFor(width, height));
  CopyTopLeft(*image, *old);
  // One edit, which keeps the old picture whole for Undo.
  QString refused;
  if (!view.ReplacePicture(std::move(image), ResizeEditName(), &refused)) return refuse(refused);
  return true;
}

QString ResizeEditName() {
  return QCoreApplication::translate("brivo::Edits", "Resize");
}

}  // namespace brivo
