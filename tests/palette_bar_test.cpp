#include <QApplication>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolTip>
#include <functional>

#include "AppFixture.h"
#include "colors/CMoreColorDlg.h"
#include "colors/CPaletteBar.h"
#include "colors/PaletteColors.h"
#include "platform/OwnerDrawButton.h"
#include "res/ResourceIds.h"

namespace brivo::testing {
namespace {

class PaletteBar : public BrivoFixture {
 protected:
  void SetUp() override { StartBrivo(); }
  CPaletteBar& Bar() { return *frame->PaletteBar(); }
  OwnerDrawButton& Button(int id) {
    OwnerDrawButton* b = Bar().Button(id);
    EXPECT_NE(b, nullptr) << id;
    return *b;
  }
  void Click(int id) { QTest::mouseClick(&Button(id), Qt::LeftButton, {}, QPoint(4, 4)); }
  // Every pixel of the button's client area as it is shown now.
  bool ShowsOnly(int id, ColorRef color) {
    const Surface* s = Button(id).Retained();
    if (!s) return false;
    const Rect client = Button(id).ClientRect();
    return !client.IsEmpty() && Ink(*s, client, color).IsEmpty();
  }
};

TEST_F(PaletteBar, TheTableHoldsTheExactColours) {
  const ColorRef expected[kPaletteSlotCount] = {
      Rgb(0, 0, 0),      Rgb(128, 128, 128), Rgb(128, 0, 0),     Rgb(128, 128, 0),
      Rgb(0, 128, 0),    Rgb(0, 128, 128),   Rgb(0, 0, 128),     Rgb(128, 0, 128),
      Rgb(21, 170, 234), Rgb(175, 17, 240),  Rgb(255, 255, 255), Rgb(160, 160, 164),
      Rgb(248, 0, 0),    Rgb(255, 255, 0),   Rgb(0, 255, 0),     Rgb(0, 255, 255),
      Rgb(0, 0, 255),    Rgb(255, 0, 255),   Rgb(247, 9, 151),   Rgb(242, 128, 13),
      Rgb(0, 0, 0)};
  for (int i = 0; i < kPaletteSlotCount; ++i) EXPECT_EQ(PaletteColors[i], expected[i]) << i;
}

TEST_F(PaletteBar, StartsOnBlackInSlotZeroWithABlackCustomColour) {
  EXPECT_EQ(Settings().m_crColor, kBlack);
  EXPECT_EQ(Bar().m_nSelectedSlot, 0);
  EXPECT_EQ(PaletteColors[CUSTOM_SLOT], kBlack);
  QCoreApplication::processEvents();
  EXPECT_TRUE(ShowsOnly(IDC_CURRENT_COLOR, kBlack));
}

TEST_F(PaletteBar, AColourClickMakesItTheDrawingColourAndShowsItAtOnce) {
  frame->SelectTool(ID_TOOL_LINE);
  QCoreApplication::processEvents();
  for (int slot = 0; slot < kFixedSlotCount; ++slot) {
    Click(ID_COLOR_FIRST + slot);
    EXPECT_EQ(Settings().m_crColor, PaletteColors[slot]) << slot;
    EXPECT_EQ(Bar().m_nSelectedSlot, slot);
    // No event loop in between: the indicator was drawn by the click itself.
    EXPECT_TRUE(ShowsOnly(IDC_CURRENT_COLOR, PaletteColors[slot])) << slot;
  }
  EXPECT_EQ(Settings().m_nTool, ID_TOOL_LINE);
  EXPECT_EQ(PaletteColors[CUSTOM_SLOT], kBlack);
}

TEST_F(PaletteBar, TheGreySquareChangesNothing) {
  Click(ID_COLOR_FIRST + 12);
  Click(IDC_BACK_SWATCH);
  EXPECT_EQ(Settings().m_crColor, Rgb(248, 0, 0));
  EXPECT_EQ(Bar().m_nSelectedSlot, 12);
  // The grey square's command goes past the bar to the frame, which has no
  // handler for it.
  EXPECT_FALSE(Bar().Router().IsEnabled(IDC_BACK_SWATCH));
  EXPECT_FALSE(frame->Router().IsEnabled(ID_COLOR_FIRST));
  EXPECT_TRUE(Bar().Router().IsEnabled(ID_COLOR_CUSTOM));
  EXPECT_TRUE(Bar().Router().IsEnabled(IDC_CURRENT_COLOR));
}

// The bar's empty surface tells what a press there does; the grey square,
// which does nothing, does not borrow the tip.
TEST_F(PaletteBar, TheEmptySurfaceHasATipAndTheGreySquareNone) {
  const QRect last = Button(ID_COLOR_FIRST + 19).geometry();
  const QPoint empty(last.right() + 10, last.center().y());
  ASSERT_EQ(Bar().childAt(empty), nullptr);
  QHelpEvent overEmpty(QEvent::ToolTip, empty, Bar().mapToGlobal(empty));
  QApplication::sendEvent(&Bar(), &overEmpty);
  EXPECT_EQ(QToolTip::text(), CPaletteBar::EmptySpaceTip());
  EXPECT_FALSE(CPaletteBar::EmptySpaceTip().isEmpty());

  QToolTip::showText(Bar().mapToGlobal(empty), QStringLiteral("another tip"), &Bar());
  OwnerDrawButton& grey = Button(IDC_BACK_SWATCH);
  // A corner of the grey square the indicator does not cover.
  const QPoint corner(grey.width() - 2, grey.height() - 2);
  QHelpEvent overGrey(QEvent::ToolTip, corner, grey.mapToGlobal(corner));
  QApplication::sendEvent(&grey, &overGrey);
  EXPECT_NE(QToolTip::text(), CPaletteBar::EmptySpaceTip());
}

TEST_F(PaletteBar, EveryPixelOfEachSquareIsItsColourOnTheScreen) {
  Click(ID_COLOR_FIRST + 8);
  QCoreApplication::processEvents();
  const QImage shown = Bar().grab().toImage();
  auto allOf = [&](QWidget* w, const Rect& client, ColorRef color, const QRect& skip) {
    const QPoint at = w->pos();
    for (int y = client.top; y < client.bottom; ++y)
      for (int x = client.left; x < client.right; ++x) {
        const QPoint p = at + QPoint(x, y);
        if (skip.contains(p)) continue;
        if (FromPixel(shown.pixel(p)) != color) return false;
      }
    return true;
  };
  for (int slot = 0; slot < kFixedSlotCount; ++slot) {
    OwnerDrawButton& b = Button(ID_COLOR_FIRST + slot);
    EXPECT_TRUE(allOf(&b, b.ClientRect(), PaletteColors[slot], QRect())) << slot;
    EXPECT_GE(b.ClientRect().Width(), 6);
  }
  OwnerDrawButton& indicator = Button(IDC_CURRENT_COLOR);
  EXPECT_TRUE(allOf(&indicator, indicator.ClientRect(), PaletteColors[8], QRect()));
  // The square of the second colour, white at first, lies behind the
  // indicator.
  OwnerDrawButton& grey = Button(IDC_BACK_SWATCH);
  EXPECT_TRUE(allOf(&grey, grey.ClientRect(), kWhite, indicator.geometry()));
  EXPECT_TRUE(indicator.geometry().intersects(grey.geometry()));
}

TEST_F(PaletteBar, TheGridIsTenByTwoWithoutGapsAndEachSquareIsNamed) {
  for (int slot = 0; slot < kFixedSlotCount; ++slot) {
    const QRect r = Button(ID_COLOR_FIRST + slot).geometry();
    if (slot % 10 != 9) {
      EXPECT_EQ(r.right() + 1, Button(ID_COLOR_FIRST + slot + 1).x()) << slot;
    }
    if (slot < 10) {
      EXPECT_EQ(r.bottom() + 1, Button(ID_COLOR_FIRST + slot + 10).y()) << slot;
    }
  }
  struct Name {
    int slot;
    const char* name;
  };
  for (const Name& n :
       {Name{0, "Black"}, Name{11, "Silver"}, Name{12, "Red"}, Name{19, "Orange"}}) {
    EXPECT_EQ(Button(ID_COLOR_FIRST + n.slot).toolTip(), QString::fromLatin1(n.name));
    EXPECT_EQ(Button(ID_COLOR_FIRST + n.slot).accessibleName(), QString::fromLatin1(n.name));
  }
  for (int slot = 0; slot < kFixedSlotCount; ++slot)
    EXPECT_FALSE(Button(ID_COLOR_FIRST + slot).toolTip().isEmpty()) << slot;
}

TEST_F(PaletteBar, SitsUnderTheMenuAcrossTheWholeWidthAboveTheCanvas) {
  QCoreApplication::processEvents();
  const QRect bar(Bar().mapTo(frame, QPoint(0, 0)), Bar().size());
  QWidget* commandBar = frame->CommandBar();
  const QRect menu(commandBar->mapTo(frame, QPoint(0, 0)), commandBar->size());
  const QRect canvas(view->mapTo(frame, QPoint(0, 0)), view->size());
  EXPECT_TRUE(Bar().isVisible());
  EXPECT_GE(bar.top(), menu.bottom());
  EXPECT_LE(bar.bottom(), canvas.top());
  QWidget* toolBar = frame->ToolBar();
  EXPECT_LE(bar.bottom(), toolBar->mapTo(frame, QPoint(0, 0)).y());
  EXPECT_GE(bar.width(), frame->width() - 16) << "the bar spans the window";
  EXPECT_EQ(Bar().height(), Bar().sizeHint().height());

  // A window narrower than the bar cuts it off rather than hiding it.
  SetClientSize(120, 200);
  EXPECT_TRUE(Bar().isVisible());
  EXPECT_TRUE(Button(ID_COLOR_FIRST).isVisible());
  EXPECT_EQ(Bar().height(), Bar().sizeHint().height());
  EXPECT_LE(Bar().mapTo(frame, QPoint(0, Bar().height())).y(), view->mapTo(frame, QPoint()).y());
}

// More Color opened by `open`, by default a press on the bar's own surface;
// `act` runs on the open dialog.
class PaletteBarMoreColor : public PaletteBar {
 protected:
  void WithMoreColor(const std::function<void()>& open,
                     const std::function<void(CMoreColorDlg&)>& act) {
    bool ran = false;
    // Goes with this call, so a dialog that never opened leaves nothing
    // behind to fire in a later one.
    QTimer onOpen;
    onOpen.setSingleShot(true);
    QObject::connect(&onOpen, &QTimer::timeout, [&] {
      auto* dialog = qobject_cast<CMoreColorDlg*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      ran = true;
      act(*dialog);
      if (dialog->isVisible()) dialog->reject();
    });
    onOpen.start(0);
    open();
    EXPECT_TRUE(ran) << "More Color did not open";
  }
  void PressBarSurface(const std::function<void(CMoreColorDlg&)>& act) {
    // To the right of the colour grid.
    const QRect last = Button(ID_COLOR_FIRST + 19).geometry();
    const QPoint p(last.right() + 10, last.center().y());
    WithMoreColor([&] { QTest::mousePress(&Bar(), Qt::LeftButton, {}, p); }, act);
    QTest::mouseRelease(&Bar(), Qt::LeftButton, {}, p);
  }
  static std::string Fields(const CMoreColorDlg& d) {
    return QStringList{d.RedEdit()->text(), d.GreenEdit()->text(), d.BlueEdit()->text(),
                       d.HexEdit()->text()}
        .join(QLatin1Char(','))
        .toStdString();
  }
};

// Besides a press on the bar's surface, the indicator (clicked, Space,
// Enter), the menu item and its key open More Color on the drawing colour;
// Cancel changes nothing.
TEST_F(PaletteBarMoreColor, EveryWayInOpensOnTheDrawingColour) {
  OwnerDrawButton* indicator = &Button(IDC_CURRENT_COLOR);
  const std::pair<const char*, std::function<void()>> ways[] = {
      {"the indicator clicked", [&] { Click(IDC_CURRENT_COLOR); }},
      {"Space on the indicator", [&] { QTest::keyClick(indicator, Qt::Key_Space); }},
      {"Enter on the indicator", [&] { QTest::keyClick(indicator, Qt::Key_Return); }},
      {"the menu item", [&] { frame->Menus()->ActionFor(ids::ID_EDIT_COLORS)->trigger(); }},
      {"its key", [&] { QTest::keyClick(frame, Qt::Key_E, Qt::ControlModifier); }},
  };
  Click(ID_COLOR_FIRST + 12);
  for (const auto& [name, open] : ways) {
    SCOPED_TRACE(name);
    // The key reaches the window that is active: the frame again once the
    // dialog before has gone.
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    WithMoreColor(open, [](CMoreColorDlg& d) {
      EXPECT_EQ(Fields(d), "248,0,0,#F80000");
      QTest::keyClicks(d.BlueEdit(), QStringLiteral("9"));
      d.CancelButton()->click();
    });
    EXPECT_EQ(Settings().m_crColor, Rgb(248, 0, 0));
    EXPECT_EQ(Bar().m_nSelectedSlot, 12);
    EXPECT_EQ(PaletteColors[CUSTOM_SLOT], kBlack);
  }
  EXPECT_TRUE(frame->Menus()->ActionFor(ids::ID_EDIT_COLORS)->isEnabled());
}

// A double-click on a square opens on that square's colour; OK fills the
// custom slot as every OK does.
TEST_F(PaletteBarMoreColor, ADoubleClickOnASquareStartsOnItsColour) {
  Click(ID_COLOR_FIRST + 12);
  WithMoreColor(
      [&] { QTest::mouseDClick(&Button(ID_COLOR_FIRST + 9), Qt::LeftButton, {}, QPoint(4, 4)); },
      [](CMoreColorDlg& d) {
        EXPECT_EQ(Fields(d), "175,17,240,#AF11F0");
        d.OkButton()->click();
      });
  EXPECT_EQ(PaletteColors[CUSTOM_SLOT], Rgb(175, 17, 240));
  EXPECT_EQ(Bar().m_nSelectedSlot, CUSTOM_SLOT);
  EXPECT_EQ(Settings().m_crColor, Rgb(175, 17, 240));
}

TEST_F(PaletteBarMoreColor, OkMakesTheMixedColourTheCustomAndTheDrawingColour) {
  Click(ID_COLOR_FIRST + 12);
  PressBarSurface([](CMoreColorDlg& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("More Color"));
    QTest::keyClicks(d.GreenEdit(), QStringLiteral("7"));
    d.OkButton()->click();
  });
  const ColorRef mixed = Rgb(248, 7, 0);
  EXPECT_EQ(PaletteColors[CUSTOM_SLOT], mixed);
  EXPECT_EQ(Bar().m_nSelectedSlot, CUSTOM_SLOT);
  EXPECT_EQ(Settings().m_crColor, mixed);
  // The indicator follows through the command posted to the bar, once the
  // event loop runs again.
  EXPECT_TRUE(ShowsOnly(IDC_CURRENT_COLOR, Rgb(248, 0, 0)));
  QCoreApplication::processEvents();
  EXPECT_TRUE(ShowsOnly(IDC_CURRENT_COLOR, mixed));

  // Another colour afterwards; the custom colour stays in its slot.
  Click(ID_COLOR_FIRST + 4);
  EXPECT_EQ(Settings().m_crColor, PaletteColors[4]);
  EXPECT_EQ(PaletteColors[CUSTOM_SLOT], mixed);
}

TEST_F(PaletteBarMoreColor, OkWithoutChangeStoresTheOpeningColour) {
  Click(ID_COLOR_FIRST + 9);
  PressBarSurface([](CMoreColorDlg& d) {
    EXPECT_EQ(d.RedEdit()->text(), QStringLiteral("175"));
    EXPECT_EQ(d.GreenEdit()->text(), QStringLiteral("17"));
    EXPECT_EQ(d.BlueEdit()->text(), QStringLiteral("240"));
    d.OkButton()->click();
  });
  EXPECT_EQ(PaletteColors[CUSTOM_SLOT], Rgb(175, 17, 240));
  EXPECT_EQ(Bar().m_nSelectedSlot, CUSTOM_SLOT);
  EXPECT_EQ(Settings().m_crColor, Rgb(175, 17, 240));
}

TEST_F(PaletteBarMoreColor, CancelAfterTypingChangesNothing) {
  Click(ID_COLOR_FIRST + 3);
  PressBarSurface([](CMoreColorDlg& d) {
    QTest::keyClicks(d.RedEdit(), QStringLiteral("9"));
    QTest::keyClicks(d.BlueEdit(), QStringLiteral("1"));
    d.CancelButton()->click();
  });
  EXPECT_EQ(PaletteColors[CUSTOM_SLOT], kBlack);
  EXPECT_EQ(Bar().m_nSelectedSlot, 3);
  EXPECT_EQ(Settings().m_crColor, PaletteColors[3]);
  QCoreApplication::processEvents();
  EXPECT_TRUE(ShowsOnly(IDC_CURRENT_COLOR, PaletteColors[3]));
}

TEST_F(PaletteBarMoreColor, APressOnTheGreySquareOrAColourOpensNothing) {
  bool opened = false;
  QTimer::singleShot(0, [&] {
    if (QApplication::activeModalWidget()) {
      opened = true;
      QApplication::activeModalWidget()->close();
    }
  });
  Click(IDC_BACK_SWATCH);
  Click(ID_COLOR_FIRST + 5);
  QCoreApplication::processEvents();
  EXPECT_FALSE(opened);
}

}  // namespace
}  // namespace brivo::testing
