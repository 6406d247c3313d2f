#include "settings/TextStyle.h"

#include <QGuiApplication>
#include <algorithm>

namespace brivo {

QFont TextFont(const TextStyle& style, bool smooth) {
  QFont font = QGuiApplication::font();
  if (!style.family.isEmpty()) font.setFamily(style.family);
  font.setPixelSize(std::clamp(style.size, kMinTextSize, kMaxTextSize));
  font.setBold(style.bold);
  font.setItalic(style.italic);
  font.setUnderline(style.underline);
  // Hinting moves glyphs by the screen's rules; the picture has none, and
  // the same text must come out the same wherever it is drawn.
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setStyleStrategy(smooth ? QFont::PreferAntialias : QFont::NoAntialias);
  font.setKerning(true);
  return font;
}

}  // namespace brivo
