#pragma once

#include <QImage>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>

#include "canvas/TextLayout.h"
#include "platform/Color.h"
#include "platform/Geometry.h"

class QPainter;

namespace brivo {

class CBrivoView;
class DibStore;

// The text tool's box before it is put down: a small editor over the
// canvas at a rectangle of the picture. It shows the text as the picture
// will hold it, each picture pixel a block of the zoom (below 100 %, reduced
// as the view reduces the picture), with the caret and a frame whose border
// moves the box and whose corners resize it. Typing, the input method, line
// breaks, the caret keys, Ctrl+A and the clipboard work inside it; Escape
// drops it. A box opened by a click grows with its text; one given a size
// (a drag, a resize) wraps its lines at its width.
// It writes in the first colour on an opaque background of the second, or,
// opened by the right button, the other way round.
class CTextBox : public QWidget {
  Q_OBJECT

 public:
  // The frame round the box, window pixels on every side.
  static constexpr int kFrame = 6;

  CTextBox(CBrivoView& view, const Rect& box, bool sized, bool second);

  // Picture coordinates.
  const Rect& Box() const { return box_; }
  const QString& Text() const { return text_; }
  int CursorPosition() const { return cursor_; }
  // The style, the drawing colour or the picture under the box changed.
  void Restyle();
  // The box where the view's zoom and scroll position show it.
  void Place();
  // Every picture pixel the text changes as it is put down, with its new
  // colour: what the box shows.
  void ForEachInkedPixel(const std::function<void(int x, int y, ColorRef c)>& put);
  // The box in window coordinates, without the frame.
  QRect BoxInWindow() const;
  // Box pixels (box coordinates) where the window shows them: blocks of the
  // zoom from 100 % up; below it every screen pixel that covers one.
  QRect InWindow(const QRect& inBox) const;
  // What the frame holds in window coordinates: the box and, right of a
  // box that grows with its text, the picture as it is up to the frame.
  QRect ShownInWindow() const;

  void SetCaretShown(bool shown);
  // What the input method asks: the caret's place, the font, the text
  // round the caret.
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

 Q_SIGNALS:
  void dropRequested();

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  enum class Grip { kNone, kText, kMove, kTopLeft, kTopRight, kBottomLeft, kBottomRight };

  // The text and the caret become these: laid out again, the box grown to
  // fit when it has no size of its own, and shown where it changed.
  void Edit(const QString& text, int cursor, int anchor);
  void Insert(const QString& s);
  void MoveCaret(int pos, bool select);
  bool HasSelection() const { return anchor_ != cursor_; }
  void DeleteSelection();
  QString SelectedText() const;
  // Layout of the text with what the input method is composing.
  void LayOutAndShow(bool everything);
  // A box that grows with its text widens its frame a step at a time and
  // narrows it only a step late, so that a keystroke seldom moves the frame
  // and repaints the box's whole height.
  void FitShownWidth();
  // Box coordinates the frame holds.
  QRect ShownArea() const { return {0, 0, shownWidth_, box_.Height()}; }
  // The view scrolls until the caret is in sight, as an editor's does.
  void KeepCaretInSight();
  // The picture pixels of `dirty` (box coordinates) composed again.
  void Compose(const QRect& dirty);
  // The colour a pixel of `under` takes with `ink` (premultiplied) over it,
  // as `store` keeps it at picture pixel (px, py).
  static ColorRef Over(ColorRef under, QRgb ink, const DibStore& store, int px, int py);
  // Box pixels as picture pixels, within the picture.
  QRect InPicture(const QRect& inBox) const;
  QImage InkFor(const QRect& area) const;
  ColorRef TextColor() const;
  ColorRef BackgroundColor() const;
  bool Smooth() const;
  int Zoom() const;
  // The frame's rectangle in the widget's coordinates.
  QRect FrameRect() const;
  Grip GripAt(QPoint p) const;
  static std::array<QRect, 4> Grips(const QRect& frame);
  QPoint ToBox(QPoint widget) const;
  QRect InWidget(const QRect& inBox) const;
  // Below 100 %: `part` (widget coordinates, within the frame) as the view
  // will show it once the text is put down, reduced as it reduces the
  // picture.
  void PaintReduced(QPainter& p, const QRect& part) const;
  void ShowCaretChange();
  QRect CaretInWidget() const;

  CBrivoView& view_;
  Rect box_;
  bool sized_;
  bool second_;
  int shownWidth_ = 0;  // picture pixels, at least the box's width
  QString text_;
  QString preedit_;
  int cursor_ = 0;
  int anchor_ = 0;
  TextLayout layout_;
  QFont font_;
  // What the frame shows, one pixel per picture pixel, at least as large
  // as that (it grows by doubling, so that typing does not copy it).
  QImage shown_;
  QTimer blink_;
  bool blinks_ = true;
  bool caretOn_ = true;
  bool caretShown_ = true;
  QRect caretDrawn_;  // where the caret was last asked to be drawn
  Grip grip_ = Grip::kNone;
  QPoint gripStart_;
  Rect boxAtGrip_;
};

}  // namespace brivo
