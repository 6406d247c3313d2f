/*
 * Builds a row of controls that edits a TextStyle held by pointer. The constructor fills the
 * controls from the style and connects their signals last; from then on a change in one control
 * runs Changed(), which copies the state of all of them into the style and then calls the
 * listener. The bar does not own the style, so the style must outlive it.
 */
#include "settings/CTextBar.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFontComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QSpinBox>
#include <QToolButton>

#include "platform/FocusRing.h"

namespace brivo {
namespace {

// Each text is marked where it is used, for lupdate.
QString Tr(const char* text) {
  // The context must equal the scope in the QT_TRANSLATE_NOOP marks, or the lookup finds nothing
  // and the English text is shown.
  return QCoreApplication::translate("brivo::Text", text);
}

}  // namespace

CTextBar::CTextBar(TextStyle* style, QWidget* parent) : QWidget(parent), style_(style) {
  setObjectName(QStringLiteral("TextBar"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(2, 1, 2, 1);
  row->setSpacing(4);

  font_ = new QFontComboBox(this);
  font_->setEditable(false);
  font_->setFocusPolicy(Qt::StrongFocus);
  // An empty family is replaced in the style itself, so the style names a family even before the
  // user changes anything.
  if (style_->family.isEmpty()) style_->family = QGuiApplication::font().family();
  font_->setCurrentFont(QFont(style_->family));
  font_->setToolTip(Tr(QT_TRANSLATE_NOOP("brivo::Text", "Font")));
  font_->setAccessibleName(Tr(QT_TRANSLATE_NOOP("brivo::Text", "Font")));
  row->addWidget(font_);

  size_ = new QSpinBox(this);
  // The range comes before the value, since a spin box clamps to its current range, 0 to 99 by
  // default.
  size_->setRange(kMinTextSize, kMaxTextSize);
  size_->setValue(style_->size);
  size_->setToolTip(Tr(QT_TRANSLATE_NOOP("brivo::Text", "Size in pixels")));
  size_->setAccessibleName(Tr(QT_TRANSLATE_NOOP("brivo::Text", "Size in pixels")));
  row->addWidget(size_);

  bold_ = StyleButton(QStringLiteral("B"), QT_TRANSLATE_NOOP("brivo::Text", "Bold"));
  italic_ = StyleButton(QStringLiteral("I"), QT_TRANSLATE_NOOP("brivo::Text", "Italic"));
  underline_ = StyleButton(QStringLiteral("U"), QT_TRANSLATE_NOOP("brivo::Text", "Underline"));
  QFont letter = bold_->font();
  letter.setBold(true);
  bold_->setFont(letter);
  letter = italic_->font();
  letter.setItalic(true);
  italic_->setFont(letter);
  letter = underline_->font();
  letter.setUnderline(true);
  underline_->setFont(letter);
  for (QToolButton* b : {bold_, italic_, underline_}) row->addWidget(b);
  bold_->setChecked(style_->bold);
  italic_->setChecked(style_->italic);
  underline_->setChecked(style_->underline);

  // The background takes the colour the text is not written in.
  opaque_ = new QCheckBox(Tr(QT_TRANSLATE_NOOP("brivo::Text", "Opaque background")), this);
  opaque_->setAccessibleName(Tr(QT_TRANSLATE_NOOP("brivo::Text", "Opaque background")));
  opaque_->setToolTip(
      Tr(QT_TRANSLATE_NOOP("brivo::Text", "Fills the text box with the other colour")));
  opaque_->setChecked(style_->opaque);
  row->addWidget(opaque_);
  row->addStretch(1);

  for (QWidget* control :
       std::initializer_list<QWidget*>{font_, size_, bold_, italic_, underline_, opaque_})
    ShowFocusRing(control);

  // Connected after the initial values are set: an earlier signal would make Changed() overwrite
  // the style from controls not yet filled.
  connect(font_, &QFontComboBox::currentFontChanged, this, [this] { Changed(); });
  connect(size_, &QSpinBox::valueChanged, this, [this] { Changed(); });
  for (QToolButton* b : {bold_, italic_, underline_})
    connect(b, &QToolButton::toggled, this, [this] { Changed(); });
  connect(opaque_, &QCheckBox::toggled, this, [this] { Changed(); });
}

QToolButton* CTextBar::StyleButton(const QString& letter, const char* name) {
  auto* b = new QToolButton(this);
  b->setText(letter);
  b->setCheckable(true);
  b->setFocusPolicy(Qt::StrongFocus);
  b->setToolTip(Tr(name));
  b->setAccessibleName(Tr(name));
  return b;
}

void CTextBar::Changed() {
  style_->family = font_->currentFont().family();
  style_->size = size_->value();
  style_->bold = bold_->isChecked();
  style_->italic = italic_->isChecked();
  style_->underline = underline_->isChecked();
  style_->opaque = opaque_->isChecked();
  // Called after the last field is written, so the listener reads a complete style; it may be
  // unset.
  if (onChanged) onChanged();
}

}  // namespace brivo
