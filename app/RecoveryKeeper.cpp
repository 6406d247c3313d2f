/*
 * Turns changes to the document into a recovery file by polling, and at start reads back the files
 * that other processes left. Start has to succeed before anything is written: it makes the writer,
 * hooks the document's callback and starts the timer, and both of these lead to Update. Without a
 * writer, Update and Flush do nothing. Update decides whether the file is written, removed or left
 * alone, and Write hands a snapshot to the writer. written_ tells that the writer was given a
 * picture not since removed, seen_ the change count last looked at.
 */
#include "app/RecoveryKeeper.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <new>

#include "app/CBrivoDoc.h"
#include "app/CMainFrame.h"
#include "canvas/CBrivoView.h"
#include "files/FileBytes.h"
#include "files/RecoverySnapshot.h"

namespace brivo {

RecoveryKeeper::RecoveryKeeper(CMainFrame& frame, CBrivoDoc& doc, QString location)
    : frame_(frame), doc_(doc), folder_(std::move(location)) {
  timer_.setInterval(kTickMs);
  connect(&timer_, &QTimer::timeout, this, [this] { Update(); });
}

// The document's callback captures this object, so it is cleared before any member goes.
RecoveryKeeper::~RecoveryKeeper() {
  doc_.onModifiedCleared = nullptr;
  // The writer finishes what it has before the file and lock go.
  writer_.reset();
  folder_.Release();
}

bool RecoveryKeeper::Start() {
  if (!folder_.Claim()) return false;
  if (!writer_) writer_ = std::make_unique<RecoveryWriter>(folder_.OwnFile());
  // Saved, New or Open: the file goes at once, not at the next tick.
  doc_.onModifiedCleared = [this] { Update(); };
  timer_.start();
  return true;
}

bool RecoveryKeeper::GestureUnderWay() const {
  const CBrivoView* view = frame_.ActiveView();
  return doc_.GetPicture().Changing() || (view && view->m_bButtonDown) ||
         QGuiApplication::mouseButtons() != Qt::NoButton;
}

void RecoveryKeeper::Update() {
  if (!writer_) return;
  if (!doc_.IsModified()) {
    if (written_) writer_->Remove();
    written_ = false;
    return;
  }
  const ChangedTiles& changed = doc_.GetPicture().Changed();
  // A picture still changing is written once it has stood for a tick.
  if (changed.Count() != seen_) {
    // Say the count has gone from 0 to 5: this tick notes 5 and leaves, and the next one, finding
    // 5 again, goes on towards the write.
    seen_ = changed.Count();
    return;
  }
  // The first write needs no changed tiles, only a modified document. When this line puts a write
  // off, seen_ still matches, so the next tick can try again.
  if ((written_ && !changed.Any()) || GestureUnderWay() || writer_->Busy()) return;
  Write();
}

void RecoveryKeeper::Write() {
  CBrivoView* view = frame_.ActiveView();
  if (!view) return;
  try {
    RecoveryState state = TakeRecoveryState(doc_.GetPicture(), writer_->NeedsWhole());
    // Path and format go along so that OfferRecovery can name the picture and give both back to
    // the document.
    state.path = view->m_strPathName.toStdString();
    state.format = doc_.GetPicture().fileFormat;
    state.takenAt = QDateTime::currentMSecsSinceEpoch();
    writer_->Write(std::move(state));
    written_ = true;
  } catch (const std::bad_alloc&) {
    // Tried again at the next tick, whole.
  }
  seen_ = doc_.GetPicture().Changed().Count();
}

void RecoveryKeeper::Flush() {
  if (!writer_) return;
  // An earlier write is finished first, so Write asks NeedsWhole of an idle writer; the second
  // wait covers what is handed over here.
  writer_->WaitUntilIdle();
  if (doc_.IsModified()) {
    Write();
  } else if (written_) {
    writer_->Remove();
    written_ = false;
  }
  writer_->WaitUntilIdle();
}

bool RecoveryKeeper::OfferRecovery() {
  UserPrompts& prompts = frame_.Prompts();
  for (RecoveryFolder::LeftBehind& left : folder_.FindLeftBehind()) {
    ByteBuffer bytes;
    QString why;
    RecoveredPicture found;
    if (ReadFileBytes(left.file, &bytes, &why)) {
      found = DecodeRecovery(bytes.data(), bytes.size());
    } else {
      found.why = why;
    }
    // An unreadable file and one that did not decode both arrive here without a store.
    if (!found.store) {
      const QString aside = RecoveryFolder::SetAside(left);
      prompts.ShowError(
          &frame_,
          QCoreApplication::translate(
              "brivo::Recovery", "Cannot recover the picture in %1: %2. The file is kept as %3.")
              .arg(left.file, found.why, aside));
      continue;
    }
    const QString name = found.path.isEmpty()
                             ? QCoreApplication::translate("brivo::Document", "Untitled")
                             : QFileInfo(found.path).fileName();
    const QString time =
        QLocale().toString(QDateTime::fromMSecsSinceEpoch(found.takenAt), QLocale::ShortFormat);
    const QString question =
        QCoreApplication::translate("brivo::Recovery",
                                    "Brivo was closed without saving %1 (%2). Recover it?")
            .arg(name, time);
    if (!prompts.AskRecover(&frame_, question)) {
      RecoveryFolder::Forget(left);
      continue;
    }
    CBrivoView* view = frame_.ActiveView();
    const DibStore& store = *found.store;
    if (!view->ImportImage(&store.Info(), store.Bits(), &why, store.Layout())) {
      // Kept where it is for another try.
      prompts.ShowError(
          &frame_,
          QCoreApplication::translate("brivo::Recovery", "Cannot recover %1: %2.").arg(name, why));
      return false;
    }
    doc_.Files().AdoptUnsaved(found.path, found.format);
    // The picture is in this process's own file before the old one goes.
    if (writer_) {
      // Without a writer this process has no recovery file of its own to hold the picture, so the
      // old one stays.
      Flush();
      RecoveryFolder::Forget(left);
    }
    return true;
  }
  return false;
}

}  // namespace brivo
