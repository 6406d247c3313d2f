#include "files/PictureResize.h"

#include <QCoreApplication>
#include <QDialog>
#include <optional>
#include <string>

#include "canvas/CBrivoView.h"
#include "files/CAttributesDlg.h"
#include "platform/PixelTransform.h"
#include "platform/UiLanguage.h"

namespace brivo {

QString ResizeRefusal(Size size, const QString& why) {
  return QCoreApplication::translate(
             "brivo::Canvas",
             "Cannot change the picture to %1 × %2 pixels: %3; the picture is unchanged.")
      .arg(size.cx)
      .arg(size.cy)
      .arg(why);
}

void OnAttributes(CBrivoView& view) {
  CAttributesDlg dialog(&view, view.window());
  if (dialog.DoModal() != QDialog::Accepted) return;
  view.m_nNewWidth = dialog.m_nWidth;
  view.m_nNewHeight = dialog.m_nHeight;
  QString why;
  if (!ResizeImage(view, &why)) {
    view.Host()->Prompts().ShowError(view.window(),
                                     ResizeRefusal({dialog.m_nWidth, dialog.m_nHeight}, why));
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
  auto image = view.WithRoom([&] { return DibStore::CreateSized(*old, width, height, &reason); });
  if (!image) return refuse(ShownText(reason));
  if (!PadWithWhite(*image, *old)) return refuse(CBrivoView::NoMemoryFor(width, height));
  // One edit, which keeps the old picture whole for Undo.
  QString refused;
  if (!view.ReplacePicture(std::move(image), ResizeEditName(), &refused)) return refuse(refused);
  return true;
}

QString ResizeEditName() {
  return QCoreApplication::translate("brivo::Edits", "Resize");
}

}  // namespace brivo
