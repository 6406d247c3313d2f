#include <QApplication>
#include <cstdio>

#include "app/CBrivoApp.h"
#include "app/CommandLine.h"

namespace {

QStringList ArgumentsOf(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  return arguments;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication::setApplicationName(QStringLiteral("Brivo"));
  QCoreApplication::setApplicationVersion(QStringLiteral(BRIVO_VERSION));
  brivo::CommandLine commandLine;
  // Help and version need no display: answer them before any GUI object.
  const auto early = commandLine.Parse(ArgumentsOf(argc, argv));
  if (early == brivo::CommandLine::Request::Help || early == brivo::CommandLine::Request::Version) {
    QCoreApplication core(argc, argv);  // the program's name for the usage line
    std::fputs(qPrintable(commandLine.Text()), stdout);
    return 0;
  }

  // Every pointer move the platform reports reaches the tools.
  QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
  QCoreApplication::setAttribute(Qt::AA_CompressTabletEvents, false);
  QApplication qtApp(argc, argv);
  QGuiApplication::setDesktopFileName(QStringLiteral(BRIVO_APP_ID));
  // Qt has taken its own options out by now.
  if (commandLine.Parse(QApplication::arguments()) == brivo::CommandLine::Request::Error) {
    std::fprintf(stderr, "%s\n", qPrintable(commandLine.Text()));
    return 2;
  }
  brivo::CBrivoApp app;
  QStringList files;
  if (!commandLine.File().isEmpty()) files << commandLine.File();
  if (!app.InitInstance(files)) return 1;
  return QApplication::exec();
}
