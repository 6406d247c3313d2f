#include <gtest/gtest.h>

#include <QApplication>
#include <QGridLayout>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cmath>
#include <vector>

#include "platform/ArrowKeyGroup.h"
#include "platform/ArrowNavigation.h"
#include "platform/CommandButtons.h"
#include "platform/FocusMark.h"
#include "platform/FocusRing.h"
#include "platform/PixelArt.h"
#include "platform/UserPrompts.h"

namespace brivo {
namespace {

constexpr QRgb kBack = qRgb(90, 140, 30);

bool IsMarkColour(QRgb c) {
  return c == qRgb(0, 0, 0) || c == qRgb(255, 255, 255);
}

// Gives `w`'s window the keyboard, as a user's click on it would.
void Activate(QWidget& w) {
  w.show();
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

// The ring of one rectangle at every density: dots of whole device pixels,
// black and white by turns along it, nothing drawn inside or outside.
TEST(FocusMark, DotsTakeTurnsRoundTheRingInWholeDevicePixels) {
  for (qreal dpr : {1.0, 1.5, 2.0, 3.0}) {
    SCOPED_TRACE(dpr);
    const int dot = ArtScale(dpr);
    QImage image(QSize(30, 20) * dpr, QImage::Format_RGB32);
    image.fill(kBack);
    image.setDevicePixelRatio(dpr);
    {
      QPainter p(&image);
      DrawFocusMark(p, QRect(2, 3, 20, 12));
    }
    // The whole device pixels inside the rectangle, in whole dots.
    const int left = static_cast<int>(std::ceil(2 * dpr));
    const int top = static_cast<int>(std::ceil(3 * dpr));
    const int columns = (static_cast<int>(std::floor(22 * dpr)) - left) / dot;
    const int rows = (static_cast<int>(std::floor(15 * dpr)) - top) / dot;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const int cx = (x - left) / dot;
        const int cy = (y - top) / dot;
        const bool inRing = x >= left && y >= top && cx < columns && cy < rows &&
                            (cx == 0 || cy == 0 || cx == columns - 1 || cy == rows - 1);
        const QRgb c = image.pixel(x, y);
        if (!inRing) {
          ASSERT_EQ(c, kBack) << x << "," << y;
        } else {
          ASSERT_TRUE(IsMarkColour(c)) << x << "," << y;
          // A dot is one colour throughout.
          ASSERT_EQ(c, image.pixel(left + cx * dot, top + cy * dot)) << x << "," << y;
        }
      }
    }
    // Along the top, each dot differs from the next.
    for (int cx = 0; cx + 1 < columns; ++cx) {
      EXPECT_NE(image.pixel(left + cx * dot, top), image.pixel(left + (cx + 1) * dot, top)) << cx;
    }
  }
  EXPECT_EQ(FocusMarkWidth(1.0), 1);
  EXPECT_EQ(FocusMarkWidth(1.5), 2);
  EXPECT_EQ(FocusMarkWidth(2.0), 1);
}

// Round the whole ring, corners included, each dot differs from the one
// before; a paint clipped to two strips along its bottom and right edges
// (where scroll bars repaint) draws there exactly what the whole ring has,
// and nothing elsewhere.
TEST(FocusMark, DotsTakeTurnsAtTheCornersAndAClippedPaintDrawsOnlyItsPart) {
  for (qreal dpr : {1.0, 2.0, 3.0}) {
    for (const QSize size : {QSize(20, 12), QSize(1, 9), QSize(9, 1), QSize(2, 2), QSize(17, 3)}) {
      SCOPED_TRACE(
          QString("%1 at %2 x %3").arg(dpr).arg(size.width()).arg(size.height()).toStdString());
      const int dot = ArtScale(dpr);
      const auto draw = [&](const QRegion& clip) {
        QImage image(QSize(30, 20) * dpr, QImage::Format_RGB32);
        image.fill(kBack);
        image.setDevicePixelRatio(dpr);
        QPainter p(&image);
        if (!clip.isEmpty()) p.setClipRegion(clip);
        DrawFocusMark(p, QRect(QPoint(2, 3), size));
        return image;
      };
      const QImage whole = draw({});
      const int left = static_cast<int>(std::ceil(2 * dpr));
      const int top = static_cast<int>(std::ceil(3 * dpr));
      const int columns = (static_cast<int>(std::floor((2 + size.width()) * dpr)) - left) / dot;
      const int rows = (static_cast<int>(std::floor((3 + size.height()) * dpr)) - top) / dot;
      std::vector<QPoint> ring;
      for (int c = 0; c < columns; ++c) ring.emplace_back(c, 0);
      for (int r = 1; r < rows; ++r) ring.emplace_back(columns - 1, r);
      for (int c = columns - 2; c >= 0 && rows > 1; --c) ring.emplace_back(c, rows - 1);
      for (int r = rows - 2; r > 0 && columns > 1; --r) ring.emplace_back(0, r);
      for (std::size_t i = 0; i < ring.size(); ++i) {
        const QRgb c = whole.pixel(left + ring[i].x() * dot, top + ring[i].y() * dot);
        EXPECT_EQ(c, i % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0)) << i;
      }
      const QRegion strips = QRegion(0, 12, 30, 8) + QRegion(15, 0, 15, 12);
      const QImage part = draw(strips);
      for (int y = 0; y < part.height(); ++y) {
        for (int x = 0; x < part.width(); ++x) {
          const bool inside =
              strips.contains(QPoint(static_cast<int>(x / dpr), static_cast<int>(y / dpr)));
          ASSERT_EQ(part.pixel(x, y), inside ? whole.pixel(x, y) : kBack) << x << "," << y;
        }
      }
    }
  }
}

// The anchored ring: each dot's colour is its place's, black where column
// and row add to an even number; a ring grown right and down keeps its top
// and left dots, and a paint of part of it touches nothing else.
TEST(FocusMark, AnAnchoredRingKeepsItsDotsWhenItGrows) {
  for (qreal dpr : {1.0, 2.0, 3.0}) {
    SCOPED_TRACE(dpr);
    const int dot = ArtScale(dpr);
    const auto draw = [dpr](const QRect& ring, const QRect& clip) {
      QImage image(QSize(40, 30) * dpr, QImage::Format_RGB32);
      image.fill(kBack);
      image.setDevicePixelRatio(dpr);
      QPainter p(&image);
      DrawAnchoredFocusMark(p, ring, clip.isNull() ? QRegion(0, 0, 40, 30) : QRegion(clip));
      return image;
    };
    const QImage small = draw(QRect(2, 3, 20, 12), {});
    const QImage grown = draw(QRect(2, 3, 31, 19), {});
    const int left = static_cast<int>(std::ceil(2 * dpr));
    const int top = static_cast<int>(std::ceil(3 * dpr));
    const int columns = (static_cast<int>(std::floor(22 * dpr)) - left) / dot;
    const int rows = (static_cast<int>(std::floor(15 * dpr)) - top) / dot;
    for (int cx = 0; cx < columns; ++cx) {
      const QPoint at(left + cx * dot, top);
      EXPECT_EQ(small.pixel(at), cx % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0)) << cx;
      EXPECT_EQ(grown.pixel(at), small.pixel(at)) << cx;
    }
    for (int cy = 0; cy < rows; ++cy) {
      const QPoint at(left, top + cy * dot);
      EXPECT_EQ(grown.pixel(at), small.pixel(at)) << cy;
      EXPECT_TRUE(IsMarkColour(small.pixel(left + (columns - 1) * dot, top + cy * dot)));
    }
    EXPECT_EQ(small.pixel(left + dot, top + dot), kBack) << "inside the ring";
    // Clipped to its right edge, the top stays untouched.
    const QImage part = draw(QRect(2, 3, 20, 12), QRect(18, 0, 10, 30));
    EXPECT_EQ(part.pixel(left, top), kBack);
    EXPECT_EQ(part.pixel(left + (columns - 1) * dot, top + dot),
              small.pixel(left + (columns - 1) * dot, top + dot));
  }
}

// A standard control gets the ring over its own look while the keyboard is
// on it, and loses it when the keyboard leaves.
TEST(FocusRing, AControlShowsTheRingWhileItHasTheKeyboard) {
  QWidget window;
  auto* layout = new QGridLayout(&window);
  auto* first = new QToolButton(&window);
  first->setText(QStringLiteral("B"));
  first->setFocusPolicy(Qt::StrongFocus);
  auto* second = new QLineEdit(&window);
  layout->addWidget(first, 0, 0);
  layout->addWidget(second, 0, 1);
  ShowFocusRing(first);
  Activate(window);
  const auto corner = [&] {
    const QImage shot = first->grab().toImage();
    return shot.pixel(0, 0);
  };
  second->setFocus();
  QCoreApplication::processEvents();
  const QRgb without = corner();
  ASSERT_NE(without, qRgb(0, 0, 0));
  first->setFocus();
  QCoreApplication::processEvents();
  EXPECT_EQ(corner(), qRgb(0, 0, 0));
  second->setFocus();
  QCoreApplication::processEvents();
  EXPECT_EQ(corner(), without);
}

struct NeighbourCase {
  const char* layout;
  std::size_t from;
  Arrow arrow;
  std::optional<std::size_t> to;
};

// The tool bar's five rows of two, the brush picture's 3 x 3 cells and the
// line picture's four rows.
TEST(ArrowNavigation, AnArrowGoesToTheNearestItemBeyondInItsRowOrColumn) {
  std::vector<Rect> tools;
  for (int i = 0; i < 10; ++i) tools.push_back(Rect::FromSize(i % 2 * 24, i / 2 * 22, 23, 22));
  const std::vector<Rect> brush = {{0, 0, 15, 20},  {15, 0, 27, 20},  {27, 0, 40, 20},
                                   {0, 20, 15, 40}, {15, 20, 27, 40}, {27, 20, 40, 40},
                                   {0, 40, 15, 62}, {15, 40, 27, 62}, {27, 40, 40, 62}};
  const std::vector<Rect> lines = {
      {0, 0, 40, 15}, {0, 15, 40, 30}, {0, 30, 40, 43}, {0, 43, 40, 62}};
  // A wide item over two narrow ones, and one far off to the side.
  const std::vector<Rect> mixed = {
      {0, 0, 40, 10}, {0, 10, 20, 20}, {20, 10, 40, 20}, {100, 0, 110, 5}};
  const std::map<std::string, const std::vector<Rect>*> layouts = {
      {"tools", &tools}, {"brush", &brush}, {"lines", &lines}, {"mixed", &mixed}};
  const NeighbourCase cases[] = {
      {"tools", 5, Arrow::Left, 4},
      {"tools", 5, Arrow::Right, std::nullopt},
      {"tools", 5, Arrow::Down, 7},
      {"tools", 5, Arrow::Up, 3},
      {"tools", 0, Arrow::Up, std::nullopt},
      {"tools", 9, Arrow::Down, std::nullopt},
      {"tools", 6, Arrow::Right, 7},
      {"brush", 0, Arrow::Right, 1},
      {"brush", 1, Arrow::Down, 4},
      {"brush", 8, Arrow::Left, 7},
      {"brush", 2, Arrow::Right, std::nullopt},
      {"brush", 4, Arrow::Up, 1},
      {"brush", 6, Arrow::Up, 3},
      {"lines", 0, Arrow::Down, 1},
      {"lines", 2, Arrow::Up, 1},
      {"lines", 3, Arrow::Down, std::nullopt},
      {"lines", 1, Arrow::Left, std::nullopt},
      {"mixed", 2, Arrow::Up, 0},
      {"mixed", 0, Arrow::Down, 1},
      {"mixed", 0, Arrow::Right, 3},
      {"mixed", 2, Arrow::Right, 3},
      {"mixed", 1, Arrow::Right, 2},
      {"lines", 7, Arrow::Down, std::nullopt},
  };
  for (const NeighbourCase& c : cases) {
    EXPECT_EQ(ArrowNeighbour(*layouts.at(c.layout), c.from, c.arrow), c.to)
        << c.layout << " from " << c.from << " arrow " << static_cast<int>(c.arrow);
  }
  EXPECT_EQ(ArrowOfKey(Qt::Key_Left), Arrow::Left);
  EXPECT_EQ(ArrowOfKey(Qt::Key_Down), Arrow::Down);
  EXPECT_EQ(ArrowOfKey(Qt::Key_Tab), std::nullopt);
}

// Two line edits around a 2 x 2 group: Tab takes the group as one stop.
class ArrowGroup : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* grid = new QGridLayout(&window);
    grid->addWidget(before, 0, 0, 1, 2);
    for (int i = 0; i < 4; ++i) {
      buttons[i] = new QToolButton(&window);
      buttons[i]->setText(QString::number(i));
      grid->addWidget(buttons[i], 1 + i / 2, i % 2);
      group.Add(buttons[i]);
    }
    after = new QLineEdit(&window);
    grid->addWidget(after, 3, 0, 1, 2);
    Activate(window);
    before->setFocus();
  }
  static void Key(int key, Qt::KeyboardModifiers mods = {}) {
    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), mods);
  }
  QWidget window;
  QLineEdit* before = new QLineEdit(&window);
  QLineEdit* after = nullptr;
  std::array<QToolButton*, 4> buttons{};
  ArrowKeyGroup group;
};

TEST_F(ArrowGroup, TabLandsOnTheCurrentMemberAndArrowsMoveWithinTheGroup) {
  Key(Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), buttons[0]);
  Key(Qt::Key_Right);
  EXPECT_EQ(QApplication::focusWidget(), buttons[1]);
  Key(Qt::Key_Down);
  EXPECT_EQ(QApplication::focusWidget(), buttons[3]);
  Key(Qt::Key_Down);  // the edge: the arrow stays in the group
  EXPECT_EQ(QApplication::focusWidget(), buttons[3]);
  Key(Qt::Key_Left);
  EXPECT_EQ(QApplication::focusWidget(), buttons[2]);
  Key(Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), after);
  // Back into the group on the member that had the focus last.
  Key(Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), buttons[2]);
  Key(Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), before);
  // The owner moves the stop while the keyboard is elsewhere, not while
  // it is inside.
  group.SetCurrent(buttons[1]);
  Key(Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), buttons[1]);
  group.SetCurrent(buttons[3]);
  EXPECT_EQ(group.Current(), buttons[1]);
  int stops = 0;
  for (QToolButton* b : buttons) stops += b->focusPolicy() == Qt::TabFocus;
  EXPECT_EQ(stops, 1);
}

TEST_F(ArrowGroup, HiddenOrDisabledMembersArePassedBy) {
  buttons[1]->setEnabled(false);
  buttons[3]->hide();
  Key(Qt::Key_Tab);
  Key(Qt::Key_Right);
  EXPECT_EQ(QApplication::focusWidget(), buttons[0]);
  Key(Qt::Key_Down);
  EXPECT_EQ(QApplication::focusWidget(), buttons[2]);
  Key(Qt::Key_Right);
  EXPECT_EQ(QApplication::focusWidget(), buttons[2]);
}

// The device pixels of `w` as shown now.
QImage Shown(QWidget& w) {
  return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Counts the pixels that differ between two images of one size.
int Differences(const QImage& a, const QImage& b) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
  return n;
}

// The brush picture's cells over a plain 40 x 63 image, a line edit after it.
class PictureCells : public ::testing::Test {
 protected:
  void SetUp() override {
    QImage image(40, 63, QImage::Format_RGB32);
    image.fill(kBack);
    picture->SetImage(image);
    picture->resize(picture->sizeHint());
    picture->SetCells({{0, 0, 15, 20},
                       {15, 0, 27, 20},
                       {27, 0, 40, 20},
                       {0, 20, 15, 40},
                       {15, 20, 27, 40},
                       {27, 20, 40, 40},
                       {0, 40, 15, 62},
                       {15, 40, 27, 62},
                       {27, 40, 40, 62}},
                      3);
    picture->onCellChosen = [this](int cell) { chosen.push_back(cell); };
    next = new QLineEdit(&window);
    next->move(0, 200);
    Activate(window);
    next->setFocus();
  }
  QWidget window;
  PixelPicture* picture = new PixelPicture(&window);
  QLineEdit* next = nullptr;
  std::vector<int> chosen;
};

TEST_F(PictureCells, ArrowsMoveTheMarkAndSpaceOrEnterChoosesTheMarkedCell) {
  EXPECT_EQ(picture->focusPolicy(), Qt::TabFocus);
  const QImage unfocused = Shown(*picture);
  QTest::keyClick(next, Qt::Key_Tab);
  ASSERT_TRUE(picture->hasFocus());
  EXPECT_EQ(picture->MarkedCell(), 3);
  QTest::keyClick(picture, Qt::Key_Right);
  QTest::keyClick(picture, Qt::Key_Down);
  EXPECT_EQ(picture->MarkedCell(), 7);
  QTest::keyClick(picture, Qt::Key_Down);  // the bottom row: no further
  EXPECT_EQ(picture->MarkedCell(), 7);
  EXPECT_TRUE(chosen.empty()) << "an arrow only moves the mark";
  QTest::keyClick(picture, Qt::Key_Space);
  QTest::keyClick(picture, Qt::Key_Up);
  QTest::keyClick(picture, Qt::Key_Return);
  QTest::keyClick(picture, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(chosen, (std::vector<int>{7, 4, 4}));

  // The mark rings the marked cell, in whole art pixels, and only there.
  const QImage focused = Shown(*picture);
  const int scale = ArtScale(picture->devicePixelRatioF());
  const QRect cell(15 * scale, 20 * scale, 12 * scale, 20 * scale);
  int marked = 0;
  for (int y = 0; y < 63 * scale; ++y)
    for (int x = 0; x < 40 * scale; ++x) {
      if (focused.pixel(x, y) == unfocused.pixel(x, y)) continue;
      ++marked;
      ASSERT_TRUE(cell.contains(x, y) && IsMarkColour(focused.pixel(x, y))) << x << "," << y;
    }
  EXPECT_EQ(marked, 2 * (12 + 20 - 2) * scale * scale);
  next->setFocus();
  EXPECT_EQ(Differences(Shown(*picture), unfocused), 0);
}

TEST_F(PictureCells, APictureWithoutCellsTakesNoFocusAndPassesItOn) {
  picture->setFocus();
  picture->SetCells({}, -1);
  EXPECT_EQ(picture->focusPolicy(), Qt::NoFocus);
  EXPECT_TRUE(next->hasFocus());
  QTest::keyClick(picture, Qt::Key_Space);
  EXPECT_TRUE(chosen.empty());
}

TEST(CommandButtonKeys, SpaceOrEnterClicksAndTheFocusShowsAMark) {
  QWidget bar;
  int clicks = 0;
  QImage art(16, 15, QImage::Format_RGB32);
  art.fill(qRgb(192, 192, 192));
  CommandButton button(7, &bar);
  button.setIcon(ArtIcon(art));
  button.setIconSize(art.size());
  button.resize(button.sizeHint());
  QObject::connect(&button, &QToolButton::clicked, [&] { ++clicks; });
  button.setFocusPolicy(Qt::TabFocus);
  Activate(bar);
  button.clearFocus();
  const QImage unfocused = Shown(button);
  button.setFocus();
  for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) QTest::keyClick(&button, key);
  EXPECT_EQ(clicks, 3);
  const QImage focused = Shown(button);
  int black = 0;
  int white = 0;
  for (int y = 0; y < focused.height(); ++y)
    for (int x = 0; x < focused.width(); ++x) {
      if (focused.pixel(x, y) == unfocused.pixel(x, y)) continue;
      black += focused.pixel(x, y) == qRgb(0, 0, 0);
      white += focused.pixel(x, y) == qRgb(255, 255, 255);
    }
  EXPECT_GT(black, 8);
  EXPECT_GT(white, 8);
}

// A message's text can be selected, so that a path or address in it can be
// copied.
TEST(UserPromptsText, AnErrorMessageCanBeSelected) {
  UserPrompts prompts;
  bool seen = false;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    seen = true;
    EXPECT_EQ(box->text(), "See http://www.example.com/about");
    EXPECT_TRUE(box->textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_TRUE(box->textInteractionFlags() & Qt::TextSelectableByKeyboard);
    box->accept();
  });
  prompts.ShowError(nullptr, "See http://www.example.com/about");
  EXPECT_TRUE(seen);
}

}  // namespace
}  // namespace brivo
