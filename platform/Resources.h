#pragma once

#include <QImage>
#include <QString>
#include <optional>
#include <vector>

#include "platform/DialogTemplate.h"

namespace brivo {

struct MenuItemResource {
  QString caption;  // text, a tab, then the shortcut hint
  int id = 0;
  bool separator = false;
  bool disabled = false;
};

struct MenuResource {
  QString caption;
  std::vector<MenuItemResource> items;
};

struct AcceleratorResource {
  QString key;  // one letter, virtual-key form
  bool control = false;
  bool shift = false;
  int id = 0;
};

// Resources by numeric id, served from the program's Qt resource file.
// Unknown ids give an empty result.
class Resources {
 public:
  static QString LoadString(int id);
  static std::vector<MenuResource> LoadMenu(int id);
  static std::vector<AcceleratorResource> LoadAccelerators(int id);
  static QImage LoadBitmap(int id);
  static std::optional<DialogTemplate> LoadDialog(int id);
  // Field `index` of a document string (fields separated by line feeds).
  static QString DocumentStringField(int id, int index);
};

}  // namespace brivo
