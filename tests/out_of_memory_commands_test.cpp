// Every command refused, never fatal, when memory runs out: each checked
// allocation a command makes fails in turn (AllocationGuard), twice in a row
// so that the history's giving up of its oldest edits is not enough. The
// command is then refused with its message, the picture, its history and
// the view as they were, or done whole as edits Undo takes back; either
// way the program goes on.
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QTemporaryDir>
#include <functional>
#include <optional>

#include "OutOfMemoryFixture.h"
#include "canvas/ImageCommands.h"
#include "files/PictureResize.h"
#include "res/ResourceIds.h"

namespace brivo::testing {
namespace {

ColorRef PatternColor(int x, int y) {
  return Rgb(x * 3 + 1, y * 2 + 1, (x * y) % 251);
}

QImage ClipImage(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.setPixel(x, y, qRgb(250 - x, 9 + y, 77));
  return image;
}

using Step = std::function<void()>;

class CommandsOutOfMemory : public OutOfMemoryFixture {
 protected:
  void SetUp() override {
    // The pen's setting lives in the settings, never the user's own.
    qputenv("XDG_CONFIG_HOME", settingsFolder.path().toLocal8Bit());
    StartBrivo();
  }
  void TearDown() override {
    QGuiApplication::clipboard()->clear();
    OutOfMemoryFixture::TearDown();
  }

  const History& Edits() { return view->GetPicture().Edits(); }
  void Run(int id) { frame->Router().Dispatch(id); }
  void Stroke(int y) {
    frame->SelectTool(ID_TOOL_BRUSH);
    Press(20, y);
    Move(120, y + 40);
    Release(200, y + 10);
    frame->SelectTool(ID_TOOL_SELECT);
  }
  // A picture with two strokes in its history: something to give up, and
  // something Undo and Redo still show.
  void TwoStrokes() {
    ImportPicture(300, 200, PatternColor);
    Stroke(30);
    Stroke(90);
  }
  // The picture Undo, then Redo, would give now, stepped unarmed and back.
  std::optional<Bytes> Stepped(bool back) {
    if (back ? !Edits().CanUndo() : !Edits().CanRedo()) return std::nullopt;
    const Bytes now = PictureBytes();
    Run(back ? ids::ID_EDIT_UNDO : ids::ID_EDIT_REDO);
    const Bytes stepped = PictureBytes();
    Run(back ? ids::ID_EDIT_REDO : ids::ID_EDIT_UNDO);
    EXPECT_EQ(PictureBytes(), now);
    return stepped;
  }

  // From the state `setup` makes, each checked allocation of `steps` fails
  // in turn. A step refused leaves the picture as it was before it, Undo and
  // Redo giving what they gave, the view showing the picture; done whole,
  // `whole` checks the outcome. The refusals counted.
  int EachAllocationFailing(const Step& setup, const std::vector<Step>& steps,
                            const std::function<void(const Bytes& before)>& whole) {
    setup();
    const std::int64_t checks = ChecksOf([&] {
      for (const Step& step : steps) step();
    });
    EXPECT_GT(checks, 0);
    int refused = 0;
    for (std::int64_t n = 1; n <= checks; ++n) {
      SCOPED_TRACE(n);
      setup();
      const std::optional<Bytes> undone = Stepped(true);
      const std::optional<Bytes> redone = Stepped(false);
      // Made again: the steps above had what an Undo needs.
      setup();
      const Bytes first = PictureBytes();
      prompts->errors.clear();
      AllocationGuard::FailAt(n, 2);
      std::size_t at = 0;
      Bytes before;
      for (; at < steps.size(); ++at) {
        before = PictureBytes();
        steps[at]();
        if (!prompts->errors.empty()) break;
      }
      AllocationGuard::FailAt(0);
      // A paste refused as it was put down floats on: let go, it leaves
      // nothing.
      if (view->Floating()) view->DropFloating();
      if (at == steps.size()) {
        whole(first);
      } else {
        ++refused;
        EXPECT_EQ(prompts->errors.size(), 1u);
        const QString& error = prompts->errors.front();
        EXPECT_TRUE(error.contains(QStringLiteral("not enough memory"), Qt::CaseInsensitive))
            << error.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("the picture is unchanged")))
            << error.toStdString();
        EXPECT_EQ(PictureBytes(), before) << "step " << at << ": " << error.toStdString();
        EXPECT_FALSE(view->GetPicture().Changing());
        EXPECT_EQ(WorkAgainstPicture(), std::nullopt);
        EXPECT_EQ(WindowAgainstPicture(), std::nullopt);
        // The history as it was, but for the oldest edits it gave up.
        if (at == 0 && undone && Edits().CanUndo()) {
          EXPECT_EQ(Stepped(true), undone);
        }
        if (at == 0 && redone) {
          EXPECT_EQ(Stepped(false), redone);
        }
      }
      // The program goes on: a stroke draws and Undo takes it back.
      const Bytes now = PictureBytes();
      Stroke(150);
      EXPECT_NE(PictureBytes(), now);
      Run(ids::ID_EDIT_UNDO);
      EXPECT_EQ(PictureBytes(), now);
    }
    return refused;
  }
  // Done whole as `edits` edits: Undo that often gives back `before`,
  // unless the history gave up the first of them to make room for a later.
  std::function<void(const Bytes&)> UndoneBy(int edits) {
    return [this, edits](const Bytes& before) {
      EXPECT_NE(PictureBytes(), before);
      int undone = 0;
      for (; undone < edits && Edits().CanUndo(); ++undone) Run(ids::ID_EDIT_UNDO);
      if (undone == edits) {
        EXPECT_EQ(PictureBytes(), before);
      } else {
        EXPECT_GT(undone, 0);
      }
    };
  }

  QTemporaryDir settingsFolder;
};

TEST_F(CommandsOutOfMemory, PasteAndTheEnlargeQuestionsYesAreRefusedOrDoneWhole) {
  for (const bool enlarge : {false, true}) {
    SCOPED_TRACE(enlarge);
    const QImage clip = enlarge ? ClipImage(340, 230) : ClipImage(70, 50);
    const auto setup = [&] {
      TwoStrokes();
      QGuiApplication::clipboard()->setImage(clip);
      prompts->enlargeAnswers = {true};
    };
    const Step paste = [&] { Run(ids::ID_EDIT_PASTE); };
    const Step putDown = [&] { view->PutDownFloating(); };
    EXPECT_GT(EachAllocationFailing(setup, {paste, putDown}, UndoneBy(enlarge ? 2 : 1)), 0);
  }
}

TEST_F(CommandsOutOfMemory, CutAndSelectAllThenAMoveAreRefusedOrDoneWhole) {
  const auto selected = [&] {
    TwoStrokes();
    view->SelectBlock({10, 10, 160, 120});
  };
  const Step cut = [&] { Run(ids::ID_EDIT_CUT); };
  EXPECT_GT(EachAllocationFailing(selected, {cut}, UndoneBy(1)), 0);

  const Step selectAll = [&] { Run(ids::ID_EDIT_SELECT_ALL); };
  const Step move = [&] {
    Press(50, 50);
    Move(70, 60);
    Release(70, 60);
  };
  EXPECT_GT(EachAllocationFailing([&] { TwoStrokes(); }, {selectAll, move}, UndoneBy(1)), 0);
}

// Each image command, Scale, Crop and the Attributes' resize, on the whole
// picture and on a selection (where they apply to one).
TEST_F(CommandsOutOfMemory, EveryImageCommandIsRefusedOrDoneWhole) {
  const auto command = [&](int id) { return Step([this, id] { Run(id); }); };
  // A failure a command returns is told as the Image menu tells it.
  const auto told = [&](const std::function<bool(QString*)>& run) {
    return Step([this, run] {
      QString why;
      if (!run(&why)) prompts->errors.push_back(why);
    });
  };
  const std::vector<std::pair<const char*, Step>> commands = {
      {"flip horizontal", command(ids::ID_IMAGE_FLIP_HORIZONTAL)},
      {"flip vertical", command(ids::ID_IMAGE_FLIP_VERTICAL)},
      {"rotate right", command(ids::ID_IMAGE_ROTATE_RIGHT)},
      {"rotate left", command(ids::ID_IMAGE_ROTATE_LEFT)},
      {"rotate 180", command(ids::ID_IMAGE_ROTATE_180)},
      {"invert", command(ids::ID_IMAGE_INVERT)},
      {"scale", told([this](QString* why) {
         if (ScaleImage(*view, {170, 90}, ScaleFilter::kSmooth, why)) return true;
         *why = ScaleRefusal({170, 90}, *why);
         return false;
       })},
  };
  for (const bool selection : {false, true}) {
    const auto setup = [&] {
      TwoStrokes();
      if (selection) view->SelectBlock({20, 30, 140, 110});
    };
    for (const auto& [name, step] : commands) {
      SCOPED_TRACE(std::string(name) + (selection ? " on a selection" : ""));
      EXPECT_GT(EachAllocationFailing(setup, {step}, UndoneBy(1)), 0);
    }
  }
  SCOPED_TRACE("crop and resize");
  const auto selected = [&] {
    TwoStrokes();
    view->SelectBlock({20, 30, 140, 110});
  };
  EXPECT_GT(EachAllocationFailing(selected, {command(ids::ID_EDIT_CROP)}, UndoneBy(1)), 0);
  const Step resize = told([this](QString* why) {
    view->m_nNewWidth = 330;
    view->m_nNewHeight = 150;
    if (ResizeImage(*view, why)) return true;
    *why = ResizeRefusal({330, 150}, *why);
    return false;
  });
  EXPECT_GT(EachAllocationFailing([&] { TwoStrokes(); }, {resize}, UndoneBy(1)), 0);
}

// Undo and Redo after a stroke, after an edit in place and after an edit of
// the whole picture: refused with their message, nothing moved, or the step
// taken whole.
TEST_F(CommandsOutOfMemory, UndoAndRedoAreRefusedOrStepWhole) {
  const std::vector<std::pair<const char*, int>> lastEdits = {
      {"stroke", 0}, {"invert", ids::ID_IMAGE_INVERT}, {"rotate", ids::ID_IMAGE_ROTATE_RIGHT}};
  for (const auto& [name, id] : lastEdits) {
    SCOPED_TRACE(name);
    const auto edited = [&, id = id] {
      TwoStrokes();
      if (id) Run(id);
    };
    const auto stepsBackTo = [&](bool back) {
      return [this, back](const Bytes& before) {
        EXPECT_NE(PictureBytes(), before);
        Run(back ? ids::ID_EDIT_REDO : ids::ID_EDIT_UNDO);
        EXPECT_EQ(PictureBytes(), before);
      };
    };
    const Step undo = [&] { Run(ids::ID_EDIT_UNDO); };
    const Step redo = [&] { Run(ids::ID_EDIT_REDO); };
    EXPECT_GT(EachAllocationFailing(edited, {undo}, stepsBackTo(true)), 0);
    const auto undone = [&] {
      edited();
      Run(ids::ID_EDIT_UNDO);
    };
    EXPECT_GT(EachAllocationFailing(undone, {redo}, stepsBackTo(false)), 0);
  }
}

TEST_F(CommandsOutOfMemory, APenStrokeIsRefusedOrDrawnWhole) {
  const QPointingDevice pen(
      QStringLiteral("pen"), 7, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen,
      QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3);
  const auto send = [&](QEvent::Type type, QPointF at, double pressure) {
    const Qt::MouseButtons held = type == QEvent::TabletRelease ? Qt::NoButton : Qt::LeftButton;
    QTabletEvent event(type, &pen, at, view->viewport()->mapToGlobal(at), pressure, 0, 0, 0, 0, 0,
                       {}, type == QEvent::TabletMove ? Qt::NoButton : Qt::LeftButton, held);
    QApplication::sendEvent(view->viewport(), &event);
  };
  const auto setup = [&] {
    TwoStrokes();
    SetZoom(2);
    Settings().m_bPenPressure = true;
    frame->SelectTool(ID_TOOL_BRUSH);
  };
  const Step press = [&] { send(QEvent::TabletPress, {20, 60}, 0.2); };
  const Step moves = [&] {
    for (int x = 30; x <= 200; x += 10) send(QEvent::TabletMove, {double(x), 60.0 + x / 4}, 0.8);
  };
  const Step release = [&] { send(QEvent::TabletRelease, {200, 110}, 0); };
  EXPECT_GT(EachAllocationFailing(setup, {press, moves, release}, UndoneBy(1)), 0);
}

// A zoom that cannot have its tiles (every one made at once here) stays
// where it was: the level, the place and what the window shows.
TEST_F(CommandsOutOfMemory, AZoomIsRefusedOrTakenWhole) {
  view->SetDifferentialUpdates(false);
  const auto setup = [&] {
    TwoStrokes();
    SetZoom(1);
  };
  setup();
  const std::int64_t checks = ChecksOf([&] { Run(ids::ID_VIEW_ZOOM_IN); });
  ASSERT_GT(checks, 0);
  int refused = 0;
  for (std::int64_t n = 1; n <= checks; ++n) {
    SCOPED_TRACE(n);
    setup();
    const ZoomLevel before = ZoomOf(Settings());
    const Point scroll = view->m_ptScroll;
    prompts->errors.clear();
    AllocationGuard::FailAt(n, 2);
    Run(ids::ID_VIEW_ZOOM_IN);
    AllocationGuard::FailAt(0);
    if (prompts->errors.empty()) {
      EXPECT_NE(ZoomOf(Settings()), before);
      continue;
    }
    ++refused;
    EXPECT_EQ(prompts->errors, std::vector<QString>{QStringLiteral(
                                   "Not enough memory to zoom; the picture is unchanged")});
    EXPECT_EQ(ZoomOf(Settings()), before);
    EXPECT_EQ(view->m_ptScroll, scroll);
    EXPECT_EQ(WindowAgainstPicture(), std::nullopt);
  }
  EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace brivo::testing
