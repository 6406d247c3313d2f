/*
 * Turns a picture of 8 bits or fewer into a 24-bit one. ConvertToFullColour fills a complete
 * second store beside the old one and hands it to the view as its last step, so a refusal before
 * then leaves the picture alone. The menu command runs it and shows the reason it gives back.
 */
#include "files/FullColour.h"

#include <QCoreApplication>

#include "canvas/CBrivoView.h"
#include "files/StoreRows.h"
#include "platform/RowBands.h"
#include "platform/UiLanguage.h"

namespace brivo {

bool CanConvertToFullColour(const CBrivoView& view) {
  const DibStore* store = view.ImageSurface();
  // A view without a surface counts as not convertible.
  return store && store->BitCount() <= 8;
}

bool ConvertToFullColour(CBrivoView& view, QString* why) {
  const DibStore* old = view.ImageSurface();
  if (!old || old->BitCount() > 8) {
    if (why) *why = QCoreApplication::translate("brivo::Canvas", "the picture is in full colour");
    return false;
  }
  // The file layout (row order, resolution) stays; the table goes.
  BitmapInfo info = NewPictureHeader(old->Width(), old->Height(), 24);
  // NewPictureHeader is given just the size and depth, so the resolution has to be carried over by
  // hand.
  info.bmiHeader.biXPelsPerMeter = old->Header().biXPelsPerMeter;
  info.bmiHeader.biYPelsPerMeter = old->Header().biYPelsPerMeter;
  info.bmiHeader.biSizeImage = static_cast<std::uint32_t>(RowStride(old->Width(), 24)) *
                               static_cast<std::uint32_t>(old->Height());
  BitmapLayout layout;
  layout.topDown = old->Layout().topDown;
  UserText reason;
  auto image = DibStore::Create(info, 0, &reason, layout);
  if (!image) {
    if (why) *why = ShownText(reason);
    return false;
  }
  DibStore& made = *image;
  // A band writes its own rows of `made` and no others; the rows must be filled before `image` is
  // moved away below.
  ForEachRowBand(old->Height(), std::int64_t{old->Width()} * old->Height(),
                 [&](int first, int last) {
                   for (int y = first; y < last; ++y) RowAsBgr(*old, y, false, made.RowBits(y));
                 });
  return view.ReplacePicture(std::move(image), FullColourEditName(), why);
}

void OnConvertToFullColour(CBrivoView& view) {
  QString why;
  if (ConvertToFullColour(view, &why)) return;
  view.Host()->Prompts().ShowError(
      view.window(),
      QCoreApplication::translate("brivo::Canvas", "Cannot convert the picture to full colour: %1.")
          .arg(why));
}

QString FullColourEditName() {
  return QCoreApplication::translate("brivo::Edits", "Convert to Full Colour");
}

}  // namespace brivo
