#pragma once

#include <QString>
#include <QStringList>

#include "files/BmpFormat.h"
#include "files/PictureFormat.h"

namespace brivo {

// A picture file of any format Open reads, in the pixel store's own form.
struct DecodedPicture {
  bool ok = false;
  PictureFormat format = PictureFormat::kUnknown;
  BmpPicture picture;
  // An 8-bit picture of grey levels rather than a table of colours.
  bool grey = false;
  // Why the file was refused, in plain words; empty when ok.
  QString error;
  // What was wrong with a file that opened all the same and what is shown
  // instead, each to follow the file's name ("is cut short: ...").
  QStringList damage;
  // What the picture could not keep of a sound file, as whole sentences.
  QStringList notices;
};

}  // namespace brivo
