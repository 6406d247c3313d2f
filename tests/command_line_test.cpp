/*
 * Feeds argument lists to CommandLine::Parse and checks the request it returns, together with what
 * File() and Text() then report about that same parse. The table cases each build a fresh
 * CommandLine and look at the request and the file name. The last test keeps one object through
 * several parses, so it also shows that File() and Text() answer for the latest Parse alone.
 * Text() therefore has to be read before the next Parse.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "app/CommandLine.h"

namespace brivo::testing {
namespace {

using Request = CommandLine::Request;

// One row: the words a user types and the outcome expected. Rows that end in Help, Version or
// Error expect an empty file even when a file was given, as in "picture.bmp --help".
struct CommandLineCase {
  // Becomes the last part of the test's name, so GoogleTest needs it to be unique in the table and
  // made of letters, digits or underscores.
  const char* name;
  QStringList arguments;  // after the program name
  Request request;
  QString file;
};

class CommandLineRequests : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineRequests, AreReadAsAsked) {
  const CommandLineCase& c = GetParam();
  CommandLine commandLine;
  // Parse takes the program name as its first element, so {"a.bmp", "b.bmp"} goes in as brivo
  // a.bmp b.bmp.
  EXPECT_EQ(commandLine.Parse(QStringList{"brivo"} + c.arguments), c.request);
  EXPECT_EQ(commandLine.File(), c.file);
}

// Help wins over a file, a version request and an unknown option, though it comes last in each of
// those rows. An empty word is an error, unlike no word at all, which runs without a file. A Qt
// option with a separate value uses up the next word: were offscreen or 640x480 taken for a file,
// that row would count several files and fail.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineRequests,
    ::testing::Values(
        CommandLineCase{"Nothing", {}, Request::Run, ""},
        CommandLineCase{"AFile", {"picture.bmp"}, Request::Run, "picture.bmp"},
        CommandLineCase{"AFileNamedLikeAnOption", {"--", "--help.bmp"}, Request::Run, "--help.bmp"},
        CommandLineCase{"LongHelp", {"--help"}, Request::Help, ""},
        CommandLineCase{"ShortHelp", {"-h"}, Request::Help, ""},
        CommandLineCase{"QtsHelpAllIsNotOffered", {"--help-all"}, Request::Error, ""},
        CommandLineCase{"HelpBesideAFile", {"picture.bmp", "--help"}, Request::Help, ""},
        CommandLineCase{"HelpBesideAMistake", {"--bogus", "--help"}, Request::Help, ""},
        CommandLineCase{"LongVersion", {"--version"}, Request::Version, ""},
        CommandLineCase{"ShortVersion", {"-v"}, Request::Version, ""},
        CommandLineCase{"HelpBeforeVersion", {"--version", "--help"}, Request::Help, ""},
        // A word of letters after one dash is one option, not -s -t -y ... -h.
        CommandLineCase{"DashWordWithAnH", {"-stylesheet"}, Request::Error, ""},
        CommandLineCase{"UnknownOption", {"--bogus", "picture.bmp"}, Request::Error, ""},
        CommandLineCase{"TwoFiles", {"a.bmp", "b.bmp"}, Request::Error, ""},
        CommandLineCase{"AnEmptyFileName", {""}, Request::Error, ""},
        CommandLineCase{"AnEmptyFileNameAfterDashes", {"--", ""}, Request::Error, ""},
        // Qt's own options, and their values, are no file names.
        CommandLineCase{
            "QtOptionsWithValues",
            {"-platform", "offscreen", "-display", ":1", "picture.bmp", "-geometry", "640x480"},
            Request::Run,
            "picture.bmp"},
        CommandLineCase{"QtOptionsWithJoinedValues",
                        {"-style=fusion", "--stylesheet=a.qss", "picture.bmp"},
                        Request::Run,
                        "picture.bmp"},
        CommandLineCase{
            "QtFlags", {"-reverse", "--nograb", "picture.bmp"}, Request::Run, "picture.bmp"},
        CommandLineCase{"AQtOptionWithoutItsValue", {"-platform"}, Request::Error, ""},
        CommandLineCase{
            "QtOptionsBesideTwoFiles", {"-reverse", "a.bmp", "b.bmp"}, Request::Error, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLineText, SaysWhatEachRequestShows) {
  CommandLine commandLine;
  // The version is process-wide in Qt, so a fixed value is set to make the expected text
  // independent of the build.
  QCoreApplication::setApplicationVersion("9.8.7");
  ASSERT_EQ(commandLine.Parse({"brivo", "--version"}), Request::Version);
  EXPECT_EQ(commandLine.Text(), QCoreApplication::applicationName() + " 9.8.7\n");

  ASSERT_EQ(commandLine.Parse({"brivo", "--help"}), Request::Help);
  const QString help = commandLine.Text();
  EXPECT_TRUE(help.contains("[file]")) << help.toStdString();
  EXPECT_TRUE(help.contains("--version")) << help.toStdString();
  EXPECT_TRUE(help.contains("A picture to open.")) << help.toStdString();
  EXPECT_FALSE(help.contains("platform")) << "Qt's options are Qt's to describe";

  ASSERT_EQ(commandLine.Parse({"brivo", "--bogus"}), Request::Error);
  EXPECT_TRUE(commandLine.Text().contains("bogus")) << commandLine.Text().toStdString();
  ASSERT_EQ(commandLine.Parse({"brivo", "a.bmp", "b.bmp"}), Request::Error);
  EXPECT_TRUE(commandLine.Text().startsWith("Brivo opens one picture at a time."));
  // Each mistake comes with the usage line.
  EXPECT_TRUE(commandLine.Text().contains("[options] [file]")) << commandLine.Text().toStdString();
  ASSERT_EQ(commandLine.Parse({"brivo", ""}), Request::Error);
  EXPECT_TRUE(commandLine.Text().startsWith("The file name is empty."));

  // A parse after an error starts afresh.
  ASSERT_EQ(commandLine.Parse({"brivo", "c.bmp"}), Request::Run);
  // The parse just before failed on an empty name; its empty file and its message must both be
  // gone now.
  EXPECT_EQ(commandLine.File(), "c.bmp");
  EXPECT_TRUE(commandLine.Text().isEmpty());
}

}  // namespace
}  // namespace brivo::testing
