/*
 * Checks a colour dialog that keeps one colour in step across three decimal fields, a hex field, a
 * preview and a spectrum picture. The fixture opens it on a palette slot and feeds it real key and
 * mouse events. Typed edits reach m_crCurrent, the preview and the palette bar's m_crEdit at once,
 * while a press on the spectrum changes the first two and leaves m_crEdit to the release. A
 * separate test reads the spectrum bitmap itself, since the dialog tests take their expected
 * colours from it.
 */
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>
#include <string>

#include "AppFixture.h"
#include "colors/CColorPreviewWnd.h"
#include "colors/CMoreColorDlg.h"
#include "colors/CPaletteBar.h"
#include "colors/PaletteColors.h"
#include "files/BmpFormat.h"
#include "platform/Resources.h"

namespace brivo::testing {
namespace {

// The dialog open beside the program, shown but not modal, so that the
// test drives it directly.
class MoreColor : public BrivoFixture {
 protected:
  void SetUp() override { StartBrivo(); }
  // The slot is selected before the dialog is built, so the colour it opens on is already the
  // drawing colour. OnInitDialog is called by hand, ahead of show(), because no modal loop runs
  // here. Processing events then delivers the pending show and paint, which PreviewShows relies
  // on.
  void Open(int slot = 0) {
    frame->PaletteBar()->SelectSlot(ID_COLOR_FIRST + slot);
    dialog = std::make_unique<CMoreColorDlg>(frame->PaletteBar(), frame);
    dialog->OnInitDialog();
    dialog->show();
    QCoreApplication::processEvents();
  }
  CPaletteBar& Bar() { return *frame->PaletteBar(); }
  // The three fields' texts, "red,green,blue".
  std::string Fields() const {
    // Joins the raw texts, not parsed numbers, so an empty field or leading zeros stay visible:
    // "255,,0" differs from "255,0,0".
    return QStringList{dialog->RedEdit()->text(), dialog->GreenEdit()->text(),
                       dialog->BlueEdit()->text()}
        .join(QLatin1Char(','))
        .toStdString();
  }
  // Keys go in at the cursor and do not replace what is there, so "5" typed into a field holding
  // "0" gives "05". Call Clear first to start from nothing.
  void Type(QLineEdit* edit, const char* text) {
    edit->setFocus();
    QTest::keyClicks(edit, QString::fromLatin1(text));
  }
  // Deletes by keyboard, so the dialog sees a user's edit, as it does with Type. Moving the focus
  // also matters: the field that loses it may rewrite its text, as the hex field does.
  void Clear(QLineEdit* edit) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
  }
  // The preview as shown: its whole client area of one colour, or not.
  bool PreviewShows(ColorRef c) {
    // With no retained surface the answer is false, so a preview that was never painted cannot
    // pass for a match.
    const Surface* s = dialog->Preview()->Retained();
    return s && Ink(*s, dialog->Preview()->ClientRect(), c).IsEmpty();
  }
  // A point of the spectrum, in the dialog's coordinates.
  QPoint OnSpectrum(int x, int y) const {
    // Points outside the picture are allowed and land beside it, for example (-3, 20) three pixels
    // to its left. The drag tests depend on this.
    return dialog->Spectrum()->mapTo(dialog.get(), QPoint(x, y));
  }
  // Reads the resource and not the widget, so the expected colour does not depend on how the
  // dialog draws. x must be 0 to 174 and y 0 to 186.
  ColorRef SpectrumAt(int x, int y) const {
    return FromPixel(Resources::LoadBitmap(IDB_SPECTRUM).pixel(x, y));
  }
  // Mouse events go to the dialog itself, not to the spectrum widget, which is why OnSpectrum maps
  // its points into the dialog's coordinates.
  void Press(QPoint p) { QTest::mousePress(dialog.get(), Qt::LeftButton, {}, p); }
  void Move(QPoint p) { QTest::mouseMove(dialog.get(), p); }
  void Release(QPoint p) { QTest::mouseRelease(dialog.get(), Qt::LeftButton, {}, p); }

  // Tests that open twice reset this first, so the old dialog is gone before the next slot is
  // selected and the next dialog built.
  std::unique_ptr<CMoreColorDlg> dialog;
};

TEST_F(MoreColor, OpensOnTheDrawingColour) {
  Open(0);
  EXPECT_EQ(Fields(), "0,0,0");
  EXPECT_EQ(dialog->m_crCurrent, kBlack);
  EXPECT_EQ(Bar().m_crEdit, kBlack);
  EXPECT_TRUE(PreviewShows(kBlack));
  dialog.reset();

  Open(12);
  EXPECT_EQ(Fields(), "248,0,0");
  EXPECT_EQ(Bar().m_crEdit, Rgb(248, 0, 0));
  EXPECT_TRUE(PreviewShows(Rgb(248, 0, 0)));
  EXPECT_FALSE(dialog->m_bTracking);
}

TEST_F(MoreColor, OpensOnTheDrawingColourNotOnTheCustomSlot) {
  // A colour found nowhere else in the test: had the dialog started from the custom slot, the
  // fields would read "1,2,3".
  PaletteColors[CUSTOM_SLOT] = Rgb(1, 2, 3);
  Open(16);
  EXPECT_EQ(Fields(), "0,0,255");
}

TEST_F(MoreColor, TheTemplatesControlsWithTheirCaptionsAndThePreviewRectangle) {
  Open(0);
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("More Color"));
  EXPECT_EQ(dialog->OkButton()->text(), QStringLiteral("OK"));
  EXPECT_TRUE(dialog->OkButton()->isDefault());
  EXPECT_EQ(dialog->CancelButton()->text(), QStringLiteral("Cancel"));
  for (QLineEdit* e : {dialog->RedEdit(), dialog->GreenEdit(), dialog->BlueEdit()})
    EXPECT_EQ(e->maxLength(), 3);
  // Both corners are inclusive, so the preview is 48 by 32 pixels: 59 - 12 + 1 and 243 - 212 + 1.
  EXPECT_EQ(dialog->Preview()->geometry(), QRect(QPoint(12, 212), QPoint(59, 243)));
  EXPECT_EQ(dialog->Spectrum()->size(), QSize(175, 187));
  // Nothing overlaps: the spectrum left of the fields, the preview under
  // it and left of the buttons, everything inside the dialog.
  const QRect spectrum = dialog->Spectrum()->geometry();
  const QRect preview = dialog->Preview()->geometry();
  // QRect's right() and bottom() name the last pixel inside, so a strict "less than" already means
  // that no row or column is shared.
  EXPECT_LT(spectrum.right(), dialog->RedEdit()->x());
  EXPECT_LT(spectrum.bottom(), preview.top());
  EXPECT_LT(preview.right(), dialog->OkButton()->x());
  EXPECT_LT(dialog->OkButton()->geometry().right(), dialog->CancelButton()->x());
  // The hex field under the blue one, clear of the spectrum and the buttons.
  const QRect hex = dialog->HexEdit()->geometry();
  EXPECT_LT(spectrum.right(), hex.left());
  EXPECT_LT(dialog->BlueEdit()->geometry().bottom(), hex.top());
  EXPECT_LT(hex.bottom(), dialog->CancelButton()->y());
  EXPECT_GE(hex.width(),
            dialog->HexEdit()->fontMetrics().horizontalAdvance(QStringLiteral("#DDDDDD")));
  for (QWidget* w :
       {static_cast<QWidget*>(dialog->Spectrum()), static_cast<QWidget*>(dialog->Preview()),
        static_cast<QWidget*>(dialog->CancelButton()), static_cast<QWidget*>(dialog->BlueEdit()),
        static_cast<QWidget*>(dialog->HexEdit())})
    EXPECT_TRUE(dialog->rect().contains(w->geometry())) << w->accessibleName().toStdString();
}

TEST_F(MoreColor, TypingAboveTheLimitGivesTwoFiftyFiveAndKeepsTheOthers) {
  Open(12);
  Clear(dialog->RedEdit());
  // Arrives as 3, 30, 300. The first two are in range and stay as typed; the third passes 255 and
  // makes the dialog rewrite the field under the cursor.
  Type(dialog->RedEdit(), "300");
  EXPECT_EQ(Fields(), "255,0,0");
  EXPECT_EQ(dialog->m_crCurrent, Rgb(255, 0, 0));
  EXPECT_EQ(Bar().m_crEdit, Rgb(255, 0, 0));
  EXPECT_TRUE(PreviewShows(Rgb(255, 0, 0)));
}

TEST_F(MoreColor, AClearedFieldCountsAsZeroAndStaysEmpty) {
  Open(13);  // 255, 255, 0
  // The emptied field must not be filled with "0" at once, or the user could not clear it and type
  // a new number.
  Clear(dialog->GreenEdit());
  EXPECT_EQ(Fields(), "255,,0");
  EXPECT_EQ(dialog->m_crCurrent, Rgb(255, 0, 0));
  EXPECT_TRUE(PreviewShows(Rgb(255, 0, 0)));
  // A change elsewhere writes the empty field's value back.
  Type(dialog->BlueEdit(), "5");
  // Blue was "0" and the typed 5 went after it, so it reads "05" while it is the edited field.
  // Green, not being edited, is rewritten from its value 0.
  EXPECT_EQ(Fields(), "255,0,05");
  EXPECT_EQ(dialog->m_crCurrent, Rgb(255, 0, 5));
}

TEST_F(MoreColor, LeadingZerosStayInTheEditedFieldAndAreRewrittenByAnotherEdit) {
  Open(0);
  Clear(dialog->RedEdit());
  Type(dialog->RedEdit(), "007");
  EXPECT_EQ(Fields(), "007,0,0");
  EXPECT_EQ(dialog->m_crCurrent, Rgb(7, 0, 0));
  Type(dialog->BlueEdit(), "1");
  // Editing blue rewrites red from its value, so "007" becomes "7", while blue keeps its own "01".
  EXPECT_EQ(Fields(), "7,0,01");
  EXPECT_EQ(dialog->m_crCurrent, Rgb(7, 0, 1));
}

TEST_F(MoreColor, AFieldTakesThreeDigitsAndRefusesAnythingElse) {
  Open(0);
  Clear(dialog->GreenEdit());
  // The 4 and the 5 find the field full at three characters and are dropped, leaving 123, not 345.
  Type(dialog->GreenEdit(), "12345");
  EXPECT_EQ(dialog->GreenEdit()->text(), QStringLiteral("123"));
  EXPECT_EQ(dialog->m_crCurrent, Rgb(0, 123, 0));
  // Letters and signs do not get in; the colour stays.
  Clear(dialog->BlueEdit());
  Type(dialog->BlueEdit(), "-5x");
  EXPECT_EQ(dialog->BlueEdit()->text(), QStringLiteral("5"));
  EXPECT_EQ(dialog->m_crCurrent, Rgb(0, 123, 5));
  Type(dialog->RedEdit(), "a");
  EXPECT_EQ(dialog->RedEdit()->text(), QStringLiteral("0"));
  EXPECT_EQ(dialog->m_crCurrent, Rgb(0, 123, 5));
  // Pasted text is refused whole.
  dialog->RedEdit()->selectAll();
  // insert() would replace the selected "0". The letter makes the new text invalid, so the old
  // text stays, where filtering single characters would have left "12".
  dialog->RedEdit()->insert(QStringLiteral("1e2"));
  EXPECT_EQ(dialog->RedEdit()->text(), QStringLiteral("0"));
}

// The hex field and the three number fields follow each other both ways; a
// hex that is not whole is never applied.
TEST_F(MoreColor, TheHexFieldAndTheNumberFieldsFollowEachOther) {
  Open(12);
  QLineEdit* hex = dialog->HexEdit();
  ASSERT_NE(hex, nullptr);
  // 248 is F8 in hex. Text the dialog writes itself is in capitals with a leading #, whereas typed
  // text keeps its own form, as the table below shows.
  EXPECT_EQ(hex->text(), "#F80000");
  Type(dialog->GreenEdit(), "7");
  EXPECT_EQ(hex->text(), "#F80700");
  Clear(dialog->BlueEdit());
  EXPECT_EQ(hex->text(), "#F80700") << "an empty field counts as 0";

  struct Typed {
    const char* text;
    const char* shown;   // the hex field afterwards
    const char* fields;  // red, green, blue afterwards
    ColorRef color;
  };
  // The order of the rows matters, as an unfinished hex leaves the colour of the row before: "#12"
  // and "#1234" both still show 16,160,255. "#1234567" is whole at its sixth digit and the 7 no
  // longer fits, giving 0x12, 0x34, 0x56, or 18, 52, 86. The last row shows that the # may be left
  // out.
  const Typed typed[] = {
      {"#10a0ff", "#10a0ff", "16,160,255", Rgb(16, 160, 255)},
      {"#12", "#12", "16,160,255", Rgb(16, 160, 255)},        // not whole yet
      {"#12zz34", "#1234", "16,160,255", Rgb(16, 160, 255)},  // letters past F refused
      {"#1234567", "#123456", "18,52,86", Rgb(18, 52, 86)},   // seven at most
      {"C0FFEE", "C0FFEE", "192,255,238", Rgb(192, 255, 238)},
  };
  for (const Typed& t : typed) {
    SCOPED_TRACE(t.text);
    Clear(hex);
    Type(hex, t.text);
    EXPECT_EQ(hex->text(), QString::fromLatin1(t.shown));
    EXPECT_EQ(Fields(), t.fields);
    EXPECT_EQ(dialog->m_crCurrent, t.color);
    EXPECT_EQ(Bar().m_crEdit, t.color);
    EXPECT_TRUE(PreviewShows(t.color));
  }
  // Leaving an unfinished hex shows the colour being mixed again.
  Clear(hex);
  Type(hex, "#AB");
  // Losing the focus makes the hex field rewrite itself from the current colour. That is still the
  // table's last one, now with the # that was not typed.
  dialog->RedEdit()->setFocus();
  EXPECT_EQ(hex->text(), "#C0FFEE");
  // A colour taken from the spectrum reaches the hex field too.
  Press(OnSpectrum(0, 0));
  Release(OnSpectrum(0, 0));
  const ColorRef taken = SpectrumAt(0, 0);
  EXPECT_EQ(hex->text(),
            QString::asprintf("#%02X%02X%02X", RedOf(taken), GreenOf(taken), BlueOf(taken)));
}

TEST_F(MoreColor, ATapOnTheSpectrumTakesThePicturesColour) {
  Open(0);
  Press(OnSpectrum(0, 0));
  EXPECT_EQ(Fields(), "255,0,0");
  EXPECT_EQ(dialog->m_crCurrent, Rgb(255, 0, 0));
  EXPECT_TRUE(dialog->m_bTracking);
  EXPECT_TRUE(PreviewShows(Rgb(255, 0, 0))) << "painted at the press";
  // Until the release the bar keeps the old colour, so m_crCurrent and m_crEdit differ for as long
  // as the button is held.
  EXPECT_EQ(Bar().m_crEdit, kBlack) << "handed over at the release";
  Release(OnSpectrum(0, 0));
  EXPECT_FALSE(dialog->m_bTracking);
  EXPECT_EQ(Bar().m_crEdit, Rgb(255, 0, 0));
  // The bottom right block, from the picture.
  Press(OnSpectrum(174, 186));
  // (174, 186) is the last pixel of the 175 by 187 picture, so this also checks that the far edges
  // count as inside.
  Release(OnSpectrum(174, 186));
  EXPECT_EQ(Bar().m_crEdit, SpectrumAt(174, 186));
}

TEST_F(MoreColor, ADragOutOfTheSpectrumKeepsTheLastColourInside) {
  Open(0);
  Press(OnSpectrum(5, 5));
  Move(OnSpectrum(60, 90));
  const ColorRef inside = SpectrumAt(60, 90);
  EXPECT_EQ(dialog->m_crCurrent, inside);
  // One move leaves to the right and the next over the top, so each axis is tested alone. Neither
  // clamps to the nearest edge colour.
  Move(OnSpectrum(400, 90));
  Move(OnSpectrum(60, -40));
  EXPECT_EQ(dialog->m_crCurrent, inside);
  // A release outside still ends the drag and hands over the last colour found inside.
  Release(OnSpectrum(400, 300));
  EXPECT_EQ(Bar().m_crEdit, inside);
  EXPECT_EQ(Fields(), std::to_string(RedOf(inside)) + "," + std::to_string(GreenOf(inside)) + "," +
                          std::to_string(BlueOf(inside)));
}

TEST_F(MoreColor, PressesAndMovesOffTheSpectrumChangeNothing) {
  Open(14);
  // Where the press lands decides whether tracking starts. Without it the later move and release
  // are ignored, although both are on the spectrum.
  Press(OnSpectrum(-3, 20));
  EXPECT_FALSE(dialog->m_bTracking);
  Move(OnSpectrum(10, 10));
  EXPECT_EQ(dialog->m_crCurrent, PaletteColors[14]) << "no tracking without a press on it";
  Release(OnSpectrum(10, 10));
  EXPECT_EQ(Bar().m_crEdit, PaletteColors[14]);
  EXPECT_EQ(Fields(), "0,255,0");
}

TEST_F(MoreColor, APreviewRepaintShowsTheColourBeingEdited) {
  Open(0);
  Press(OnSpectrum(0, 0));
  // Mid-press a full repaint shows m_crEdit, which the release brings up.
  dialog->Preview()->Invalidate();
  // repaint() paints before it returns, so the check sees the new content without running the
  // event loop.
  dialog->Preview()->repaint();
  EXPECT_TRUE(PreviewShows(kBlack));
  Release(OnSpectrum(0, 0));
  dialog->Preview()->Invalidate();
  dialog->Preview()->repaint();
  EXPECT_TRUE(PreviewShows(Rgb(255, 0, 0)));
}

TEST_F(MoreColor, OkTransfersTheFieldsAndCancelDoesNotTouchThePalette) {
  Open(0);
  Type(dialog->GreenEdit(), "9");
  dialog->OkButton()->click();
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  // The member takes the field's text as it stands, "09", not a tidied number, so whoever reads it
  // after OK must expect leading zeros.
  EXPECT_EQ(dialog->m_strGreen, QStringLiteral("09"));
  EXPECT_EQ(dialog->m_strRed, QStringLiteral("0"));
  dialog.reset();

  Open(0);
  Type(dialog->GreenEdit(), "9");
  dialog->CancelButton()->click();
  EXPECT_EQ(dialog->result(), QDialog::Rejected);
  // The custom slot is still black although the first dialog was accepted with another colour: OK
  // alone does not store it there.
  EXPECT_EQ(PaletteColors[CUSTOM_SLOT], kBlack);
  EXPECT_EQ(Settings().m_crColor, kBlack);
}

TEST_F(MoreColor, AtDoubleDensityThePreviewAndSpectrumStayUnblended) {
  Open(0);
  Press(OnSpectrum(3, 3));
  Release(OnSpectrum(3, 3));
  // Twice the size with a pixel ratio of 2 keeps the dialog's coordinates and gives 2 by 2 device
  // pixels for each of them.
  QImage dense(dialog->size() * 2, QImage::Format_RGB32);
  dense.setDevicePixelRatio(2.0);
  dialog->render(&dense);
  const QRect p = dialog->Preview()->geometry();
  // Leaves out the outermost logical pixel on all sides, two device pixels: rows 426 to 485 for a
  // preview from 212 to 243.
  for (int y = 2 * (p.top() + 1); y < 2 * p.bottom(); ++y)
    for (int x = 2 * (p.left() + 1); x < 2 * p.right(); ++x)
      ASSERT_EQ(FromPixel(dense.pixel(x, y)), Rgb(255, 0, 0)) << x << "," << y;
  // A block edge of the spectrum stays sharp: 7 picture pixels, 14 device
  // pixels, then the next block.
  const QPoint s = dialog->Spectrum()->pos() * 2;
  // Device pixel 13 belongs to picture pixel 6, the last of its block, and 14 to pixel 7. A
  // smoothing scale would mix the two here.
  EXPECT_EQ(FromPixel(dense.pixel(s + QPoint(13, 0))), SpectrumAt(6, 0));
  EXPECT_EQ(FromPixel(dense.pixel(s + QPoint(14, 0))), SpectrumAt(7, 0));
}

// Compares channel by channel with the limit included, so a tolerance of 0 asks for equality.
bool Near(ColorRef c, ColorRef want, int tolerance) {
  return std::abs(RedOf(c) - RedOf(want)) <= tolerance &&
         std::abs(GreenOf(c) - GreenOf(want)) <= tolerance &&
         std::abs(BlueOf(c) - BlueOf(want)) <= tolerance;
}

TEST(Spectrum, IsA24BitPictureOfHueAcrossAndSaturationDown) {
  QFile file(QStringLiteral(":/bitmaps/129.bmp"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  // The file's own bytes are parsed because the bit depth is a property of its header, which the
  // loaded image need not keep.
  const BmpParseResult parsed =
      ParseBmp(reinterpret_cast<const std::uint8_t*>(bytes.constData()), bytes.size());
  ASSERT_TRUE(parsed.ok) << parsed.error;
  EXPECT_EQ(parsed.picture.info.bmiHeader.biBitCount, 24);

  const QImage img = Resources::LoadBitmap(IDB_SPECTRUM);
  ASSERT_EQ(img.size(), QSize(175, 187));
  auto at = [&](int x, int y) { return FromPixel(img.pixel(x, y)); };
  EXPECT_EQ(at(0, 0), Rgb(255, 0, 0));
  // Going down the red column the highest and lowest channels keep adding up to 255 (255+0,
  // 191+64, 132+123) while their distance shrinks from 255 to 127 to 9: saturation falls and
  // lightness holds.
  EXPECT_TRUE(Near(at(0, 93), Rgb(191, 64, 64), 4)) << std::hex << at(0, 93);
  EXPECT_TRUE(Near(at(0, 186), Rgb(132, 123, 123), 4)) << std::hex << at(0, 186);
  EXPECT_TRUE(Near(at(174, 0), Rgb(255, 0, 0), 0)) << "back to red";
  // The top row passes the six hues in order, a sixth of the width apart.
  const ColorRef hues[] = {Rgb(255, 0, 0), Rgb(255, 255, 0), Rgb(0, 255, 0), Rgb(0, 255, 255),
                           Rgb(0, 0, 255), Rgb(255, 0, 255), Rgb(255, 0, 0)};
  for (int i = 0; i <= 6; ++i) {
    bool found = false;
    // The centres are 29 pixels apart: 0, 29, 58 and on to 174. The search reaches 8 pixels to
    // both sides because colours come in blocks 7 wide, and the pure hue may sit in a neighbouring
    // block.
    const int centre = i * 174 / 6;
    for (int x = std::max(0, centre - 8); x <= std::min(174, centre + 8); ++x)
      found = found || at(x, 0) == hues[i];
    EXPECT_TRUE(found) << "hue " << i << " near x = " << centre;
  }
  // Flat blocks: most neighbours are equal, and colours fall towards grey
  // going down every column.
  int equalNeighbours = 0;
  for (int y = 0; y < 187; ++y)
    for (int x = 1; x < 175; ++x) equalNeighbours += at(x, y) == at(x - 1, y);
  // A row has 174 neighbour pairs. With 25 blocks of 7 only 24 pairs straddle an edge, so 150 are
  // equal, about 86 percent and above the three quarters asked for. A smooth gradient would fail.
  EXPECT_GT(equalNeighbours, 174 * 187 * 3 / 4);
  // Steps of 7 across and 11 down visit one pixel per block. Spread is the highest channel less
  // the lowest, 0 for grey, and must drop strictly from one block to the one below.
  for (int x = 0; x < 175; x += 7) {
    auto spread = [](ColorRef c) {
      return std::max({RedOf(c), GreenOf(c), BlueOf(c)}) -
             std::min({RedOf(c), GreenOf(c), BlueOf(c)});
    };
    for (int y = 11; y < 187; y += 11) EXPECT_LT(spread(at(x, y)), spread(at(x, y - 11))) << x;
  }
}

}  // namespace
}  // namespace brivo::testing
