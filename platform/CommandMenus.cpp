#include "platform/CommandMenus.h"

#include <QMenu>

#include "platform/Resources.h"
#include "platform/UiLanguage.h"

namespace brivo {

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
  for (const MenuCommand& c : commands) AddAccelerator(c.key, c.id);
  QAction* before = ActionFor(beforeId);
  QMenu* parent = nullptr;
  for (QObject* o : before ? before->associatedObjects() : QList<QObject*>()) {
    if (!parent) parent = qobject_cast<QMenu*>(o);
  }
  if (!parent) return nullptr;
  auto* menu = new QMenu(title, parent);
  parent->insertMenu(before, menu);
  for (const MenuCommand& c : commands) {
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

void CommandMenus::UpdateEnableStates() {
  for (std::size_t i = 0; i < actions_.size(); ++i) {
    const int id = actions_[i]->data().toInt();
    actions_[i]->setEnabled(!disabledInResource_[i] && router_->IsEnabled(id));
    // A label keeps the caption's shortcut hint after the tab.
    const QString label = router_->Label(id);
    const QString& caption = captions_[i];
    const qsizetype tab = caption.indexOf(QLatin1Char('\t'));
    actions_[i]->setText(label.isEmpty() ? caption : tab < 0 ? label : label + caption.mid(tab));
  }
}

QAction* CommandMenus::ActionFor(int id) const {
  for (QAction* a : actions_) {
    if (a->data().toInt() == id) return a;
  }
  return nullptr;
}

}  // namespace brivo
