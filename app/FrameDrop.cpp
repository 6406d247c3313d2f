// Pictures dropped on the main window from a file manager.
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>

#include "app/CBrivoDoc.h"
#include "app/CMainFrame.h"
#include "canvas/CBrivoView.h"
#include "files/PictureDecoder.h"

namespace brivo {
namespace {

bool AllLocalFiles(const QMimeData* mime) {
  if (!mime || !mime->hasUrls() || mime->urls().isEmpty()) return false;
  for (const QUrl& url : mime->urls())
    if (!url.isLocalFile()) return false;
  return true;
}

}  // namespace

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
  // Any local file is taken, so that one Brivo cannot read is refused with
  // a reason rather than by a silent no-entry cursor.
  if (AllLocalFiles(event->mimeData())) event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
  if (!AllLocalFiles(event->mimeData())) return;
  event->acceptProposedAction();
  // The save prompt and error messages run their own event loops: let the
  // drag source finish its drop first.
  const QList<QUrl> urls = event->mimeData()->urls();
  QTimer::singleShot(0, this, [this, urls] { OpenDroppedFiles(urls); });
}

void CMainFrame::OpenDroppedFiles(const QList<QUrl>& urls) {
  if (urls.size() != 1) {
    prompts_->ShowError(
        this, QCoreApplication::translate(
                  "brivo::Window", "Brivo opens one picture at a time; drop a single file."));
    return;
  }
  const QString path = urls.first().toLocalFile();
  // A file that holds no picture Brivo reads is refused before anything is
  // asked.
  if (FilePictureFormat(path) != PictureFormat::kUnknown && !SaveModified()) return;
  doc_->Files().OpenPath(path);
}

}  // namespace brivo
