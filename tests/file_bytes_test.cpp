// Whole files read and written in one step: only a regular file is read, a
// save keeps what the file was, and a failed save says why and leaves the
// old content whole.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdint>
#include <future>
#include <string>
#include <vector>

#include "FileSizeLimit.h"
#include "files/FileBytes.h"

namespace brivo {
namespace {

using Bytes = std::vector<std::uint8_t>;

QByteArray Native(const QString& path) {
  return QFile::encodeName(path);
}

Bytes Content(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray raw = f.readAll();
  return Bytes(raw.begin(), raw.end());
}

void Put(const QString& path, const Bytes& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
  ASSERT_EQ(f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size())),
            static_cast<qint64>(bytes.size()));
}

struct stat StatOf(const QString& path) {
  struct stat st {};
  EXPECT_EQ(::stat(Native(path).constData(), &st), 0) << path.toStdString();
  return st;
}

QStringList Entries(const QTemporaryDir& dir) {
  return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
}

// A pipe would block the open for good and a device give bytes without end:
// both are refused by what they are before a byte is read.
TEST(FileBytes, RefusesWhatIsNotARegularFileByWhatItIs) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString pipe = dir.filePath("pipe.bmp");
  ASSERT_EQ(::mkfifo(Native(pipe).constData(), 0600), 0);
  ASSERT_TRUE(QDir(dir.path()).mkdir("folder.bmp"));
  struct Case {
    QString path;
    std::string why;
  };
  const Case cases[] = {
      {pipe, "it is a named pipe"},
      {"/dev/zero", "it is a device"},
      {"/dev/urandom", "it is a device"},
      {dir.filePath("folder.bmp"), "it is a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    ByteBuffer read;
    QString error;
    auto reading =
        std::async(std::launch::async, [&] { return ReadFileBytes(c.path, &read, &error); });
    if (reading.wait_for(std::chrono::seconds(30)) == std::future_status::timeout) {
      ADD_FAILURE() << "still reading after 30 s";
      // A writer that comes and goes lets an open blocked on the pipe return.
      const int fd = ::open(Native(c.path).constData(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) ::close(fd);
    }
    EXPECT_FALSE(reading.get());
    EXPECT_EQ(error.toStdString(), c.why);
  }
}

// A save keeps the file's mode, owner and group, and every hard link to the
// file sees the new content. Root gives the file to another owner and group
// first; anyone else keeps their own.
TEST(FileBytes, ASaveKeepsModeOwnerGroupAndEveryLink) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("picture.bmp");
  const QString link = dir.filePath("link.bmp");
  const bool root = ::geteuid() == 0;
  const uid_t owner = root ? 65534 : ::geteuid();
  const gid_t group = root ? 65534 : ::getegid();
  Put(path, Bytes(3000, 1));
  ASSERT_EQ(::chown(Native(path).constData(), owner, group), 0);
  std::vector<mode_t> modes = {0640, 0604, 0600};
  // Only root may write a file that says no one may.
  if (root) modes.push_back(0444);
  int round = 0;
  for (const mode_t mode : modes) {
    for (const bool linked : {false, true}) {
      SCOPED_TRACE(::testing::Message() << std::oct << mode << (linked ? ", two links" : ""));
      ASSERT_EQ(::chmod(Native(path).constData(), mode), 0);
      if (linked) {
        ASSERT_EQ(::link(Native(path).constData(), Native(link).constData()), 0);
      }
      ++round;
      const Bytes fresh(1000 + 700 * (round % 5), static_cast<std::uint8_t>(round));
      QString error;
      ASSERT_TRUE(WriteFileAtomically(path, fresh, &error)) << error.toStdString();
      const struct stat st = StatOf(path);
      EXPECT_EQ(st.st_mode & 07777, mode);
      EXPECT_EQ(st.st_uid, owner);
      EXPECT_EQ(st.st_gid, group);
      EXPECT_EQ(Content(path), fresh);
      if (linked) {
        EXPECT_EQ(st.st_nlink, 2u);
        EXPECT_EQ(Content(link), fresh);
        EXPECT_EQ(Entries(dir), (QStringList{"link.bmp", "picture.bmp"}));
        ASSERT_EQ(::unlink(Native(link).constData()), 0);
      } else {
        EXPECT_EQ(Entries(dir), QStringList{"picture.bmp"});
      }
    }
  }
}

// A save that fails part way says why in plain words, and the old content
// stays whole under every name the file has, with nothing left beside it.
TEST(FileBytes, AFailedSaveSaysWhyAndLeavesTheOldContentWhole) {
  for (const bool linked : {false, true}) {
    SCOPED_TRACE(linked ? "two links" : "one link");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("picture.bmp");
    const QString link = dir.filePath("link.bmp");
    Bytes old(3000);
    for (std::size_t i = 0; i < old.size(); ++i) old[i] = static_cast<std::uint8_t>(i * 7);
    Put(path, old);
    if (linked) {
      ASSERT_EQ(::link(Native(path).constData(), Native(link).constData()), 0);
    }
    const QStringList before = Entries(dir);
    QString error;
    bool saved = true;
    {
      const FileSizeLimit limit(5000);
      saved = WriteFileAtomically(path, Bytes(20000, 0x5a), &error);
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(error.toStdString(), "cannot be written: File too large");
    EXPECT_EQ(Content(path), old);
    if (linked) {
      EXPECT_EQ(Content(link), old);
    }
    EXPECT_EQ(Entries(dir), before);
  }
}

}  // namespace
}  // namespace brivo
