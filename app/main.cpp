#include <QApplication>

#include "app/CBrivoApp.h"

int main(int argc, char** argv) {
  // Every pointer move the platform reports reaches the tools.
  QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
  QCoreApplication::setAttribute(Qt::AA_CompressTabletEvents, false);
  QApplication qtApp(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Brivo"));
  brivo::CBrivoApp app;
  if (!app.InitInstance(QApplication::arguments().mid(1))) return 1;
  return QApplication::exec();
}
