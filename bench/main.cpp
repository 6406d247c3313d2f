// brivo_bench: Google Benchmark's cases, then the ratios of the performance
// targets from the same run. Started with the memory flag, the program is
// one of the memory cases' measuring processes instead.
#include <unistd.h>

#include <QApplication>
#include <QStringList>
#include <cstring>
#include <iostream>

#include "bench/BenchCases.h"
#include "bench/MemoryChild.h"
#include "bench/RatioTables.h"
#include "bench/ResultsReporter.h"
#include "bench/SamplePictures.h"

namespace {

QtMessageHandler g_qtHandler = nullptr;

// The offscreen platform warns at every window resize; nothing else it says
// is dropped.
void QuietOffscreenWarnings(QtMsgType type, const QMessageLogContext& context,
                            const QString& message) {
  if (message == QLatin1String("This plugin does not support propagateSizeHints()")) return;
  g_qtHandler(type, context, message);
}

bool FilterFree() {
  const std::string filter = benchmark::GetBenchmarkFilter();
  return filter.empty() || filter == "." || filter == "all";
}

}  // namespace

int main(int argc, char** argv) {
  using namespace brivo::bench;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  g_qtHandler = qInstallMessageHandler(QuietOffscreenWarnings);
  QApplication app(argc, argv);
  if (argc == 4 && std::strcmp(argv[1], kMemoryChildFlag) == 0) {
    const QStringList zoom = QString::fromLatin1(argv[2]).split(QLatin1Char('/'));
    return RunMemoryChild({zoom.value(0).toInt(), zoom.size() > 1 ? zoom[1].toInt() : 1},
                          QString::fromLocal8Bit(argv[3]));
  }
  if (argc == 3 && std::strcmp(argv[1], kHistoryChildFlag) == 0) {
    return RunHistoryChild(QString::fromLocal8Bit(argv[2]));
  }

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  SamplePictures samples;
  QString why;
  if (!samples.Prepare(&why)) {
    std::cerr << "brivo_bench: the sample pictures could not be written: " << why.toStdString()
              << '\n';
    return 1;
  }
  SetSamples(&samples);

  ResultsReporter reporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_ColorTabular
                                                 : benchmark::ConsoleReporter::OO_Tabular);
  const std::size_t ran = benchmark::RunSpecifiedBenchmarks(&reporter);
  ReleasePrograms();
  const bool complete = PrintRatioTables(reporter, std::cout);
  const bool filterFree = FilterFree();
  benchmark::Shutdown();

  int status = 0;
  for (const std::string& error : reporter.Errors()) {
    std::cerr << "brivo_bench: failed: " << error << '\n';
    status = 1;
  }
  if (ran == 0) {
    std::cerr << "brivo_bench: no case ran\n";
    status = 1;
  }
  // Every row has its cases when nothing was filtered out.
  if (filterFree && !complete) {
    std::cerr << "brivo_bench: a ratio lacks a case that should have run\n";
    status = 1;
  }
  return status;
}
