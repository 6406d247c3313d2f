// Running out of memory refuses the action that needed it, the picture and
// its history as they were, and the program goes on: every checked
// allocation of a stroke at zoom 4, of its edit and of opening a file fails
// in turn (AllocationGuard), twice in a row so that the history's giving up
// of its oldest edits is not enough.
#include <QFile>
#include <QTemporaryDir>

#include "OutOfMemoryFixture.h"
#include "files/BmpFormat.h"
#include "res/ResourceIds.h"

namespace brivo::testing {
namespace {

const QString kDrawRefused = QStringLiteral("Not enough memory to draw; the picture is unchanged");

ColorRef PatternColor(int x, int y) {
  return Rgb(x * 3 + 1, y * 2 + 1, 200);
}

class OutOfMemory : public OutOfMemoryFixture {
 protected:
  void Stroke(int y) {
    Press(20, y);
    Move(120, y + 40);
    Move(200, y + 10);
    Release(200, y + 10);
  }
};

TEST_F(OutOfMemory, AStrokeAtZoom4IsRefusedOrDrawnWholeWhicheverAllocationFails) {
  StartBrivo();
  ImportPicture(300, 200, PatternColor);
  SetZoom(4);
  frame->SelectTool(ID_TOOL_BRUSH);
  // A first stroke, for the history to have something to give up.
  Stroke(30);
  ASSERT_EQ(Doc().GetPicture().Edits().Count(), 1u);
  frame->Router().Dispatch(ids::ID_EDIT_UNDO);
  frame->Router().Dispatch(ids::ID_EDIT_REDO);
  const std::int64_t checks = ChecksOf([&] { Stroke(60); });
  frame->Router().Dispatch(ids::ID_EDIT_UNDO);
  ASSERT_GT(checks, 0);

  int refused = 0;
  for (std::int64_t n = 1; n <= checks; ++n) {
    SCOPED_TRACE(n);
    const Bytes before = PictureBytes();
    const std::size_t edits = Doc().GetPicture().Edits().Position();
    prompts->errors.clear();
    AllocationGuard::FailAt(n, 2);
    Stroke(60);
    AllocationGuard::FailAt(0);
    if (!prompts->errors.empty()) {
      ++refused;
      EXPECT_EQ(prompts->errors, std::vector<QString>{kDrawRefused});
      EXPECT_EQ(PictureBytes(), before);
      EXPECT_LE(Doc().GetPicture().Edits().Position(), edits);
      EXPECT_FALSE(Doc().GetPicture().Changing());
      EXPECT_EQ(WorkAgainstPicture(), std::nullopt);
    } else {
      // Drawn whole, one edit that takes it back exactly.
      EXPECT_NE(PictureBytes(), before);
      frame->Router().Dispatch(ids::ID_EDIT_UNDO);
      EXPECT_EQ(PictureBytes(), before);
    }
    // The program goes on: the next stroke draws and is undone.
    const Bytes now = PictureBytes();
    Stroke(100);
    EXPECT_NE(PictureBytes(), now);
    frame->Router().Dispatch(ids::ID_EDIT_UNDO);
    EXPECT_EQ(PictureBytes(), now);
  }
  EXPECT_GT(refused, 0);
}

// A large block lifted and moved: refused, the picture as it was, or moved
// whole as one edit.
TEST_F(OutOfMemory, MovingALargeSelectionIsRefusedOrDoneWhole) {
  StartBrivo();
  ImportPicture(230, 250, PatternColor);
  frame->SelectTool(ID_TOOL_SELECT);
  const auto move = [&] {
    Press(5, 5);
    Move(200, 200);
    Release(200, 200);
    Press(50, 50);
    Move(70, 60);
    Release(70, 60);
  };
  const std::int64_t checks = ChecksOf(move);
  frame->Router().Dispatch(ids::ID_EDIT_UNDO);
  frame->SelectTool(ID_TOOL_BRUSH);
  frame->SelectTool(ID_TOOL_SELECT);
  const Bytes before = PictureBytes();
  int refused = 0;
  for (std::int64_t n = 1; n <= checks; ++n) {
    SCOPED_TRACE(n);
    prompts->errors.clear();
    AllocationGuard::FailAt(n, 2);
    move();
    AllocationGuard::FailAt(0);
    // A tool change ends whatever is left of the selection.
    frame->SelectTool(ID_TOOL_BRUSH);
    // Each step the failures reach is refused on its own.
    refused += !prompts->errors.empty();
    for (const QString& error : prompts->errors) EXPECT_EQ(error, kDrawRefused);
    while (PictureBytes() != before && Doc().GetPicture().Edits().CanUndo())
      frame->Router().Dispatch(ids::ID_EDIT_UNDO);
    EXPECT_EQ(PictureBytes(), before);
    frame->SelectTool(ID_TOOL_SELECT);
  }
  EXPECT_GT(refused, 0);
}

TEST_F(OutOfMemory, OpeningIsRefusedWithThePictureAsItWas) {
  StartBrivo();
  ImportPicture(120, 90, PatternColor);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("big.bmp"));
  {
    BitmapInfo info = NewPictureHeader(400, 300);
    info.bmiHeader.biSizeImage = static_cast<std::uint32_t>(RowStride(400, 24) * 300);
    const Bytes pixels = Pixels24(400, 300, [](int x, int y) { return Rgb(x, y, 7); });
    const Bytes file = SerializeBmp(info, 0, pixels.data(), pixels.size());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char*>(file.data()), static_cast<qint64>(file.size()));
  }
  const Bytes before = PictureBytes();
  const std::int64_t checks = ChecksOf([&] { ASSERT_TRUE(Doc().Files().OpenPath(path)); });
  ASSERT_GT(checks, 0);
  int refused = 0;
  for (std::int64_t n = 1; n <= checks; ++n) {
    SCOPED_TRACE(n);
    ImportPicture(120, 90, PatternColor);
    prompts->errors.clear();
    AllocationGuard::FailAt(n, 2);
    const bool opened = Doc().Files().OpenPath(path);
    AllocationGuard::FailAt(0);
    if (opened) {
      EXPECT_EQ(view->ImageSurface()->Width(), 400);
      continue;
    }
    ++refused;
    ASSERT_EQ(prompts->errors.size(), 1u);
    EXPECT_TRUE(prompts->errors[0].startsWith(QStringLiteral("Cannot open ")));
    EXPECT_TRUE(prompts->errors[0].contains(QStringLiteral("not enough memory")))
        << prompts->errors[0].toStdString();
    EXPECT_EQ(PictureBytes(), before);
    EXPECT_FALSE(Doc().IsModified());
  }
  EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace brivo::testing
