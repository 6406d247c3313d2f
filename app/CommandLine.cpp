#include "app/CommandLine.h"

#include <QCoreApplication>

namespace brivo {

CommandLine::CommandLine() {
  parser_.setApplicationDescription(QStringLiteral("Brivo, a raster paint program."));
  // Qt's own options are single-dash words (-platform, -stylesheet); read
  // them whole, so their letters are never taken for -h or -v.
  parser_.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  // Not addHelpOption(): its --help-all lists Qt's options only once a GUI
  // application exists, which help must not need.
  parser_.addOption(QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")},
                                       QStringLiteral("Displays help on the command line.")));
  parser_.addVersionOption();
  parser_.addPositionalArgument(QStringLiteral("file"), QStringLiteral("A BMP picture to open."),
                                QStringLiteral("[file]"));
}

CommandLine::Request CommandLine::Parse(const QStringList& arguments) {
  const bool parsed = parser_.parse(arguments);
  file_.clear();
  error_.clear();
  if (parser_.isSet(QStringLiteral("help"))) return request_ = Request::Help;
  if (parser_.isSet(QStringLiteral("version"))) return request_ = Request::Version;
  const QStringList files = parser_.positionalArguments();
  if (!parsed) {
    error_ = parser_.errorText();
  } else if (files.size() > 1) {
    error_ = QStringLiteral("Brivo opens one picture at a time.");
  }
  if (!error_.isEmpty()) return request_ = Request::Error;
  if (!files.isEmpty()) file_ = files.first();
  return request_ = Request::Run;
}

QString CommandLine::Text() const {
  switch (request_) {
    case Request::Help:
      return parser_.helpText();
    case Request::Version:
      return QStringLiteral("%1 %2\n").arg(QCoreApplication::applicationName(),
                                           QCoreApplication::applicationVersion());
    case Request::Error:
      return QStringLiteral("%1\nTry '--help' for more information.").arg(error_);
    case Request::Run:
      break;
  }
  return QString();
}

}  // namespace brivo
