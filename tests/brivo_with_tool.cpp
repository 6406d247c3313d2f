// The program as main.cpp starts it, with one tool chosen first, for the
// real-window tests to drive a tool the start-up does not choose.
// Usage: brivo_with_tool TOOL_ID [FILE]
#include <QApplication>

#include "app/CBrivoApp.h"
#include "app/CMainFrame.h"

int main(int argc, char** argv) {
  QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
  QCoreApplication::setAttribute(Qt::AA_CompressTabletEvents, false);
  QApplication qtApp(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Brivo"));
  const QStringList arguments = QApplication::arguments().mid(1);
  if (arguments.isEmpty()) return 2;
  bool ok = false;
  const int tool = arguments.first().toInt(&ok);
  if (!ok || !brivo::IsToolId(tool)) return 2;
  brivo::CBrivoApp app;
  if (!app.InitInstance(arguments.mid(1))) return 1;
  app.MainFrame()->SelectTool(tool);
  return QApplication::exec();
}
