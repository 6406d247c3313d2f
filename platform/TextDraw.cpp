#include "platform/TextDraw.h"

#include <QImage>
#include <QPainter>

#include "platform/DrawContext.h"

namespace brivo {

void DrawTextOpaque(Surface& target, const Rect& box, const QString& text, const QFont& font,
                    ColorRef color, ColorRef back) {
  const Rect clip = box.Intersected(target.Bounds());
  if (clip.Width() <= 0 || clip.Height() <= 0) return;
  DrawContext dc(&target);
  dc.SelectPen({PenStyle::Null, 1, back});
  dc.SelectFill(Fill::SolidColor(back));
  // A null pen leaves the right column and bottom row: extend by one.
  dc.Rectangle({clip.left, clip.top, clip.right + 1, clip.bottom + 1});
  // The surface's pixels as an image Qt can paint text on, in place.
  QImage view(reinterpret_cast<uchar*>(target.Row(0)), target.Width(), target.Height(),
              static_cast<qsizetype>(target.Width()) * 4, QImage::Format_RGB32);
  QPainter p(&view);
  p.setClipRect(QRect(clip.left, clip.top, clip.Width(), clip.Height()));
  p.setFont(font);
  p.setPen(QColor(RedOf(color), GreenOf(color), BlueOf(color)));
  p.drawText(QRect(box.left, box.top, box.Width(), box.Height()),
             Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

}  // namespace brivo
