// VornConfigUpdatedEvent: the remote settings' static "configuration updated" event. Adding
// and removing are safe from any thread; a raise runs a snapshot of the listeners on the
// caller's thread (the main thread), each one guarded, so one listener that throws neither
// silences the others nor stops the remote settings' refetch cycle.
// Depends on engine/services (ConfigOrigin) and VornLog.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/services/RemoteConfig.h"

namespace vorn {

class VornConfigUpdatedEvent {
 public:
  using Listener = std::function<void(engine::ConfigOrigin)>;

  // Names an added listener for Remove; 0 names none.
  using Token = uint64_t;

  // Adds a listener (any thread); duplicates are allowed. An empty function is an
  // invalid-argument error.
  Token Add(Listener listener);
  // Removes the listener added under the token (any thread); ignored when absent.
  void Remove(Token token);
  // Runs the listeners present now, in the order added; an exception from one is written to
  // the engine's exception log and the next one runs.
  void Invoke(engine::ConfigOrigin origin) const;
  // Number of listeners.
  [[nodiscard]] size_t Count() const;
  // Removes every listener (tests run many worlds in one process).
  void Clear();

 private:
  struct Entry {
    Token token;
    std::shared_ptr<const Listener> listener;
  };
  mutable std::mutex _mutex;
  std::vector<Entry> _entries;
  Token _next = 0;
};

}  // namespace vorn
