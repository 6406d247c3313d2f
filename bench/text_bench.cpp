// A keystroke in an open text box: a letter typed and taken back, each
// repainted. At the end of the text its cost should follow what the
// keystroke changes, not how much text the box holds: compare a box of 200
// characters with one of 10, at each zoom. Before the first letter it moves
// the whole line.
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <algorithm>

#include "bench/BenchCases.h"
#include "bench/SamplePictures.h"
#include "canvas/CTextBox.h"
#include "settings/ToolId.h"

namespace brivo::bench {
namespace {

// Lines of 40 characters (the line break counted), as many as `chars` fill,
// the last without its break.
QString Lines(int chars) {
  const QString line = QStringLiteral("The quick brown fox jumps over the lazy\n");
  QString text;
  while (text.size() < chars) text += line;
  text.truncate(chars);
  if (text.endsWith(QLatin1Char('\n'))) text.back() = QLatin1Char('.');
  return text;
}

void Send(QWidget* box, int key, const QString& text, Qt::KeyboardModifiers modifiers = {}) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QCoreApplication::sendEvent(box, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
  QCoreApplication::sendEvent(box, &release);
}

// Types a letter and takes it back, again and again, in a box holding
// `chars` characters, the caret at their end or before the first.
void Keystrokes(benchmark::State& state, bool atStart) {
  BenchProgram* program = ProgramFor(state);
  if (!program) return;
  program->EnsureZoom(Zoom(state));
  program->SelectTool(ID_TOOL_TEXT);
  const int z = static_cast<int>(Zoom(state));
  program->Press({10 * z, 10 * z});
  program->Release({10 * z, 10 * z});
  CTextBox* box = program->View()->TextBox();
  if (!box) return state.SkipWithError("no text box");
  QInputMethodEvent commit;
  commit.setCommitString(Lines(static_cast<int>(state.range(3))));
  QCoreApplication::sendEvent(box, &commit);
  if (atStart) {
    Send(box, Qt::Key_Home, QString(), Qt::ControlModifier);
  } else {
    // The caret in sight.
    const QRect shown = box->BoxInWindow();
    program->View()->OnScrollBy(std::max(0, shown.right() - 300),
                                std::max(0, shown.bottom() - 200));
  }
  program->Show();
  bool typed = false;
  for (auto _ : state) {
    typed = !typed;
    if (typed) {
      Send(box, Qt::Key_X, QStringLiteral("x"));
    } else {
      Send(box, Qt::Key_Backspace, QString());
    }
    program->Show();
  }
  // Escape: the picture stays as the other cases expect it.
  Send(box, Qt::Key_Escape, QString());
  program->Show();
  program->View()->OnScrollBy(-1 << 20, -1 << 20);
  program->SelectTool(ID_TOOL_BRUSH);
}

void TextBoxes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"w", "h", "zoom", "chars"});
  for (int zoom : kTextZooms) {
    for (int chars : {10, 200}) b->Args({kSmallWidth, kSmallHeight, zoom, chars});
  }
  b->UseRealTime();
}

void BM_TextKeystroke(benchmark::State& state) {
  Keystrokes(state, false);
}
BENCHMARK(BM_TextKeystroke)->Apply(TextBoxes);

// Every letter of the first line moves: the line is drawn again whole.
void BM_TextKeystrokeAtStart(benchmark::State& state) {
  Keystrokes(state, true);
}
BENCHMARK(BM_TextKeystrokeAtStart)->Apply(TextBoxes);

}  // namespace
}  // namespace brivo::bench
