#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>

// Qt keeps a few allocations (touch devices, fonts) for the life of the
// process; leak reports of them would hide the real findings.
extern "C" const char* __asan_default_options() {
  return "detect_leaks=0";
}

// Widget tests run on Qt's offscreen platform unless a display is chosen.
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // The interface follows the locale: tests see it in English unless they
  // choose another language themselves.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
