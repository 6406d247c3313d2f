/*
 * Keeps a most-recent-first list of file paths in QSettings and builds numbered captions for them.
 * Nothing is cached: Add and Remove read the stored list through Paths(), change it and write it
 * back.
 */
#include "settings/RecentFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace brivo {
namespace {

const QString kKey = QStringLiteral("RecentFiles/paths");

QString Absolute(const QString& path) {
  return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

void Store(const QStringList& paths) {
  QSettings settings;
  settings.setValue(kKey, paths);
  settings.sync();
}

}  // namespace

QStringList RecentFiles::Paths() const {
  QStringList paths = QSettings().value(kKey).toStringList();
  // A list edited by hand may hold anything.
  paths.removeAll(QString());
  paths.removeDuplicates();
  return paths.mid(0, kMaxFiles);
}

void RecentFiles::Add(const QString& path) {
  const QString absolute = Absolute(path);
  QStringList paths = Paths();
  // Removed first, so a file added again moves to the front instead of appearing twice.
  paths.removeAll(absolute);
  paths.prepend(absolute);
  Store(paths.mid(0, kMaxFiles));
}

void RecentFiles::Remove(const QString& path) {
  QStringList paths = Paths();
  if (paths.removeAll(Absolute(path)) > 0) Store(paths);
}

QString RecentFileCaption(int index, const QString& path, int maxLength) {
  QString shown = QDir::toNativeSeparators(path);
  const QString home = QDir::toNativeSeparators(QDir::homePath());
  // The separator keeps /home/me from matching /home/media; a home of just / is left as it is.
  if (home.size() > 1 && shown.startsWith(home + QDir::separator())) {
    shown = QStringLiteral("~") + shown.mid(home.size());
  }
  const QString sep = QDir::separator();
  QStringList folders = shown.split(sep);
  // With a short limit, ~/a/b/c.png becomes ~/…/b/c.png and then, if still too long, ~/…/c.png.
  if (shown.size() > maxLength && folders.size() > 2) {
    // The outer folders go first; the first part and the file's name stay.
    const QString first = folders.takeFirst();
    const QString name = folders.takeLast();
    const auto joined = [&] {
      return QStringList{first, QStringLiteral("…")}.join(sep) + sep +
             (folders.isEmpty() ? name : folders.join(sep) + sep + name);
    };
    while (!folders.isEmpty() && joined().size() > maxLength) folders.removeFirst();
    shown = joined();
  }
  // An ampersand in a name is shown, not taken as a key.
  shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
  // Both arguments are put in at one go, so a %1 in a file name is not replaced.
  return QStringLiteral("&%1 %2").arg(QString::number(index + 1), shown);
}

}  // namespace brivo
