#include "platform/CommandMenus.h"

#include <QCoreApplication>
#include <QMenu>

#include "platform/Resources.h"

namespace brivo {

QString MenuCaption(const QString& caption) {
  return QCoreApplication::translate("brivo::Menus", caption.toUtf8().constData());
}

CommandMenus::CommandMenus(QWidget* window, QMenuBar* bar, const CommandRouter* router, int menuId,
                           int acceleratorId)
    : router_(router) {
  for (const MenuResource& m : Resources::LoadMenu(menuId)) {
    QMenu* menu = bar->addMenu(MenuCaption(m.caption));
    for (const MenuItemResource& item : m.items) {
      if (item.separator) {
        menu->addSeparator();
        continue;
      }
      QAction* action = menu->addAction(MenuCaption(item.caption));
      action->setData(item.id);
      const int id = item.id;
      QObject::connect(action, &QAction::triggered, window, [this, id] { router_->Dispatch(id); });
      actions_.push_back(action);
      disabledInResource_.push_back(item.disabled);
    }
    QObject::connect(menu, &QMenu::aboutToShow, window, [this] { UpdateEnableStates(); });
  }
  for (const AcceleratorResource& a : Resources::LoadAccelerators(acceleratorId)) {
    const QKeySequence keys(QStringLiteral("%1%2").arg(a.control ? "Ctrl+" : "", a.key));
    auto* shortcut = new QShortcut(keys, window);
    shortcut->setContext(Qt::WindowShortcut);
    const int id = a.id;
    QObject::connect(shortcut, &QShortcut::activated, window, [this, id] {
      UpdateEnableStates();
      router_->Dispatch(id);
    });
    accelerators_.push_back(shortcut);
  }
  UpdateEnableStates();
}

void CommandMenus::UpdateEnableStates() {
  for (std::size_t i = 0; i < actions_.size(); ++i) {
    const int id = actions_[i]->data().toInt();
    actions_[i]->setEnabled(!disabledInResource_[i] && router_->IsEnabled(id));
  }
}

QAction* CommandMenus::ActionFor(int id) const {
  for (QAction* a : actions_) {
    if (a->data().toInt() == id) return a;
  }
  return nullptr;
}

}  // namespace brivo
