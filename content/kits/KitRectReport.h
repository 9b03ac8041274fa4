// KitRectReport: the log line a kit screen writes for the screenshot check — where its plain
// panel sits on the screen and its colour. Depends on engine/ui Image and engine/core Log.
// Main thread only.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace content::kits {

// Logs "<screen>: image rect X Y W H colour R G B" for its plain image once the screen has
// its size, for the screenshot check.
class KitRectReport : public engine::Behaviour {
 public:
  std::string screen;
  void Start() override;
};

}  // namespace content::kits
