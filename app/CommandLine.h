#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

namespace brivo {

// What the command line asks for. It is read before any window exists, so
// --help and --version answer on a machine without a display.
class CommandLine {
 public:
  enum class Request { Run, Help, Version, Error };

  CommandLine();
  // `arguments` start with the program name. Help wins over version, and
  // both over a mistake elsewhere on the line.
  Request Parse(const QStringList& arguments);
  // The picture to open; empty for a blank one.
  const QString& File() const { return file_; }
  // What to print for Help, Version or Error (without the final line feed
  // for errors).
  QString Text() const;

 private:
  QCommandLineParser parser_;
  Request request_ = Request::Run;
  QString file_;
  QString error_;
};

}  // namespace brivo
