#pragma once

#include <QFont>
#include <QString>

namespace brivo {

// How the text tool writes: chosen on the text bar, read afresh by the box
// at every change.
struct TextStyle {
  QString family;  // empty: the interface's own family
  int size = 16;   // the letters' height in picture pixels
  bool bold = false;
  bool italic = false;
  bool underline = false;
  // Opaque text fills its box with white first; transparent text leaves
  // the picture between the letters.
  bool opaque = false;

  bool operator==(const TextStyle&) const = default;
};

constexpr int kMinTextSize = 6;
constexpr int kMaxTextSize = 200;

// The font of the style. Without smoothing every pixel of a letter is
// either ink or not, as a picture with a colour table needs.
QFont TextFont(const TextStyle& style, bool smooth);

}  // namespace brivo
