// The text tool: where a click puts the text, typing and the input method,
// the text bar, the one edit a box puts down, and what the box shows.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFontComboBox>
#include <QInputMethodEvent>
#include <QPainter>
#include <QSpinBox>
#include <QToolButton>
#include <set>
#include <string>
#include <vector>

#include "TextBoxFixture.h"
#include "res/ResourceIds.h"
#include "settings/ToolId.h"

namespace brivo::testing {
namespace {

// Opens text boxes with simulated clicks, fills them with key or input method events, and puts
// them down by a tool change, an outside click or a command. The resulting pixels are then
// compared with the same text drawn by QPainter, or with a byte copy taken earlier. The text
// settings are shared state that both the box and the reference drawing depend on, so a test has
// to set them before it makes either. What a test needs from an open box, such as its area or a
// grab of it, it takes before the step that puts the box down.
constexpr ColorRef kRed = Rgb(200, 30, 30);
// Reference draws from this same point, so moving it moves both sides of the comparison. It also
// keeps pixel (0, 0) outside the box, which the text bar test relies on when it samples the
// background there.
constexpr Point kAt{20, 12};

// The pointer pair selects the vector's range constructor, so the result is a copy that stays as
// it was when the picture is edited afterwards.
std::vector<std::uint8_t> Bytes(const DibStore& s) {
  return {s.Bits(), s.Bits() + s.BitsSize()};
}

class TextTool : public TextBoxFixture {
 protected:
  // Reference repeats this size and these colours as literals, so a change here has to be made
  // there too.
  void SetUp() override {
    StartOnPaper(kWhite, 120, 80);
    Settings().m_crColor = kBlack;
  }

  // The text in the box as the default font would draw it at `at`: the
  // reference the picture must match, white under black.
  QImage Reference(const QString& text, bool smooth) {
    // The font is built from the settings at the time of the call, so a changed family, size or
    // style must be set first.
    const QFont font = TextFont(Settings().m_text, smooth);
    QImage ref(120, 80, QImage::Format_RGB32);
    ref.fill(Qt::white);
    QPainter p(&ref);
    p.setRenderHint(QPainter::TextAntialiasing, smooth);
    p.setPen(Qt::black);
    p.setFont(font);
    // From (20, 12) the rectangle reaches x = 120, the picture's right edge, and y = 72. Text too
    // wide for it would be laid out differently from a box with more room.
    p.drawText(QRectF(kAt.x, kAt.y, 100, 60), Qt::AlignLeft | Qt::AlignTop, text);
    return ref;
  }

  // Pixels where the picture differs from the reference.
  int DifferencesFrom(const QImage& ref) const {
    // The loop runs over the picture's size and reads the reference at the same place, so the
    // picture must not be larger than the 120 by 80 reference.
    const DibStore& pic = *view->ImageSurface();
    int differ = 0;
    for (int y = 0; y < pic.Height(); ++y)
      for (int x = 0; x < pic.Width(); ++x)
        if (ToPixel(pic.PixelAt(x, y)) != ref.pixel(x, y)) ++differ;
    return differ;
  }

  // Any pixel that is not pure white counts, smoothed edges included, so the number only means ink
  // on a picture that was filled white.
  int InkCount() const {
    const DibStore& pic = *view->ImageSurface();
    int n = 0;
    for (int y = 0; y < pic.Height(); ++y)
      for (int x = 0; x < pic.Width(); ++x) n += pic.PixelAt(x, y) != kWhite;
    return n;
  }

  // Types `text` into a box opened at kAt and puts it down with a tool change.
  void PutDown(const QString& text) {
    CTextBox* box = ClickAt(kAt);
    // A failed assertion here leaves only this helper; the calling test carries on with a picture
    // that has no new text.
    ASSERT_NE(box, nullptr);
    QTest::keyClicks(box, text);
    // Choosing the text tool again puts the box down and keeps that tool in hand, so the next call
    // can open a box straight away.
    frame->SelectTool(ID_TOOL_TEXT);
    ASSERT_EQ(view->TextBox(), nullptr);
  }
};

TEST_F(TextTool, TheTextStartsAtTheClickedPixelAtEveryZoomAndIsTheSameThere) {
  // One reference serves the three zooms because the text is measured in picture pixels, not
  // screen pixels.
  const QImage ref = Reference(QStringLiteral("Hi"), true);
  std::vector<std::uint8_t> atOne;
  for (unsigned zoom : {1u, 2u, 4u}) {
    SCOPED_TRACE("zoom " + std::to_string(zoom));
    FillPicture(kWhite, 120, 80);
    SetZoom(zoom);
    PutDown(QStringLiteral("Hi"));
    const Rect ink = PictureInk(kWhite);
    ASSERT_FALSE(ink.IsEmpty());
    EXPECT_GE(ink.left, kAt.x);
    EXPECT_GE(ink.top, kAt.y);
    // The upper limits catch text that is shifted or scaled with the zoom: at size 16 the ink must
    // start at x 20 to 23 and end above y = 32.
    EXPECT_LT(ink.left, kAt.x + 4);
    EXPECT_LT(ink.bottom, kAt.y + Settings().m_text.size + 4);
    EXPECT_EQ(DifferencesFrom(ref), 0);
    // Zoom 1 has to come first in the list, as it fills the bytes the later rounds are compared
    // with.
    if (zoom == 1) atOne = Bytes(*view->ImageSurface());
    EXPECT_EQ(Bytes(*view->ImageSurface()), atOne);
  }
}

TEST_F(TextTool, TheInputMethodsCommitTypesChineseAsTheFontDrawsIt) {
  Settings().m_text.family = QStringLiteral("WenQuanYi Micro Hei");
  Settings().m_text.size = 24;
  CTextBox* box = ClickAt(kAt);
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->testAttribute(Qt::WA_InputMethodEnabled));
  EXPECT_TRUE(box->inputMethodQuery(Qt::ImEnabled).toBool());
  // Composing shows in the box but is not yet text.
  QInputMethodEvent composing(QStringLiteral("wenzi"), {});
  // The event carries only preedit text and no commit string, so Text() must stay empty.
  QCoreApplication::sendEvent(box, &composing);
  EXPECT_EQ(box->Text(), QString());
  QInputMethodEvent commit;
  commit.setCommitString(QStringLiteral("文字"));
  QCoreApplication::sendEvent(box, &commit);
  EXPECT_EQ(box->Text(), QStringLiteral("文字"));
  // Each of the two characters is one QString unit, so the caret stands at 2 after the commit.
  EXPECT_EQ(box->inputMethodQuery(Qt::ImCursorPosition).toInt(), 2);
  EXPECT_EQ(box->inputMethodQuery(Qt::ImSurroundingText).toString(), QStringLiteral("文字"));
  // The candidate window goes beside the caret, right of the box's left edge.
  EXPECT_GT(box->inputMethodQuery(Qt::ImCursorRectangle).toRectF().left(), CTextBox::kFrame);
  frame->SelectTool(ID_TOOL_BRUSH);
  EXPECT_GT(InkCount(), 40);
  EXPECT_EQ(DifferencesFrom(Reference(QStringLiteral("文字"), true)), 0);
}

TEST_F(TextTool, KeysEditInsideTheBoxAndNoToolKeyOrCommandFires) {
  struct Case {
    const char* name;
    std::function<void(QWidget*)> keys;
    const char* text;
  };
  // The bytes go through UTF-8 so that the typed text and the expected text are decoded alike.
  const auto type = [](QWidget* w, const char* s) { QTest::keyClicks(w, QString::fromUtf8(s)); };
  const auto key = [](QWidget* w, Qt::Key k, Qt::KeyboardModifiers m = {}) {
    QTest::keyClick(w, k, m);
  };
  const Case cases[] = {
      {"tool letters type", [&](QWidget* w) { type(w, "BEST fox"); }, "BEST fox"},
      {"backspace after arrows",
       [&](QWidget* w) {
         type(w, "abc");
         key(w, Qt::Key_Left);
         key(w, Qt::Key_Left);
         // Two steps left from the end of "abc" put the caret after "a", so backspace removes the
         // "a".
         key(w, Qt::Key_Backspace);
       },
       "bc"},
      {"enter, up and end",
       [&](QWidget* w) {
         type(w, "ab");
         key(w, Qt::Key_Return);
         type(w, "cd");
         key(w, Qt::Key_Up);
         key(w, Qt::Key_End);
         type(w, "X");
       },
       "abX\ncd"},
      {"home and delete",
       [&](QWidget* w) {
         type(w, "abc");
         key(w, Qt::Key_Home);
         key(w, Qt::Key_Delete);
         type(w, "X");
       },
       "Xbc"},
      {"select all, cut, paste twice",
       [&](QWidget* w) {
         type(w, "abc");
         key(w, Qt::Key_A, Qt::ControlModifier);
         key(w, Qt::Key_X, Qt::ControlModifier);
         key(w, Qt::Key_V, Qt::ControlModifier);
         // The cut empties the box and each paste leaves the caret behind its text, so two pastes
         // give "abcabc".
         key(w, Qt::Key_V, Qt::ControlModifier);
       },
       "abcabc"},
      {"copy keeps the text",
       [&](QWidget* w) {
         type(w, "ab");
         key(w, Qt::Key_A, Qt::ControlModifier);
         key(w, Qt::Key_C, Qt::ControlModifier);
         // End drops the selection and moves behind "ab". Without it the paste would replace the
         // selected text and the result would be "ab" again.
         key(w, Qt::Key_End);
         key(w, Qt::Key_V, Qt::ControlModifier);
       },
       "abab"},
      {"shift and arrows select",
       [&](QWidget* w) {
         type(w, "abcd");
         key(w, Qt::Key_Left, Qt::ShiftModifier);
         key(w, Qt::Key_Left, Qt::ShiftModifier);
         // The two shifted steps select "cd", which the typed letter replaces.
         type(w, "Z");
       },
       "abZ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case leaves its box open. The text check below holds only if the click opens a
    // box that starts empty.
    FillPicture(kWhite, 120, 80);
    CTextBox* box = ClickAt(kAt);
    ASSERT_NE(box, nullptr);
    c.keys(box);
    EXPECT_EQ(box->Text(), QString::fromUtf8(c.text));
    // A key taken as a shortcut could change the tool or put the box down; the same tool and the
    // same box pointer show that neither happened.
    EXPECT_EQ(Settings().m_nTool, ID_TOOL_TEXT);
    EXPECT_EQ(view->TextBox(), box);
  }
}

TEST_F(TextTool, PutDownIsOneEditThatUndoTakesBackExactly) {
  const std::vector<std::uint8_t> before = Bytes(*view->ImageSurface());
  PutDown(QStringLiteral("Hello"));
  const std::vector<std::uint8_t> after = Bytes(*view->ImageSurface());
  // Without a visible change the undo comparison below would pass without proving anything.
  ASSERT_NE(after, before);
  EXPECT_EQ(view->UndoName(), QStringLiteral("Text"));
  EXPECT_TRUE(frame->isWindowModified());
  view->OnEditUndo();
  EXPECT_EQ(Bytes(*view->ImageSurface()), before);
  // Nothing is left to undo after a single step, which is what makes the text one edit.
  EXPECT_FALSE(view->CanUndo());
  view->OnEditRedo();
  EXPECT_EQ(Bytes(*view->ImageSurface()), after);
  EXPECT_EQ(WindowAgainstPicture(), std::nullopt);
}

TEST_F(TextTool, EachWayOfPuttingDownPutsTheSameTextAndEscapeNone) {
  // The click opens a box only with the text tool in hand, so a caller that has switched to
  // another tool must choose it again first.
  const auto open = [this] {
    CTextBox* box = ClickAt(kAt);
    QTest::keyClicks(box, QStringLiteral("Hi"));
    return box;
  };
  const std::vector<std::uint8_t> blank = Bytes(*view->ImageSurface());
  open();
  frame->SelectTool(ID_TOOL_BRUSH);
  // These bytes are the standard for the click outside, which must leave exactly the same picture.
  const std::vector<std::uint8_t> byTool = Bytes(*view->ImageSurface());
  ASSERT_NE(byTool, blank);

  FillPicture(kWhite, 120, 80);
  frame->SelectTool(ID_TOOL_TEXT);
  open();
  // A click outside the box puts it down and opens no other.
  Press(100, 70);
  Release(100, 70);
  EXPECT_EQ(view->TextBox(), nullptr);
  EXPECT_EQ(Bytes(*view->ImageSurface()), byTool);
  EXPECT_EQ(view->UndoName(), QStringLiteral("Text"));

  FillPicture(kWhite, 120, 80);
  open();
  // Any command: Undo takes back the text put down.
  EXPECT_TRUE(view->CanUndo());
  // The box is still open here: its pending text already counts as the edit that Undo would take
  // back.
  EXPECT_EQ(view->UndoName(), QStringLiteral("Text"));
  // Going through the router tests the command's whole path: the text is put down first and then
  // undone. That redo is possible afterwards shows it was not simply dropped.
  frame->Router().Dispatch(ids::ID_EDIT_UNDO);
  EXPECT_EQ(view->TextBox(), nullptr);
  EXPECT_EQ(Bytes(*view->ImageSurface()), blank);
  EXPECT_TRUE(view->CanRedo());

  FillPicture(kWhite, 120, 80);
  CTextBox* box = open();
  QTest::keyClick(box, Qt::Key_Escape);
  EXPECT_EQ(view->TextBox(), nullptr);
  EXPECT_EQ(Bytes(*view->ImageSurface()), blank);
  // The freshly filled picture has no history, so an entry here could only come from the cancelled
  // box.
  EXPECT_FALSE(view->CanUndo());
  EXPECT_FALSE(frame->isWindowModified());
}

TEST_F(TextTool, TheTextBarChangesTheBoxAtOnceAndTheDrawnPixels) {
  ASSERT_TRUE(frame->TextBarRow()->isVisibleTo(frame));
  CTextBar* bar = frame->TextBar();
  CTextBox* box = ClickAt(kAt);
  QTest::keyClicks(box, QStringLiteral("Hi"));
  const int regularWidth = box->Box().Width();
  const QImage regular = box->grab().toImage();
  bar->BoldButton()->click();
  // A click on the bar must restyle the open box, not put it down as a click elsewhere in the
  // picture does.
  ASSERT_EQ(view->TextBox(), box);
  EXPECT_TRUE(Settings().m_text.bold);
  EXPECT_NE(box->grab().toImage(), regular);
  EXPECT_GE(box->Box().Width(), regularWidth);
  frame->SelectTool(ID_TOOL_BRUSH);
  EXPECT_FALSE(frame->TextBarRow()->isVisibleTo(frame));
  const int boldInk = InkCount();

  // The cases build on each other and must keep their order: settings carry over from one to the
  // next, and the first case records the measurements the later ones compare with.
  struct Case {
    const char* name;
    std::function<void()> choose;
    std::function<void(int ink, const Rect& bounds)> check;
  };
  int regularInk = 0;
  Rect regularBounds;
  const Case cases[] = {
      {"regular", [&] { bar->BoldButton()->click(); },
       [&](int ink, const Rect& bounds) {
         regularInk = ink;
         regularBounds = bounds;
         EXPECT_LT(ink, boldInk);
       }},
      {"size 32", [&] { bar->SizeBox()->setValue(32); },
       [&](int, const Rect& bounds) {
         // The size doubles from 16 to 32, and half as much again is asked for, leaving room for
         // rounding: a regular height of 12 must grow beyond 18.
         EXPECT_GT(bounds.Height(), regularBounds.Height() * 3 / 2);
       }},
      {"underlined",
       [&] {
         // Back to the regular size, so that the extra ink and the lower edge come from the
         // underline alone.
         bar->SizeBox()->setValue(16);
         bar->UnderlineButton()->click();
       },
       [&](int ink, const Rect& bounds) {
         EXPECT_GT(ink, regularInk);
         EXPECT_GT(bounds.bottom, regularBounds.bottom);
       }},
      {"opaque",
       [&] {
         bar->UnderlineButton()->click();
         bar->OpaqueBox()->click();
         // On a red picture the box's white shows.
         FillPicture(kRed, 120, 80);
       },
       [&](int ink, const Rect&) { EXPECT_GT(ink, regularInk); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FillPicture(kWhite, 120, 80);
    frame->SelectTool(ID_TOOL_TEXT);
    c.choose();
    // Taken after the choice, because the opaque case replaces the white picture with a red one.
    const std::vector<std::uint8_t> before = Bytes(*view->ImageSurface());
    PutDown(QStringLiteral("Hi"));
    const DibStore& pic = *view->ImageSurface();
    // The corner lies outside the box, so it gives the background whether the picture is white or
    // red.
    const ColorRef base = pic.PixelAt(0, 0);
    int ink = 0;
    for (int y = 0; y < pic.Height(); ++y)
      for (int x = 0; x < pic.Width(); ++x) ink += pic.PixelAt(x, y) != base;
    c.check(ink, PictureInk(base));
    view->OnEditUndo();
    EXPECT_EQ(Bytes(*view->ImageSurface()), before);
  }
}

TEST_F(TextTool, TheTextBarIsOneTabStopAfterAnotherEachNamed) {
  CTextBar* bar = frame->TextBar();
  // The array's order is the tab order the test expects.
  QWidget* const controls[] = {bar->FontBox(),      bar->SizeBox(),         bar->BoldButton(),
                               bar->ItalicButton(), bar->UnderlineButton(), bar->OpaqueBox()};
  for (QWidget* c : controls) {
    EXPECT_FALSE(c->accessibleName().isEmpty()) << c->metaObject()->className();
    EXPECT_TRUE(c->focusPolicy() & Qt::TabFocus) << c->accessibleName().toStdString();
  }
  const auto holds = [](QWidget* c) {
    QWidget* f = QApplication::focusWidget();
    // A spin box or an editable combo box may give the focus to its inner line edit, so a focused
    // descendant counts as well.
    return f && (f == c || c->isAncestorOf(f));
  };
  controls[0]->setFocus(Qt::TabFocusReason);
  for (QWidget* c : controls) {
    ASSERT_TRUE(holds(c)) << c->accessibleName().toStdString();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
  // Space on a style button chooses it, as a click does.
  bar->BoldButton()->setFocus(Qt::TabFocusReason);
  QTest::keyClick(bar->BoldButton(), Qt::Key_Space);
  EXPECT_TRUE(Settings().m_text.bold);
  bar->SizeBox()->setFocus(Qt::TabFocusReason);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
  // One step up from the default size of 16.
  EXPECT_EQ(Settings().m_text.size, 17);
}

TEST_F(TextTool, TheBoxShowsWhatThePictureHoldsOnceItIsPutDown) {
  for (unsigned zoom : {1u, 2u, 4u}) {
    SCOPED_TRACE("zoom " + std::to_string(zoom));
    // On a coloured ground, smoothed edges blended against white instead of the picture would show
    // up as differences.
    FillPicture(Rgb(90, 160, 220), 120, 80);
    SetZoom(zoom);
    frame->SelectTool(ID_TOOL_TEXT);
    Settings().m_crColor = kRed;
    CTextBox* box = ClickAt({6, 5});
    ASSERT_NE(box, nullptr);
    QTest::keyClicks(box, QStringLiteral("Wy"));
    // Without the keyboard the box shows no caret.
    view->setFocus();
    // Read while the box is open; the same area is looked up in the window after the text is put
    // down.
    const QRect area = box->BoxInWindow();
    const QImage shown =
        box->grab(area.translated(-box->pos())).toImage().convertToFormat(QImage::Format_RGB32);
    frame->SelectTool(ID_TOOL_BRUSH);
    const Surface& window = Window();
    const int z = static_cast<int>(zoom);
    int differ = 0;
    for (int y = 0; y < area.height(); ++y)
      for (int x = 0; x < area.width(); ++x) {
        // A picture pixel covers zoom by zoom screen pixels: at zoom 4, x = 0 to 3 reads column 6
        // and x = 4 reads column 7.
        const QRgb saved = ToPixel(view->ImageSurface()->PixelAt(6 + x / z, 5 + y / z));
        differ += shown.pixel(x, y) != saved;
        differ += window.PixelAt(area.x() + x, area.y() + y) != FromPixel(saved);
      }
    EXPECT_EQ(differ, 0);
    EXPECT_FALSE(PictureInk(Rgb(90, 160, 220)).IsEmpty());
  }
}

TEST_F(TextTool, OnAPictureWithATableTheTextTakesOnlyItsColoursUnsmoothed) {
  for (int bits : {1, 4, 8}) {
    SCOPED_TRACE(std::to_string(bits) + " bits");
    const ColorRef table[] = {kBlack, kWhite, Rgb(255, 0, 0), Rgb(0, 0, 255)};
    // With 1 bit only black and white fit in the table, so the red text has to come out black;
    // with 4 or 8 bits it becomes the table's pure red.
    ASSERT_NO_FATAL_FAILURE(FillIndexedPicture(kWhite, 120, 80, bits, table, bits == 1 ? 2 : 4));
    frame->SelectTool(ID_TOOL_TEXT);
    Settings().m_crColor = kRed;
    PutDown(QStringLiteral("Hi"));
    std::set<ColorRef> seen;
    const DibStore& pic = *view->ImageSurface();
    for (int y = 0; y < pic.Height(); ++y)
      for (int x = 0; x < pic.Width(); ++x) seen.insert(pic.PixelAt(x, y));
    const ColorRef ink = bits == 1 ? kBlack : Rgb(255, 0, 0);
    EXPECT_EQ(seen, (std::set<ColorRef>{kWhite, ink}));
    // Unsmoothed: the same pixels as the font drawn without smoothing.
    const QImage ref = Reference(QStringLiteral("Hi"), false);
    // The reference is black on white while the picture's ink may be red, so the test compares
    // where ink lies, not its colour.
    int differ = 0;
    for (int y = 0; y < pic.Height(); ++y)
      for (int x = 0; x < pic.Width(); ++x)
        differ += (pic.PixelAt(x, y) == ink) != (ref.pixel(x, y) != qRgb(255, 255, 255));
    EXPECT_EQ(differ, 0);
  }
}

TEST_F(TextTool, ADragGivesTheBoxItsSizeAndItsBorderMovesIt) {
  SetZoom(2);
  Press(20, 20);
  Move(60, 80);
  Move(100, 140);
  Release(100, 140);
  CTextBox* box = view->TextBox();
  ASSERT_NE(box, nullptr);
  // At zoom 2 the drag runs from pixel (10, 10) to (50, 70). Right and bottom are exclusive, hence
  // 51 and 71.
  EXPECT_EQ(box->Box(), (Rect{10, 10, 51, 71}));
  // Lines wrap at the box's width.
  QTest::keyClicks(box, QStringLiteral("one two three four five"));
  // A dragged box keeps its width of 41 however long the text is.
  EXPECT_EQ(box->Box().Width(), 41);
  // The frame's top edge, away from the corners, drags the box.
  const QPoint grip(box->width() / 3, 2);
  QTest::mousePress(box, Qt::LeftButton, {}, grip);
  QTest::mouseMove(box, grip + QPoint(20, 10));
  QTest::mouseRelease(box, Qt::LeftButton, {}, grip + QPoint(20, 10));
  // The pointer moved 20 by 10 screen pixels, which at zoom 2 is 10 by 5 in the picture; the size
  // stays the same.
  EXPECT_EQ(box->Box(), (Rect{20, 15, 61, 76}));
  frame->SelectTool(ID_TOOL_BRUSH);
  const Rect ink = PictureInk(kWhite);
  EXPECT_GE(ink.left, 20);
  EXPECT_GE(ink.top, 15);
  EXPECT_LE(ink.right, 61);
  // Ink taller than twice the font size shows that the text really was wrapped when drawn, not
  // just in the box.
  EXPECT_GT(ink.Height(), 2 * Settings().m_text.size);
}

}  // namespace
}  // namespace brivo::testing
