#pragma once

#include <QAction>
#include <QMenuBar>
#include <QShortcut>
#include <QWidget>
#include <vector>

#include "platform/Commands.h"

namespace brivo {

// A menu caption in the interface language: the resource's own text unless
// an installed translation has one for it.
QString MenuCaption(const QString& caption);

// A menu bar and the accelerators built from a menu and an accelerator
// table, both sending their commands through one router. Enable states are
// taken from the router whenever a menu opens, and checked again when an
// accelerator fires.
class CommandMenus {
 public:
  CommandMenus(QWidget* window, QMenuBar* bar, const CommandRouter* router, int menuId,
               int acceleratorId);

  // Brings every menu item's enable state up to date.
  void UpdateEnableStates();
  QAction* ActionFor(int id) const;

 private:
  const CommandRouter* router_;
  std::vector<QAction*> actions_;
  std::vector<bool> disabledInResource_;
  std::vector<QShortcut*> accelerators_;
};

}  // namespace brivo
