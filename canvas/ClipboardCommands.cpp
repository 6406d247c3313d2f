/*
 * Moves blocks of pixels between the view and the system clipboard, and whitens, crops or enlarges
 * the picture. AddTo ties command ids to the handlers and to the tests that enable them; the
 * handlers read the selection from the view and give the result back through ChangeInPlace,
 * ReplacePicture or FloatImage. Copies and new stores are made before the picture is replaced, so
 * a failure there can be reported with the picture unchanged. The one state kept here is the
 * clipboard flag, which the clipboard's signal refreshes and Paste's enabling test reads.
 */
#include "canvas/ClipboardCommands.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <algorithm>
#include <cstring>

#include "canvas/CBrivoView.h"
#include "platform/PixelTransform.h"
#include "platform/UiLanguage.h"
#include "res/ResourceIds.h"

namespace brivo {
namespace {

bool ImageOnClipboard() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  return data && data->hasImage();
}

// `store` grown to w by h, white beyond its old pixels, which keep their
// exact bits; null, and why, when it cannot be.
std::unique_ptr<DibStore> Enlarged(const DibStore& store, int w, int h, QString* why) {
  UserText reason;
  auto grown = DibStore::CreateSized(store, w, h, &reason);
  if (!grown) {
    *why = ShownText(reason);
    return nullptr;
  }
  // The two failures get their reasons differently: CreateSized fills in `reason` itself, while
  // failed padding is put down to memory for the w by h asked for.
  if (!PadWithWhite(*grown, store)) {
    *why = CBrivoView::NoMemoryFor(w, h);
    return nullptr;
  }
  return grown;
}

// Rounds up for v >= 0 and d > 0: 5 over 4 gives (5 + 3) / 4 = 2, and 8 over 4 stays 2.
int CeilDiv(int v, int d) {
  return (v + d - 1) / d;
}

}  // namespace

ClipboardCommands::ClipboardCommands(CBrivoView& view) : view_(view) {
  // Read once here because the signal tells only of later changes. The view is the connection's
  // context, so the connection ends with it; the slot uses this object, which must still exist
  // whenever the signal comes.
  clipboardImage_ = ImageOnClipboard();
  // Another program (or this one) changed the clipboard: Paste follows.
  QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, &view_, [this] {
    // Set before the host is told, so that an enabling test run in answer sees the new value. With
    // the host detached the flag is still kept current.
    clipboardImage_ = ImageOnClipboard();
    if (!view_.HostDetached()) view_.Host()->SelectionChanged();
  });
}

// The lambdas hold this object, so it must outlive the map's use of them.
void ClipboardCommands::AddTo(CommandMap& commands) {
  const auto selected = [this] { return HasSelection(); };
  commands.On(ids::ID_EDIT_COPY, [this] { OnCopy(); });
  commands.OnUpdate(ids::ID_EDIT_COPY, selected);
  commands.On(ids::ID_EDIT_CUT, [this] { OnCut(); });
  commands.OnUpdate(ids::ID_EDIT_CUT, selected);
  commands.On(ids::ID_EDIT_PASTE, [this] { OnPaste(); });
  commands.OnUpdate(ids::ID_EDIT_PASTE, [this] { return ClipboardHasImage(); });
  commands.On(ids::ID_EDIT_SELECT_ALL, [this] { OnSelectAll(); });
  commands.OnUpdate(ids::ID_EDIT_SELECT_ALL, [this] { return view_.ImageSurface() != nullptr; });
  commands.On(ids::ID_EDIT_CLEAR, [this] { OnDelete(); });
  commands.OnUpdate(ids::ID_EDIT_CLEAR, selected);
  commands.On(ids::ID_EDIT_CROP, [this] { OnCrop(); });
  commands.OnUpdate(ids::ID_EDIT_CROP, selected);
}

bool ClipboardCommands::HasSelection() const {
  return !view_.SelectedPicture().IsEmpty();
}

void ClipboardCommands::ReportError(const QString& text) {
  view_.Host()->Prompts().ShowError(view_.window(), text);
}

QImage ClipboardCommands::PictureImage(const CBrivoView& view, const Rect& area) {
  const DibStore* store = view.ImageSurface();
  if (!store || area.IsEmpty()) return {};
  // Rendered once, the table applied, into pixels the image then owns: the
  // surface goes when the last copy of the image does. RGB32 reads every
  // pixel as opaque.
  std::unique_ptr<Surface> pixels = Surface::Create(area.Width(), area.Height());
  if (!pixels) return {};
  store->RenderTo(*pixels, {0, 0}, area);
  Surface* owned = pixels.release();
  // The image uses the surface's memory in place, with a stride of width × 4 bytes (400 for 100
  // pixels). That relies on the surface's rows following Row(0) without gaps. The cleanup function
  // is the surface's only owner from here on.
  return QImage(
      reinterpret_cast<uchar*>(owned->Row(0)), area.Width(), area.Height(),
      static_cast<qsizetype>(area.Width()) * 4, QImage::Format_RGB32,
      [](void* surface) { delete static_cast<Surface*>(surface); }, owned);
}

std::unique_ptr<Surface> ClipboardCommands::PastedPixels(const QImage& image) {
  if (image.isNull()) return nullptr;
  QImage opaque;
  if (image.hasAlphaChannel()) {
    opaque = QImage(image.size(), QImage::Format_RGB32);
    if (opaque.isNull()) return nullptr;
    opaque.fill(Qt::white);
    // The painter ends with this block, before the finished rows are read below.
    QPainter painter(&opaque);
    painter.drawImage(0, 0, image);
  } else {
    opaque = image.convertToFormat(QImage::Format_RGB32);
    if (opaque.isNull()) return nullptr;
  }
  auto pixels = Surface::Create(opaque.width(), opaque.height());
  if (!pixels) return nullptr;
  const auto bytes = static_cast<std::size_t>(opaque.width()) * sizeof(std::uint32_t);
  // Copied row by row, so that the row spacing of the image and of the surface need not agree.
  for (int y = 0; y < opaque.height(); ++y) {
    std::memcpy(pixels->Row(y), opaque.constScanLine(y), bytes);
  }
  return pixels;
}

bool ClipboardCommands::OnCopy() {
  QImage image = PictureImage(view_, view_.SelectedPicture());
  // One more try, made only when GiveUpOldest returns true; a second failure is reported as lack
  // of memory.
  if (image.isNull() && view_.GetPicture().Edits().GiveUpOldest())
    image = PictureImage(view_, view_.SelectedPicture());
  if (image.isNull()) {
    ReportError(QCoreApplication::translate(
                    "brivo::Clipboard", "Cannot copy the selection: %1; the picture is unchanged.")
                    .arg(CBrivoView::NoMemoryFor(view_.SelectedPicture().Width(),
                                                 view_.SelectedPicture().Height())));
    return false;
  }
  // Qt offers the image to other programs as PNG, BMP and its other
  // formats, converting it only when one asks.
  auto* data = new QMimeData;
  data->setImageData(image);
  // The clipboard takes ownership of `data`, so it is not deleted here.
  QGuiApplication::clipboard()->setMimeData(data);
  return true;
}

void ClipboardCommands::OnCut() {
  // What could not be copied is not cut.
  if (!HasSelection() || !OnCopy()) return;
  Whiten(QCoreApplication::translate("brivo::Edits", "Cut"));
}

void ClipboardCommands::OnDelete() {
  Whiten(QCoreApplication::translate("brivo::Edits", "Delete"));
}

void ClipboardCommands::Whiten(const QString& name) {
  const Rect area = view_.SelectedPicture();
  if (area.IsEmpty()) return;
  // When the change is refused the selection stays as it was; the tracker is destroyed only after
  // the pixels have really gone.
  if (!view_.ChangeInPlace(name, area, area,
                           [&area](DibStore& store) { FillBlock(store, area, kWhite); }))
    return;
  // The pixels went, and the selection with them.
  view_.DestroyTracker();
  view_.CopyWorkToWindow();
}

void ClipboardCommands::OnSelectAll() {
  const DibStore* store = view_.ImageSurface();
  if (!store) return;
  view_.SelectBlock({0, 0, store->Width(), store->Height()});
}

void ClipboardCommands::OnCrop() {
  const Rect area = view_.SelectedPicture();
  const DibStore* store = view_.ImageSurface();
  if (area.IsEmpty() || !store) return;
  UserText reason;
  auto cropped = view_.WithRoom([&] { return CopyOfBlock(*store, area, &reason); });
  QString why = cropped ? QString() : ShownText(reason);
  // The test for null comes first, so ReplacePicture is never handed an empty store. `why` holds
  // the copy's reason in that case; otherwise it starts empty for ReplacePicture to fill in.
  if (!cropped ||
      !view_.ReplacePicture(std::move(cropped), QCoreApplication::translate("brivo::Edits", "Crop"),
                            &why)) {
    ReportError(QCoreApplication::translate(
                    "brivo::Clipboard",
                    "Cannot crop the picture to the selection: %1; the picture is unchanged.")
                    .arg(why));
  }
}

void ClipboardCommands::OnPaste() {
  // The clipboard is asked again instead of relying on the flag, so an image that has gone or
  // cannot be read ends in a message.
  const QImage clip = QGuiApplication::clipboard()->image();
  if (clip.isNull()) {
    ReportError(QCoreApplication::translate("brivo::Clipboard",
                                            "The clipboard holds no image that can be pasted."));
    return;
  }
  const DibStore* store = view_.ImageSurface();
  if (!store) return;
  QImage image = clip;
  bool enlarge = false;
  // One side too large is enough to ask. For a 300 × 50 image and a 200 × 100 picture, yes
  // enlarges the picture to 300 × 100, and no trims the image to 200 × 50.
  if (image.width() > store->Width() || image.height() > store->Height()) {
    enlarge =
        view_.Host()->Prompts().AskEnlargePicture(view_.window(), image.width(), image.height());
    // Kept its size, the picture leaves out what it cannot hold.
    if (!enlarge) {
      image = image.copy(0, 0, std::min(image.width(), store->Width()),
                         std::min(image.height(), store->Height()));
    }
  }
  // Had before the picture grows, so that a refusal leaves it as it was.
  std::unique_ptr<Surface> pixels = view_.WithRoom([&image] { return PastedPixels(image); });
  if (!pixels) {
    ReportError(CBrivoView::NotEnoughMemoryTo(CBrivoView::MemoryRefusal::kPaste));
    return;
  }
  if (enlarge) {
    const int width = std::max(image.width(), store->Width());
    const int height = std::max(image.height(), store->Height());
    QString why;
    auto enlarged = view_.WithRoom([&] { return Enlarged(*store, width, height, &why); });
    // Enlarging is an edit of its own, made before the image floats. Once it succeeds `store` may
    // no longer be the view's picture, so nothing after this reads it.
    if (!enlarged ||
        !view_.ReplacePicture(std::move(enlarged),
                              QCoreApplication::translate("brivo::Edits", "Enlarge"), &why)) {
      ReportError(QCoreApplication::translate(
                      "brivo::Clipboard",
                      "Cannot enlarge the picture to %1 × %2 pixels: %3; the picture is unchanged.")
                      .arg(width)
                      .arg(height)
                      .arg(why));
      return;
    }
  }
  // At the top-left of the part of the picture in sight.
  const int zoom = view_.Zoom();
  // The scroll counts zoomed pixels, the float's position picture pixels. Rounding up picks the
  // first picture pixel wholly in sight: scrolled by 5 at zoom 4, pixel 1 starts at 4 and is cut,
  // so the image goes to 2.
  view_.FloatImage(std::move(pixels),
                   {CeilDiv(view_.m_ptScroll.x, zoom), CeilDiv(view_.m_ptScroll.y, zoom)});
}

}  // namespace brivo
