// The view's side of the text tool: the box it opens over the canvas, and
// the one edit that puts its text down.
#include "canvas/CBrivoView.h"
#include "canvas/CTextBox.h"
#include "canvas/tools/CanvasTools.h"

namespace brivo {

void CBrivoView::OpenTextBox(const Rect& picture, bool sized, bool second) {
  PutDownText();
  textBox_ = new CTextBox(*this, picture, sized, second);
  connect(textBox_, &CTextBox::dropRequested, this, [this] { DropText(); });
  textBox_->setFocus(Qt::OtherFocusReason);
}

bool CBrivoView::TextPending() const {
  return textBox_ && !textBox_->Text().isEmpty();
}

void CBrivoView::PlaceTextBox() {
  if (textBox_) textBox_->Place();
}

void CBrivoView::OnTextStyleChanged() {
  if (textBox_) textBox_->Restyle();
}

namespace {

// The box goes at once; the widget itself once the event that asked for it
// (its own key, say) is done with it.
void Close(CTextBox* box, CBrivoView& view) {
  const bool focused = box->hasFocus();
  box->hide();
  box->deleteLater();
  if (focused) view.setFocus(Qt::OtherFocusReason);
}

}  // namespace

void CBrivoView::DropText() {
  if (!textBox_) return;
  CTextBox* box = std::exchange(textBox_, nullptr);
  Close(box, *this);
}

void CBrivoView::PutDownText() {
  if (!textBox_ || !Image()) return;
  CTextBox* box = std::exchange(textBox_, nullptr);
  // Within a press (a click outside the box) the press's edit takes the
  // text; otherwise it is an edit of its own.
  const bool ownEdit = !m_bButtonDown;
  if (ownEdit) BeginEdit(ToolBehaviour(ID_TOOL_TEXT));
  const Rect area = box->Box().Intersected({0, 0, m_sizePicture.cx, m_sizePicture.cy});
  if (!box->Text().isEmpty() && !area.IsEmpty()) {
    KeepForUndo(area);
    DibStore& store = *Image();
    box->ForEachInkedPixel([&store](int x, int y, ColorRef c) { store.SetPixelAt(x, y, c); });
    RenderWorkFromImage(area);
  } else {
    LeaveNoStep();
  }
  Close(box, *this);
  ShowModified();
  CopyWorkToWindow();
  if (ownEdit) FinishEdit();
}

}  // namespace brivo
