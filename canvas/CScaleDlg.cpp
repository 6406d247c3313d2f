/*
 * Asks for a new size in pixels or percent and turns the answer into pixels. While proportions are
 * kept, each size field sets the other through its change signal, and the shared following_ flag
 * stops that from coming back. A change of unit rewrites both fields under the same flag. The
 * dialog scales nothing itself: TargetSize and Filter only report what the fields hold.
 */
#include "canvas/CScaleDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace brivo {
namespace {

// Percent may reach what the largest side allows from a one-pixel side.
constexpr int kMostPercent = 100 * kMaxPictureSide;

// Rounds to the nearest whole number but never below 1, so a side cannot vanish: 0.3 gives 1 and
// 2.5 gives 3.
int Rounded(double v) {
  return std::max(1, static_cast<int>(std::lround(v)));
}

}  // namespace

CScaleDlg::CScaleDlg(Size current, QWidget* parent) : QDialog(parent), current_(current) {
  setWindowTitle(QCoreApplication::translate("brivo::Scale", "Scale"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(
      QCoreApplication::translate(
          "brivo::Scale", "Scales the selection, or the whole picture when nothing is selected."),
      this));
  auto* form = new QFormLayout;
  width_ = new QSpinBox(this);
  height_ = new QSpinBox(this);
  unit_ = new QComboBox(this);
  unit_->addItem(QCoreApplication::translate("brivo::Scale", "pixels"));
  unit_->addItem(QCoreApplication::translate("brivo::Scale", "percent"));
  // The range comes before the values, since a new spin box stops at 99 and would cut a larger
  // side.
  for (QSpinBox* field : {width_, height_}) field->setRange(1, kMaxPictureSide);
  width_->setValue(current.cx);
  height_->setValue(current.cy);
  form->addRow(QCoreApplication::translate("brivo::Scale", "&Width:"), width_);
  form->addRow(QCoreApplication::translate("brivo::Scale", "&Height:"), height_);
  form->addRow(QCoreApplication::translate("brivo::Scale", "&Units:"), unit_);
  layout->addLayout(form);
  keep_ = new QCheckBox(QCoreApplication::translate("brivo::Scale", "&Keep proportions"), this);
  keep_->setChecked(true);
  layout->addWidget(keep_);
  smooth_ = new QRadioButton(QCoreApplication::translate("brivo::Scale", "&Smooth"), this);
  nearest_ =
      new QRadioButton(QCoreApplication::translate("brivo::Scale", "&Nearest neighbour"), this);
  smooth_->setChecked(true);
  layout->addWidget(smooth_);
  layout->addWidget(nearest_);
  auto* buttons = new QHBoxLayout;
  auto* ok = new QPushButton(QCoreApplication::translate("brivo::Scale", "OK"), this);
  auto* cancel = new QPushButton(QCoreApplication::translate("brivo::Scale", "Cancel"), this);
  ok->setDefault(true);
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // Connected only after the fields are filled, so that the starting values do not set each other.
  connect(width_, &QSpinBox::valueChanged, this, &CScaleDlg::OnWidthChanged);
  connect(height_, &QSpinBox::valueChanged, this, &CScaleDlg::OnHeightChanged);
  connect(unit_, &QComboBox::currentIndexChanged, this, [this] { OnUnitChanged(); });
  width_->setFocus();
  width_->selectAll();
}

bool CScaleDlg::InPercent() const {
  return unit_->currentIndex() == 1;
}

// Percent is taken of the starting size: 250 percent of 40 pixels is 100.
Size CScaleDlg::TargetSize() const {
  if (!InPercent()) return {width_->value(), height_->value()};
  return {Rounded(current_.cx * width_->value() / 100.0),
          Rounded(current_.cy * height_->value() / 100.0)};
}

ScaleFilter CScaleDlg::Filter() const {
  return nearest_->isChecked() ? ScaleFilter::kNearest : ScaleFilter::kSmooth;
}

// The ratio comes from the starting size, not from the fields, so rounding does not build up: for
// 200 by 100, a width of 50 gives a height of 25. The starting width must not be zero.
void CScaleDlg::OnWidthChanged(int value) {
  if (following_ || !keep_->isChecked()) return;
  following_ = true;
  height_->setValue(InPercent() ? value : Rounded(double(value) * current_.cy / current_.cx));
  following_ = false;
}

void CScaleDlg::OnHeightChanged(int value) {
  if (following_ || !keep_->isChecked()) return;
  following_ = true;
  width_->setValue(InPercent() ? value : Rounded(double(value) * current_.cx / current_.cy));
  following_ = false;
}

void CScaleDlg::OnUnitChanged() {
  // The same size in the other unit.
  following_ = true;
  // The unit has already changed here while the fields still hold numbers of the old one: 50 of
  // 200 pixels becomes 25 percent.
  if (InPercent()) {
    for (QSpinBox* field : {width_, height_}) field->setRange(1, kMostPercent);
    width_->setValue(Rounded(width_->value() * 100.0 / current_.cx));
    height_->setValue(Rounded(height_->value() * 100.0 / current_.cy));
  } else {
    // Both sides are worked out before the range narrows, because setRange would cut a large
    // percentage first.
    const int w = Rounded(current_.cx * width_->value() / 100.0);
    const int h = Rounded(current_.cy * height_->value() / 100.0);
    for (QSpinBox* field : {width_, height_}) field->setRange(1, kMaxPictureSide);
    width_->setValue(w);
    height_->setValue(h);
  }
  following_ = false;
}

}  // namespace brivo
