/*
 * Keeps the pen pressure choice between runs: a missing entry loads as off, and saving writes
 * through at once with sync().
 */
#include "settings/KeptSettings.h"

#include <QSettings>

namespace brivo {
namespace {

constexpr char kPenPressure[] = "pen/pressure";

}  // namespace

void LoadKeptSettings(DrawingSettings& s) {
  s.m_bPenPressure = QSettings().value(QLatin1String(kPenPressure), false).toBool();
}

void KeepPenPressure(bool on) {
  QSettings settings;
  settings.setValue(QLatin1String(kPenPressure), on);
  settings.sync();
}

}  // namespace brivo
