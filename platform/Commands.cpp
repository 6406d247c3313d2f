/*
 * Looks up handlers by command id and runs a command on the first target in a chain that has one.
 * A map answers for one target; the router asks its chain function for the targets at each lookup,
 * so a change of active view counts at once. Enable state, label and check mark come from the same
 * target that would run the command.
 */
#include "platform/Commands.h"

#include <QMetaObject>
#include <new>

namespace brivo {

void CommandMap::On(int id, std::function<void()> handler) {
  // The wrapper drops the id so that single commands and ranges share one handler type. A second
  // call for the same id replaces the first.
  handlers_[id] = [h = std::move(handler)](int) { h(); };
}

void CommandMap::OnRange(int first, int last, Handler handler) {
  ranges_.push_back({first, last, std::move(handler)});
}

void CommandMap::OnUpdate(int id, EnableHandler enabled) {
  enablers_[id] = std::move(enabled);
}

void CommandMap::OnLabel(int id, LabelHandler label) {
  labels_[id] = std::move(label);
}

QString CommandMap::Label(int id) const {
  auto it = labels_.find(id);
  return it == labels_.end() ? QString() : it->second();
}

void CommandMap::OnCheck(int id, EnableHandler checked) {
  checks_[id] = std::move(checked);
}

std::optional<bool> CommandMap::Checked(int id) const {
  auto it = checks_.find(id);
  return it == checks_.end() ? std::nullopt : std::optional<bool>(it->second());
}

const CommandMap::Handler* CommandMap::Find(int id) const {
  // A handler for the exact id goes before ranges: with 105 set alone and a range 100 to 109, 105
  // runs its own and 104 the range's. Where ranges overlap, the one added first wins.
  if (auto it = handlers_.find(id); it != handlers_.end()) return &it->second;
  for (const Range& r : ranges_) {
    if (id >= r.first && id <= r.last) return &r.handler;
  }
  return nullptr;
}

bool CommandMap::Handles(int id) const {
  return Find(id) != nullptr;
}

bool CommandMap::Execute(int id) const {
  const Handler* h = Find(id);
  if (!h) return false;
  (*h)(id);
  return true;
}

bool CommandMap::IsEnabled(int id) const {
  auto it = enablers_.find(id);
  return it == enablers_.end() || it->second();
}

CommandTarget* CommandRouter::HandlerOf(int id) const {
  for (CommandTarget* t : chain_()) {
    // The chain may hold null entries, which are passed over.
    if (t && t->Commands().Handles(id)) return t;
  }
  return nullptr;
}

bool CommandRouter::IsEnabled(int id) const {
  const CommandTarget* t = HandlerOf(id);
  // A target that handles the command but has it disabled ends the search; later targets are not
  // asked.
  return t && t->Commands().IsEnabled(id);
}

QString CommandRouter::Label(int id) const {
  const CommandTarget* t = HandlerOf(id);
  return t ? t->Commands().Label(id) : QString();
}

std::optional<bool> CommandRouter::Checked(int id) const {
  const CommandTarget* t = HandlerOf(id);
  return t ? t->Commands().Checked(id) : std::nullopt;
}

bool CommandRouter::Dispatch(int id) const {
  CommandTarget* t = HandlerOf(id);
  if (!t || !t->Commands().IsEnabled(id)) return false;
  try {
    // The hook runs after the target was chosen and found enabled, and neither is checked again,
    // so it must leave that target alive. Inside the try, its own bad_alloc is caught too.
    if (before_) before_();
    return t->Commands().Execute(id);
  } catch (const std::bad_alloc&) {
    if (outOfMemory_) outOfMemory_(id);
    return false;
  }
}

CommandRouter CommandRouter::Prepended(CommandTarget* first, const CommandRouter* rest) {
  CommandRouter router([first, rest] {
    // Built anew at each call, so changes in the chain of `rest` are followed.
    std::vector<CommandTarget*> chain{first};
    if (rest) {
      const std::vector<CommandTarget*> more = rest->chain_();
      chain.insert(chain.end(), more.begin(), more.end());
    }
    return chain;
  });
  // The hook of the router it extends, as that one has it when a command runs.
  if (rest) {
    router.before_ = [rest] {
      if (rest->before_) rest->before_();
    };
    router.outOfMemory_ = [rest](int id) {
      if (rest->outOfMemory_) rest->outOfMemory_(id);
    };
  }
  return router;
}

void CommandRouter::Post(int id, QObject* guard) const {
  // Whether the command is enabled is asked when the queued call runs, and its result is dropped.
  QMetaObject::invokeMethod(
      guard, [this, id] { Dispatch(id); }, Qt::QueuedConnection);
}

}  // namespace brivo
