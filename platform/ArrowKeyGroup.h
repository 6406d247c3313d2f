#pragma once

#include <QObject>
#include <QPointer>
#include <vector>

class QWidget;

namespace brivo {

// Widgets that the Tab key takes as one stop: Tab lands on the current
// member, the arrow keys move the focus among the members as they lie on
// the screen, and the next Tab leaves the group. The member that last had
// the focus stays current.
class ArrowKeyGroup : public QObject {
 public:
  explicit ArrowKeyGroup(QObject* parent = nullptr) : QObject(parent) {}

  // The first member added becomes current.
  void Add(QWidget* member);
  // The member Tab lands on next; kept as it is while a member has the
  // focus, so that the keyboard is not moved under the user.
  void SetCurrent(QWidget* member);
  QWidget* Current() const { return current_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void MakeCurrent(QWidget* member);
  bool HasFocus() const;
  std::vector<QPointer<QWidget>> members_;
  QPointer<QWidget> current_;
};

}  // namespace brivo
