// VornUiWindowReview: lighting stars and rating. Depends on VornReview. Main thread only.
#include "core/ui/VornUiWindowReview.h"

#include "core/ui/VornReview.h"

namespace vorn {

void VornUiWindowReview::ShowEnabledStar(int count) {
  for (size_t i = 0; i < stars.size(); ++i)
    if (engine::ui::Image* star = stars[i].Get())
      star->SetSprite(static_cast<int>(i) < count ? starEnabled : starDisable);
  VornReview::ResultRating(count);
}

}  // namespace vorn
