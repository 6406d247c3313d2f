/*
 * Drives the command bar, the pixel art widgets and the translated texts through real Qt widgets
 * and compares what they show with values worked out by hand. The button tests share a fixture in
 * which a click travels from the button through the router to a target, whose handlers count their
 * runs. The pixel tests grab a widget into an image and compare it block by block, at whatever
 * density the run has. The language tests install translations for the whole application, so they
 * remove them again before they end.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QWidget>
#include <cmath>
#include <optional>

#include "platform/CommandButtons.h"
#include "platform/CommandMenus.h"
#include "platform/OwnerDrawButton.h"
#include "platform/PixelArt.h"
#include "platform/Resources.h"
#include "platform/UiLanguage.h"

namespace brivo {
namespace {

// The members are built in the order they are written, and that order matters: the router's list
// names target, and buttons is given the router's address.
class ButtonsFixture : public ::testing::Test {
 protected:
  // The three ids cover three kinds of command: 1 has a handler only, 2 has none, and 3 has a
  // handler plus an update function that reads threeEnabled. The handlers are registered before
  // the buttons are added, so the first enable states can already depend on them.
  void SetUp() override {
    target.Commands().On(1, [this] { ++runs[1]; });
    target.Commands().On(3, [this] { ++runs[3]; });
    target.Commands().OnUpdate(3, [this] { return threeEnabled; });
    for (int id : {1, 2, 3}) buttons.Add(&bar, id, QIcon(), QStringLiteral("Button %1").arg(id));
    bar.show();
  }
  CommandTarget target;
  CommandRouter router{[this] { return std::vector<CommandTarget*>{&target}; }};
  CommandButtons buttons{&router};
  QWidget bar;
  std::map<int, int> runs;
  bool threeEnabled = true;
};

// The first three checks hold with no update call in the test, so the states are right as soon as
// SetUp ends. Afterwards a change in the target shows only once UpdateEnableStates has asked the
// router again.
TEST_F(ButtonsFixture, EnableStatesComeFromTheRouter) {
  EXPECT_TRUE(buttons.ButtonFor(1)->isEnabled());
  EXPECT_FALSE(buttons.ButtonFor(2)->isEnabled()) << "no handler";
  EXPECT_TRUE(buttons.ButtonFor(3)->isEnabled());
  threeEnabled = false;
  buttons.UpdateEnableStates();
  EXPECT_FALSE(buttons.ButtonFor(3)->isEnabled());
  target.Commands().On(2, [this] { ++runs[2]; });
  buttons.UpdateEnableStates();
  EXPECT_TRUE(buttons.ButtonFor(2)->isEnabled());
  EXPECT_EQ(buttons.ButtonFor(2)->toolTip(), "Button 2");
  EXPECT_EQ(buttons.ButtonFor(2)->accessibleName(), "Button 2");
}

// The pressed look belongs to SetPressed alone: a click neither sets it on a raised button nor
// clears it on a pressed one, while the command runs both times.
TEST_F(ButtonsFixture, AClickSendsTheCommandAndLeavesThePressedLookAlone) {
  QTest::mouseClick(buttons.ButtonFor(1), Qt::LeftButton);
  EXPECT_EQ(runs[1], 1);
  EXPECT_FALSE(buttons.ButtonFor(1)->IsPressed());
  buttons.SetPressed(1, true);
  QTest::mouseClick(buttons.ButtonFor(1), Qt::LeftButton);
  EXPECT_EQ(runs[1], 2);
  EXPECT_TRUE(buttons.ButtonFor(1)->IsPressed());
  buttons.SetPressed(1, false);
  buttons.SetPressed(99, true);  // no such button: nothing happens
  EXPECT_FALSE(buttons.ButtonFor(1)->IsPressed());
}

TEST_F(ButtonsFixture, ADisabledButtonSendsNothingAndAClickUpdatesTheOthers) {
  QTest::mouseClick(buttons.ButtonFor(2), Qt::LeftButton);
  // count() is used because runs[2] would insert an entry for 2 while asking about it.
  EXPECT_EQ(runs.count(2), 0u);
  // The command itself disables button 3; the click brings the bar up to date.
  target.Commands().On(1, [this] { threeEnabled = false; });
  // No UpdateEnableStates call follows, so the click itself has to refresh button 3 after the
  // handler has cleared threeEnabled.
  QTest::mouseClick(buttons.ButtonFor(1), Qt::LeftButton);
  EXPECT_FALSE(buttons.ButtonFor(3)->isEnabled());
}

TEST(PixelArt, ScalesAreWholeNumbersOfTheDensity) {
  // The nearest whole number, halves up: 1.5 is drawn at 2, never at 1.
  const std::pair<qreal, int> cases[] = {{1.0, 1}, {1.25, 1}, {1.49, 1}, {1.5, 2}, {1.99, 2},
                                         {2.0, 2}, {2.5, 3},  {3.0, 3},  {0.5, 1}};
  for (auto [dpr, scale] : cases) EXPECT_EQ(ArtScale(dpr), scale) << dpr;
}

// The six source pixels all differ in colour, so a smoothed edge or a swapped axis shows. For
// example, pixel (7, 4) of the enlarged image must be source pixel (7 / 3, 4 / 3) = (2, 1).
TEST(PixelArt, EnlargedArtIsSquareBlocksOfTheSamePixels) {
  QImage image(3, 2, QImage::Format_RGB32);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) image.setPixel(x, y, qRgb(40 * x, 100 * y, 7));
  const QImage big = ScaleArt(image, 3);
  ASSERT_EQ(big.size(), QSize(9, 6));
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 9; ++x) ASSERT_EQ(big.pixel(x, y), image.pixel(x / 3, y / 3)) << x << y;
}

TEST(PixelArt, PicturePointsMapToImagePixelsAtEveryDensity) {
  struct Case {
    qreal dpr;
    QPoint logical;
    QPoint pixel;
    QSize size;  // of a 40 x 63 image
  };
  // At density 1.5 the art scale is 2: logical x 10 is device pixel 15, which lies in block 15 / 2
  // = 7, and 40 image pixels take 80 device pixels, or 53.3 logical ones, rounded up to 54. At 2.5
  // the scale is 3: y 20 is device 50, block 16, and 63 pixels need 75.6, so 76.
  const Case cases[] = {{1.0, {0, 0}, {0, 0}, {40, 63}},     {1.0, {39, 62}, {39, 62}, {40, 63}},
                        {2.0, {39, 62}, {39, 62}, {40, 63}}, {3.0, {15, 20}, {15, 20}, {40, 63}},
                        {1.5, {10, 14}, {7, 10}, {54, 84}},  {2.5, {10, 20}, {8, 16}, {48, 76}}};
  for (const Case& c : cases) {
    EXPECT_EQ(PixelPicture::ImagePixelAt(c.logical, c.dpr), c.pixel) << c.dpr;
    EXPECT_EQ(PixelPicture::LogicalSize({40, 63}, c.dpr), c.size) << c.dpr;
  }
}

// At 1x and, run again under QT_SCALE_FACTOR, at whole multiples: each
// image pixel a block of device pixels of exactly its colour.
TEST(PixelArt, APictureShowsItsImagePixelForPixel) {
  const QImage image = Resources::LoadBitmap(155).convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(image.isNull());
  PixelPicture picture;
  picture.SetImage(image);
  picture.resize(picture.sizeHint());
  const qreal dpr = picture.devicePixelRatioF();
  const int scale = ArtScale(dpr);
  // If the variable were set but had no effect, the test would quietly repeat the 1x case, so the
  // density is checked first.
  if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) {
    ASSERT_EQ(dpr, qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()) << "the scale took";
  }
  EXPECT_EQ(picture.sizeHint(), PixelPicture::LogicalSize(image.size(), dpr));
  const QImage shown = picture.grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QSize art = image.size() * scale;
  // With a fractional density the size rounded up to logical pixels can exceed the art. An image
  // 40 wide at 1.5 needs 80 device pixels, but its 54 logical pixels cover 81, which is within the
  // allowance of less than one density step.
  if (dpr == std::floor(dpr)) {
    ASSERT_EQ(shown.size(), art) << "density " << dpr;
  } else {
    // The widget ends on a whole logical pixel, at most one past the art.
    ASSERT_TRUE(shown.width() >= art.width() && shown.width() < art.width() + dpr);
    ASSERT_TRUE(shown.height() >= art.height() && shown.height() < art.height() + dpr);
  }
  for (int y = 0; y < art.height(); ++y)
    for (int x = 0; x < art.width(); ++x)
      ASSERT_EQ(shown.pixel(x, y), image.pixel(x / scale, y / scale)) << x << "," << y;
  // PointOnPixel and ToImagePixel must undo each other. Going through a point made for the pixel
  // keeps the check valid at fractional densities, where a logical coordinate is not the image
  // coordinate.
  for (QPoint pixel : {QPoint(0, 0), QPoint(14, 19), QPoint(39, 62)}) {
    EXPECT_EQ(picture.ToImagePixel(PixelPicture::PointOnPixel(pixel, dpr)), pixel);
  }
  if (dpr == std::floor(dpr)) {
    EXPECT_EQ(picture.ToImagePixel({39, 62}), QPoint(39, 62));
  }
}

// A button's icon at every density: each art pixel one block of the art
// scale, of exactly its colour, the whole icon inside the button. At 1.5 the
// blocks are 2 device pixels, as the options picture's are.
TEST(PixelArt, AButtonShowsItsIconInWholeBlocksOfTheArtScale) {
  // The outer frame stays the button-face grey and the inside is an irregular pattern of three
  // colours, so the pattern is unlikely to match at a wrong offset or scale.
  QImage art(16, 15, QImage::Format_RGB32);
  art.fill(qRgb(192, 192, 192));
  for (int y = 1; y < 14; ++y)
    for (int x = 1; x < 15; ++x)
      art.setPixel(x, y,
                   (x + y) % 3 == 0   ? qRgb(0, 0, 0)
                   : (x * y) % 5 == 0 ? qRgb(255, 0, 0)
                                      : qRgb(0, 0, 255));
  QWidget bar;
  CommandButton button(1, &bar);
  button.setIcon(ArtIcon(art));
  button.setIconSize(art.size());
  button.resize(button.sizeHint());
  const qreal dpr = button.devicePixelRatioF();
  const int scale = ArtScale(dpr);
  const QImage shown = button.grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QImage want = ScaleArt(art, scale);
  ASSERT_GE(shown.width(), want.width());
  ASSERT_GE(shown.height(), want.height());
  // Where the art's first inked pixel lands, then every inked pixel.
  std::optional<QPoint> at;
  // The test does not assume where the style puts the icon: it tries each offset at which the
  // enlarged art still fits, and stops at the first full match.
  for (int y = 0; y + want.height() <= shown.height() && !at; ++y)
    for (int x = 0; x + want.width() <= shown.width() && !at; ++x) {
      bool match = true;
      for (int v = 0; v < want.height() && match; ++v)
        for (int u = 0; u < want.width() && match; ++u) {
          const QRgb w = want.pixel(u, v);
          // Grey art pixels are skipped because ArtIcon makes them clear, so the button's own
          // background shows there.
          if (w != qRgb(192, 192, 192)) match = shown.pixel(x + u, y + v) == w;
        }
      if (match) at = QPoint(x, y);
    }
  EXPECT_TRUE(at.has_value()) << "the icon is not the art in blocks of " << scale << " at " << dpr;
}

// A surface window at every density: each surface pixel one block of the
// art scale, exactly its colour, so a bevel is as crisp as the icons beside.
TEST(PixelArt, ASurfaceWindowShowsEachPixelAsOneBlockOfTheArtScale) {
  // The drawing is a checkerboard in surface pixels, so neighbours always differ and a block that
  // is blurred, shifted or of the wrong size fails the comparison.
  OwnerDrawButton b(1);
  b.SetEdge(SurfaceWidget::Edge::Sunken);
  b.onDrawItem = [](int, DrawContext& dc, const Rect& item) {
    for (int y = item.top; y < item.bottom; ++y)
      for (int x = item.left; x < item.right; ++x)
        dc.SetPixel({x, y}, (x + y) % 2 ? kWhite : Rgb(200, 30, 60));
  };
  b.resize(12, 10);
  const qreal dpr = b.devicePixelRatioF();
  const int scale = ArtScale(dpr);
  const QImage shown = b.grab().toImage().convertToFormat(QImage::Format_RGB32);
  const Surface& surface = *b.Retained();
  EXPECT_EQ(QSize(surface.Width(), surface.Height()), b.SurfaceSize());
  // The surface rounds up so that its blocks cover the whole window: at density 1.5 and scale 2,
  // width 12 gives 18 / 2 = 9. Subtracting 1e-6 keeps a floating-point error from lifting a whole
  // quotient to the next number.
  EXPECT_EQ(surface.Width(), static_cast<int>(std::ceil(12 * dpr / scale - 1e-6)));
  // The last block may be cut off by the window edge. Height 10 at 1.5 is 15 device rows, while 8
  // surface rows at scale 2 would need 16, hence the minimum.
  for (int y = 0; y < std::min(shown.height(), surface.Height() * scale); ++y)
    for (int x = 0; x < std::min(shown.width(), surface.Width() * scale); ++x)
      ASSERT_EQ(FromPixel(shown.pixel(x, y)), surface.PixelAt(x / scale, y / scale))
          << x << "," << y << " at " << dpr;
}

// Button-face grey becomes alpha 0 and black stays opaque. At density 2 the image is 4 by 2, where
// columns 0 and 1 come from the grey pixel and columns 2 and 3 from the black one.
TEST(PixelArt, IconsMakeTheButtonFaceClear) {
  QImage image(2, 1, QImage::Format_RGB32);
  image.setPixel(0, 0, qRgb(192, 192, 192));
  image.setPixel(1, 0, qRgb(0, 0, 0));
  const QIcon icon = ArtIcon(image);
  const QImage one = icon.pixmap(QSize(2, 1), 1.0).toImage();
  ASSERT_EQ(one.size(), QSize(2, 1));
  EXPECT_EQ(qAlpha(one.pixel(0, 0)), 0);
  EXPECT_EQ(one.pixel(1, 0), qRgba(0, 0, 0, 255));
  const QImage two = icon.pixmap(QSize(2, 1), 2.0).toImage();
  ASSERT_EQ(two.size(), QSize(4, 2));
  EXPECT_EQ(two.pixel(3, 1), qRgba(0, 0, 0, 255));
  EXPECT_EQ(qAlpha(two.pixel(1, 1)), 0);
}

// Every caption of the menu resource in English: the same accelerator after
// the tab, a mnemonic where the original has one.
TEST(UiLanguage, OtherLocalesGetEveryMenuCaptionInEnglish) {
  UiLanguage language;
  ASSERT_TRUE(language.Install(QLocale(QLocale::English, QLocale::UnitedStates)));
  int captions = 0;
  for (const MenuResource& menu : Resources::LoadMenu(128)) {
    std::vector<QString> texts{menu.caption};
    for (const MenuItemResource& item : menu.items)
      if (!item.separator) texts.push_back(item.caption);
    for (const QString& original : texts) {
      const QString english = MenuCaption(original);
      ++captions;
      EXPECT_NE(english, original) << original.toStdString();
      // Plain ASCII proves that no Chinese character of the source caption is left over in a
      // partly translated text.
      for (QChar c : english) EXPECT_LT(c.unicode(), 0x80) << english.toStdString();
      EXPECT_EQ(english.section('\t', 1), original.section('\t', 1)) << english.toStdString();
      EXPECT_EQ(english.count('&'), original.count('&')) << english.toStdString();
    }
  }
  // The fixed total keeps the loop from passing on an empty or shortened menu; a caption added to
  // the resource needs this number changed.
  EXPECT_EQ(captions, 38);
  EXPECT_EQ(MenuCaption(QString::fromUtf8("文件(&F)")), "&File");
  // A locale with its own language in Germany, France or Japan sees English too.
  EXPECT_TRUE(language.Install(QLocale(QLocale::German, QLocale::Germany)));
  EXPECT_EQ(MenuCaption(QString::fromUtf8("帮助(&H)")), "&Help");
  // Taking the translation out brings the source caption back, and leaves the application as the
  // next test expects it.
  language.Remove();
  EXPECT_EQ(MenuCaption(QString::fromUtf8("帮助(&H)")), QString::fromUtf8("帮助(&H)"));
}

// Every Chinese locale shows the menus as the resource writes them and
// the program's other texts, and Qt's own, in Chinese.
TEST(UiLanguage, AChineseLocaleShowsTheResourceCaptionsAndEveryOtherTextInChinese) {
  UiLanguage language;
  // Each locale is installed over the one before without a Remove between, so a repeated Install
  // has to work too.
  for (QLocale::Territory t : {QLocale::China, QLocale::Taiwan, QLocale::Singapore}) {
    EXPECT_TRUE(language.Install(QLocale(QLocale::Chinese, t)));
    EXPECT_EQ(MenuCaption(QString::fromUtf8("另存为(&A)...")), QString::fromUtf8("另存为(&A)..."));
    EXPECT_EQ(QCoreApplication::translate("brivo::Document", "Untitled"),
              QString::fromUtf8("无标题"));
    EXPECT_EQ(Translated("brivo::Dialogs", "Cancel"), QString::fromUtf8("取消"));
    EXPECT_EQ(
        ShownText({QT_TRANSLATE_NOOP("brivo::Pictures", "a header of %1 bytes is not supported"),
                   {UserText::Number(16)}}),
        QString::fromUtf8("不支持 16 字节的信息头"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8("取消"));
  }
  language.Remove();
  EXPECT_EQ(QCoreApplication::translate("brivo::Document", "Untitled"), "Untitled");
}

// A text from the picture code in English, its values in their places.
TEST(UserText, FillsItsPlacesWithItsValues) {
  const UserText rows(
      QT_TRANSLATE_NOOP("brivo::Pictures", "%1 of %2 rows are missing and shown %3"),
      {UserText::Number(3), UserText::Number(10), QT_TRANSLATE_NOOP("brivo::Pictures", "black")});
  EXPECT_EQ(rows.English(), "3 of 10 rows are missing and shown black");
  // A value may itself be a UserText with places of its own; it is filled first and then put into
  // the outer text.
  EXPECT_EQ(UserText("is cut short: %1", {rows}).English(),
            "is cut short: 3 of 10 rows are missing and shown black");
  // Places go by number and not by position; one without a value becomes empty, which leaves the
  // two spaces, and a percent sign with no digit after it stays.
  EXPECT_EQ(FillPlaces("%2 and %1, %3 left out, 100%", {"a", "b"}), "b and a,  left out, 100%");
  EXPECT_EQ(UserText::Verbatim("%1").English(), "%1");
  EXPECT_TRUE(UserText().empty());
}

}  // namespace
}  // namespace brivo
