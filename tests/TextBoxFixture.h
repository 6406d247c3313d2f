#pragma once

// The program with the text tool current, and a click that opens a box.
#include <QApplication>

#include "AppFixture.h"
#include "canvas/CTextBox.h"
#include "settings/ToolId.h"

namespace brivo::testing {

class TextBoxFixture : public BrivoFixture {
 protected:
  // The program shown, active, on a w by h picture of colour `paper`.
  void StartOnPaper(ColorRef paper, int w, int h) {
    StartBrivo();
    QApplication::setActiveWindow(frame);
    FillPicture(paper, w, h);
    frame->SelectTool(ID_TOOL_TEXT);
  }

  // A click with `button` on picture pixel p at the zoom: the box opens
  // there.
  CTextBox* ClickAt(Point p, Qt::MouseButton button = Qt::LeftButton) {
    const int z = view->Zoom();
    const int x = p.x * z + z - 1 - view->m_ptScroll.x;
    const int y = p.y * z + z - 1 - view->m_ptScroll.y;
    Press(x, y, button);
    Release(x, y, button);
    return view->TextBox();
  }
};

}  // namespace brivo::testing
