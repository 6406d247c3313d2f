#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <QTextLayout>
#include <memory>
#include <vector>

class QPainter;

namespace brivo {

// Text laid out in lines from a top-left origin, one paragraph per line
// break, each wrapped at a width or not at all. Lines sit at whole pixels,
// so the text comes out the same wherever it is drawn. A new text keeps the
// layouts of the paragraphs it did not change, so that a keystroke costs
// what it changes, and says where the drawing may differ.
class TextLayout {
 public:
  // `wrapWidth` < 0: no wrapping. Answers the rectangle (pixels from the
  // origin, up to `extent`) in which the drawing may have changed.
  QRect Set(const QString& text, const QFont& font, int wrapWidth, QSize extent);

  const QString& Text() const { return text_; }
  // The size the lines take, at least one line high and one pixel wide.
  QSize NaturalSize() const;
  int LineHeight() const { return lineHeight_; }
  void Draw(QPainter& painter) const;
  // The caret before character `pos`, one pixel wide.
  QRect CursorRect(int pos) const;
  // The character position nearest to `p`.
  int PositionAt(QPoint p) const;
  // The position on the line above (-1) or below (+1) at the same x, or
  // `pos` at the first or last line.
  int PositionOnNextLine(int pos, int direction) const;
  // The first and the end position of the line holding `pos`.
  int LineStart(int pos) const;
  int LineEnd(int pos) const;

 private:
  struct Paragraph {
    QString text;
    int start = 0;  // in the whole text
    int top = 0;
    int height = 0;
    std::unique_ptr<QTextLayout> layout;
  };
  struct Place {
    int paragraph;
    int line;
  };
  void LayOut(Paragraph& p) const;
  Place PlaceOf(int pos) const;
  int Height() const;

  QString text_;
  QFont font_;
  int wrapWidth_ = -1;
  int lineHeight_ = 1;
  std::vector<Paragraph> paragraphs_;
};

}  // namespace brivo
