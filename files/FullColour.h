#pragma once

#include <QString>

namespace brivo {

class CBrivoView;

// Image > Convert to Full Colour: an indexed picture becomes 24 bits, each
// pixel its table colour, as one edit whose Undo brings back the indexed
// picture with its table. False and why when it cannot be done.
bool ConvertToFullColour(CBrivoView& view, QString* why);
// Whether the picture has a table to leave.
bool CanConvertToFullColour(const CBrivoView& view);
void OnConvertToFullColour(CBrivoView& view);
QString FullColourEditName();

}  // namespace brivo
