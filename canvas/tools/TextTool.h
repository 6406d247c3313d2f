#pragma once

#include "canvas/tools/CanvasTool.h"

namespace brivo {

// A click opens a text box at the picture pixel under it, a drag one of the
// size dragged (canvas/CTextBox.h); a press while a box is open puts that
// box down instead.
class TextTool : public CanvasTool {
 public:
  // A shorter drag, in window pixels, is a click.
  static constexpr int kDragSlop = 3;

  constexpr TextTool() : CanvasTool(ID_TOOL_TEXT) {}
  void Press(CBrivoView& view, Point p) const override;
  void Move(CBrivoView& view, Point p) const override;
  bool Release(CBrivoView& view, Point p) const override;
  void End(CBrivoView& view) const override;
  void Cancel(CBrivoView& view) const override;
  bool ShowsPreview() const override { return true; }
  void DrawPreview(CBrivoView& view, DrawContext& window) const override;
  Qt::CursorShape Cursor() const override { return Qt::IBeamCursor; }

 private:
  // The box a drag from the press to `end` (work coordinates) marks, in
  // picture pixels, both ends included.
  static Rect Marked(const CBrivoView& view, Point end);
  static bool IsDrag(const CBrivoView& view);
};

}  // namespace brivo
