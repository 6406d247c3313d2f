/*
 * Turns, inverts and scales the selection, or the whole picture when nothing is selected, each
 * under its own edit name. The public functions check that there is a picture, end any pending
 * gesture and only then read the selection. Turned or scaled pixels are built apart and go in
 * through ReplaceWith or PutInPlaceOfSelection, while inverting a block works on the picture
 * itself. Failures come back as false with a reason, which the menu handlers show; a refusal by
 * ChangeInPlace is not passed on.
 */
#include "canvas/ImageCommands.h"

#include <QCoreApplication>
#include <QDialog>
#include <memory>
#include <utility>

#include "canvas/CBrivoView.h"
#include "canvas/CScaleDlg.h"
#include "platform/UiLanguage.h"
#include "res/ResourceIds.h"

namespace brivo {
namespace {

// Lets a caller fail in a single return statement; `why` may be null, as it is by default.
bool Fail(QString* why, const QString& reason) {
  if (why) *why = reason;
  return false;
}

// Halves rounding down below 0 too, where plain division would round towards 0: 3 gives 1, and -3
// gives -((1 + 3) / 2) = -2.
int FloorHalf(int v) {
  return v >= 0 ? v / 2 : -((1 - v) / 2);
}

bool HasPicture(const CBrivoView& view) {
  return view.ImageSurface() && view.WorkSurface();
}

QString NoPicture() {
  return QCoreApplication::translate("brivo::Canvas", "there is no picture yet");
}

// A whole picture made anew replaces the old one in one edit.
bool ReplaceWith(CBrivoView& view, std::unique_ptr<DibStore> store, const UserText& error,
                 const QString& name, QString* why) {
  if (!store) return Fail(why, ShownText(error));
  return view.ReplacePicture(std::move(store), name, why);
}

// The selection's block replaced by `block` with its top-left at `at`: the
// place it left white, the selection the new block within the picture.
bool PutInPlaceOfSelection(CBrivoView& view, const Rect& selected, std::unique_ptr<DibStore> block,
                           Point at, const UserText& error, const QString& name, QString* why) {
  // Tested before `at` is used, which means nothing when there is no block.
  if (!block) return Fail(why, ShownText(error));
  const DibStore& store = *view.ImageSurface();
  const Rect placed = Rect::FromSize(at.x, at.y, block->Width(), block->Height())
                          .Intersected({0, 0, store.Width(), store.Height()});
  // Refused for lack of memory, the view has told the user already.
  view.ChangeInPlace(name, selected.United(placed), placed, [&](DibStore& picture) {
    // Whitened first, because the old and new places can overlap and the other order would wipe
    // part of the new block.
    FillBlock(picture, selected, kWhite);
    PutBlock(*block, picture, at);
  });
  // True even after such a refusal, so that the caller does not show a second message.
  return true;
}

// Both texts go into one arg() call, so a percent sign inside `name` is not taken for a marker.
void Report(CBrivoView& view, const QString& name, const QString& why) {
  view.Host()->Prompts().ShowError(
      view.window(),
      QCoreApplication::translate("brivo::Image", "Cannot do %1: %2; the picture is unchanged.")
          .arg(name, why));
}

void OnScale(CBrivoView& view) {
  if (!HasPicture(view)) return;
  view.EndPendingGesture();
  const Rect selected = view.SelectedPicture();
  const DibStore& store = *view.ImageSurface();
  const Size now = selected.IsEmpty() ? Size{store.Width(), store.Height()}
                                      : Size{selected.Width(), selected.Height()};
  CScaleDlg dialog(now, view.window());
  if (dialog.exec() != QDialog::Accepted) return;
  QString why;
  // `selected` only gave the dialog its starting size; ScaleImage reads the selection again for
  // itself.
  if (!ScaleImage(view, dialog.TargetSize(), dialog.Filter(), &why)) {
    view.Host()->Prompts().ShowError(view.window(), ScaleRefusal(dialog.TargetSize(), why));
  }
}

}  // namespace

QString TurnEditName(Turn turn) {
  // There is no default case, so a compiler can warn when a new Turn has no name here; the empty
  // string below answers values outside the list.
  switch (turn) {
    case Turn::kFlipHorizontal:
      return QCoreApplication::translate("brivo::Edits", "Flip Horizontal");
    case Turn::kFlipVertical:
      return QCoreApplication::translate("brivo::Edits", "Flip Vertical");
    case Turn::kRotateRight:
      return QCoreApplication::translate("brivo::Edits", "Rotate 90° Right");
    case Turn::kRotateLeft:
      return QCoreApplication::translate("brivo::Edits", "Rotate 90° Left");
    case Turn::kRotate180:
      return QCoreApplication::translate("brivo::Edits", "Rotate 180°");
  }
  return {};
}

QString InvertEditName() {
  return QCoreApplication::translate("brivo::Edits", "Invert Colours");
}

QString ScaleEditName() {
  return QCoreApplication::translate("brivo::Edits", "Scale");
}

bool TurnImage(CBrivoView& view, Turn turn, QString* why) {
  if (!HasPicture(view)) return Fail(why, NoPicture());
  view.EndPendingGesture();
  const DibStore& store = *view.ImageSurface();
  const Rect selected = view.SelectedPicture();
  UserText error;
  if (selected.IsEmpty()) {
    // `error` is passed by reference, so ReplaceWith reads it after the turn has run, whatever
    // order the arguments are evaluated in. By value it could be copied while still empty.
    return ReplaceWith(view, view.WithRoom([&] { return TurnedPicture(store, turn, &error); }),
                       error, TurnEditName(turn), why);
  }
  // A quarter turn keeps the block's centre where it was.
  auto block = view.WithRoom([&] { return CopyOfBlock(store, selected, &error); });
  // Skipped when the copy failed, which leaves the copy's reason in `error`.
  if (block) block = view.WithRoom([&] { return TurnedPicture(*block, turn, &error); });
  // A 100 × 40 block at (10, 50) becomes 40 × 100 at (10 + 30, 50 - 30) = (40, 20), with its
  // centre still at (60, 70). Flips and half turns keep the size, so they move nothing.
  const Point at = block ? Point{selected.left + FloorHalf(selected.Width() - block->Width()),
                                 selected.top + FloorHalf(selected.Height() - block->Height())}
                         : Point{};
  return PutInPlaceOfSelection(view, selected, std::move(block), at, error, TurnEditName(turn),
                               why);
}

bool InvertImage(CBrivoView& view, QString* why) {
  if (!HasPicture(view)) return Fail(why, NoPicture());
  view.EndPendingGesture();
  const DibStore& store = *view.ImageSurface();
  const Rect selected = view.SelectedPicture();
  // Up to 8 bits a pixel are indices into the colour table, so inverting the table changes the
  // whole picture and leaves the indices alone. A selection cannot be done that way, as pixels
  // outside it share the same entries.
  if (selected.IsEmpty() && store.BitCount() <= 8) {
    // The whole of an indexed picture: its table, exactly.
    UserText error;
    return ReplaceWith(view, view.WithRoom([&] { return WithInvertedTable(store, &error); }), error,
                       InvertEditName(), why);
  }
  const Rect area = selected.IsEmpty() ? Rect{0, 0, store.Width(), store.Height()} : selected;
  // Refused for lack of memory, the view has told the user already.
  view.ChangeInPlace(InvertEditName(), area, selected,
                     [&area](DibStore& picture) { InvertBlock(picture, area); });
  return true;
}

QString ScaleRefusal(Size size, const QString& why) {
  // `why` goes in last: each arg() fills the lowest marker left, so markers inside a text put in
  // earlier would be filled by later calls.
  return QCoreApplication::translate(
             "brivo::Image", "Cannot scale to %1 × %2 pixels: %3; the picture is unchanged.")
      .arg(size.cx)
      .arg(size.cy)
      .arg(why);
}

bool ScaleImage(CBrivoView& view, Size size, ScaleFilter filter, QString* why) {
  if (!HasPicture(view)) return Fail(why, NoPicture());
  // Both size checks come before the pending gesture is ended, so a refused size leaves the
  // gesture alone.
  if (size.cx <= 0 || size.cy <= 0) {
    return Fail(why, QCoreApplication::translate(
                         "brivo::Canvas", "the width and the height must be at least 1 pixel"));
  }
  // The limit is tested on the size asked for, which with a selection is that of the new block,
  // not of the picture.
  if (!PictureSizeAllowed(size.cx, size.cy)) {
    return Fail(why, ShownText(PictureTooLarge(size.cx, size.cy)));
  }
  view.EndPendingGesture();
  const DibStore& store = *view.ImageSurface();
  const Rect selected = view.SelectedPicture();
  const Rect from = selected.IsEmpty() ? Rect{0, 0, store.Width(), store.Height()} : selected;
  UserText error;
  auto scaled = view.WithRoom([&] { return ScaledBlock(store, from, size, filter, &error); });
  if (selected.IsEmpty()) return ReplaceWith(view, std::move(scaled), error, ScaleEditName(), why);
  // Unlike a turn, scaling keeps the top-left corner: 50 × 50 at (10, 10) scaled to 80 × 80 grows
  // right and down, to (90, 90).
  return PutInPlaceOfSelection(view, selected, std::move(scaled), {from.left, from.top}, error,
                               ScaleEditName(), why);
}

void AddImageCommands(CBrivoView& view, CommandMap& commands) {
  // The handlers run after this function has returned, so each keeps a copy of the pointer; the
  // view must exist whenever one runs.
  CBrivoView* v = &view;
  const std::pair<int, Turn> turns[] = {{ids::ID_IMAGE_FLIP_HORIZONTAL, Turn::kFlipHorizontal},
                                        {ids::ID_IMAGE_FLIP_VERTICAL, Turn::kFlipVertical},
                                        {ids::ID_IMAGE_ROTATE_RIGHT, Turn::kRotateRight},
                                        {ids::ID_IMAGE_ROTATE_LEFT, Turn::kRotateLeft},
                                        {ids::ID_IMAGE_ROTATE_180, Turn::kRotate180}};
  for (const auto& [id, turn] : turns) {
    // `turn = turn` gives the lambda its own copy: C++17 does not let a structured binding be
    // captured by its plain name, and `turns` is gone when the command runs.
    commands.On(id, [v, turn = turn] {
      QString why;
      if (!TurnImage(*v, turn, &why)) Report(*v, TurnEditName(turn), why);
    });
  }
  commands.On(ids::ID_IMAGE_INVERT, [v] {
    QString why;
    if (!InvertImage(*v, &why)) Report(*v, InvertEditName(), why);
  });
  // OnScale shows its own message, which names the size, so Report is not used here.
  commands.On(ids::ID_IMAGE_SCALE, [v] { OnScale(*v); });
  // A command added above needs its id here as well to be tied to the presence of a picture.
  for (const int id : {ids::ID_IMAGE_FLIP_HORIZONTAL, ids::ID_IMAGE_FLIP_VERTICAL,
                       ids::ID_IMAGE_ROTATE_RIGHT, ids::ID_IMAGE_ROTATE_LEFT,
                       ids::ID_IMAGE_ROTATE_180, ids::ID_IMAGE_INVERT, ids::ID_IMAGE_SCALE}) {
    commands.OnUpdate(id, [v] { return HasPicture(*v); });
  }
}

}  // namespace brivo
