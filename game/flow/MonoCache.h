// MonoCache: base of the game's per-frame objects. Every enabled instance sits in one static
// list that the GlobalUpdate driver walks once per frame and once per physics step, so the
// engine makes one hook call per step instead of one per object. Depends on engine/core
// Behaviour. Main thread only.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace game {

class MonoCache : public engine::Behaviour {
 public:
  // Every enabled instance, in the order they were (last) enabled. The list refers to the
  // components and owns none; it outlives scenes and is never cleared.
  [[nodiscard]] static const std::vector<MonoCache*>& AllUpdate();

  // Per-frame work, called by the driver's frame walk.
  virtual void GlobalUpdate() {}
  // Physics-step work, called by the driver's fixed-step walk.
  virtual void GlobalFixedUpdate() {}

  // Run this object's own per-frame operation.
  void TickUpdate() { GlobalUpdate(); }
  // Run this object's own physics-step operation.
  void TickFixedUpdate() { GlobalFixedUpdate(); }

 protected:
  // Appends this object to the list; overrides must call this first.
  void OnEnable() override;
  // Removes the first entry equal to this object; overrides must call this first.
  void OnDisable() override;
  // The same removal as OnDisable, in case the object is still listed.
  void OnDestroy() override;

 private:
  static std::vector<MonoCache*>& MutableList();
};

}  // namespace game
