/*
 * Drives the About box through the running program and checks its texts, layout, keyboard handling
 * and link. RunAbout sets a hook that queues the checks on the dialog before the command's modal
 * loop begins, so they run while the box is open and end by closing it. The link is judged by its
 * painted pixels, read back from the surface it retains, as well as by its fields. The fixture's
 * prompts object stands in for the desktop, recording opened addresses, beeps and error messages.
 * Two tests build a dialog directly and send it mouse events without a modal loop.
 */
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "AppFixture.h"
#include "app/CAboutDlg.h"
#include "app/CHotStatic.h"
#include "res/ResourceIds.h"

namespace brivo::testing {
namespace {

// LinkInk and Underlined compare for exact equality, so pixels blended with the background at the
// edge of a letter do not count.
constexpr ColorRef kLinkBlue = Rgb(0, 0, 255);
constexpr ColorRef kVisitedPurple = Rgb(128, 0, 128);

class AboutBox : public BrivoFixture {
 protected:
  void SetUp() override { StartBrivo(); }

  // Opens the About box by its command; `look` runs while it is shown, then
  // the box is closed.
  void RunAbout(const std::function<void(CAboutDlg&)>& look) {
    // The lambdas hold this and `look` by reference, which works because Dispatch does not return
    // until the modal box has closed.
    bool shown = false;
    app.onAboutShown = [&](CAboutDlg& dlg) {
      // A zero timer fires from the dialog's own event loop. Calling `look` straight from the hook
      // would run it before that loop had started.
      QTimer::singleShot(0, &dlg, [&] {
        shown = true;
        look(dlg);
        // An ASSERT that fails inside `look` returns from `look` alone, so this line still runs
        // and the modal loop can end.
        dlg.reject();
      });
    };
    ASSERT_TRUE(frame->Router().Dispatch(ids::ID_APP_ABOUT));
    app.onAboutShown = nullptr;
    // Without this check, a hook that was not called would let a test pass with none of its
    // expectations evaluated.
    EXPECT_TRUE(shown);
  }

  // The box gets the keyboard, as the desktop gives it to a new window.
  static bool Activate(QDialog& dlg) {
    // Activation comes from the window system and may take some turns of the event loop. The wait
    // gives up after 100 turns of 5 ms, about half a second, and the caller decides what a false
    // result means.
    for (int i = 0; i < 100 && QApplication::activeWindow() != &dlg; ++i) {
      dlg.activateWindow();
      QTest::qWait(5);
    }
    return QApplication::activeWindow() == &dlg;
  }

  // The link as it is painted now: how many pixels of a colour, and where
  // the leftmost one lies.
  struct Ink {
    int count = 0;
    // Starts far to the right of any real link, so the first match replaces it. If the colour is
    // absent it stays at 1048576, and a check such as `left <= 1` fails instead of passing on a
    // default of 0.
    int left = 1 << 20;
  };
  static Ink LinkInk(CHotStatic& link, ColorRef c) {
    // Grabbing makes the widget paint, so the retained surface shows its present state. With no
    // retained surface the result is a count of 0.
    link.grab();
    const Surface* s = link.Retained();
    Ink ink;
    if (!s) return ink;
    for (int y = 0; y < s->Height(); ++y)
      for (int x = 0; x < s->Width(); ++x)
        if (s->PixelAt(x, y) == c) {
          ++ink.count;
          ink.left = std::min(ink.left, x);
        }
    return ink;
  }
  // A row of the link drawn almost all in one colour: the underline.
  static bool Underlined(CHotStatic& link, ColorRef c) {
    link.grab();
    const Surface* s = link.Retained();
    for (int y = 0; s && y < s->Height(); ++y) {
      int run = 0;
      // Counts matches across the whole row, gaps included, not one unbroken stretch. On a link 90
      // pixels wide, 30 matches make a row pass as the underline.
      for (int x = 0; x < s->Width(); ++x) run += s->PixelAt(x, y) == c;
      if (run >= s->Width() / 3) return true;
    }
    return false;
  }
};

TEST_F(AboutBox, TheCommandIsOfferedAndShowsTheTexts) {
  EXPECT_TRUE(frame->Menus()->ActionFor(ids::ID_APP_ABOUT)->isEnabled());
  RunAbout([&](CAboutDlg& dlg) {
    EXPECT_TRUE(dlg.isModal());
    EXPECT_EQ(dlg.windowTitle(), "About ...");
    QStringList texts;
    const QLabel* logo = nullptr;
    for (const QLabel* l : dlg.findChildren<QLabel*>()) {
      if (!l->pixmap().isNull()) logo = l;
      texts << l->text();
      // The logo and the "Build:" label are the two left-aligned exceptions. Masking to the
      // horizontal bits keeps vertical alignment out of the comparison.
      const bool left = l->text() == "Build:" || !l->pixmap().isNull();
      EXPECT_EQ(l->alignment() & Qt::AlignHorizontal_Mask, left ? Qt::AlignLeft : Qt::AlignHCenter)
          << l->text().toStdString();
    }
    for (const char* t :
         {"Brivo", "Copyright (C) 2026 Quorvel Ltd.", "Quorvel Ltd.", "Build:", "V1_0_D025"})
      EXPECT_TRUE(texts.contains(t)) << t;
    // Every text shows whole, inside the dialog.
    for (const QLabel* l : dlg.findChildren<QLabel*>()) {
      if (!l->pixmap().isNull()) continue;
      EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(l->text()))
          << l->text().toStdString();
      EXPECT_TRUE(dlg.rect().contains(l->geometry())) << l->text().toStdString();
    }
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->size(), QSize(91, 110));
    ASSERT_NE(dlg.m_wndLink, nullptr);
    EXPECT_EQ(dlg.m_wndLink->Text(), "www.example.com");
    const QUrl url(dlg.m_wndLink->m_strURL);
    EXPECT_EQ(url.host(), "www.example.com");
    EXPECT_EQ(url.path(), "/about");
    // Centred over the main window.
    const QPoint d = dlg.geometry().center() - frame->frameGeometry().center();
    // The sum of both offsets may reach 4, which leaves room for rounding in the two centres: (2,
    // 2) passes and (3, 2) fails.
    EXPECT_LE(d.manhattanLength(), 4) << d.x() << "," << d.y();
  });
}

// The texts the template centres share one centre line, however wide the
// desktop's font makes each; none reaches the logo; Close lies at the foot.
TEST_F(AboutBox, WidenedLinesStayCentredUnderTheLinesAboveAndCloseIsInside) {
  RunAbout([&](CAboutDlg& dlg) {
    const QLabel* name = nullptr;
    const QLabel* logo = nullptr;
    std::vector<QWidget*> centred = {dlg.m_wndLink};
    bool widened = false;
    for (QLabel* l : dlg.findChildren<QLabel*>()) {
      if (!l->pixmap().isNull()) logo = l;
      if (l->text() == "Brivo") name = l;
      if ((l->alignment() & Qt::AlignHCenter) && l->text() != "V1_0_D025") centred.push_back(l);
    }
    ASSERT_TRUE(name && logo);
    ASSERT_EQ(centred.size(), 4u);
    // Comparing doubled centres avoids halving odd widths. A name at x 10, 31 wide, gives 51; a
    // line at x 5, 40 wide, gives 50. The difference of 1 is half a pixel and is accepted.
    const int centre2 = 2 * name->x() + name->width();  // twice the centre
    for (QWidget* w : centred) {
      EXPECT_LE(std::abs(2 * w->x() + w->width() - centre2), 1)
          << w->accessibleName().toStdString();
      EXPECT_GT(w->x(), logo->geometry().right());
      // Lines as narrow as the name would not exercise the widening, so at least one has to be
      // wider for the test to mean something.
      widened = widened || w->width() > name->width();
    }
    EXPECT_TRUE(widened) << "no line needed widening: the case is not met";
    QPushButton* close = dlg.CloseButton();
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->text(), "Close");
    EXPECT_TRUE(dlg.rect().contains(close->geometry()));
    for (QWidget* w : dlg.findChildren<QWidget*>()) {
      // findChildren also returns nested widgets, whose geometry is relative to their own parent.
      // Direct children share the dialog's coordinates with the Close button and can be compared
      // with it.
      if (w == close || w->parentWidget() != &dlg) continue;
      EXPECT_FALSE(w->geometry().intersects(close->geometry()));
    }
  });
}

TEST_F(AboutBox, ReturnOrTheCloseButtonClosesTheBox) {
  for (bool byKey : {true, false}) {
    bool open = false;
    app.onAboutShown = [&](CAboutDlg& dlg) {
      QTimer::singleShot(0, &dlg, [&] {
        // Key clicks go to the focus widget, which exists only in an active window, so activation
        // comes before the focus check.
        open = Activate(dlg);
        EXPECT_EQ(QApplication::focusWidget(), dlg.CloseButton()) << "the box starts on Close";
        if (byKey) {
          QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        } else {
          QTest::mouseClick(dlg.CloseButton(), Qt::LeftButton);
        }
        // A box still open here would hang the test: close it regardless.
        QTimer::singleShot(0, &dlg, [&] {
          EXPECT_FALSE(dlg.isVisible()) << byKey;
          dlg.reject();
        });
      });
    };
    ASSERT_TRUE(frame->Router().Dispatch(ids::ID_APP_ABOUT));
    app.onAboutShown = nullptr;
    EXPECT_TRUE(open);
  }
}

TEST_F(AboutBox, TabReachesTheLinkAndSpaceOrEnterOpensIt) {
  RunAbout([&](CAboutDlg& dlg) {
    ASSERT_TRUE(Activate(dlg));
    CHotStatic& link = *dlg.m_wndLink;
    // Taken while Close still has the focus, as the picture to compare with once Tab has moved the
    // focus to the link.
    const QImage plain = link.grab().toImage();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), &link);
    EXPECT_NE(link.grab().toImage(), plain) << "the link shows the focus";
    QTest::keyClick(&link, Qt::Key_Space);
    ASSERT_EQ(prompts->openedUrls.size(), 1u);
    EXPECT_EQ(prompts->openedUrls[0], QUrl(CBrivoApp::MakerPage()));
    // Enter on the link opens it, rather than closing the box.
    QTest::keyClick(&link, Qt::Key_Return);
    EXPECT_EQ(prompts->openedUrls.size(), 2u);
    EXPECT_TRUE(dlg.isVisible());
    // A second Tab comes back to Close, so the link and the button are the two stops of the cycle.
    QTest::keyClick(&link, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), dlg.CloseButton());
  });
}

TEST_F(AboutBox, TheLinkIsBlueUnderlinedFromTheLeftAndTurnsPurpleOnceOpened) {
  RunAbout([&](CAboutDlg& dlg) {
    CHotStatic& link = *dlg.m_wndLink;
    const Ink blue = LinkInk(link, kLinkBlue);
    EXPECT_GT(blue.count, 20);
    // The template centres the text; the link draws it from its left edge.
    EXPECT_LE(blue.left, 1);
    EXPECT_TRUE(Underlined(link, kLinkBlue));
    EXPECT_EQ(LinkInk(link, kVisitedPurple).count, 0);
    ASSERT_TRUE(link.m_fontLink.has_value());
    EXPECT_TRUE(link.m_fontLink->underline());
    EXPECT_FALSE(link.m_fontLink->italic());
    EXPECT_EQ(link.m_fontLink->family(), dlg.font().family());

    // The text is drawn from the left edge, so x 3 at half the height lies on the link even when
    // the widget is much wider than its text.
    QTest::mouseClick(&link, Qt::LeftButton, {}, QPoint(3, link.height() / 2));
    ASSERT_EQ(prompts->openedUrls.size(), 1u);
    EXPECT_EQ(prompts->openedUrls[0], QUrl(CBrivoApp::MakerPage()));
    EXPECT_TRUE(link.m_bVisited);
    EXPECT_EQ(prompts->beeps, 0);
    // Counting zero blue pixels shows that the whole link was repainted, not just drawn over in
    // part.
    EXPECT_EQ(LinkInk(link, kLinkBlue).count, 0);
    EXPECT_GT(LinkInk(link, kVisitedPurple).count, 20);
    EXPECT_TRUE(Underlined(link, kVisitedPurple));
  });
  // Opened again, the box starts blue.
  RunAbout([&](CAboutDlg& dlg) {
    // The visited mark lasts as long as one dialog; a new box does not inherit it.
    EXPECT_FALSE(dlg.m_wndLink->m_bVisited);
    EXPECT_GT(LinkInk(*dlg.m_wndLink, kLinkBlue).count, 20);
  });
}

TEST_F(AboutBox, NoBrowserSaysWhereThePageIsAndKeepsTheLinkBlue) {
  // The attempt is still recorded in openedUrls, but reported as failed. The link must therefore
  // turn purple on success, not on the click itself.
  prompts->urlOpens = false;
  RunAbout([&](CAboutDlg& dlg) {
    CHotStatic& link = *dlg.m_wndLink;
    QTest::mouseClick(&link, Qt::LeftButton, {}, QPoint(3, link.height() / 2));
    EXPECT_EQ(prompts->openedUrls.size(), 1u);
    // A message the address can be copied from, not a bare beep.
    EXPECT_EQ(prompts->beeps, 0);
    ASSERT_EQ(prompts->errors.size(), 1u);
    EXPECT_TRUE(prompts->errors[0].contains(CBrivoApp::MakerPage()))
        << prompts->errors[0].toStdString();
    EXPECT_FALSE(link.m_bVisited);
    EXPECT_GT(LinkInk(link, kLinkBlue).count, 20);
    EXPECT_EQ(LinkInk(link, kVisitedPurple).count, 0);
  });
}

TEST_F(AboutBox, AnAddressThatIsNoWebAddressNeverReachesTheDesktop) {
  // Covers addresses without a web scheme, other schemes, and text that merely contains a web
  // address further in. The last two would slip through a check that searched for "http" anywhere
  // in the string.
  for (const char* address :
       {"", "www.example.com/about", "javascript:alert(1)", "file:///etc/passwd",
        "/usr/bin/xterm http://www.example.com", "see http://www.example.com/about"}) {
    CAboutDlg dlg(prompts);
    ASSERT_NE(dlg.m_wndLink, nullptr);
    dlg.m_wndLink->SetURL(address);
    dlg.show();
    // The count carries over from one address to the next, so the test looks for an increase of
    // one.
    const int beeps = prompts->beeps;
    QTest::mouseClick(dlg.m_wndLink, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_TRUE(prompts->openedUrls.empty()) << address;
    EXPECT_EQ(prompts->beeps, beeps + 1) << address;
    EXPECT_FALSE(dlg.m_wndLink->m_bVisited) << address;
  }
}

TEST_F(AboutBox, APressThatLeavesTheLinkOpensNothing) {
  CAboutDlg dlg(prompts);
  // A valid address is set so that a completed click would open it; an empty result then comes
  // from the release alone.
  dlg.m_wndLink->SetURL(CBrivoApp::MakerPage());
  dlg.show();
  QTest::mousePress(dlg.m_wndLink, Qt::LeftButton, {}, QPoint(3, 3));
  // Released 20 pixels left of the link's edge. No beep is expected either, which tells an
  // abandoned press from a refused address.
  QTest::mouseRelease(dlg.m_wndLink, Qt::LeftButton, {}, QPoint(-20, 3));
  EXPECT_TRUE(prompts->openedUrls.empty());
  EXPECT_EQ(prompts->beeps, 0);
}

}  // namespace
}  // namespace brivo::testing
