// A picture with alpha is shown over a light checkerboard where it is
// transparent, and what is drawn on it is opaque in the file saved.
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include "AppFixture.h"
#include "platform/Checkerboard.h"
#include "res/ResourceIds.h"

namespace brivo::testing {
namespace {

constexpr int kWidth = 48;
constexpr int kHeight = 16;
constexpr ColorRef kInk = Rgb(200, 40, 10);

// Debian's interpreter, which python3-pil installs for.
QString Python(const QString& script, const QStringList& args) {
  QProcess p;
  p.start("/usr/bin/python3", QStringList{"-c", script} + args);
  if (!p.waitForFinished(60000) || p.exitCode() != 0) {
    ADD_FAILURE() << "python failed: " << p.readAllStandardError().toStdString();
    return {};
  }
  return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// Columns 0-15 transparent, 16-31 half (alpha 128), 32-47 opaque, all in kInk.
void WriteRgbaPng(const QString& path) {
  Python(R"py(
import sys
from PIL import Image
im = Image.new("RGBA", (48, 16))
for y in range(16):
    for x in range(48):
        im.putpixel((x, y), (200, 40, 10, 0 if x < 16 else 128 if x < 32 else 255))
im.save(sys.argv[1])
)py",
         {path});
}

std::uint32_t Board(int x, int y) {
  return (x / kCheckerSquare + y / kCheckerSquare) % 2 == 0 ? 0xffffffffu : 0xffccccccu;
}

std::uint32_t Blend(ColorRef c, std::uint32_t board, int alpha) {
  const auto mix = [&](int colour, int boardLevel) {
    return static_cast<std::uint32_t>((colour * alpha + boardLevel * (255 - alpha) + 127) / 255);
  };
  const int level = static_cast<int>(board & 0xff);
  return 0xff000000u | mix(RedOf(c), level) << 16 | mix(GreenOf(c), level) << 8 |
         mix(BlueOf(c), level);
}

class Transparency : public BrivoFixture {
 protected:
  QTemporaryDir dir;
};

TEST_F(Transparency, ShowsOverACheckerboardOfEightScreenPixelsAtEveryZoom) {
  StartBrivo();
  const QString png = dir.filePath("alpha.png");
  WriteRgbaPng(png);
  ASSERT_TRUE(app.Document()->Files().OpenPath(png));
  ASSERT_TRUE(view->ImageSurface()->HasAlpha());
  for (unsigned zoom : {1u, 2u, 4u}) {
    SCOPED_TRACE(zoom);
    SetZoom(zoom);
    const Surface& w = Window();
    const Point s = view->m_ptScroll;
    const int z = static_cast<int>(zoom);
    const Rect shown =
        Rect{0, 0, kWidth * z, kHeight * z}.Offset(-s.x, -s.y).Intersected(w.Bounds());
    ASSERT_FALSE(shown.IsEmpty());
    for (int y = shown.top; y < shown.bottom; ++y) {
      for (int x = shown.left; x < shown.right; ++x) {
        const int column = (x + s.x) / z;
        const int alpha = column < 16 ? 0 : column < 32 ? 128 : 255;
        ASSERT_EQ(w.Row(y)[x], Blend(kInk, Board(x + s.x, y + s.y), alpha))
            << x << ", " << y << " alpha " << alpha;
      }
    }
  }
  // Below 100 % each screen pixel averages picture pixels of one alpha band
  // (16 columns wide), so it shows that band's blend over the board.
  for (int den : {2, 4, 8}) {
    SCOPED_TRACE(den);
    SetZoomLevel({1, den});
    const Surface& w = Window();
    const Point s = view->m_ptScroll;
    const Rect shown =
        Rect{0, 0, kWidth / den, kHeight / den}.Offset(-s.x, -s.y).Intersected(w.Bounds());
    ASSERT_FALSE(shown.IsEmpty());
    for (int y = shown.top; y < shown.bottom; ++y) {
      for (int x = shown.left; x < shown.right; ++x) {
        const int column = (x + s.x) * den;
        const int alpha = column < 16 ? 0 : column < 32 ? 128 : 255;
        ASSERT_EQ(w.Row(y)[x], Blend(kInk, Board(x + s.x, y + s.y), alpha))
            << x << ", " << y << " alpha " << alpha;
      }
    }
  }
  SetZoom(4);
  // The grey around the picture is not part of it.
  const Surface& w = Window();
  EXPECT_EQ(w.PixelAt(kWidth * 4 + 2, 2), kGrey);
}

TEST_F(Transparency, WhatIsDrawnIsOpaqueAndTheRestKeepsItsAlphaInTheFileSaved) {
  StartBrivo();
  const QString png = dir.filePath("alpha.png");
  WriteRgbaPng(png);
  ASSERT_TRUE(app.Document()->Files().OpenPath(png));
  // A black pencil line along row 5 across all three parts, and a point in
  // the colour the transparent part already has.
  PencilLine(kBlack, {2, 5}, {45, 5});
  Settings().m_crColor = kInk;
  view->OnLButtonDown({3, 9});
  view->OnLButtonUp({3, 9});
  ASSERT_EQ(Window().Row(5)[10], 0xff000000u) << "the line shows in black";
  ASSERT_EQ(Window().Row(9)[3], ToPixel(kInk));
  const QString bmp = dir.filePath("saved.bmp");
  prompts->saveNames = {bmp};
  ASSERT_TRUE(frame->Router().Dispatch(ids::ID_FILE_SAVE_AS));
  ASSERT_TRUE(prompts->errors.empty()) << prompts->errors.front().toStdString();
  const QString seen = Python(R"py(
import sys
from PIL import Image
im = Image.open(sys.argv[1])
print(im.mode, *(",".join(map(str, im.getpixel((x, y)))) for x, y in
      [(10, 5), (20, 5), (40, 5), (3, 9), (10, 2), (20, 2), (40, 2), (3, 10)]))
)py",
                              {bmp});
  EXPECT_EQ(seen,
            "RGBA 0,0,0,255 0,0,0,255 0,0,0,255 200,40,10,255 "
            "200,40,10,0 200,40,10,128 200,40,10,255 200,40,10,0");
  // Undo takes the drawing back to the transparent pixels as they were.
  ASSERT_TRUE(frame->Router().Dispatch(ids::ID_EDIT_UNDO));
  ASSERT_TRUE(frame->Router().Dispatch(ids::ID_EDIT_UNDO));
  const Surface& w = Window();
  EXPECT_EQ(w.Row(5 - view->m_ptScroll.y)[10 - view->m_ptScroll.x], Blend(kInk, Board(10, 5), 0));
}

}  // namespace
}  // namespace brivo::testing
