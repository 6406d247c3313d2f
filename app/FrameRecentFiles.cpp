// The File menu's list of the pictures last opened or saved.
#include "app/CBrivoDoc.h"
#include "app/CMainFrame.h"
#include "res/ResourceIds.h"
#include "settings/RecentFiles.h"

namespace brivo {

void CMainFrame::ShowRecentFiles() {
  QStringList captions;
  const QStringList paths = doc_->Files().Recent().Paths();
  for (int i = 0; i < paths.size(); ++i) captions << RecentFileCaption(i, paths[i]);
  menus_->SetListItems(ids::ID_FILE_MRU_FILE1, captions);
}

}  // namespace brivo
