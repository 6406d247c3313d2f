#pragma once

#include <QWidget>
#include <functional>

#include "settings/TextStyle.h"

class QCheckBox;
class QFontComboBox;
class QSpinBox;
class QToolButton;

namespace brivo {

// The text tool's bar: font family, size, bold, italic, underline and an
// opaque or transparent background. Every change goes into the style at
// once and is told to `onChanged`.
class CTextBar : public QWidget {
  Q_OBJECT

 public:
  CTextBar(TextStyle* style, QWidget* parent = nullptr);

  std::function<void()> onChanged;

  QFontComboBox* FontBox() const { return font_; }
  QSpinBox* SizeBox() const { return size_; }
  QToolButton* BoldButton() const { return bold_; }
  QToolButton* ItalicButton() const { return italic_; }
  QToolButton* UnderlineButton() const { return underline_; }
  QCheckBox* OpaqueBox() const { return opaque_; }

 private:
  QToolButton* StyleButton(const QString& letter, const char* name);
  void Changed();

  TextStyle* style_;
  QFontComboBox* font_;
  QSpinBox* size_;
  QToolButton* bold_;
  QToolButton* italic_;
  QToolButton* underline_;
  QCheckBox* opaque_;
};

}  // namespace brivo
