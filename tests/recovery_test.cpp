// The recovery file: its format against damage, the writer, the folder's
// locks, and the program keeping, removing and offering recovered pictures.
#include <sys/file.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdint>
#include <cstring>

#include "AppFixture.h"
#include "app/CBrivoDoc.h"
#include "app/RecoveryKeeper.h"
#include "files/BmpFormat.h"
#include "files/FileBytes.h"
#include "files/RecoveryFile.h"
#include "files/RecoverySnapshot.h"
#include "picture/DeltaCodec.h"
#include "picture/PictureTiles.h"
#include "res/ResourceIds.h"

namespace brivo::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A 300 x 200 8-bit picture (3 x 2 tiles) of a pattern, as a whole state.
RecoveryState PatternState() {
  RecoveryState state;
  state.whole = true;
  state.info = NewPictureHeader(300, 200, 8);
  state.info.bmiHeader.biClrUsed = 256;
  for (int i = 0; i < 256; ++i)
    state.info.bmiColors[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                               static_cast<std::uint8_t>(i * 7), 0};
  state.colorCount = 256;
  state.layout.topDown = true;
  state.pixels.resize(static_cast<std::size_t>(RowStride(300, 8)) * 200);
  for (std::size_t i = 0; i < state.pixels.size(); ++i)
    state.pixels[i] = static_cast<std::uint8_t>(i * 31 / 7);
  state.path = "/pictures/photo.png";
  state.format = {PictureFormat::kPng, false, 0};
  state.takenAt = 1'700'000'000'000;
  return state;
}

// Tile `tile` of `store` filled with `value`, as a partial state.
RecoveryState TileState(const DibStore& store, int tile, std::uint8_t value, std::int64_t at) {
  RecoveryState state;
  state.tiles.push_back({tile, Bytes(PictureTiles(store).TileBytes(tile), value)});
  state.path = "/pictures/photo.png";
  state.format = {PictureFormat::kPng, true, 0};
  state.takenAt = at;
  return state;
}

Bytes Concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

RecoveredPicture Decode(const Bytes& bytes) {
  return DecodeRecovery(bytes.data(), bytes.size());
}

Bytes StoreBytes(const DibStore& store) {
  return {store.Bits(), store.Bits() + store.BitsSize()};
}

TEST(RecoveryFile, GivesBackTheLastCommittedStateAndRefusesDamage) {
  DeltaCodec codec;
  const RecoveryState base = PatternState();
  const Bytes head = EncodeRecoveryBase(base, codec);
  const RecoveredPicture first = Decode(head);
  ASSERT_TRUE(first.store) << first.why.toStdString();
  EXPECT_EQ(StoreBytes(*first.store), base.pixels);
  EXPECT_EQ(first.store->Layout(), base.layout);
  EXPECT_EQ(first.store->BitCount(), 8);
  EXPECT_EQ(std::memcmp(first.store->Info().bmiColors, base.info.bmiColors, 1024), 0);
  EXPECT_EQ(first.path, QStringLiteral("/pictures/photo.png"));
  EXPECT_EQ(first.format.format, PictureFormat::kPng);
  EXPECT_FALSE(first.format.grey);
  EXPECT_EQ(first.takenAt, base.takenAt);

  // Two appends: tile 4, then tile 1 and the time.
  const Bytes one = EncodeRecoveryAppend(TileState(*first.store, 4, 0xAB, base.takenAt + 1), codec);
  RecoveryState second = TileState(*first.store, 1, 0xCD, base.takenAt + 2);
  // Saved as a grey JPEG of a chosen quality, by then.
  second.format = {PictureFormat::kJpeg, true, 85};
  const Bytes two = EncodeRecoveryAppend(second, codec);
  const Bytes file = Concat(Concat(head, one), two);
  const RecoveredPicture last = Decode(file);
  ASSERT_TRUE(last.store) << last.why.toStdString();
  Bytes expected = base.pixels;
  {
    auto model = DibStore::Create(base.info, 256, nullptr, base.layout);
    std::memcpy(model->Bits(), expected.data(), expected.size());
    const PictureTiles tiles(*model);
    tiles.CopyIn(*model, 4, Bytes(tiles.TileBytes(4), 0xAB).data());
    tiles.CopyIn(*model, 1, Bytes(tiles.TileBytes(1), 0xCD).data());
    expected = StoreBytes(*model);
  }
  EXPECT_EQ(StoreBytes(*last.store), expected);
  EXPECT_EQ(last.takenAt, base.takenAt + 2);
  EXPECT_EQ(last.format.format, PictureFormat::kJpeg);
  EXPECT_TRUE(last.format.grey);
  EXPECT_EQ(last.format.jpegQuality, 85);

  // An append cut short leaves the state before it; a base cut short, a
  // changed byte anywhere or a file of another kind is refused with a reason.
  const RecoveredPicture cutAppend = Decode(Bytes(file.begin(), file.end() - 3));
  ASSERT_TRUE(cutAppend.store);
  EXPECT_EQ(cutAppend.takenAt, base.takenAt + 1);
  for (const std::size_t keep :
       {std::size_t{0}, std::size_t{5}, std::size_t{12}, head.size() / 2, head.size() - 1}) {
    const RecoveredPicture cut = Decode(Bytes(file.begin(), file.begin() + keep));
    EXPECT_FALSE(cut.store) << keep;
    EXPECT_FALSE(cut.why.isEmpty()) << keep;
  }
  for (const std::size_t at : {std::size_t{3}, std::size_t{20}, head.size() / 2,
                               head.size() + one.size() / 2, file.size() - 2}) {
    Bytes damaged = file;
    damaged[at] ^= 0x10;
    const RecoveredPicture r = Decode(damaged);
    EXPECT_FALSE(r.store) << at;
    EXPECT_FALSE(r.why.isEmpty()) << at;
  }
  EXPECT_EQ(Decode(Bytes(head.begin(), head.begin() + 12)).why, QStringLiteral("it is cut short"));
}

// The fuzzing seeds are written by a script of their own, not by this
// writer: the reader takes the format as it is specified, tiles included.
TEST(RecoveryFile, ReadsFilesWrittenElsewhere) {
  ByteBuffer bytes;
  ASSERT_TRUE(
      ReadFileBytes(QStringLiteral(BRIVO_SOURCE_DIR "/tests/fuzz/recovery-seeds/tiles24.recovery"),
                    &bytes, nullptr));
  const RecoveredPicture r = DecodeRecovery(bytes.data(), bytes.size());
  ASSERT_TRUE(r.store) << r.why.toStdString();
  EXPECT_EQ(r.store->Width(), 200);
  EXPECT_EQ(r.store->Height(), 140);
  EXPECT_EQ(r.store->BitCount(), 24);
  EXPECT_EQ(r.path, QStringLiteral("/tmp/a.png"));
  EXPECT_EQ(r.format.format, PictureFormat::kPng);
  EXPECT_EQ(r.format.jpegQuality, 0);
  EXPECT_EQ(r.takenAt, 1'700'000'000'001);
  const PictureTiles tiles(*r.store);
  Bytes tile(tiles.TileBytes(0));
  tiles.CopyOut(*r.store, 0, tile.data());
  EXPECT_EQ(tile, Bytes(tile.size(), 9));
  // Outside the tile, the base's pattern: byte i of the store is i * 7.
  const std::size_t last = r.store->BitsSize() - 1;
  EXPECT_EQ(r.store->Bits()[last], static_cast<std::uint8_t>(last * 7));
}

TEST(RecoveryWriter, ReplacesWholeAppendsTilesAndRemoves) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("1.recovery"));
  RecoveryWriter writer(path);
  EXPECT_TRUE(writer.NeedsWhole());
  const RecoveryState base = PatternState();
  writer.Write(base);
  writer.WaitUntilIdle();
  EXPECT_FALSE(writer.NeedsWhole());
  ByteBuffer bytes;
  ASSERT_TRUE(ReadFileBytes(path, &bytes, nullptr));
  const RecoveredPicture read = DecodeRecovery(bytes.data(), bytes.size());
  ASSERT_TRUE(read.store) << read.why.toStdString();
  EXPECT_EQ(QFileInfo(path).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);

  const RecoveryState tile = TileState(*read.store, 2, 7, base.takenAt + 5);
  writer.Write(tile);
  writer.WaitUntilIdle();
  ByteBuffer after;
  ASSERT_TRUE(ReadFileBytes(path, &after, nullptr));
  // Only the tile and a small frame around it were written.
  EXPECT_EQ(after.size(), bytes.size() + writer.LastWriteBytes());
  EXPECT_LE(writer.LastWriteBytes(), tile.tiles[0].bytes.size() + 128);
  EXPECT_EQ(DecodeRecovery(after.data(), after.size()).takenAt, base.takenAt + 5);

  writer.Remove();
  writer.WaitUntilIdle();
  EXPECT_FALSE(QFileInfo::exists(path));
  EXPECT_TRUE(writer.NeedsWhole());
  // An append with nothing to append to writes nothing.
  writer.Write(tile);
  writer.WaitUntilIdle();
  EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(RecoveryFolder, LeavesFilesOfRunningProcessesAlone) {
  QTemporaryDir dir;
  RecoveryFolder folder(dir.path());
  ASSERT_TRUE(folder.Claim());
  const QString own = QString::number(::getpid()) + u'.';
  EXPECT_TRUE(QFileInfo(folder.OwnFile()).fileName().startsWith(own));
  auto touch = [&](const QString& name) {
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  };
  // Three other processes, whatever this one's number: one runs (its lock
  // is held), one ended (its lock is free), one left no lock.
  const auto other = [](int k) { return QString::number(std::int64_t{::getpid()} + k); };
  const QString runs = other(1);
  const QString ended = other(2);
  const QString noLock = other(3);
  touch(runs + QStringLiteral(".recovery"));
  touch(ended + QStringLiteral(".recovery"));
  touch(noLock + QStringLiteral(".recovery"));
  touch(ended + QStringLiteral(".lock"));
  const QByteArray running = QFile::encodeName(dir.filePath(runs + QStringLiteral(".lock")));
  UniqueFd held(::open(running.constData(), O_RDWR | O_CREAT, 0600));
  ASSERT_EQ(::flock(held.get(), LOCK_EX | LOCK_NB), 0);
  // A file of this process's number was left by one before it.
  touch(QFileInfo(folder.OwnFile()).fileName());

  std::vector<RecoveryFolder::LeftBehind> left = folder.FindLeftBehind();
  QStringList others;
  int ours = 0;
  for (const auto& l : left) {
    const QString name = QFileInfo(l.file).fileName();
    if (name.startsWith(own)) {
      ++ours;
    } else {
      others << name;
    }
  }
  QStringList expected{ended + QStringLiteral(".recovery"), noLock + QStringLiteral(".recovery")};
  others.sort();
  expected.sort();
  EXPECT_EQ(ours, 1);
  EXPECT_EQ(others, expected) << others.join(u' ').toStdString();
  EXPECT_FALSE(QFileInfo::exists(folder.OwnFile()));
  // While this process holds them, another finds none of them.
  RecoveryFolder another(dir.path());
  EXPECT_EQ(another.FindLeftBehind().size(), 1u);  // the renamed one has no lock

  for (auto& l : left) {
    if (QFileInfo(l.file).fileName() == ended + QStringLiteral(".recovery")) {
      RecoveryFolder::Forget(l);
      EXPECT_FALSE(QFileInfo::exists(dir.filePath(ended + QStringLiteral(".recovery"))));
      EXPECT_FALSE(QFileInfo::exists(dir.filePath(ended + QStringLiteral(".lock"))));
    } else if (QFileInfo(l.file).fileName() == noLock + QStringLiteral(".recovery")) {
      const QString aside = RecoveryFolder::SetAside(l);
      EXPECT_TRUE(aside.endsWith(QStringLiteral(".damaged")));
      EXPECT_TRUE(QFileInfo::exists(aside));
    }
  }
  EXPECT_TRUE(QFileInfo::exists(dir.filePath(runs + QStringLiteral(".recovery"))));
  folder.Release();
  EXPECT_FALSE(QFileInfo::exists(folder.OwnFile()));
}

class RecoveryApp : public BrivoFixture {
 protected:
  void SetUp() override {
    qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));
    StartBrivo();
    keeper = app.Recovery();
    ASSERT_TRUE(keeper && keeper->Writer());
  }
  CBrivoDoc& Doc() { return *app.Document(); }
  QString Folder() const { return state.filePath(QStringLiteral("brivo")); }
  RecoveredPicture ReadOwn() const {
    ByteBuffer bytes;
    if (!ReadFileBytes(keeper->Folder().OwnFile(), &bytes, nullptr)) return {};
    return DecodeRecovery(bytes.data(), bytes.size());
  }
  void Stroke(int y) {
    frame->SelectTool(ID_TOOL_PENCIL);
    Press(10, y);
    Move(60, y);
    Release(60, y);
  }
  QTemporaryDir state;
  RecoveryKeeper* keeper = nullptr;
};

TEST_F(RecoveryApp, KeepsTheUnsavedPictureAndRemovesItOnceSaved) {
  QTemporaryDir files;
  const QString path = files.filePath(QStringLiteral("kept.bmp"));
  FillPicture(Rgb(255, 255, 255), 200, 150);
  ASSERT_TRUE(Doc().Files().WriteBmpFile(path));
  ASSERT_TRUE(Doc().Files().OpenPath(path));
  keeper->Flush();
  EXPECT_FALSE(QFileInfo::exists(keeper->Folder().OwnFile()));

  Stroke(20);
  ASSERT_TRUE(Doc().IsModified());
  // Not while the picture still changes from one tick to the next.
  keeper->Update();
  keeper->Writer()->WaitUntilIdle();
  EXPECT_FALSE(QFileInfo::exists(keeper->Folder().OwnFile()));
  keeper->Update();
  keeper->Writer()->WaitUntilIdle();
  RecoveredPicture kept = ReadOwn();
  ASSERT_TRUE(kept.store) << kept.why.toStdString();
  EXPECT_EQ(StoreBytes(*kept.store), StoreBytes(*view->ImageSurface()));
  EXPECT_EQ(kept.path, path);
  EXPECT_EQ(kept.format.format, PictureFormat::kBmp);

  // A second stroke appends its tiles only.
  Stroke(100);
  keeper->Flush();
  kept = ReadOwn();
  ASSERT_TRUE(kept.store);
  EXPECT_EQ(StoreBytes(*kept.store), StoreBytes(*view->ImageSurface()));
  EXPECT_LT(keeper->Writer()->LastWriteBytes(), 2 * 128 * 128 * 3u);

  // Undo changes the picture too.
  frame->Router().Dispatch(ids::ID_EDIT_UNDO);
  keeper->Flush();
  EXPECT_EQ(StoreBytes(*ReadOwn().store), StoreBytes(*view->ImageSurface()));

  // The user's file was never touched; saving removes the recovery file.
  ByteBuffer user;
  ASSERT_TRUE(ReadFileBytes(path, &user, nullptr));
  frame->Router().Dispatch(ids::ID_FILE_SAVE);
  Doc().Files().WaitForSaves();
  ASSERT_FALSE(Doc().IsModified());
  keeper->Writer()->WaitUntilIdle();
  EXPECT_FALSE(QFileInfo::exists(keeper->Folder().OwnFile()));

  // New after a discarded change removes it too.
  Stroke(40);
  keeper->Flush();
  EXPECT_TRUE(QFileInfo::exists(keeper->Folder().OwnFile()));
  prompts->saveAnswers = {SaveChoice::Discard};
  frame->Router().Dispatch(ids::ID_FILE_NEW);
  keeper->Writer()->WaitUntilIdle();
  EXPECT_FALSE(QFileInfo::exists(keeper->Folder().OwnFile()));
}

TEST_F(RecoveryApp, OffersWhatAnEndedProcessLeft) {
  DeltaCodec codec;
  RecoveryState left = PatternState();
  QTemporaryDir files;
  left.path = QDir(files.path()).filePath(QStringLiteral("photo.png")).toStdString();
  const Bytes file = EncodeRecoveryBase(left, codec);
  auto place = [&](const QString& name, const Bytes& bytes) {
    QFile f(QDir(Folder()).filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
  };

  // Discard: the file goes, nothing changes.
  place(QStringLiteral("999991.recovery"), file);
  prompts->recoverAnswers = {false};
  EXPECT_FALSE(keeper->OfferRecovery());
  ASSERT_EQ(prompts->recoverQuestions.size(), 1u);
  EXPECT_TRUE(prompts->recoverQuestions[0].startsWith(
      QStringLiteral("Brivo was closed without saving photo.png (")));
  EXPECT_TRUE(prompts->recoverQuestions[0].endsWith(QStringLiteral("). Recover it?")));
  EXPECT_FALSE(QFileInfo::exists(QDir(Folder()).filePath(QStringLiteral("999991.recovery"))));
  EXPECT_FALSE(Doc().IsModified());

  // Cut short: reported, set aside, not asked about.
  place(QStringLiteral("999992.recovery"), Bytes(file.begin(), file.begin() + file.size() / 2));
  EXPECT_FALSE(keeper->OfferRecovery());
  ASSERT_EQ(prompts->errors.size(), 1u);
  EXPECT_TRUE(prompts->errors[0].contains(QStringLiteral("it is cut short")))
      << prompts->errors[0].toStdString();
  EXPECT_EQ(prompts->recoverQuestions.size(), 1u);
  EXPECT_EQ(QDir(Folder()).entryList({QStringLiteral("999992.recovery.*.damaged")}).size(), 1);

  // Recover: the picture back with its file and format, unsaved; Save
  // writes a PNG where it belongs.
  place(QStringLiteral("999993.recovery"), file);
  prompts->recoverAnswers = {true};
  EXPECT_TRUE(keeper->OfferRecovery());
  EXPECT_EQ(StoreBytes(*view->ImageSurface()), left.pixels);
  EXPECT_TRUE(Doc().IsModified());
  EXPECT_EQ(view->m_strPathName, QString::fromStdString(left.path));
  EXPECT_EQ(Doc().Files().FormatName(), QStringLiteral("PNG"));
  EXPECT_EQ(Doc().Title(), QStringLiteral("photo"));
  EXPECT_FALSE(QFileInfo::exists(QDir(Folder()).filePath(QStringLiteral("999993.recovery"))));
  // Its own file holds it before the old one went.
  EXPECT_EQ(StoreBytes(*ReadOwn().store), left.pixels);
  frame->Router().Dispatch(ids::ID_FILE_SAVE);
  Doc().Files().WaitForSaves();
  EXPECT_TRUE(prompts->errors.size() == 1 && prompts->saveNames.empty());
  EXPECT_FALSE(Doc().IsModified());
  QFile saved(QString::fromStdString(left.path));
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_TRUE(saved.read(8).startsWith("\x89PNG"));
}

}  // namespace
}  // namespace brivo::testing
