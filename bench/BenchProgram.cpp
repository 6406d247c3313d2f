#include "bench/BenchProgram.h"

#include <QApplication>

#include "app/CMainFrame.h"
#include "files/FileCommands.h"

namespace brivo::bench {

BenchProgram::BenchProgram() {
  if (!app_.InitInstance({}, false)) return;
  CMainFrame* frame = app_.MainFrame();
  view_ = frame->ActiveView();
  frame->show();
  // The frame's size that gives the canvas its client size.
  for (int i = 0; i < 4; ++i) {
    QApplication::processEvents();
    const QSize now = view_->viewport()->size();
    if (now == QSize(kClientWidth, kClientHeight)) break;
    frame->resize(frame->size() + QSize(kClientWidth - now.width(), kClientHeight - now.height()));
  }
  view_->viewport()->repaint();
  QApplication::processEvents();
  ok_ = view_->viewport()->size() == QSize(kClientWidth, kClientHeight) && view_->WorkSurface();
}

DrawingSettings& BenchProgram::Settings() const {
  return view_->Host()->Settings();
}

bool BenchProgram::Open(const QString& path, QString* why) {
  EndGesture();
  const bool ok = FileCommands(*view_).ReadBmpFile(path, why);
  view_->RequestFullRefresh();
  Show();
  return ok;
}

void BenchProgram::SetZoom(unsigned zoom) {
  EndGesture();
  Settings().m_nZoom = zoom;
  view_->RelayoutCanvas();
  Show();
}

void BenchProgram::SetZoomLevel(ZoomLevel zoom) {
  EndGesture();
  brivo::SetZoom(Settings(), zoom);
  view_->RelayoutCanvas();
  Show();
}

void BenchProgram::ZoomFit() {
  EndGesture();
  view_->OnZoomFit();
  Show();
}

void BenchProgram::ZoomActual() {
  EndGesture();
  view_->OnZoomActual();
  Show();
}

void BenchProgram::SelectTool(int tool) {
  EndGesture();
  view_->Host()->SelectTool(tool);
}

void BenchProgram::EndGesture() {
  if (view_->m_bButtonDown) view_->OnLButtonUp(last_);
}

void BenchProgram::Show() {
  QApplication::processEvents();
  // Objects Qt lets go with deleteLater (a layout pass makes some) go only
  // when control returns to an event loop; the cases run outside one, and
  // without this the pending ones would pile up and slow every later pass.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace brivo::bench
