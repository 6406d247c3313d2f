#pragma once

#include <QString>
#include <QStringList>

namespace brivo {

// The pictures last opened or saved, most recent first, without
// duplicates, kept between runs in the program's settings. Every instance
// reads and writes the same list, so a second window or run sees the first
// one's.
class RecentFiles {
 public:
  static constexpr int kMaxFiles = 8;

  QStringList Paths() const;
  // `path` moves to the front (as an absolute path); the oldest past the
  // limit goes.
  void Add(const QString& path);
  void Remove(const QString& path);
};

// A recent file as a menu shows it: its number as the key ("&1 ") and the
// path with the home folder as "~" and, past `maxLength` characters, the
// folders between the first and the file's own replaced by "…".
QString RecentFileCaption(int index, const QString& path, int maxLength = 48);

}  // namespace brivo
