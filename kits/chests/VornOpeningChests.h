// VornOpeningChests: a list of chests, each with a cell made from a template, whose opening
// times go down by one second each second of game time while the list exists.
// Depends on VornChest, VornChestUI, engine/core templates and tasks. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "kits/chests/VornChest.h"
#include "kits/chests/VornChestUI.h"

namespace vorn {

class VornOpeningChests {
 public:
  // Stores the cells' parent and template and starts the tick loop, whose first pass runs
  // at once; the loop ends when HasInstance is cleared or the list is destroyed.
  VornOpeningChests(engine::Transform* content, engine::TemplateRef prefab);
  ~VornOpeningChests();
  VornOpeningChests(const VornOpeningChests&) = delete;
  VornOpeningChests& operator=(const VornOpeningChests&) = delete;

  // Adds a private copy of the chest with a new cell; the cell's text is first written at
  // the next tick. A null chest adds nothing. Returns the copy (null for a null chest).
  std::shared_ptr<VornChest> AddElement(const std::shared_ptr<VornChest>& chest);
  // Instantiates the template under the parent and returns its cell; a template without a
  // VornChestUI is a logic error naming it (and leaves no object behind).
  VornChestUI& CreateElement();
  // Stops counting the chest down; its cell stays with its last text.
  void RemoveElement(const std::shared_ptr<VornChest>& chest);

  // The chests added (the copies), in order.
  [[nodiscard]] const std::vector<std::shared_ptr<VornChest>>& Chests() const { return _state->chests; }
  // While true, the tick loop runs.
  [[nodiscard]] bool HasInstance() const { return _state->hasInstance; }
  void SetHasInstance(bool value) { _state->hasInstance = value; }

 private:
  // What the tick loop reads: shared with it, so the loop sees when the list is gone.
  struct State {
    std::vector<std::shared_ptr<VornChest>> chests;
    bool hasInstance = false;
  };

  engine::Ref<engine::Transform> _content;
  engine::TemplateRef _prefab;
  std::shared_ptr<State> _state = std::make_shared<State>();
};

}  // namespace vorn
