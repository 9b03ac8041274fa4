// VornConfigUpdatedEvent: listener list under one lock, raised from a snapshot.
// Depends on VornLog. Add/Remove on any thread; Invoke on the main thread.
#include "core/settings/VornConfigUpdatedEvent.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "core/foundation/VornLog.h"

namespace vorn {

VornConfigUpdatedEvent::Token VornConfigUpdatedEvent::Add(Listener listener) {
  if (!listener) throw std::invalid_argument("an empty listener was added to ConfigUpdated; pass a function");
  auto shared = std::make_shared<const Listener>(std::move(listener));
  std::lock_guard lock(_mutex);
  const Token token = ++_next;
  _entries.push_back({token, std::move(shared)});
  return token;
}

void VornConfigUpdatedEvent::Remove(Token token) {
  std::lock_guard lock(_mutex);
  auto it = std::find_if(_entries.begin(), _entries.end(), [token](const Entry& e) { return e.token == token; });
  if (it != _entries.end()) _entries.erase(it);
}

void VornConfigUpdatedEvent::Invoke(engine::ConfigOrigin origin) const {
  std::vector<std::shared_ptr<const Listener>> snapshot;
  {
    std::lock_guard lock(_mutex);
    snapshot.reserve(_entries.size());
    for (const Entry& e : _entries) snapshot.push_back(e.listener);
  }
  // Listeners run outside the lock, so one may add or remove listeners without deadlock.
  for (const auto& listener : snapshot) {
    try {
      (*listener)(origin);
    } catch (...) {
      VornLog::LogException(std::current_exception());
    }
  }
}

size_t VornConfigUpdatedEvent::Count() const {
  std::lock_guard lock(_mutex);
  return _entries.size();
}

void VornConfigUpdatedEvent::Clear() {
  std::lock_guard lock(_mutex);
  _entries.clear();
}

}  // namespace vorn
