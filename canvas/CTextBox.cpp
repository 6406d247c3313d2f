#include "canvas/CTextBox.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleHints>
#include <algorithm>

#include "canvas/CBrivoView.h"
#include "platform/FocusMark.h"

namespace brivo {
namespace {

// Larger than any box: the layout's changes are cut to the box afterwards.
constexpr QSize kUnbounded{1 << 20, 1 << 20};
// The widget grows in steps, so that a box growing with its text seldom
// moves the widget's edges.
constexpr int kWidgetStep = 64;
constexpr int kGripSize = 8;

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
  return !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) { return c.isPrint(); });
}

// One code point before or after `pos`, a surrogate pair kept whole.
int StepBack(const QString& s, int pos) {
  if (pos <= 0) return 0;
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

CTextBox::CTextBox(CBrivoView& view, const Rect& box, bool sized)
    : QWidget(view.viewport()), view_(view), box_(box), sized_(sized) {
  setObjectName(QStringLiteral("TextBox"));
  setAttribute(Qt::WA_InputMethodEnabled);
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  setAccessibleName(QCoreApplication::translate("brivo::Text", "Text box"));
  // A flash time of 0 means a caret that does not blink.
  const int flash = QGuiApplication::styleHints()->cursorFlashTime();
  blink_.setInterval(std::max(1, flash / 2));
  blinks_ = flash > 0;
  connect(&blink_, &QTimer::timeout, this, [this] {
    caretOn_ = !caretOn_;
    ShowCaretChange();
  });
  LayOutAndShow(true);
  show();
}

bool CTextBox::Smooth() const {
  const DibStore* store = view_.ImageSurface();
  return store && store->BitCount() > 8;
}

int CTextBox::Zoom() const {
  return std::max(1, view_.Zoom());
}

QRect CTextBox::BoxInWindow() const {
  const int z = Zoom();
  return {box_.left * z - view_.m_ptScroll.x, box_.top * z - view_.m_ptScroll.y, box_.Width() * z,
          box_.Height() * z};
}

QRect CTextBox::FrameRect() const {
  const QRect inWindow = BoxInWindow();
  return {0, 0, inWindow.width() + 2 * kFrame, inWindow.height() + 2 * kFrame};
}

QPoint CTextBox::ToBox(QPoint widget) const {
  const int z = Zoom();
  return {(widget.x() - kFrame) / z, (widget.y() - kFrame) / z};
}

void CTextBox::Place() {
  const QRect frame = BoxInWindow().adjusted(-kFrame, -kFrame, kFrame, kFrame);
  const QRect want(frame.topLeft(), QSize(std::max(width(), StepUp(frame.width())),
                                          std::max(height(), StepUp(frame.height()))));
  // Shrinking only where the widget is far larger than the frame.
  QRect next = want;
  if (want.width() > StepUp(frame.width()) + kWidgetStep) next.setWidth(StepUp(frame.width()));
  if (want.height() > StepUp(frame.height()) + kWidgetStep) next.setHeight(StepUp(frame.height()));
  if (geometry() != next) setGeometry(next);
}

void CTextBox::Restyle() {
  LayOutAndShow(true);
}

void CTextBox::SetCaretShown(bool shown) {
  caretShown_ = shown;
  update();
}

void CTextBox::LayOutAndShow(bool everything) {
  QString display = text_;
  display.insert(cursor_, preedit_);
  font_ = TextFont(view_.Settings().m_text, Smooth());
  const QRect frameBefore = FrameRect();
  QRect dirty = layout_.Set(display, font_, sized_ ? box_.Width() : -1, kUnbounded);
  if (!sized_) {
    const QSize natural = layout_.NaturalSize();
    box_ = Rect::FromSize(box_.left, box_.top, natural.width(), natural.height());
  }
  const QRect inBox(0, 0, box_.Width(), box_.Height());
  if (everything) dirty = inBox;
  Compose(dirty.intersected(inBox));
  Place();
  const int z = Zoom();
  QRect widgetDirty(kFrame + dirty.x() * z, kFrame + dirty.y() * z, dirty.width() * z,
                    dirty.height() * z);
  if (FrameRect() != frameBefore) widgetDirty = FrameRect().united(frameBefore);
  update(widgetDirty.intersected(rect()));
  caretOn_ = true;
  if (hasFocus() && blinks_) blink_.start();
  ShowCaretChange();
}

void CTextBox::ShowCaretChange() {
  // The caret and the selection are drawn over the composed text; a change
  // of them repaints the lines they stand on.
  const int z = Zoom();
  const QRect caret = layout_.CursorRect(cursor_ + static_cast<int>(preedit_.size()));
  update(QRect(0, kFrame + caret.y() * z, width(), caret.height() * z));
}

QImage CTextBox::InkFor(const QRect& area) const {
  const TextStyle& style = view_.Settings().m_text;
  QImage ink(area.size(), QImage::Format_ARGB32_Premultiplied);
  ink.fill(style.opaque ? QColor(Qt::white) : QColor(Qt::transparent));
  QPainter p(&ink);
  const bool smooth = Smooth();
  p.setRenderHint(QPainter::TextAntialiasing, smooth);
  p.setRenderHint(QPainter::Antialiasing, smooth);
  p.translate(-area.topLeft());
  p.setClipRect(area);
  const ColorRef c = view_.Settings().m_crColor;
  p.setPen(QColor(RedOf(c), GreenOf(c), BlueOf(c)));
  p.setFont(font_);
  layout_.Draw(p);
  return ink;
}

ColorRef CTextBox::ComposedAt(int x, int y, QRgb ink) const {
  const DibStore* store = view_.ImageSurface();
  const int px = box_.left + x;
  const int py = box_.top + y;
  if (!store || px < 0 || py < 0 || px >= store->Width() || py >= store->Height()) return kGrey;
  const ColorRef under = store->PixelAt(px, py);
  const int a = qAlpha(ink);
  if (a == 0) return under;
  const auto over = [a](int inked, int was) { return inked + (was * (255 - a) + 127) / 255; };
  const ColorRef c = Rgb(over(qRed(ink), RedOf(under)), over(qGreen(ink), GreenOf(under)),
                         over(qBlue(ink), BlueOf(under)));
  return c == under ? under : store->ColorWritten(px, py, c);
}

void CTextBox::Compose(const QRect& dirty) {
  if (shown_.width() < box_.Width() || shown_.height() < box_.Height()) {
    QImage grown(std::max(shown_.width() * 2, box_.Width()),
                 std::max(shown_.height() * 2, box_.Height()), QImage::Format_RGB32);
    if (!shown_.isNull()) {
      QPainter p(&grown);
      p.drawImage(0, 0, shown_);
    }
    shown_ = grown;
  }
  if (dirty.isEmpty()) return;
  const QImage ink = InkFor(dirty);
  for (int y = 0; y < dirty.height(); ++y) {
    const auto* from = reinterpret_cast<const QRgb*>(ink.constScanLine(y));
    auto* to = reinterpret_cast<QRgb*>(shown_.scanLine(dirty.y() + y)) + dirty.x();
    for (int x = 0; x < dirty.width(); ++x)
      to[x] = ToPixel(ComposedAt(dirty.x() + x, dirty.y() + y, from[x]));
  }
}

void CTextBox::ForEachInkedPixel(const std::function<void(int, int, ColorRef)>& put) {
  // What is put down is the text alone, not what the input method is still
  // composing.
  if (!preedit_.isEmpty()) {
    preedit_.clear();
    LayOutAndShow(true);
  }
  const DibStore* store = view_.ImageSurface();
  if (!store) return;
  const QRect area = QRect(box_.left, box_.top, box_.Width(), box_.Height())
                         .intersected(QRect(0, 0, store->Width(), store->Height()));
  if (area.isEmpty()) return;
  const QRect inBox = area.translated(-box_.left, -box_.top);
  const QImage ink = InkFor(inBox);
  for (int y = 0; y < inBox.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(ink.constScanLine(y));
    for (int x = 0; x < inBox.width(); ++x) {
      const int px = area.x() + x;
      const int py = area.y() + y;
      const ColorRef under = store->PixelAt(px, py);
      const ColorRef c = ComposedAt(inBox.x() + x, inBox.y() + y, row[x]);
      if (c != under) put(px, py, c);
    }
  }
}

void CTextBox::Edit(const QString& text, int cursor, int anchor) {
  text_ = text;
  const int n = static_cast<int>(text_.size());
  cursor_ = std::clamp(cursor, 0, n);
  anchor_ = std::clamp(anchor, 0, n);
  LayOutAndShow(false);
}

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

void CTextBox::Insert(const QString& s) {
  const int from = std::min(cursor_, anchor_);
  QString t = text_;
  t.remove(from, std::abs(cursor_ - anchor_));
  t.insert(from, s);
  const int at = from + static_cast<int>(s.size());
  Edit(t, at, at);
}

void CTextBox::MoveCaret(int pos, bool select) {
  const int old = cursor_;
  const bool hadSelection = HasSelection();
  cursor_ = std::clamp(pos, 0, static_cast<int>(text_.size()));
  if (!select) anchor_ = cursor_;
  if (hadSelection || HasSelection()) update();
  const int z = Zoom();
  const QRect before = layout_.CursorRect(old);
  update(QRect(0, kFrame + before.y() * z, width(), before.height() * z));
  caretOn_ = true;
  ShowCaretChange();
}

bool CTextBox::event(QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride) {
    // Inside the box the keys type and edit: the one-letter tool keys and
    // the window's clipboard commands wait until it is put down.
    auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers m = key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (TypesText(key) || IsClipboardKey(key) ||
        (IsEditingKey(key->key()) && (m == Qt::NoModifier || m == Qt::ControlModifier))) {
      event->accept();
      return true;
    }
  }
  return QWidget::event(event);
}

void CTextBox::keyPressEvent(QKeyEvent* e) {
  const bool shift = e->modifiers() & Qt::ShiftModifier;
  const bool control = e->modifiers() & Qt::ControlModifier;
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
    pasted.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    pasted.replace(QLatin1Char('\t'), QLatin1Char(' '));
    if (!pasted.isEmpty()) Insert(pasted);
  } else {
    switch (e->key()) {
      case Qt::Key_Escape:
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

void CTextBox::inputMethodEvent(QInputMethodEvent* e) {
  QString t = text_;
  int at = cursor_;
  if (!e->commitString().isEmpty() || e->replacementLength() > 0) {
    const int from = std::min(cursor_, anchor_);
    t.remove(from, std::abs(cursor_ - anchor_));
    at = from;
    const int start = std::clamp(at + e->replacementStart(), 0, static_cast<int>(t.size()));
    const int length = std::clamp(e->replacementLength(), 0, static_cast<int>(t.size()) - start);
    t.remove(start, length);
    t.insert(start, e->commitString());
    at = start + static_cast<int>(e->commitString().size());
  }
  preedit_ = e->preeditString();
  text_ = t;
  cursor_ = anchor_ = at;
  LayOutAndShow(false);
  e->accept();
}

QVariant CTextBox::inputMethodQuery(Qt::InputMethodQuery query) const {
  const int z = Zoom();
  const auto inWidget = [&](int pos) {
    const QRect r = layout_.CursorRect(pos);
    return QRectF(kFrame + r.x() * z, kFrame + r.y() * z, std::max(1, z), r.height() * z);
  };
  switch (query) {
    case Qt::ImEnabled:
      return true;
    case Qt::ImCursorRectangle:
      return inWidget(cursor_ + static_cast<int>(preedit_.size()));
    case Qt::ImAnchorRectangle:
      return inWidget(anchor_);
    case Qt::ImFont: {
      QFont shown = font_;
      shown.setPixelSize(std::max(1, font_.pixelSize() * z));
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

void CTextBox::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  p.setClipRegion(event->region());
  const int z = Zoom();
  const QRect target(kFrame, kFrame, box_.Width() * z, box_.Height() * z);
  // Each picture pixel a block of the zoom, never smoothed: what the
  // picture will hold.
  p.setRenderHint(QPainter::SmoothPixmapTransform, false);
  p.drawImage(target, shown_, QRect(0, 0, box_.Width(), box_.Height()));
  // The caret, the selection and what is being composed, inverted.
  p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  const auto invert = [&](const QRect& r) {
    p.fillRect(QRect(kFrame + r.x() * z, kFrame + r.y() * z, r.width() * z, r.height() * z),
               Qt::white);
  };
  if (HasSelection()) {
    const int end = std::max(cursor_, anchor_);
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
    invert(QRect(a.x(), a.bottom(), std::max(1, b.x() - a.x()), 1));
  }
  if (hasFocus() && caretOn_ && caretShown_) {
    const QRect c = layout_.CursorRect(cursor_ + static_cast<int>(preedit_.size()));
    p.fillRect(QRect(kFrame + c.x() * z, kFrame + c.y() * z, std::max(1, z / 2), c.height() * z),
               Qt::white);
  }
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  // The frame: a dashed line with grips at the corners; the focus ring
  // inside it while the keys come here.
  const QRect frame = FrameRect();
  const QRect line = frame.adjusted(kFrame / 2, kFrame / 2, -kFrame / 2 - 1, -kFrame / 2 - 1);
  p.setPen(QPen(Qt::white, 1));
  p.drawRect(line);
  p.setPen(QPen(Qt::black, 1, Qt::DashLine));
  p.drawRect(line);
  for (const QPoint corner : {frame.topLeft(), QPoint(frame.right() - kFrame + 1, frame.top()),
                              QPoint(frame.left(), frame.bottom() - kFrame + 1),
                              QPoint(frame.right() - kFrame + 1, frame.bottom() - kFrame + 1)}) {
    // The grips fill the frame's corners, never the box.
    const QRect grip(corner, QSize(kFrame, kFrame));
    p.fillRect(grip, Qt::black);
    p.fillRect(grip.adjusted(1, 1, -1, -1), Qt::white);
  }
  if (hasFocus()) DrawFocusMark(p, frame.adjusted(1, 1, -1, -1));
}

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
  gripStart_ = mapToParent(e->position().toPoint());
  boxAtGrip_ = box_;
  if (grip == Grip::kText) {
    MoveCaret(layout_.PositionAt(ToBox(e->position().toPoint())),
              e->modifiers() & Qt::ShiftModifier);
  }
}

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
    MoveCaret(layout_.PositionAt(ToBox(at)), true);
    return;
  }
  const int z = Zoom();
  const QPoint d = mapToParent(at) - gripStart_;
  const int dx = d.x() / z;
  const int dy = d.y() / z;
  Rect next = boxAtGrip_;
  constexpr int kSmallest = 4;
  switch (grip_) {
    case Grip::kMove:
      next = boxAtGrip_.Offset(dx, dy);
      break;
    case Grip::kTopLeft:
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
  if (next == box_) return;
  // A resized box keeps its size and wraps its lines.
  if (grip_ != Grip::kMove) sized_ = true;
  const QRect before = geometry();
  box_ = next;
  LayOutAndShow(true);
  parentWidget()->update(before);
  update();
}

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

void CTextBox::focusOutEvent(QFocusEvent* e) {
  QWidget::focusOutEvent(e);
  blink_.stop();
  update();
}

}  // namespace brivo
