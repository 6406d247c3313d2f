/*
 * Exercises the platform file functions on real objects in a temporary folder and on Linux
 * pseudo-files: telling what a path names, reading a regular file under a size limit, and
 * replacing a file's content. Each test builds its own folder, makes what it needs through Put or
 * a system call, and then compares the returned FileFault, the bytes and the state on disk.
 * Reading is tried both whole and in pieces with the same limits, so that the two ways must agree.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/FileReplace.h"
#include "platform/RegularFile.h"
#include "platform/UniqueFd.h"

namespace brivo {
namespace {

using Bytes = std::vector<std::uint8_t>;

// System calls such as mkfifo and symlink take bytes, not a QString. The returned array lives to
// the end of the full expression, so constData() on it may be passed straight into a call but not
// kept.
QByteArray Native(const QString& path) {
  return QFile::encodeName(path);
}

// The content is written as it stands, without text translation. A failed ASSERT leaves only this
// helper; the calling test goes on.
void Put(const QString& path, const Bytes& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
  ASSERT_EQ(f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size())),
            static_cast<qint64>(bytes.size()));
}

// Every kind of thing a path can name, and nothing at all.
TEST(RegularFile, TellsWhatAPathNames) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString file = dir.filePath("file");
  Put(file, {1});
  const QString pipe = dir.filePath("pipe");
  ASSERT_EQ(::mkfifo(Native(pipe).constData(), 0600), 0);
  const QString socket = dir.filePath("socket");
  // Binding is enough to make the socket's entry in the folder; nothing needs to listen on it.
  const UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM, 0));
  ASSERT_TRUE(fd);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The address starts zeroed and the copy stops one byte short, so the path is terminated even
  // when strncpy fills all it may.
  std::strncpy(address.sun_path, Native(socket).constData(), sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  // The link names the folder itself, so the kFolder expected below shows that links are followed.
  ASSERT_EQ(::symlink(Native(dir.path()).constData(), Native(dir.filePath("link")).constData()), 0);
  struct Case {
    QString path;
    std::optional<FileKind> kind;
  };
  const Case cases[] = {
      {file, FileKind::kRegular},
      {dir.path(), FileKind::kFolder},
      {pipe, FileKind::kPipe},
      {socket, FileKind::kSocket},
      {"/dev/null", FileKind::kDevice},
      {dir.filePath("link"), FileKind::kFolder},
      {dir.filePath("none"), std::nullopt},
      {QString(), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    EXPECT_EQ(KindOfPath(c.path), c.kind);
    // Both ways of reading must refuse these and report the kind found. Nothing writes to the
    // pipe, so an open that waits for a writer would hang here instead of failing.
    if (c.kind && *c.kind != FileKind::kRegular) {
      ByteBuffer read;
      const FileFault fault = ReadRegularFile(c.path, 1000, &read);
      EXPECT_EQ(fault.cause, FileFault::Cause::kNotAFile);
      EXPECT_EQ(fault.kind, *c.kind);
      RegularFileReader reader;
      const FileFault refused = reader.Open(c.path, 1000);
      EXPECT_EQ(refused.cause, FileFault::Cause::kNotAFile);
      EXPECT_EQ(refused.kind, *c.kind);
    }
  }
}

// A file is read whole up to the limit and refused unread beyond it; a
// pseudo-file whose size says 0 is read to its end under the same limit.
// Read a piece at a time, the same: the content and then 0, the limit held
// at Open for a file and as the bytes come for a pseudo-file.
TEST(RegularFile, ReadsWholeOrInPiecesUpToTheLimit) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("file");
  Bytes content(100);
  // The cast wraps, so byte 86 holds 258 - 256 = 2. As 3 shares no factor with 256, the hundred
  // bytes all differ, and a shifted or repeated piece shows.
  for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<std::uint8_t>(i * 3);
  Put(path, content);
  ByteBuffer read;
  // The limit is inclusive: 100 bytes pass with a limit of 100 and fail with 99.
  ASSERT_TRUE(ReadRegularFile(path, 100, &read).ok());
  EXPECT_EQ(read, content);
  ByteBuffer refused;
  EXPECT_EQ(ReadRegularFile(path, 99, &refused).cause, FileFault::Cause::kTooLarge);
  EXPECT_TRUE(refused.empty());

  ByteBuffer status;
  ASSERT_TRUE(ReadRegularFile("/proc/self/status", 1 << 20, &status).ok());
  EXPECT_NE(std::string(status.begin(), status.end()).find("\nVmRSS:"), std::string::npos);
  EXPECT_EQ(ReadRegularFile("/proc/self/status", 10, &status).cause, FileFault::Cause::kTooLarge);

  const FileFault missing = ReadRegularFile(dir.filePath("none"), 100, &read);
  EXPECT_EQ(missing.cause, FileFault::Cause::kSystem);
  EXPECT_EQ(missing.error, ENOENT);

  // Drains `reader` seven bytes at a time.
  const auto drain = [](RegularFileReader& reader) {
    // Takes 100 bytes as fourteen pieces of 7 and one of 2, and stops at the first 0. A 0 also
    // comes when the reader fails midway, so Fault() has to be looked at after draining.
    Bytes all;
    std::uint8_t piece[7];
    while (const std::size_t got = reader.Read(piece, sizeof piece))
      all.insert(all.end(), piece, piece + got);
    return all;
  };
  RegularFileReader reader;
  ASSERT_TRUE(reader.Open(path, 100).ok());
  EXPECT_EQ(drain(reader), content);
  EXPECT_TRUE(reader.Fault().ok());
  EXPECT_EQ(reader.BytesRead(), 100);
  EXPECT_EQ(reader.Size(), 100);
  EXPECT_EQ(RegularFileReader().Open(path, 99).cause, FileFault::Cause::kTooLarge);

  RegularFileReader pseudo;
  ASSERT_TRUE(pseudo.Open("/proc/self/status", 1 << 20).ok());
  const Bytes text = drain(pseudo);
  EXPECT_NE(std::string(text.begin(), text.end()).find("\nVmRSS:"), std::string::npos);
  RegularFileReader limited;
  ASSERT_TRUE(limited.Open("/proc/self/status", 10).ok()) << "its size says 0";
  // Bytes up to the limit may be handed out before the fault is known, so only an upper bound is
  // checked.
  EXPECT_LE(drain(limited).size(), 10u);
  EXPECT_EQ(limited.Fault().cause, FileFault::Cause::kTooLarge);

  const FileFault missingPiece = RegularFileReader().Open(dir.filePath("none"), 100);
  EXPECT_EQ(missingPiece.cause, FileFault::Cause::kSystem);
  EXPECT_EQ(missingPiece.error, ENOENT);
}

// A symbolic link stays a link to the file it names, and that file gets the
// new content; a new file takes the user's usual mode.
TEST(FileReplace, ReplacesTheFileALinkNamesAndMakesNewOnes) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString target = dir.filePath("target");
  const QString link = dir.filePath("link");
  Put(target, Bytes(50, 1));
  // A relative target is resolved against the link's own folder, whatever the working directory
  // is.
  ASSERT_EQ(::symlink("target", Native(link).constData()), 0);
  const Bytes fresh = {7, 8, 9};
  // The content is given as {7} and {8, 9}, to be written in that order. The spans only view
  // `fresh`, which has to outlive them.
  const std::span<const std::uint8_t> pieces[] = {std::span(fresh).first(1),
                                                  std::span(fresh).subspan(1)};
  ASSERT_TRUE(ReplaceFileContent(link, pieces).ok());
  struct stat st {};
  // lstat looks at the link itself, where stat would follow it to the target.
  ASSERT_EQ(::lstat(Native(link).constData(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ByteBuffer read;
  ASSERT_TRUE(ReadRegularFile(target, 100, &read).ok());
  EXPECT_EQ(read, fresh);

  // The mask belongs to the whole process. With 022 a file asked for as 0666 comes out as 0644
  // wherever the test runs. The check before the mask is put back is an EXPECT, so a failure
  // cannot skip the restoring.
  const mode_t mask = ::umask(022);
  const QString made = dir.filePath("made");
  EXPECT_TRUE(ReplaceFileContent(made, pieces).ok());
  ::umask(mask);
  ASSERT_EQ(::stat(Native(made).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u);
  // Also shows that replacing left no further visible entry in the folder.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
            (QStringList{"link", "made", "target"}));

  const FileFault folder = ReplaceFileContent(dir.path(), pieces);
  EXPECT_EQ(folder.cause, FileFault::Cause::kNotAFile);
  EXPECT_EQ(folder.kind, FileKind::kFolder);
}

}  // namespace
}  // namespace brivo
