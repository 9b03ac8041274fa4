// VornTestOpeningChest: the chest test screen's driver — makes a chest list on its cell parent
// before its first frame and adds a random chest of its set each time A goes down.
// Depends on VornOpeningChests, engine/input and engine/core Random. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "kits/chests/VornChest.h"
#include "kits/chests/VornOpeningChests.h"

namespace vorn {

class VornTestOpeningChest : public engine::Behaviour {
 public:
  // The chests to pick from, the cells' parent and the cell template (designer data).
  std::vector<std::shared_ptr<VornChest>> chests;
  engine::Ref<engine::Transform> content;
  engine::TemplateRef prefab;

  void Start() override;
  void Update() override;
  // Adds a uniformly random chest of the set; nothing when the set is empty or before Start.
  void AddRandomChest();

  // The chest list, or null before the first frame.
  [[nodiscard]] VornOpeningChests* ChestTest() const { return chestTest.get(); }

 private:
  std::unique_ptr<VornOpeningChests> chestTest;
};

}  // namespace vorn
