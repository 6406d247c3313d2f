#pragma once

#include <QIcon>
#include <QString>
#include <QToolButton>
#include <vector>

#include "platform/Commands.h"

namespace brivo {

// A bar button that sends one command. It is no check button: a click never
// changes its look by itself; the pressed look is the owner's to set.
// Its icon is pixel art of iconSize() pixels, shown at the art scale of its
// screen; Space or Enter clicks it when it has the focus, which it takes
// only where its owner lets it (no focus by default).
class CommandButton : public QToolButton {
  Q_OBJECT

 public:
  CommandButton(int id, QWidget* parent);
  int Id() const { return id_; }
  void SetPressed(bool pressed) { setChecked(pressed); }
  bool IsPressed() const { return isChecked(); }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void nextCheckState() override {}
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  int id_;
};

// The buttons of one or more bars, sending their commands through a
// router. Enable states come from the router, as for menu items: a command
// no target handles is disabled.
class CommandButtons {
 public:
  explicit CommandButtons(const CommandRouter* router) : router_(router) {}

  // A button of `parent` for command `id`; its tooltip and accessible name
  // are `name`.
  CommandButton* Add(QWidget* parent, int id, const QIcon& icon, const QString& name);
  CommandButton* ButtonFor(int id) const;
  const std::vector<CommandButton*>& Buttons() const { return buttons_; }

  // Brings every button's enable state up to date.
  void UpdateEnableStates();
  // Ids without a button are passed over.
  void SetPressed(int id, bool pressed);

 private:
  const CommandRouter* router_;
  std::vector<CommandButton*> buttons_;
};

}  // namespace brivo
