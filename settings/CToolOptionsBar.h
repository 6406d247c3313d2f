#pragma once

#include <QImage>
#include <QToolBar>

#include "platform/ArrowKeyGroup.h"
#include "platform/CommandButtons.h"
#include "platform/PixelArt.h"
#include "settings/DrawingSettings.h"
#include "settings/ToolSelection.h"

namespace brivo {

// What the options panel needs of the frame that owns it.
class ToolOptionsOwner {
 public:
  virtual ~ToolOptionsOwner() = default;
  virtual DrawingSettings& Settings() = 0;
  // RelayoutCanvas of the active view, if there is one.
  virtual void RelayoutActiveView() = 0;
  virtual void SelectTool(int toolId) = 0;
};

// The tool bar along the frame's left edge: the tool buttons two to a row,
// then a slot hosting the options picture. A press on the picture
// chooses an option of the current tool. It is also the tool selection's
// view of the bar. From the keyboard the buttons are one Tab stop (the
// current tool's, arrows between them) and the picture another (arrows
// between the options, Space or Enter to choose).
class CToolOptionsBar : public QToolBar, public ToolSelectionUi {
  Q_OBJECT

 public:
  // Slots: the tools, a separator, the options slot.
  static int SlotCount();

  CToolOptionsBar(ToolOptionsOwner* owner, QWidget* parent = nullptr);

  // A button for every tool, its image from the strip (one 16-pixel image
  // per tool).
  void LoadButtons(CommandButtons* buttons, const QImage& strip);
  // Makes the options picture in the last slot; the bar owns it.
  PixelPicture* CreateOptionsPicture();
  PixelPicture* OptionsPicture() const { return picture_; }
  // Where the options picture lies, in the bar's coordinates.
  QRect OptionsPictureArea() const;
  // Tooltip and accessible name of the picture, for the tool it serves.
  void NameOptionsPicture(int toolId);

  // ToolSelectionUi.
  int ButtonCount() const override { return SlotCount(); }
  void SetButtonPressed(int commandId, bool pressed) override;
  void ShowOptionsPicture(int bitmapId) override;

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void OnOptionsPress(QPoint barPoint);
  // The option at picture pixel `pixel` of the current tool, as a press
  // there chooses it.
  void ChooseOptionAt(QPoint pixel);
  // Picture `bitmapId` with its tool's cells, its own choice marked.
  void ShowPictureAndCells(int bitmapId);
  ToolOptionsOwner* owner_;
  ArrowKeyGroup toolKeys_;
  CommandButtons* buttons_ = nullptr;
  QWidget* grid_ = nullptr;
  PixelPicture* picture_ = nullptr;
};

}  // namespace brivo
