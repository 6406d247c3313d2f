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

// A command a program adds to the menus itself, with its key.
struct MenuCommand {
  QString text;
  int id;
  QKeySequence key;
};

// A menu bar and the accelerators built from a menu and an accelerator
// table, both sending their commands through one router. Enable states are
// taken from the router whenever a menu opens, and checked again when an
// accelerator fires. An accelerator works while the window is active; a
// key that a text entry with focus takes (a letter, say) goes to the entry.
class CommandMenus {
 public:
  CommandMenus(QWidget* window, QMenuBar* bar, const CommandRouter* router, int menuId,
               int acceleratorId);

  // A submenu of `commands` placed before the item of command `beforeId`
  // (nullptr when no menu holds that item); each item shows its key after
  // its text, and the key is an accelerator of its command.
  QMenu* InsertSubmenu(int beforeId, const QString& title,
                       const std::vector<MenuCommand>& commands);

  // A list that grows and shrinks (the recent files) in place of the item of
  // `firstId`: item i has command firstId + i and the caption given; with
  // no captions the item's own caption shows, disabled as the resource has
  // it.
  void SetListItems(int firstId, const QStringList& captions);

  // Brings every menu item's enable state and label up to date.
  void UpdateEnableStates();
  QAction* ActionFor(int id) const;

 private:
  QAction* AddItem(QMenu* menu, const QString& caption, int id, bool disabled);
  void AddAccelerator(const QKeySequence& keys, int id);
  void WatchMenu(QMenu* menu);
  void RemoveItem(std::size_t index);

  QWidget* window_;
  const CommandRouter* router_;
  std::vector<QAction*> actions_;
  std::vector<bool> disabledInResource_;
  std::vector<QString> captions_;
  std::vector<QShortcut*> accelerators_;
  struct ListPlace {
    int firstId;
    QString caption;  // the resource's, shown while the list is empty
    bool disabled;
  };
  std::vector<ListPlace> lists_;
};

}  // namespace brivo
