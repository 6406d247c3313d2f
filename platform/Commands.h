#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace brivo {

// The commands one window or object answers, by id or by id range, with an
// optional enable-state handler per id.
class CommandMap {
 public:
  using Handler = std::function<void(int id)>;
  using EnableHandler = std::function<bool()>;
  using LabelHandler = std::function<QString()>;

  void On(int id, std::function<void()> handler);
  void OnRange(int first, int last, Handler handler);
  void OnUpdate(int id, EnableHandler enabled);
  // A label that follows the state (e.g. the edit Undo would take back),
  // shown instead of the menu's own caption while not empty.
  void OnLabel(int id, LabelHandler label);
  // A command that is on or off (a menu item with a check mark).
  void OnCheck(int id, EnableHandler checked);

  bool Handles(int id) const;
  // Runs the handler; false when this map has none for id.
  bool Execute(int id) const;
  // Enabled unless an enable-state handler says otherwise.
  bool IsEnabled(int id) const;
  // Empty unless a label handler gives one.
  QString Label(int id) const;
  // Nothing for a command that is not on or off.
  std::optional<bool> Checked(int id) const;

 private:
  struct Range {
    int first;
    int last;
    Handler handler;
  };
  const Handler* Find(int id) const;
  std::map<int, Handler> handlers_;
  std::vector<Range> ranges_;
  std::map<int, EnableHandler> enablers_;
  std::map<int, LabelHandler> labels_;
  std::map<int, EnableHandler> checks_;
};

class CommandTarget {
 public:
  virtual ~CommandTarget() = default;
  CommandMap& Commands() { return commands_; }
  const CommandMap& Commands() const { return commands_; }

 private:
  CommandMap commands_;
};

// Offers a command to each target in turn (the active view, the document,
// the frame, the application) and runs the first that handles it. A command
// that no target handles is disabled.
class CommandRouter {
 public:
  using Chain = std::function<std::vector<CommandTarget*>()>;
  explicit CommandRouter(Chain chain) : chain_(std::move(chain)) {}
  // A target outside the usual chain (a bar, a dialog) that answers its own
  // commands first and hands every other one on to `rest`, which must
  // outlive the result; `rest`'s before-dispatch hook runs for all of them.
  static CommandRouter Prepended(CommandTarget* first, const CommandRouter* rest);

  bool IsEnabled(int id) const;
  // The label of the target that would run the command; empty for none.
  QString Label(int id) const;
  std::optional<bool> Checked(int id) const;
  // Runs the command if it is enabled now; false when it was not run.
  bool Dispatch(int id) const;
  // Queues the command: it is dispatched once control is back in the event
  // loop, unless `guard` (which must own or outlive this router) is gone by
  // then.
  void Post(int id, QObject* guard) const;
  // Runs before every command Dispatch runs, e.g. to finish what the user
  // was doing with the pointer.
  void SetBeforeDispatch(std::function<void()> hook) { before_ = std::move(hook); }
  // Runs when a command Dispatch runs could not have the memory it needed
  // (std::bad_alloc): the command is refused, never the program ended.
  void SetOutOfMemory(std::function<void(int id)> refuse) { outOfMemory_ = std::move(refuse); }

 private:
  CommandTarget* HandlerOf(int id) const;
  Chain chain_;
  std::function<void()> before_;
  std::function<void(int id)> outOfMemory_;
};

}  // namespace brivo
