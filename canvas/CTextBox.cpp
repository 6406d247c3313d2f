/*
 * Edits text in a frame laid over the picture and shows it as the pixels the picture would take.
 * Changes of text, style or box end in LayOutAndShow, which lays the text out, composes the
 * changed part into shown_, places the widget and asks for a repaint. paintEvent enlarges or
 * reduces those pixels and adds selection, caret and frame, none of which enter shown_.
 * ForEachInkedPixel hands out the finished pixels with the same ink and blending. Positions pass
 * between box, picture, window and widget coordinates, so each helper's own system matters.
 */
#include "canvas/CTextBox.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QRegion>
#include <QStyleHints>
#include <algorithm>

#include "canvas/CBrivoView.h"
#include "canvas/ReducedView.h"
#include "platform/FocusMark.h"
#include "platform/Surface.h"
#include "platform/TiledSurface.h"

namespace brivo {
namespace {

// Larger than any box: the layout's changes are cut to the box afterwards.
constexpr QSize kUnbounded{1 << 20, 1 << 20};
// The widget grows in steps, so that a box growing with its text seldom
// moves the widget's edges.
constexpr int kWidgetStep = 64;
// How far a corner reaches for the mouse. The grips as drawn are kFrame wide instead.
constexpr int kGripSize = 8;

// Rounds up to a whole step: 64 stays 64 and 65 becomes 128.
int StepUp(int v) {
  return (v + kWidgetStep - 1) / kWidgetStep * kWidgetStep;
}

bool IsEditingKey(int key) {
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Escape:
      return true;
    default:
      return false;
  }
}

// Goes by the platform's own key bindings, the same ones that keyPressEvent tests.
bool IsClipboardKey(const QKeyEvent* e) {
  return e->matches(QKeySequence::SelectAll) || e->matches(QKeySequence::Copy) ||
         e->matches(QKeySequence::Cut) || e->matches(QKeySequence::Paste);
}

// Letters typed as they are: no Control and no Alt (AltGr types letters).
bool TypesText(const QKeyEvent* e) {
  const Qt::KeyboardModifiers m =
      e->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier | Qt::GroupSwitchModifier);
  if (m != Qt::NoModifier) return false;
  const QString t = e->text();
  // Keys such as Tab or Return may carry a control character as their text, which is not printable
  // and is turned away here.
  return !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) { return c.isPrint(); });
}

// One code point before or after `pos`, a surrogate pair kept whole.
int StepBack(const QString& s, int pos) {
  if (pos <= 0) return 0;
  // With one plain letter followed by a surrogate pair, position 3 steps back to 1. Half a pair
  // standing alone counts as one step.
  if (pos >= 2 && s[pos - 1].isLowSurrogate() && s[pos - 2].isHighSurrogate()) return pos - 2;
  return pos - 1;
}

int StepForward(const QString& s, int pos) {
  const int n = static_cast<int>(s.size());
  if (pos >= n) return n;
  if (pos + 1 < n && s[pos].isHighSurrogate() && s[pos + 1].isLowSurrogate()) return pos + 2;
  return pos + 1;
}

}  // namespace

// `box` is in picture pixels, while the widget is a child of the viewport and is placed in its
// coordinates. A sized box keeps its width and wraps the text, and one that is not takes its size
// from the text. `second` swaps the text and background colours.
CTextBox::CTextBox(CBrivoView& view, const Rect& box, bool sized, bool second)
    : QWidget(view.viewport()), view_(view), box_(box), sized_(sized), second_(second) {
  setObjectName(QStringLiteral("TextBox"));
  setAttribute(Qt::WA_InputMethodEnabled);
  setFocusPolicy(Qt::StrongFocus);
  // Without tracking, moves would arrive only with a button down, and the pointer could not change
  // its shape over the grips.
  setMouseTracking(true);
  setAccessibleName(QCoreApplication::translate("brivo::Text", "Text box"));
  // A flash time of 0 means a caret that does not blink.
  const int flash = QGuiApplication::styleHints()->cursorFlashTime();
  // The flash time covers the caret going off and coming on again, so the timer runs at half of
  // it: 1000 gives 500. With blinks_ false the timer is not started at all.
  blink_.setInterval(std::max(1, flash / 2));
  blinks_ = flash > 0;
  connect(&blink_, &QTimer::timeout, this, [this] {
    caretOn_ = !caretOn_;
    ShowCaretChange();
  });
  LayOutAndShow(true);
  show();
}

// With 8 bits a pixel or fewer, or with no picture, the text is drawn without smoothed edges.
bool CTextBox::Smooth() const {
  const DibStore* store = view_.ImageSurface();
  return store && store->BitCount() > 8;
}

// Kept at 1 or more because paintEvent divides by it. Reduced views take their fraction from Scale
// instead.
int CTextBox::Zoom() const {
  return std::max(1, view_.Zoom());
}

// Goes from box to picture to zoomed picture, and the view then maps that to the window. With the
// box at 10 and a zoom of 4, x = 5 in the box is 60 before the view's mapping.
QRect CTextBox::InWindow(const QRect& inBox) const {
  const int b = Zoom();
  const int left = box_.left + inBox.x();
  const int top = box_.top + inBox.y();
  const Rect shown =
      view_.InWindow({left * b, top * b, (left + inBox.width()) * b, (top + inBox.height()) * b});
  // An empty box keeps its place: the frame stands there.
  return {shown.left, shown.top, shown.Width(), shown.Height()};
}

// The shown area starts kFrame in from the widget's top left corner, leaving room for the frame.
QRect CTextBox::InWidget(const QRect& inBox) const {
  return InWindow(inBox).translated(QPoint(kFrame, kFrame) - ShownInWindow().topLeft());
}

QRect CTextBox::BoxInWindow() const {
  return InWindow(QRect(0, 0, box_.Width(), box_.Height()));
}

QRect CTextBox::ShownInWindow() const {
  return InWindow(ShownArea());
}

// In widget coordinates from its top left. The widget is usually larger, as Place sizes it in
// steps, so painting and hit testing go by this and not by rect().
QRect CTextBox::FrameRect() const {
  const QRect inWindow = ShownInWindow();
  return {0, 0, inWindow.width() + 2 * kFrame, inWindow.height() + 2 * kFrame};
}

// The way back from InWidget. Outside the box the result may be negative or past its size, as
// happens when a drag leaves it.
QPoint CTextBox::ToBox(QPoint widget) const {
  const QPoint window = widget - QPoint(kFrame, kFrame) + ShownInWindow().topLeft();
  const Point p = view_.PictureAt({window.x(), window.y()});
  return {p.x - box_.left, p.y - box_.top};
}

void CTextBox::Place() {
  const QRect frame = ShownInWindow().adjusted(-kFrame, -kFrame, kFrame, kFrame);
  const QRect want(frame.topLeft(), QSize(std::max(width(), StepUp(frame.width())),
                                          std::max(height(), StepUp(frame.height()))));
  // Shrinking only where the widget is far larger than the frame.
  QRect next = want;
  // A frame 100 wide needs 128. A widget of 192 is left alone, and one of 256 goes back to 128, so
  // text that grows and shrinks by a letter does not resize it each time.
  if (want.width() > StepUp(frame.width()) + kWidgetStep) next.setWidth(StepUp(frame.width()));
  if (want.height() > StepUp(frame.height()) + kWidgetStep) next.setHeight(StepUp(frame.height()));
  if (geometry() != next) setGeometry(next);
}

// Everything is composed again because the layout is given the text, font and width but not the
// colours, so it cannot report a change of colour.
void CTextBox::Restyle() {
  LayOutAndShow(true);
}

void CTextBox::SetCaretShown(bool shown) {
  caretShown_ = shown;
  update();
}

void CTextBox::LayOutAndShow(bool everything) {
  QString display = text_;
  // What is being composed is shown at the caret but stays out of text_. Layout positions after
  // the caret are therefore further on by its length.
  display.insert(cursor_, preedit_);
  font_ = TextFont(view_.Settings().m_text, Smooth());
  // These three must be taken before the layout and the box change, as the steps below compare old
  // with new.
  const QRect frameBefore = FrameRect();
  const QRect boxBefore(0, 0, box_.Width(), box_.Height());
  const QRect shownBefore = ShownArea();
  const QRect dirty = layout_.Set(display, font_, sized_ ? box_.Width() : -1, kUnbounded);
  if (!sized_) {
    const QSize natural = layout_.NaturalSize();
    box_ = Rect::FromSize(box_.left, box_.top, natural.width(), natural.height());
  }
  // Goes by the width of the box, so it has to follow the box taking the layout's size.
  FitShownWidth();
  const QRect shownArea = ShownArea();
  QRegion compose(everything ? shownArea : dirty);
  // An opaque background follows the box's edges; without one, the picture
  // an edge passes over within the frame stays as it was.
  if (view_.Settings().m_text.opaque)
    compose += QRegion(boxBefore).xored(QRect(0, 0, box_.Width(), box_.Height()));
  // What the frame did not hold before has nothing composed yet.
  compose += QRegion(shownArea) - shownBefore;
  // Compose writes straight into the rows of shown_, so a rectangle outside the shown area must
  // not reach it.
  compose &= shownArea;
  for (const QRect& r : compose) Compose(r);
  // The widget gets its new size first, because the final update is cut to rect().
  Place();
  QRegion shown;
  for (const QRect& r : compose) shown += InWidget(r);
  if (FrameRect() != frameBefore) {
    // The frame's edges that moved and its grips, where they were and where
    // they are; what the box gave up shows the canvas again.
    const auto ring = [](const QRect& frame) {
      return QRegion(frame) - QRegion(frame.adjusted(kFrame, kFrame, -kFrame, -kFrame));
    };
    // The exclusive or leaves out what both frames cover, so a frame growing to the right keeps
    // most of its top and left edges as drawn.
    shown +=
        ring(frameBefore).xored(ring(FrameRect())) + (QRegion(frameBefore) - QRegion(FrameRect()));
    const auto before = Grips(frameBefore);
    const auto after = Grips(FrameRect());
    for (std::size_t i = 0; i < before.size(); ++i) {
      if (before[i] != after[i]) shown += QRegion(before[i]) + after[i];
    }
    // The right and bottom edges stand elsewhere.
    const QRect now = FrameRect();
    // An edge that moved by less than kFrame overlaps its old place. The exclusive or above drops
    // that overlap although the line inside it has shifted, so the whole edge is added.
    if (now.right() != frameBefore.right())
      shown += QRect(now.right() - kFrame + 1, 0, kFrame, now.height());
    if (now.bottom() != frameBefore.bottom())
      shown += QRect(0, now.bottom() - kFrame + 1, now.width(), kFrame);
  }
  update(shown & rect());
  // Each change lights the caret and starts its interval anew, so it stays visible while typing
  // goes on.
  caretOn_ = true;
  if (hasFocus() && blinks_) blink_.start();
  ShowCaretChange();
}

void CTextBox::FitShownWidth() {
  const int width = box_.Width();
  if (sized_) {
    shownWidth_ = width;
    return;
  }
  const int step = std::max(1, layout_.LineHeight());
  const int least = (width + step - 1) / step * step;
  if (shownWidth_ < width || shownWidth_ > least + step) shownWidth_ = least;
}

namespace {

// The scroll that brings [from, to) into [0, extent): none when it is in,
// else a quarter of the extent past the edge it crossed, so that typing on
// does not scroll at every letter; the start of what is larger than that.
int ScrollInto(int from, int to, int extent) {
  if (from >= 0 && to <= extent) return 0;
  if (to - from >= extent) return from;
  // In a window of 400, a caret from 410 to 411 scrolls by 111 and lands at three quarters of the
  // width. The minimum keeps the start from being pushed out on the other side.
  if (to > extent) return std::min(to - extent * 3 / 4, from);
  // The same at the near edge: a caret from -10 to -9 scrolls by -110 and lands at 100.
  return std::max(from - extent / 4, to - extent);
}

}  // namespace

// The caret is moved by pos() into the viewport's coordinates, so the widget must already be in
// place: Edit and inputMethodEvent call this after LayOutAndShow. The added 1 is there because a
// QRect's right and bottom are its last pixels inside.
void CTextBox::KeepCaretInSight() {
  const QRect caret = CaretInWidget().translated(pos());
  const QSize window = parentWidget()->size();
  const int dx = ScrollInto(caret.left(), caret.right() + 1, window.width());
  const int dy = ScrollInto(caret.top(), caret.bottom() + 1, window.height());
  if (dx != 0 || dy != 0) view_.OnScrollBy(dx, dy);
}

// The caret stands after the text being composed. Its width is half a picture pixel on the screen,
// 4 at a zoom of 8, and at least 1.
QRect CTextBox::CaretInWidget() const {
  const QRect c = layout_.CursorRect(cursor_ + static_cast<int>(preedit_.size()));
  QRect caret = InWidget(QRect(c.x(), c.y(), 1, c.height()));
  caret.setWidth(std::max(1, Zoom() / 2));
  return caret;
}

void CTextBox::ShowCaretChange() {
  // The caret is drawn over the composed text: where it was and where it
  // is are drawn again.
  const QRect caret = CaretInWidget();
  update(caretDrawn_);
  update(caret);
  caretDrawn_ = caret;
}

// Read from the settings at each call and not kept, so Restyle is enough to show a new colour.
// BackgroundColor takes the other one of the pair.
ColorRef CTextBox::TextColor() const {
  const DrawingSettings& s = view_.Settings();
  return second_ ? s.m_crSecondColor : s.m_crColor;
}

ColorRef CTextBox::BackgroundColor() const {
  const DrawingSettings& s = view_.Settings();
  return second_ ? s.m_crColor : s.m_crSecondColor;
}

// Draws the text, with its background if opaque, for `area` in box coordinates. Where nothing is
// inked the result stays transparent, and the callers take alpha 0 to mean that the picture shows
// through.
QImage CTextBox::InkFor(const QRect& area) const {
  const auto qt = [](ColorRef c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); };
  QImage ink(area.size(), QImage::Format_ARGB32_Premultiplied);
  ink.fill(Qt::transparent);
  // Right of the box, within its frame, nothing is inked.
  const QRect inked = area.intersected(QRect(0, 0, box_.Width(), box_.Height()));
  if (inked.isEmpty()) return ink;
  QPainter p(&ink);
  const bool smooth = Smooth();
  p.setRenderHint(QPainter::TextAntialiasing, smooth);
  p.setRenderHint(QPainter::Antialiasing, smooth);
  // From here the painter works in box coordinates, though the image holds only `area`.
  p.translate(-area.topLeft());
  if (view_.Settings().m_text.opaque) p.fillRect(inked, qt(BackgroundColor()));
  // Glyphs that reach past the box are cut at its edge, as only the box is put into the picture.
  p.setClipRect(inked);
  p.setPen(qt(TextColor()));
  p.setFont(font_);
  layout_.Draw(p);
  return ink;
}

ColorRef CTextBox::Over(ColorRef under, QRgb ink, const DibStore& store, int px, int py) {
  const int a = qAlpha(ink);
  if (a == 0) return under;
  // The ink is premultiplied, so only the colour beneath is scaled, with 127 added for rounding.
  // Black at alpha 128 over 200 gives (200 * 127 + 127) / 255 = 100.
  const auto over = [a](int inked, int was) { return inked + (was * (255 - a) + 127) / 255; };
  const ColorRef c = Rgb(over(qRed(ink), RedOf(under)), over(qGreen(ink), GreenOf(under)),
                         over(qBlue(ink), BlueOf(under)));
  // Twenty-four bits keep every colour as it is.
  if (c == under || store.BitCount() == 24) return c;
  // At other depths the store is asked which colour it would hold at this very pixel, so px and py
  // must be picture coordinates.
  return store.ColorWritten(px, py, c);
}

// Takes box coordinates and returns picture coordinates. The result is empty when there is no
// picture or the box lies wholly beside it.
QRect CTextBox::InPicture(const QRect& inBox) const {
  const DibStore* store = view_.ImageSurface();
  if (!store) return {};
  return inBox.translated(box_.left, box_.top)
      .intersected(QRect(0, 0, store->Width(), store->Height()));
}

void CTextBox::Compose(const QRect& dirty) {
  if (shown_.width() < shownWidth_ || shown_.height() < box_.Height()) {
    // Both sides at least double, so long typing seldom copies the image. What was composed is
    // kept, because a later call may cover only a small part. The added part holds no defined
    // pixels until LayOutAndShow has it composed.
    QImage grown(std::max(shown_.width() * 2, shownWidth_),
                 std::max(shown_.height() * 2, box_.Height()), QImage::Format_RGB32);
    if (!shown_.isNull()) {
      QPainter p(&grown);
      p.drawImage(0, 0, shown_);
    }
    shown_ = grown;
  }
  if (dirty.isEmpty()) return;
  const DibStore* store = view_.ImageSurface();
  // Beyond the picture the box shows the canvas's grey.
  for (int y = dirty.top(); y <= dirty.bottom(); ++y)
    std::fill_n(reinterpret_cast<QRgb*>(shown_.scanLine(y)) + dirty.x(), dirty.width(),
                ToPixel(kGrey));
  const QRect picture = InPicture(dirty);
  if (!store || picture.isEmpty()) return;
  // The picture under the text, read row by row.
  const QRect area = picture.translated(-box_.left, -box_.top);
  // If this surface cannot be made, the part keeps the grey filled in above.
  auto under = Surface::Create(area.width(), area.height());
  if (!under) return;
  store->RenderTo(*under, {0, 0},
                  Rect::FromSize(picture.x(), picture.y(), picture.width(), picture.height()));
  const QImage ink = InkFor(area);
  for (int y = 0; y < area.height(); ++y) {
    const auto* from = reinterpret_cast<const QRgb*>(ink.constScanLine(y));
    const std::uint32_t* was = under->Row(y);
    // shown_ starts at the box's corner, so the row and column of `area` are added.
    auto* to = reinterpret_cast<QRgb*>(shown_.scanLine(area.y() + y)) + area.x();
    for (int x = 0; x < area.width(); ++x) {
      // Pixels without ink are copied as they are. The others go through Over with their picture
      // position, as in ForEachInkedPixel, so that the box shows the colours that will be put
      // down.
      to[x] =
          qAlpha(from[x]) == 0
              ? was[x]
              : ToPixel(Over(FromPixel(was[x]), from[x], *store, picture.x() + x, picture.y() + y));
    }
  }
}

// Calls `put` with picture coordinates, only for pixels inside the picture whose colour would
// change. Does nothing when there is no picture or the box lies outside it.
void CTextBox::ForEachInkedPixel(const std::function<void(int, int, ColorRef)>& put) {
  // What is put down is the text alone, not what the input method is still
  // composing.
  if (!preedit_.isEmpty()) {
    preedit_.clear();
    LayOutAndShow(true);
  }
  const DibStore* store = view_.ImageSurface();
  const QRect picture = InPicture(QRect(0, 0, box_.Width(), box_.Height()));
  if (!store || picture.isEmpty()) return;
  const QImage ink = InkFor(picture.translated(-box_.left, -box_.top));
  for (int y = 0; y < picture.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(ink.constScanLine(y));
    for (int x = 0; x < picture.width(); ++x) {
      const int px = picture.x() + x;
      const int py = picture.y() + y;
      if (qAlpha(row[x]) == 0) continue;
      // Each pixel is read just before its own `put`, so the callback may write that pixel to the
      // same picture at once.
      const ColorRef under = store->PixelAt(px, py);
      const ColorRef c = Over(under, row[x], *store, px, py);
      if (c != under) put(px, py, c);
    }
  }
}

// Sets text, caret and anchor together. Both positions are cut to the new length, since
// LayOutAndShow inserts at cursor_ and needs it within the text. Equal positions mean that nothing
// is selected.
void CTextBox::Edit(const QString& text, int cursor, int anchor) {
  text_ = text;
  const int n = static_cast<int>(text_.size());
  cursor_ = std::clamp(cursor, 0, n);
  anchor_ = std::clamp(anchor, 0, n);
  LayOutAndShow(false);
  KeepCaretInSight();
}

// The caret may stand before or after the anchor: 2 and 5 select the same three characters either
// way.
QString CTextBox::SelectedText() const {
  const int from = std::min(cursor_, anchor_);
  return text_.mid(from, std::abs(cursor_ - anchor_));
}

void CTextBox::DeleteSelection() {
  if (!HasSelection()) return;
  const int from = std::min(cursor_, anchor_);
  QString t = text_;
  t.remove(from, std::abs(cursor_ - anchor_));
  Edit(t, from, from);
}

// Replaces the selection in a single Edit, so the text is laid out once. Inserting "xy" over the b
// of "abc" gives "axyc" with the caret at 3.
void CTextBox::Insert(const QString& s) {
  const int from = std::min(cursor_, anchor_);
  QString t = text_;
  t.remove(from, std::abs(cursor_ - anchor_));
  t.insert(from, s);
  const int at = from + static_cast<int>(s.size());
  Edit(t, at, at);
}

// The text stays the same, so nothing is laid out or composed. Without `select` the anchor goes
// along and the selection ends.
void CTextBox::MoveCaret(int pos, bool select) {
  const bool hadSelection = HasSelection();
  cursor_ = std::clamp(pos, 0, static_cast<int>(text_.size()));
  if (!select) anchor_ = cursor_;
  // The old selection counts too, as its inverted area has to be cleared when it ends.
  if (hadSelection || HasSelection()) update();
  caretOn_ = true;
  ShowCaretChange();
  KeepCaretInSight();
}

bool CTextBox::event(QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride) {
    // Inside the box the keys type and edit: the one-letter tool keys and
    // the window's clipboard commands wait until it is put down.
    auto* key = static_cast<QKeyEvent*>(event);
    // Shift is ignored so that selecting with the arrow keys counts as editing. Alt stays in, so
    // Alt with an arrow is left to the window.
    const Qt::KeyboardModifiers m = key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (TypesText(key) || IsClipboardKey(key) ||
        (IsEditingKey(key->key()) && (m == Qt::NoModifier || m == Qt::ControlModifier))) {
      // Accepting makes Qt send the key here as an ordinary key press instead of trying it as a
      // shortcut.
      event->accept();
      return true;
    }
  }
  return QWidget::event(event);
}

void CTextBox::keyPressEvent(QKeyEvent* e) {
  const bool shift = e->modifiers() & Qt::ShiftModifier;
  const bool control = e->modifiers() & Qt::ControlModifier;
  // The platform's bindings are tried before the single keys. Where Shift+Delete means Cut, it
  // would otherwise be taken as a plain Delete.
  if (e->matches(QKeySequence::SelectAll)) {
    anchor_ = 0;
    MoveCaret(static_cast<int>(text_.size()), true);
  } else if (e->matches(QKeySequence::Copy)) {
    if (HasSelection()) QGuiApplication::clipboard()->setText(SelectedText());
  } else if (e->matches(QKeySequence::Cut)) {
    if (HasSelection()) {
      QGuiApplication::clipboard()->setText(SelectedText());
      DeleteSelection();
    }
  } else if (e->matches(QKeySequence::Paste)) {
    QString pasted = QGuiApplication::clipboard()->text();
    // The pair must go first: replacing lone carriage returns before it would turn one line end
    // into two.
    pasted.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    pasted.replace(QLatin1Char('\t'), QLatin1Char(' '));
    if (!pasted.isEmpty()) Insert(pasted);
  } else {
    switch (e->key()) {
      case Qt::Key_Escape:
        // Only asks to be put down; the box does not close itself here.
        Q_EMIT dropRequested();
        return;
      case Qt::Key_Return:
      case Qt::Key_Enter:
        Insert(QStringLiteral("\n"));
        return;
      case Qt::Key_Backspace:
        if (HasSelection()) {
          DeleteSelection();
        } else if (cursor_ > 0) {
          const int from = StepBack(text_, cursor_);
          Edit(QString(text_).remove(from, cursor_ - from), from, from);
        }
        return;
      case Qt::Key_Delete:
        if (HasSelection()) {
          DeleteSelection();
        } else if (cursor_ < text_.size()) {
          const int to = StepForward(text_, cursor_);
          Edit(QString(text_).remove(cursor_, to - cursor_), cursor_, cursor_);
        }
        return;
      case Qt::Key_Left:
        // Without Shift an arrow key ends the selection at its near side and does not step
        // further: with the caret at 5 and the anchor at 2, Left goes to 2 and Right to 5.
        MoveCaret(!shift && HasSelection() ? std::min(cursor_, anchor_) : StepBack(text_, cursor_),
                  shift);
        return;
      case Qt::Key_Right:
        MoveCaret(
            !shift && HasSelection() ? std::max(cursor_, anchor_) : StepForward(text_, cursor_),
            shift);
        return;
      case Qt::Key_Up:
        MoveCaret(layout_.PositionOnNextLine(cursor_, -1), shift);
        return;
      case Qt::Key_Down:
        MoveCaret(layout_.PositionOnNextLine(cursor_, 1), shift);
        return;
      case Qt::Key_Home:
        MoveCaret(control ? 0 : layout_.LineStart(cursor_), shift);
        return;
      case Qt::Key_End:
        MoveCaret(control ? static_cast<int>(text_.size()) : layout_.LineEnd(cursor_), shift);
        return;
      default:
        break;
    }
    if (TypesText(e)) {
      Insert(e->text());
      return;
    }
    QWidget::keyPressEvent(e);
  }
}

// Handles both finished text and text still being composed. An event that only composes leaves
// text_ alone, but it does end the selection.
void CTextBox::inputMethodEvent(QInputMethodEvent* e) {
  QString t = text_;
  int at = cursor_;
  if (!e->commitString().isEmpty() || e->replacementLength() > 0) {
    const int from = std::min(cursor_, anchor_);
    t.remove(from, std::abs(cursor_ - anchor_));
    at = from;
    // The replaced range is counted from the caret after the selection is gone. With "abc" and the
    // caret at 3, a start of -1, a length of 1 and a commit of "d" give "abd" with the caret at 3.
    // Both numbers are cut to the text.
    const int start = std::clamp(at + e->replacementStart(), 0, static_cast<int>(t.size()));
    const int length = std::clamp(e->replacementLength(), 0, static_cast<int>(t.size()) - start);
    t.remove(start, length);
    t.insert(start, e->commitString());
    at = start + static_cast<int>(e->commitString().size());
  }
  // Replaced at each event, so an empty string ends the composing.
  preedit_ = e->preeditString();
  text_ = t;
  cursor_ = anchor_ = at;
  LayOutAndShow(false);
  KeepCaretInSight();
  e->accept();
}

// Positions and text are reported without what is being composed, while the cursor rectangle
// stands after it, where the caret is drawn.
QVariant CTextBox::inputMethodQuery(Qt::InputMethodQuery query) const {
  const auto inWidget = [&](int pos) {
    const QRect r = layout_.CursorRect(pos);
    return QRectF(InWidget(QRect(r.x(), r.y(), 1, r.height())));
  };
  switch (query) {
    case Qt::ImEnabled:
      return true;
    case Qt::ImCursorRectangle:
      return inWidget(cursor_ + static_cast<int>(preedit_.size()));
    case Qt::ImAnchorRectangle:
      return inWidget(anchor_);
    case Qt::ImFont: {
      const ZoomLevel z = view_.Scale();
      QFont shown = font_;
      // The font as it looks on the screen: 20 pixels at a scale of 1/2 is reported as 10, and
      // never less than 1.
      shown.setPixelSize(std::max(1, font_.pixelSize() * z.num / z.den));
      return shown;
    }
    case Qt::ImCursorPosition:
      return cursor_;
    case Qt::ImAnchorPosition:
      return anchor_;
    case Qt::ImSurroundingText:
      return text_;
    case Qt::ImCurrentSelection:
      return SelectedText();
    case Qt::ImHints:
      return static_cast<int>(Qt::ImhMultiLine);
    case Qt::ImMaximumTextLength:
      return QVariant();
    default:
      return QWidget::inputMethodQuery(query);
  }
}

// Draws in layers: composed pixels, inverted marks, then the frame. The marks invert what lies
// under them, so the pixels must be laid down afresh first.
void CTextBox::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  p.setClipRegion(event->region());
  const int z = Zoom();
  const QRect target = InWidget(ShownArea());
  // Each picture pixel a block of the zoom, never smoothed: what the
  // picture will hold.
  p.setRenderHint(QPainter::SmoothPixmapTransform, false);
  // Rectangle by rectangle of what changed, each drawn exactly and without
  // the painter's clip: a keystroke costs what it changed, not the box.
  p.setClipping(false);
  for (const QRect& r : event->region()) {
    const QRect part = r.intersected(target);
    if (part.isEmpty()) continue;
    if (view_.Scale().Reduced()) {
      PaintReduced(p, part);
      continue;
    }
    // Takes off the frame and divides by the zoom: at a zoom of 4, a part starting 10 pixels
    // inside the frame reads from 2.5, the middle of the third picture pixel.
    const QRectF source((part.left() - kFrame) / double(z), (part.top() - kFrame) / double(z),
                        part.width() / double(z), part.height() / double(z));
    p.drawImage(QRectF(part), shown_, source);
  }
  p.setClipRegion(event->region());
  // The caret, the selection and what is being composed, inverted.
  p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  const auto invert = [&](const QRect& r) { p.fillRect(InWidget(r), Qt::white); };
  if (HasSelection()) {
    const int end = std::max(cursor_, anchor_);
    // One rectangle for each line. With "ab\ncd" all selected and line ends at 2 and 5, the passes
    // start at 0 and 3. An empty line still gets a mark one pixel wide, and the step of at least
    // one ensures that the loop ends.
    for (int pos = std::min(cursor_, anchor_); pos < end;) {
      const int lineEnd = layout_.LineEnd(pos);
      const QRect a = layout_.CursorRect(pos);
      const QRect b = layout_.CursorRect(std::min(end, lineEnd));
      invert(QRect(a.x(), a.y(), std::max(1, b.x() - a.x()), a.height()));
      pos = std::max(pos + 1, lineEnd + 1);
    }
  }
  if (!preedit_.isEmpty()) {
    const QRect a = layout_.CursorRect(cursor_);
    const QRect b = layout_.CursorRect(cursor_ + static_cast<int>(preedit_.size()));
    // An underline one picture pixel high, along the bottom of the line.
    invert(QRect(a.x(), a.bottom(), std::max(1, b.x() - a.x()), 1));
  }
  // The caret needs three things at once: the focus, the lit half of the blink, and not being
  // hidden by SetCaretShown.
  if (hasFocus() && caretOn_ && caretShown_) p.fillRect(CaretInWidget(), Qt::white);
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  // The frame: a dashed line with grips at the corners; the focus ring
  // inside it while the keys come here. Every edge is drawn from the top
  // left, so a box growing with its text redraws only the edges it moved.
  const QRect frame = FrameRect();
  const QRect line = frame.adjusted(kFrame / 2, kFrame / 2, -kFrame / 2 - 1, -kFrame / 2 - 1);
  // Dashes of four, black and white, laid from the frame's corner, drawn
  // only where the paint reaches.
  p.setClipping(false);
  const auto fill = [&](const QRect& strip) {
    // The dashes depend only on x and y, so a piece painted later joins up with its neighbours.
    // Sums of 0 to 3 give one colour, 4 to 7 the other.
    FillBlackAndWhite(p, event->region(), strip, [](int x, int y) { return (x + y) / 4 % 2 == 0; });
  };
  const auto fillWithin = [&](const QRect& area, Qt::GlobalColor color) {
    for (const QRect& r : event->region()) {
      const QRect piece = area.intersected(r);
      if (!piece.isEmpty()) p.fillRect(piece, color);
    }
  };
  fill(QRect(line.left(), line.top(), line.width(), 1));
  fill(QRect(line.left(), line.bottom(), line.width(), 1));
  fill(QRect(line.left(), line.top(), 1, line.height()));
  fill(QRect(line.right(), line.top(), 1, line.height()));
  for (const QRect& grip : Grips(frame)) {
    fillWithin(grip, Qt::black);
    fillWithin(grip.adjusted(1, 1, -1, -1), Qt::white);
  }
  if (hasFocus()) DrawAnchoredFocusMark(p, frame.adjusted(1, 1, -1, -1), event->region());
}

void CTextBox::PaintReduced(QPainter& p, const QRect& part) const {
  auto out = Surface::Create(part.width(), part.height());
  const DibStore* store = view_.ImageSurface();
  if (!out || !store) return;
  for (int y = 0; y < out->Height(); ++y) std::fill_n(out->Row(y), out->Width(), ToPixel(kGrey));
  // Window coordinates of the part, and of the picture as the view shows it.
  const QPoint at = part.topLeft() - QPoint(kFrame, kFrame) + ShownInWindow().topLeft();
  const Point scroll = view_.m_ptScroll;
  const Size size = ShownSize({store->Width(), store->Height()}, view_.Scale());
  // Where the scrolled picture lies within this part, cut to it. What is outside stays grey.
  const Rect picture = Rect::FromSize(-scroll.x - at.x(), -scroll.y - at.y(), size.cx, size.cy)
                           .Intersected({0, 0, part.width(), part.height()});
  // The view's own reduction of the picture as it will be: the picture with
  // what the frame shows over it, so that a screen pixel the box's edge
  // passes through takes both as the view will show them. Nothing is held:
  // every pixel is read from there.
  auto read = TiledSurface::Create(store->Width(), store->Height());
  if (!read || picture.IsEmpty()) {
    p.drawImage(part.topLeft(), out->Image());
    return;
  }
  const QImage& shown = shown_;
  const QRect inFrame(box_.left, box_.top, shownWidth_, box_.Height());
  // Serves the reduction with full-size pixels: the picture first, then the box's rows of shown_
  // over it. `stride` counts pixels, not bytes. Where the box does not meet `area` the overlap is
  // empty and no row is copied.
  const TiledSurface::Source source = [&](const Rect& area, std::uint32_t* pixels, int stride) {
    store->RenderZoomed(area, 1, pixels, stride);
    const QRect over = inFrame.intersected(area.ToQRect());
    for (int y = over.top(); y <= over.bottom(); ++y) {
      const auto* from = reinterpret_cast<const QRgb*>(shown.constScanLine(y - inFrame.y()));
      std::copy_n(from + (over.x() - inFrame.x()), over.width(),
                  pixels + std::ptrdiff_t{y - area.top} * stride + (over.x() - area.left));
    }
  };
  ComposeReduced(*out, picture, {scroll.x + at.x(), scroll.y + at.y()}, view_.Scale(), *read,
                 source, store->HasAlpha());
  p.drawImage(part.topLeft(), out->Image());
}

// The order is top left, top right, bottom left, bottom right. LayOutAndShow compares old and new
// grips by index, so it must stay the same from call to call.
std::array<QRect, 4> CTextBox::Grips(const QRect& frame) {
  // The grips fill the frame's corners, never the box.
  const QSize size(kFrame, kFrame);
  return {QRect(frame.topLeft(), size),
          QRect(QPoint(frame.right() - kFrame + 1, frame.top()), size),
          QRect(QPoint(frame.left(), frame.bottom() - kFrame + 1), size),
          QRect(QPoint(frame.right() - kFrame + 1, frame.bottom() - kFrame + 1), size)};
}

// The corners are tested first and so win over the text and the edges. What is left of the frame's
// border moves the box. The widget may reach past its frame, and points there count as outside.
CTextBox::Grip CTextBox::GripAt(QPoint pt) const {
  const QRect frame = FrameRect();
  if (!frame.contains(pt)) return Grip::kNone;
  const bool left = pt.x() < frame.left() + kGripSize;
  const bool right = pt.x() > frame.right() - kGripSize;
  const bool top = pt.y() < frame.top() + kGripSize;
  const bool bottom = pt.y() > frame.bottom() - kGripSize;
  if (top && left) return Grip::kTopLeft;
  if (top && right) return Grip::kTopRight;
  if (bottom && left) return Grip::kBottomLeft;
  if (bottom && right) return Grip::kBottomRight;
  if (frame.adjusted(kFrame, kFrame, -kFrame, -kFrame).contains(pt)) return Grip::kText;
  return Grip::kMove;
}

void CTextBox::mousePressEvent(QMouseEvent* e) {
  const Grip grip = GripAt(e->position().toPoint());
  // Beyond the frame the press belongs to the canvas: it puts the box down.
  if (grip == Grip::kNone || e->button() != Qt::LeftButton) {
    e->ignore();
    return;
  }
  setFocus(Qt::MouseFocusReason);
  grip_ = grip;
  // Kept in the parent's coordinates, because the widget itself moves during a drag and its own
  // coordinates would move with it.
  gripStart_ = mapToParent(e->position().toPoint());
  // Each move is reckoned from this box and not from the last one, so cut-off fractions do not add
  // up.
  boxAtGrip_ = box_;
  if (grip == Grip::kText) {
    // A plain press sets caret and anchor together; with Shift the anchor stays and the selection
    // reaches to the press.
    MoveCaret(layout_.PositionAt(ToBox(e->position().toPoint())),
              e->modifiers() & Qt::ShiftModifier);
  }
}

// Qt sends this in place of the second press, which would otherwise set no caret and start no
// drag.
void CTextBox::mouseDoubleClickEvent(QMouseEvent* e) {
  mousePressEvent(e);
}

void CTextBox::mouseMoveEvent(QMouseEvent* e) {
  const QPoint at = e->position().toPoint();
  if (grip_ == Grip::kNone) {
    switch (GripAt(at)) {
      case Grip::kTopLeft:
      case Grip::kBottomRight:
        setCursor(Qt::SizeFDiagCursor);
        break;
      case Grip::kTopRight:
      case Grip::kBottomLeft:
        setCursor(Qt::SizeBDiagCursor);
        break;
      case Grip::kText:
        setCursor(Qt::IBeamCursor);
        break;
      case Grip::kMove:
        setCursor(Qt::SizeAllCursor);
        break;
      case Grip::kNone:
        unsetCursor();
        break;
    }
    if (GripAt(at) == Grip::kNone) e->ignore();
    return;
  }
  if (grip_ == Grip::kText) {
    // The anchor stays where the press put it, so dragging selects.
    MoveCaret(layout_.PositionAt(ToBox(at)), true);
    return;
  }
  // The pointer's way in picture pixels, as the view maps it at its zoom.
  const ZoomLevel z = view_.Scale();
  const QPoint d = mapToParent(at) - gripStart_;
  // At a scale of 4/1, 10 screen pixels are 2 picture pixels; at 1/2 they are 20. Fractions are
  // cut towards zero.
  const int dx = d.x() * z.den / z.num;
  const int dy = d.y() * z.den / z.num;
  Rect next = boxAtGrip_;
  constexpr int kSmallest = 4;
  switch (grip_) {
    case Grip::kMove:
      next = boxAtGrip_.Offset(dx, dy);
      break;
    case Grip::kTopLeft:
      // The side across from the grip stays put. A box from 10 to 50 dragged 60 to the right stops
      // with its left at 46, which leaves the smallest width of 4.
      next.left = std::min(boxAtGrip_.left + dx, boxAtGrip_.right - kSmallest);
      next.top = std::min(boxAtGrip_.top + dy, boxAtGrip_.bottom - kSmallest);
      break;
    case Grip::kTopRight:
      next.right = std::max(boxAtGrip_.right + dx, boxAtGrip_.left + kSmallest);
      next.top = std::min(boxAtGrip_.top + dy, boxAtGrip_.bottom - kSmallest);
      break;
    case Grip::kBottomLeft:
      next.left = std::min(boxAtGrip_.left + dx, boxAtGrip_.right - kSmallest);
      next.bottom = std::max(boxAtGrip_.bottom + dy, boxAtGrip_.top + kSmallest);
      break;
    case Grip::kBottomRight:
      next.right = std::max(boxAtGrip_.right + dx, boxAtGrip_.left + kSmallest);
      next.bottom = std::max(boxAtGrip_.bottom + dy, boxAtGrip_.top + kSmallest);
      break;
    default:
      break;
  }
  // Zoomed in, many moves stay within one picture pixel and need no new layout.
  if (next == box_) return;
  // A resized box keeps its size and wraps its lines.
  if (grip_ != Grip::kMove) sized_ = true;
  // Taken before the layout moves the widget, so that the parent can repaint the place it left.
  const QRect before = geometry();
  box_ = next;
  LayOutAndShow(true);
  parentWidget()->update(before);
  update();
}

// With no drag under way the release goes on to the parent. Otherwise the drag ends here, and the
// box already has its last size and place.
void CTextBox::mouseReleaseEvent(QMouseEvent* e) {
  if (grip_ == Grip::kNone) e->ignore();
  grip_ = Grip::kNone;
}

void CTextBox::focusInEvent(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  caretOn_ = true;
  if (blinks_) blink_.start();
  update();
}

// Losing the focus only stops the blinking and repaints without caret and focus ring; the text and
// the box stay.
void CTextBox::focusOutEvent(QFocusEvent* e) {
  QWidget::focusOutEvent(e);
  blink_.stop();
  update();
}

}  // namespace brivo
