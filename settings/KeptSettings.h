#pragma once

#include "settings/DrawingSettings.h"

namespace brivo {

// The drawing settings kept from one run to the next, in the user's
// settings file (QSettings under the application's names).
void LoadKeptSettings(DrawingSettings& s);
void KeepPenPressure(bool on);

}  // namespace brivo
