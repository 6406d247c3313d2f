/*
 * Lays out plain text paragraph by paragraph with Qt's QTextLayout, tells where a caret position
 * stands and what an edit makes necessary to repaint. Set splits the text at newlines, takes over
 * the layouts of paragraphs the edit left alone and returns the changed area; drawing and the
 * caret lookups then read those paragraphs. A paragraph holds its first character's index in the
 * whole text and its top in pixels, while its layout counts both from zero, so lookups convert
 * between the two. Lines share one height, which lets a y coordinate become a line number by
 * division.
 */
#include "canvas/TextLayout.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLine>
#include <algorithm>
#include <cmath>

namespace brivo {
namespace {

int Ceil(qreal v) {
  return static_cast<int>(std::ceil(v - 1e-6));
}

}  // namespace

void TextLayout::LayOut(Paragraph& p) const {
  p.layout = std::make_unique<QTextLayout>(p.text, font_);
  QTextOption option;
  // A negative wrap width means no wrapping; 0 still wraps, at a width of one pixel.
  option.setWrapMode(wrapWidth_ < 0 ? QTextOption::NoWrap
                                    : QTextOption::WrapAtWordBoundaryOrAnywhere);
  option.setUseDesignMetrics(false);
  p.layout->setTextOption(option);
  p.layout->setCacheEnabled(true);
  p.layout->beginLayout();
  int y = 0;
  for (;;) {
    QTextLine line = p.layout->createLine();
    if (!line.isValid()) break;
    if (wrapWidth_ >= 0) line.setLineWidth(std::max(1, wrapWidth_));
    line.setPosition(QPointF(0, y));
    // Steps by the shared height, not the line's own, because CursorRect and PositionAt multiply
    // and divide by it to find a line.
    y += lineHeight_;
  }
  p.layout->endLayout();
  p.height = std::max(y, lineHeight_);
}

QRect TextLayout::Set(const QString& text, const QFont& font, int wrapWidth, QSize extent) {
  const QRect everything(QPoint(0, 0), extent);
  // Old layouts fit only the font and wrap width they were made with. If either differs, no
  // paragraph is kept and the whole extent is returned.
  const bool sameForm = font == font_ && wrapWidth == wrapWidth_ && !paragraphs_.empty();
  font_ = font;
  wrapWidth_ = wrapWidth;
  lineHeight_ = std::max(1, QFontMetrics(font).lineSpacing());
  // Even an empty text splits into one part, so there is at least one paragraph after this call.
  const QStringList parts = text.split(QLatin1Char('\n'));
  std::vector<Paragraph> old = std::move(paragraphs_);
  paragraphs_.clear();
  paragraphs_.resize(static_cast<std::size_t>(parts.size()));
  // Paragraphs kept from the front and from the back of the old text.
  const std::size_t n = paragraphs_.size();
  std::size_t front = 0;
  std::size_t back = 0;
  if (sameForm) {
    // Going from paragraphs a, b, c to a, x, c gives front 1 and back 1, so only x is laid out
    // again. The back count stops where the front ended, in both texts; otherwise repeated
    // paragraphs, as when a, a becomes a, would be counted twice.
    while (front < n && front < old.size() && old[front].text == parts[static_cast<int>(front)])
      ++front;
    while (back < n - front && back < old.size() - front &&
           old[old.size() - 1 - back].text == parts[static_cast<int>(n - 1 - back)])
      ++back;
  }
  QRect changed;
  int start = 0;
  int top = 0;
  for (std::size_t i = 0; i < n; ++i) {
    Paragraph& p = paragraphs_[i];
    const bool kept = i < front || i >= n - back;
    // Paragraphs at the back are matched by their distance from the end: with 4 new and 3 old
    // ones, new index 3 takes old index 2.
    Paragraph* before = i < front ? &old[i] : i >= n - back ? &old[old.size() - (n - i)] : nullptr;
    p.text = parts[static_cast<int>(i)];
    p.start = start;
    p.top = top;
    if (kept) {
      // The layout's lines are placed relative to the paragraph, so it can be reused at a
      // different top.
      p.layout = std::move(before->layout);
      p.height = before->height;
      if (before->top != top)
        changed |= QRect(0, std::min(top, before->top), extent.width(), extent.height());
    } else {
      LayOut(p);
      // The old paragraph at this index still has its layout here: those kept for the back are
      // moved out only by later rounds of the loop.
      const Paragraph* was = i < old.size() && sameForm ? &old[i] : nullptr;
      if (!was || !was->layout || was->top != top || was->height != p.height ||
          was->layout->lineCount() != p.layout->lineCount()) {
        changed |= QRect(0, top, extent.width(), extent.height());
      } else {
        // The same lines: only from the first character that differs on.
        int common = 0;
        const int limit = static_cast<int>(std::min(was->text.size(), p.text.size()));
        while (common < limit && was->text[common] == p.text[common]) ++common;
        for (int l = 0; l < p.layout->lineCount(); ++l) {
          const QTextLine now = p.layout->lineAt(l);
          const QTextLine then = was->layout->lineAt(l);
          const int lineEnd = now.textStart() + now.textLength();
          if (now.textStart() == then.textStart() && now.textLength() == then.textLength() &&
              lineEnd < common)
            continue;
          int x = 0;
          if (common >= now.textStart()) {
            // A letter may reach left of its own place (italics, kerning).
            x = std::max(0,
                         static_cast<int>(std::min(now.cursorToX(common), then.cursorToX(common))) -
                             lineHeight_);
          }
          changed |= QRect(x, top + l * lineHeight_, extent.width() - x, lineHeight_);
        }
      }
    }
    // The extra one is the newline: in "ab" followed by "cd" the paragraphs start at 0 and 3.
    start += static_cast<int>(p.text.size()) + 1;
    top += p.height;
  }
  if (old.size() != n) {
    // Shrinking from 60 to 40 pixels repaints from 40 down, which clears the rows the old text
    // leaves.
    const int oldHeight = old.empty() ? 0 : old.back().top + old.back().height;
    changed |= QRect(0, std::min(top, oldHeight), extent.width(), extent.height());
  }
  text_ = text;
  if (!sameForm) changed = everything;
  return changed.intersected(everything);
}

int TextLayout::Height() const {
  return paragraphs_.empty() ? lineHeight_ : paragraphs_.back().top + paragraphs_.back().height;
}

QSize TextLayout::NaturalSize() const {
  int width = 1;
  for (const Paragraph& p : paragraphs_) {
    for (int l = 0; l < p.layout->lineCount(); ++l) {
      // The caret after the last letter needs its pixel too.
      width = std::max(width, Ceil(p.layout->lineAt(l).naturalTextWidth()) + 1);
    }
  }
  return {width, Height()};
}

void TextLayout::Draw(QPainter& painter) const {
  const QRect clip = painter.hasClipping() ? painter.clipBoundingRect().toAlignedRect() : QRect();
  for (const Paragraph& p : paragraphs_) {
    // QRect's bottom is its last row, so the first row below the clip is one more.
    if (clip.isValid() && (p.top >= clip.bottom() + 1 || p.top + p.height <= clip.top())) continue;
    p.layout->draw(&painter, QPointF(0, p.top));
  }
}

TextLayout::Place TextLayout::PlaceOf(int pos) const {
  for (std::size_t i = 0; i < paragraphs_.size(); ++i) {
    const Paragraph& p = paragraphs_[i];
    const int end = p.start + static_cast<int>(p.text.size());
    // The position just before a newline belongs to the paragraph it ends; one past the whole text
    // falls to the last paragraph and is clamped there.
    if (pos <= end || i + 1 == paragraphs_.size()) {
      const QTextLine line = p.layout->lineForTextPosition(
          std::clamp(pos - p.start, 0, static_cast<int>(p.text.size())));
      return {static_cast<int>(i), line.isValid() ? line.lineNumber() : 0};
    }
  }
  return {0, 0};
}

QRect TextLayout::CursorRect(int pos) const {
  if (paragraphs_.empty()) return {0, 0, 1, lineHeight_};
  const Place at = PlaceOf(pos);
  const Paragraph& p = paragraphs_[static_cast<std::size_t>(at.paragraph)];
  const QTextLine line = p.layout->lineAt(at.line);
  if (!line.isValid()) return {0, p.top, 1, lineHeight_};
  const int x = static_cast<int>(std::floor(line.cursorToX(pos - p.start)));
  return {x, p.top + at.line * lineHeight_, 1, lineHeight_};
}

int TextLayout::PositionAt(QPoint pt) const {
  for (const Paragraph& p : paragraphs_) {
    // A point below the text lands in the last paragraph, and one above it on the first line,
    // through the clamp.
    if (pt.y() >= p.top + p.height && &p != &paragraphs_.back()) continue;
    const int l =
        std::clamp((pt.y() - p.top) / lineHeight_, 0, std::max(0, p.layout->lineCount() - 1));
    const QTextLine line = p.layout->lineAt(l);
    if (!line.isValid()) return p.start;
    return p.start + line.xToCursor(pt.x());
  }
  return 0;
}

int TextLayout::PositionOnNextLine(int pos, int direction) const {
  const QRect caret = CursorRect(pos);
  const int y = caret.top() + direction * lineHeight_;
  // Above the first or below the last line the position comes back unchanged.
  if (y < 0 || y >= Height()) return pos;
  return PositionAt({caret.left(), y});
}

int TextLayout::LineStart(int pos) const {
  if (paragraphs_.empty()) return 0;
  const Place at = PlaceOf(pos);
  const Paragraph& p = paragraphs_[static_cast<std::size_t>(at.paragraph)];
  const QTextLine line = p.layout->lineAt(at.line);
  return p.start + (line.isValid() ? line.textStart() : 0);
}

int TextLayout::LineEnd(int pos) const {
  if (paragraphs_.empty()) return 0;
  const Place at = PlaceOf(pos);
  const Paragraph& p = paragraphs_[static_cast<std::size_t>(at.paragraph)];
  const QTextLine line = p.layout->lineAt(at.line);
  if (!line.isValid()) return p.start;
  // If "one two" wraps after the space, the first line ends at 4, which is where the next line
  // starts; stepping back to 3 keeps the caret on this line.
  int end = line.textStart() + line.textLength();
  // A wrapped line ends before the space it broke at.
  if (at.line + 1 < p.layout->lineCount() && end > line.textStart() && p.text[end - 1].isSpace())
    --end;
  return p.start + end;
}

}  // namespace brivo
