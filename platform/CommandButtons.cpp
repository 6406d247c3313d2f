#include "platform/CommandButtons.h"

namespace brivo {

CommandButton::CommandButton(int id, QWidget* parent) : QToolButton(parent), id_(id) {
  setCheckable(true);
  setAutoRaise(true);
  setFocusPolicy(Qt::NoFocus);
}

CommandButton* CommandButtons::Add(QWidget* parent, int id, const QIcon& icon,
                                   const QString& name) {
  auto* button = new CommandButton(id, parent);
  button->setIcon(icon);
  button->setToolTip(name);
  button->setAccessibleName(name);
  QObject::connect(button, &QToolButton::clicked, button, [this, id] {
    router_->Dispatch(id);
    UpdateEnableStates();
  });
  button->setEnabled(router_->IsEnabled(id));
  buttons_.push_back(button);
  return button;
}

CommandButton* CommandButtons::ButtonFor(int id) const {
  for (CommandButton* b : buttons_) {
    if (b->Id() == id) return b;
  }
  return nullptr;
}

void CommandButtons::UpdateEnableStates() {
  for (CommandButton* b : buttons_) b->setEnabled(router_->IsEnabled(b->Id()));
}

void CommandButtons::SetPressed(int id, bool pressed) {
  if (CommandButton* b = ButtonFor(id)) b->SetPressed(pressed);
}

}  // namespace brivo
