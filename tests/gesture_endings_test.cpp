// A gesture whose release never reaches the canvas: every way the view can
// learn that the button is no longer held ends it as that release would, and
// nothing afterwards continues it.
#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <functional>
#include <ostream>
#include <string>

#include "AppFixture.h"
#include "files/FileCommands.h"
#include "res/ResourceIds.h"

namespace brivo::testing {
namespace {

constexpr ColorRef kBase = Rgb(20, 120, 220);
constexpr ColorRef kRed = Rgb(200, 30, 40);

class GestureEndings : public BrivoFixture {
 protected:
  void SetUp() override {
    StartBrivo(240, 268);
    FillPicture(kBase, 150, 150);
  }

  // A mouse event the test makes itself, for button states QTest keeps.
  void Send(QEvent::Type type, Point at, Qt::MouseButton button, Qt::MouseButtons buttons) {
    const QPointF p(at.x, at.y);
    QMouseEvent event(type, p, view->viewport()->mapToGlobal(p), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &event);
  }

  // A stroke of `tool` in red from (20, 20) through (60, 40) to (80, 70),
  // its release never sent.
  void StartStroke(int tool) {
    frame->SelectTool(tool);
    Settings().m_crColor = kRed;
    Press(20, 20);
    Move(60, 40);
    Move(80, 70);
  }
};

// How the release was lost, and how the view learns of it.
struct Ending {
  const char* name;
  std::function<void(GestureEndings&)> run;
};

struct EndingCase {
  int tool;
  Ending ending;
};
void PrintTo(const EndingCase& c, std::ostream* os) {
  *os << c.tool << " " << c.ending.name;
}

class EachEnding : public GestureEndings, public ::testing::WithParamInterface<EndingCase> {
 public:
  using GestureEndings::Send;
  CMainFrame* Frame() const { return frame; }
  CBrivoView* View() const { return view; }
};

const Ending kEndings[] = {
    {"move_without_the_button",
     [](GestureEndings& t) {
       static_cast<EachEnding&>(t).Send(QEvent::MouseMove, {90, 90}, Qt::NoButton, Qt::NoButton);
     }},
    {"move_with_another_button",
     [](GestureEndings& t) {
       static_cast<EachEnding&>(t).Send(QEvent::MouseMove, {90, 90}, Qt::NoButton, Qt::RightButton);
     }},
    {"press_of_another_button",
     [](GestureEndings& t) {
       static_cast<EachEnding&>(t).Send(QEvent::MouseButtonPress, {90, 90}, Qt::MiddleButton,
                                        Qt::MiddleButton);
     }},
    {"a_modal_dialog",
     [](GestureEndings& t) {
       QDialog dialog(static_cast<EachEnding&>(t).Frame());
       dialog.setModal(true);
       dialog.show();
       QCoreApplication::processEvents();
       dialog.hide();
     }},
    {"the_view_hiding",
     [](GestureEndings& t) {
       static_cast<EachEnding&>(t).Frame()->hide();
       static_cast<EachEnding&>(t).Frame()->show();
     }},
    {"another_window_activated",
     [](GestureEndings& t) {
       QWidget other;
       other.show();
       QApplication::setActiveWindow(&other);
       QCoreApplication::processEvents();
       QApplication::setActiveWindow(static_cast<EachEnding&>(t).Frame());
     }},
    {"a_command",
     [](GestureEndings& t) {
       // Save of an untitled picture, its dialog cancelled.
       static_cast<EachEnding&>(t).Frame()->Router().Dispatch(ids::ID_FILE_SAVE);
     }},
    {"a_tool_change",
     [](GestureEndings& t) { static_cast<EachEnding&>(t).Frame()->SelectTool(ID_TOOL_ERASER); }},
};

TEST_P(EachEnding, CommitsTheStrokeAndNothingContinuesIt) {
  const EndingCase& c = GetParam();
  StartStroke(c.tool);
  ASSERT_TRUE(view->m_bButtonDown);
  // The pencil alone commits at every move.
  ASSERT_EQ(frame->IsModified(), c.tool == ID_TOOL_PENCIL);
  c.ending.run(*this);

  EXPECT_FALSE(view->m_bButtonDown);
  EXPECT_TRUE(frame->IsModified());
  const Rect ink = PictureInk(kBase);
  EXPECT_FALSE(ink.IsEmpty()) << "the stroke is in the picture";
  EXPECT_FALSE(WindowAgainstPicture()) << "and the window shows the picture, no preview left";

  // A drag with a button that draws nothing, then a left-button move:
  // neither draws.
  const auto picture = Copy(*view->WorkSurface());
  Send(QEvent::MouseButtonPress, {100, 20}, Qt::MiddleButton, Qt::MiddleButton);
  Send(QEvent::MouseMove, {130, 120}, Qt::NoButton, Qt::MiddleButton);
  Send(QEvent::MouseButtonRelease, {130, 120}, Qt::MiddleButton, Qt::NoButton);
  Send(QEvent::MouseMove, {140, 130}, Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(PictureInk(kBase), ink);
  EXPECT_FALSE(FirstDifference(*view->WorkSurface(), *picture, Zoomed()));
  EXPECT_FALSE(view->m_bButtonDown);
}

std::vector<EndingCase> AllEndings() {
  std::vector<EndingCase> cases;
  for (int tool : {ID_TOOL_PENCIL, ID_TOOL_BRUSH, ID_TOOL_ERASER, ID_TOOL_LINE, ID_TOOL_RECT,
                   ID_TOOL_ROUNDRECT, ID_TOOL_ELLIPSE}) {
    for (const Ending& e : kEndings) cases.push_back({tool, e});
  }
  return cases;
}

std::string CaseName(const ::testing::TestParamInfo<EndingCase>& info) {
  static const char* const kTools[] = {"select", "eraser", "picker", "magnifier", "pencil",
                                       "brush",  "line",   "rect",   "roundrect", "ellipse"};
  return std::string(kTools[info.param.tool - kFirstTool]) + "_" + info.param.ending.name;
}

INSTANTIATE_TEST_SUITE_P(ToolsAndEndings, EachEnding, ::testing::ValuesIn(AllEndings()), CaseName);

// The stroke ends as its release at the last point: the same picture as a
// release there gives.
TEST_F(GestureEndings, TheEndIsTheReleaseAtTheLastPoint) {
  for (int tool : {ID_TOOL_BRUSH, ID_TOOL_RECT, ID_TOOL_PENCIL}) {
    SCOPED_TRACE(tool);
    FillPicture(kBase, 150, 150);
    StartStroke(tool);
    Release(80, 70);
    const auto released = Copy(*view->WorkSurface());
    FillPicture(kBase, 150, 150);
    StartStroke(tool);
    view->EndPendingGesture();
    EXPECT_FALSE(FirstDifference(*view->WorkSurface(), *released, Zoomed()));
  }
}

// A key that opens a dialog in the middle of a drag: the stroke is part of
// the changes that Open asks about, and of what Save As writes.
TEST_F(GestureEndings, FileCommandsInTheMiddleOfADragFindTheStrokeFinished) {
  StartStroke(ID_TOOL_BRUSH);
  prompts->saveAnswers = {SaveChoice::Cancel};
  frame->Router().Dispatch(ids::ID_FILE_OPEN);
  EXPECT_EQ(prompts->saveQuestions, 1) << "Open asks about the unsaved stroke";
  EXPECT_TRUE(frame->IsModified());

  StartStroke(ID_TOOL_RECT);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("drag.bmp"));
  prompts->saveNames = {path};
  frame->Router().Dispatch(ids::ID_FILE_SAVE);
  frame->Document()->Files().WaitForSaves();
  EXPECT_FALSE(view->m_bButtonDown);
  EXPECT_FALSE(frame->IsModified());
  const Rect ink = PictureInk(kBase);
  ASSERT_TRUE(FileCommands(*view).ReadBmpFile(path));
  EXPECT_EQ(PictureInk(kBase), ink) << "the file holds both strokes";
  EXPECT_EQ(view->ImageSurface()->PixelAt(79, 40), kRed) << "the rectangle's right side";
}

// The picker holds no capture: a release away from the canvas picks nothing
// and leaves the picker current, but the protocol idle.
TEST_F(GestureEndings, APickerReleaseAwayFromTheCanvasLeavesTheProtocolIdle) {
  frame->SelectTool(ID_TOOL_BRUSH);
  frame->SelectTool(ID_TOOL_PICKER);
  Settings().m_crColor = kRed;
  Press(30, 30);
  Release(-20, 400);
  EXPECT_FALSE(view->m_bButtonDown);
  EXPECT_EQ(Settings().m_nTool, ID_TOOL_PICKER);
  EXPECT_EQ(Settings().m_crColor, kRed);

  // The next tool's first move draws nothing.
  frame->SelectTool(ID_TOOL_BRUSH);
  const auto before = Copy(Window());
  Move(60, 60);
  EXPECT_FALSE(FirstDifference(Window(), *before, before->Bounds()));
  EXPECT_TRUE(PictureInk(kBase).IsEmpty());

  // Over the canvas the picker picks and returns to the last tool.
  frame->SelectTool(ID_TOOL_PICKER);
  Press(30, 30);
  Release(40, 40);
  EXPECT_FALSE(view->m_bButtonDown);
  EXPECT_EQ(Settings().m_crColor, kBase);
  EXPECT_EQ(Settings().m_nTool, ID_TOOL_BRUSH);
}

// A press of the picker or the magnifier draws nothing: a command or a
// tool change in the middle of it cancels it and picks no colour.
TEST_F(GestureEndings, ACommandCancelsAPickerOrMagnifierPress) {
  struct Case {
    int tool;
    const char* how;
    std::function<void()> interrupt;
    int toolAfter;
  };
  const auto command = [this] { frame->Router().Dispatch(ids::ID_FILE_SAVE); };
  const auto toolChange = [this] { frame->SelectTool(ID_TOOL_ERASER); };
  const auto key = [this] { QTest::keyClick(view->viewport(), Qt::Key_L); };
  const Case cases[] = {
      {ID_TOOL_PICKER, "command", command, ID_TOOL_PICKER},
      {ID_TOOL_PICKER, "tool change", toolChange, ID_TOOL_ERASER},
      {ID_TOOL_PICKER, "tool key", key, ID_TOOL_LINE},
      {ID_TOOL_ZOOM, "command", command, ID_TOOL_BRUSH},
      {ID_TOOL_ZOOM, "tool key", key, ID_TOOL_LINE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.tool << " " << c.how);
    FillPicture(kBase, 150, 150);
    frame->SetModified(false);
    frame->SelectTool(ID_TOOL_BRUSH);
    frame->SelectTool(c.tool);
    Settings().m_crColor = kRed;
    Press(30, 30);
    Move(40, 40);
    c.interrupt();
    EXPECT_FALSE(view->m_bButtonDown);
    EXPECT_EQ(Settings().m_crColor, kRed) << "no colour picked";
    EXPECT_EQ(Settings().m_nTool, c.toolAfter);
    // The release that comes later does nothing either.
    Release(40, 40);
    EXPECT_EQ(Settings().m_crColor, kRed);
    EXPECT_EQ(Settings().m_nTool, c.toolAfter);
    EXPECT_TRUE(PictureInk(kBase).IsEmpty());
    EXPECT_FALSE(frame->IsModified());
  }
}

}  // namespace
}  // namespace brivo::testing
