// TaskBinding: owner and awaiter links of a task, under the binding's own lock. Depends on
// Component. Bind and Inherit from any thread; OwnerGone on the main thread.
#include "engine/core/TaskBinding.h"

#include "engine/core/Component.h"

namespace engine::detail {

void TaskBinding::Bind(Component& owner) {
  Ref<Component> handle(&owner);
  std::lock_guard lock(_mutex);
  _owner = handle;
  _bound = true;
}

void TaskBinding::Inherit(std::shared_ptr<const TaskBinding> awaiting) {
  if (awaiting.get() == this) return;
  std::lock_guard lock(_mutex);
  _awaiting = std::move(awaiting);
}

bool TaskBinding::OwnerGone() const {
  std::shared_ptr<const TaskBinding> awaiting;
  {
    std::lock_guard lock(_mutex);
    if (_bound && !_owner) return true;
    awaiting = _awaiting;
  }
  return awaiting && awaiting->OwnerGone();
}

}  // namespace engine::detail
