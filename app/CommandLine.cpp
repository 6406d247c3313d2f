#include "app/CommandLine.h"

#include <QCoreApplication>

namespace brivo {
namespace {

// The options Qt takes out of the command line when the application object
// is made (its own, its widgets', and the X11 platform's), with whether each
// takes a value. They are known here so that the line can be judged whole
// before that object exists, which needs a display.
struct QtOption {
  const char* name;
  bool takesValue;
};
constexpr QtOption kQtOptions[] = {
    {"platform", true},
    {"platformpluginpath", true},
    {"platformtheme", true},
    {"plugin", true},
    {"qwindowgeometry", true},
    {"geometry", true},
    {"qwindowtitle", true},
    {"title", true},
    {"qwindowicon", true},
    {"icon", true},
    {"session", true},
    {"style", true},
    {"stylesheet", true},
    {"display", true},
    {"name", true},
    {"visual", true},
    {"qmljsdebugger", true},
    {"reverse", false},
    {"nograb", false},
    {"dograb", false},
    {"widgetcount", false},
};

}  // namespace

CommandLine::CommandLine() {
  parser_.setApplicationDescription(
      QCoreApplication::translate("brivo::CommandLine", "Brivo, a raster paint program."));
  // Qt's own options are single-dash words (-platform, -stylesheet); read
  // them whole, so their letters are never taken for -h or -v.
  parser_.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  // Not addHelpOption(): its --help-all lists Qt's options only once a GUI
  // application exists, which help must not need.
  parser_.addOption(QCommandLineOption(
      {QStringLiteral("h"), QStringLiteral("help")},
      QCoreApplication::translate("brivo::CommandLine", "Displays help on the command line.")));
  parser_.addVersionOption();
  parser_.addPositionalArgument(
      QCoreApplication::translate("brivo::CommandLine", "file"),
      QCoreApplication::translate("brivo::CommandLine", "A picture to open."),
      QCoreApplication::translate("brivo::CommandLine", "[file]"));
  for (const QtOption& qt : kQtOptions) {
    QCommandLineOption option(QString::fromLatin1(qt.name));
    if (qt.takesValue) option.setValueName(QStringLiteral("value"));
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    parser_.addOption(option);
  }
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
    error_ =
        QCoreApplication::translate("brivo::CommandLine", "Brivo opens one picture at a time.");
  } else if (files.size() == 1 && files.first().isEmpty()) {
    error_ = QCoreApplication::translate("brivo::CommandLine", "The file name is empty.");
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
      // The usage line is the first of the help.
      return QCoreApplication::translate("brivo::CommandLine",
                                         "%1\n%2\nTry '--help' for more information.")
          .arg(error_, parser_.helpText().section(QLatin1Char('\n'), 0, 0));
    case Request::Run:
      break;
  }
  return QString();
}

}  // namespace brivo
