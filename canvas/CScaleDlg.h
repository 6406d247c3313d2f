#pragma once

#include <QDialog>

#include "platform/Geometry.h"
#include "platform/PixelTransform.h"

class QCheckBox;
class QComboBox;
class QRadioButton;
class QSpinBox;

namespace brivo {

// The Scale dialog: the new width and height in pixels or percent of
// `current`, proportions kept unless unticked, smooth or nearest neighbour.
class CScaleDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CScaleDlg(Size current, QWidget* parent = nullptr);

  // The size asked for, in pixels (at least 1 each way).
  Size TargetSize() const;
  ScaleFilter Filter() const;

  // For tests and the keyboard: the fields by their role.
  QSpinBox* WidthField() const { return width_; }
  QSpinBox* HeightField() const { return height_; }
  QComboBox* UnitField() const { return unit_; }
  QCheckBox* KeepProportionsField() const { return keep_; }
  QRadioButton* NearestField() const { return nearest_; }

 private:
  bool InPercent() const;
  void OnWidthChanged(int value);
  void OnHeightChanged(int value);
  void OnUnitChanged();

  Size current_;
  QSpinBox* width_ = nullptr;
  QSpinBox* height_ = nullptr;
  QComboBox* unit_ = nullptr;
  QCheckBox* keep_ = nullptr;
  QRadioButton* smooth_ = nullptr;
  QRadioButton* nearest_ = nullptr;
  bool following_ = false;  // one field is following the other
};

}  // namespace brivo
