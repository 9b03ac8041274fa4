// VornUiWindowReview: the review window — a row of stars; tapping star N lights stars 1..N
// and rates N at once. Opening the window shows every star unlit. Depends on VornReview and
// engine/ui Image. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

namespace vorn {

class VornUiWindowReview : public engine::Behaviour {
 public:
  // The stars, first to last, and the lit and unlit sprites (designer values).
  std::vector<engine::Ref<engine::ui::Image>> stars;
  std::shared_ptr<engine::ui::Sprite> starEnabled;
  std::shared_ptr<engine::ui::Sprite> starDisable;

  // Lights the first `count` stars, then rates `count` (bound to star N with count N).
  void ShowEnabledStar(int count);

  // All stars unlit, no rating.
  void OnEnable() override { ShowEnabledStar(0); }
};

}  // namespace vorn
