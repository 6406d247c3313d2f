#pragma once

#include "files/RecoveryFile.h"
#include "picture/Picture.h"

namespace brivo {

// The picture's state for its recovery file, on the UI thread: the tiles
// changed since the last take, copied (O(changed)), or the whole store when
// `whole` or when the store itself changed. The picture then counts
// nothing as changed. The file name, format and time are the caller's.
RecoveryState TakeRecoveryState(Picture& picture, bool whole);

}  // namespace brivo
