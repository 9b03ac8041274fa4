// TaskBinding: the lifetime binding of one async task: the component it is bound to (set by
// Task::BindTo, possibly after the task first suspended) and the binding of the task awaiting
// it, so an inner task ends with its awaiter's owner. One shared object per task, read at
// every resumption. Depends on Object (Ref). Bind and Inherit from any thread; OwnerGone on
// the main thread only (it resolves handles in the object table).
#pragma once

#include <memory>
#include <mutex>

#include "engine/core/Object.h"

namespace engine {

class Component;

namespace detail {

class TaskBinding {
 public:
  // Binds the task to the component (replacing an earlier owner of this task).
  void Bind(Component& owner);
  // Ties this task to the task that awaits it: when that one's owner goes, this one ends too.
  void Inherit(std::shared_ptr<const TaskBinding> awaiting);
  // True once the owner of this task, or of any task awaiting it, was destroyed. Main thread.
  [[nodiscard]] bool OwnerGone() const;

 private:
  mutable std::mutex _mutex;
  bool _bound = false;
  Ref<Component> _owner;
  std::shared_ptr<const TaskBinding> _awaiting;
};

}  // namespace detail
}  // namespace engine
