// VornChestUI: the cell of one chest — its icon, its timer text and the chest it shows; its
// button uses the chest. Depends on engine/ui Image and Text. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace vorn {

class VornChest;

class VornChestUI : public engine::Behaviour {
 public:
  // The cell's icon image and timer text (designer references).
  engine::Ref<engine::ui::Image> icons;
  engine::Ref<engine::ui::Text> timer;

  // Shows the chest's icon and remembers the chest.
  void InitUI(const std::shared_ptr<VornChest>& chest);
  // Writes the timer text.
  void SetTimer(const std::string& text);
  // The cell's button: uses its chest.
  void Click();
  // The chest it shows, or null.
  [[nodiscard]] const std::shared_ptr<VornChest>& CurrentChest() const { return currentChest; }

 private:
  std::shared_ptr<VornChest> currentChest;
};

}  // namespace vorn
