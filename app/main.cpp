#include <QApplication>
#include <QLocale>
#include <cstdio>

#include "app/CBrivoApp.h"
#include "app/CommandLine.h"
#include "platform/UiLanguage.h"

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
  // The whole line is judged before any GUI object, which needs a display:
  // help, version and every mistake are answered without one.
  const auto request = commandLine.Parse(ArgumentsOf(argc, argv));
  if (request != brivo::CommandLine::Request::Run) {
    QCoreApplication core(argc, argv);  // the program's name for the usage line
    // No display is needed for the language: the answer is read again with
    // the translations in place, so it comes in the interface's language.
    brivo::UiLanguage language;
    language.Install(QLocale());
    brivo::CommandLine shown;
    shown.Parse(ArgumentsOf(argc, argv));
    const bool mistake = request == brivo::CommandLine::Request::Error;
    std::fputs(qPrintable(shown.Text() + (mistake ? QStringLiteral("\n") : QString())),
               mistake ? stderr : stdout);
    return mistake ? 2 : 0;
  }

  // Every pointer move the platform reports reaches the tools.
  QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
  QCoreApplication::setAttribute(Qt::AA_CompressTabletEvents, false);
  QApplication qtApp(argc, argv);
  QGuiApplication::setDesktopFileName(QStringLiteral(BRIVO_APP_ID));
  brivo::CBrivoApp app;
  QStringList files;
  if (!commandLine.File().isEmpty()) files << commandLine.File();
  if (!app.InitInstance(files)) return 1;
  return QApplication::exec();
}
