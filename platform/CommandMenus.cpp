/*
 * Builds menus and keyboard shortcuts from resource tables and keeps their items in step with a
 * command router. Each item carries its command id as the action's data, and three vectors hold
 * the action, the resource's disabled flag and the caption at the same index. Captions are kept
 * apart from the text shown because a router label may replace that text for a time. A refresh
 * runs when a watched menu opens, before a shortcut dispatches and after the items change.
 */
#include "platform/CommandMenus.h"

#include <QMenu>
#include <algorithm>
#include <optional>

#include "platform/Resources.h"
#include "platform/UiLanguage.h"

namespace brivo {

namespace {

// The menu that shows an item.
QMenu* MenuOf(QAction* action) {
  // An action may be attached to other objects besides menus; the first menu found is taken.
  for (QObject* o : action->associatedObjects()) {
    if (auto* menu = qobject_cast<QMenu*>(o)) return menu;
  }
  return nullptr;
}

}  // namespace

QString MenuCaption(const QString& caption) {
  return Translated("brivo::Menus", caption);
}

CommandMenus::CommandMenus(QWidget* window, QMenuBar* bar, const CommandRouter* router, int menuId,
                           int acceleratorId)
    : window_(window), router_(router) {
  for (const MenuResource& m : Resources::LoadMenu(menuId)) {
    QMenu* menu = bar->addMenu(MenuCaption(m.caption));
    for (const MenuItemResource& item : m.items) {
      if (item.separator) {
        menu->addSeparator();
      } else {
        AddItem(menu, MenuCaption(item.caption), item.id, item.disabled);
      }
    }
    WatchMenu(menu);
  }
  for (const AcceleratorResource& a : Resources::LoadAccelerators(acceleratorId)) {
    // With both flags set and key S this gives "Ctrl+Shift+S".
    AddAccelerator(QKeySequence(QStringLiteral("%1%2%3").arg(a.control ? "Ctrl+" : "",
                                                             a.shift ? "Shift+" : "", a.key)),
                   a.id);
  }
  // F10 takes the keyboard to the menu bar, its first menu open, in every
  // language; Alt and a menu's letter open that menu.
  auto* menuKey = new QShortcut(QKeySequence(Qt::Key_F10), window);
  menuKey->setContext(Qt::WindowShortcut);
  QObject::connect(menuKey, &QShortcut::activated, bar, [bar] {
    const QList<QAction*> menus = bar->actions();
    if (!menus.isEmpty()) bar->setActiveAction(menus.first());
  });
  UpdateEnableStates();
}

QMenu* CommandMenus::InsertSubmenu(int beforeId, const QString& title,
                                   const std::vector<MenuCommand>& commands) {
  // The keys are added before the place is looked for, so they work even when no submenu can be
  // inserted and nullptr is returned.
  for (const MenuCommand& c : commands) AddAccelerator(c.key, c.id);
  QAction* before = ActionFor(beforeId);
  QMenu* parent = before ? MenuOf(before) : nullptr;
  if (!parent) return nullptr;
  auto* menu = new QMenu(title, parent);
  parent->insertMenu(before, menu);
  for (const MenuCommand& c : commands) {
    // Qt shows the text after a tab in the shortcut column. The action gets no shortcut of its
    // own; the key belongs to the QShortcut made above.
    AddItem(menu, QStringLiteral("%1\t%2").arg(c.text, c.key.toString(QKeySequence::NativeText)),
            c.id, false);
  }
  WatchMenu(menu);
  UpdateEnableStates();
  return menu;
}

QAction* CommandMenus::AddItem(QMenu* menu, const QString& caption, int id, bool disabled) {
  QAction* action = menu->addAction(caption);
  action->setData(id);
  QObject::connect(action, &QAction::triggered, window_, [this, id] { router_->Dispatch(id); });
  // The three vectors must grow together here and shrink together in RemoveItem, or flags and
  // captions would go to the wrong items.
  actions_.push_back(action);
  disabledInResource_.push_back(disabled);
  captions_.push_back(caption);
  return action;
}

void CommandMenus::AddAccelerator(const QKeySequence& keys, int id) {
  auto* shortcut = new QShortcut(keys, window_);
  shortcut->setContext(Qt::WindowShortcut);
  QObject::connect(shortcut, &QShortcut::activated, window_, [this, id] {
    UpdateEnableStates();
    router_->Dispatch(id);
  });
  accelerators_.push_back(shortcut);
}

void CommandMenus::WatchMenu(QMenu* menu) {
  QObject::connect(menu, &QMenu::aboutToShow, window_, [this] { UpdateEnableStates(); });
}

// The ids from firstId upwards must be kept for the list: items found there without a gap are
// reused, and those past its end are deleted.
void CommandMenus::SetListItems(int firstId, const QStringList& captions) {
  const auto indexOf = [this](int id) -> std::optional<std::size_t> {
    for (std::size_t i = 0; i < actions_.size(); ++i)
      if (actions_[i]->data().toInt() == id) return i;
    return std::nullopt;
  };
  const std::optional<std::size_t> first = indexOf(firstId);
  if (!first) return;
  auto place = std::find_if(lists_.begin(), lists_.end(),
                            [firstId](const ListPlace& p) { return p.firstId == firstId; });
  if (place == lists_.end()) {
    // The first call saves the resource's caption and flag before they are overwritten below;
    // later calls find this entry and can restore them.
    lists_.push_back({firstId, captions_[*first], disabledInResource_[*first]});
    place = std::prev(lists_.end());
  }
  const ListPlace& resource = *place;
  captions_[*first] = captions.isEmpty() ? resource.caption : captions.first();
  // An item that the resource disables must become usable once it shows a real entry.
  disabledInResource_[*first] = captions.isEmpty() && resource.disabled;
  QAction* after = actions_[*first];
  for (int i = 1; i < captions.size(); ++i) {
    const std::optional<std::size_t> at = indexOf(firstId + i);
    if (at) {
      captions_[*at] = captions[i];
      after = actions_[*at];
      continue;
    }
    QMenu* menu = MenuOf(after);
    // This copy is taken before AddItem, so `next` still points at the old neighbour. If there is
    // none, the appended item is already in place.
    const QList<QAction*> items = menu->actions();
    const qsizetype next = items.indexOf(after) + 1;
    QAction* action = AddItem(menu, captions[i], firstId + i, false);
    // AddItem appends: the item goes right after the one before it.
    if (next < items.size()) {
      menu->removeAction(action);
      menu->insertAction(items[next], action);
    }
    after = action;
  }
  // With firstId 100 and three captions, removal starts at 103 and ends at the first id without an
  // item. The minimum of 1 keeps item 100 when the list is empty, as later calls need it to find
  // the place.
  for (int id = firstId + static_cast<int>(std::max<qsizetype>(captions.size(), 1));; ++id) {
    const std::optional<std::size_t> at = indexOf(id);
    if (!at) break;
    RemoveItem(*at);
  }
  UpdateEnableStates();
}

void CommandMenus::RemoveItem(std::size_t index) {
  // Deleting a QAction also takes it out of its menu. Erasing moves later entries down, so indexes
  // found earlier no longer hold.
  delete actions_[index];
  actions_.erase(actions_.begin() + static_cast<std::ptrdiff_t>(index));
  disabledInResource_.erase(disabledInResource_.begin() + static_cast<std::ptrdiff_t>(index));
  captions_.erase(captions_.begin() + static_cast<std::ptrdiff_t>(index));
}

void CommandMenus::UpdateEnableStates() {
  for (std::size_t i = 0; i < actions_.size(); ++i) {
    const int id = actions_[i]->data().toInt();
    actions_[i]->setEnabled(!disabledInResource_[i] && router_->IsEnabled(id));
    // A label keeps the caption's shortcut hint after the tab.
    const QString label = router_->Label(id);
    const QString& caption = captions_[i];
    const qsizetype tab = caption.indexOf(QLatin1Char('\t'));
    // Label "Undo Line" over caption "Undo\tCtrl+Z" shows "Undo Line\tCtrl+Z".
    actions_[i]->setText(label.isEmpty() ? caption : tab < 0 ? label : label + caption.mid(tab));
    // Commands without a check state are left as they are. Setting the mark does not emit
    // triggered, so a refresh dispatches nothing.
    if (const std::optional<bool> checked = router_->Checked(id)) {
      actions_[i]->setCheckable(true);
      actions_[i]->setChecked(*checked);
    }
  }
}

QAction* CommandMenus::ActionFor(int id) const {
  for (QAction* a : actions_) {
    if (a->data().toInt() == id) return a;
  }
  return nullptr;
}

}  // namespace brivo
