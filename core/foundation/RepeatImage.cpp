// RepeatImage. Main thread only.
#include "core/foundation/RepeatImage.h"

#include <stdexcept>

#include "engine/core/Time.h"

namespace vorn {

// Adds one frame's step to a stored offset, then hands the whole sum to the material. While the
// material is unset or no longer alive nothing accumulates, so scrolling later resumes where it
// stopped.
void RepeatImage::Update() {
  if (!repeatMaterial || !repeatMaterial->IsAlive()) return;
  UpdateMaterialRepeat();
  repeatMaterial->SetMainTextureOffset(_materialOffset);
}

void RepeatImage::UpdateMaterialRepeat() {
  switch (materialRepeatType) {
    case TypeRepeatMaterial::OffsetX:
      _materialOffset.x += engine::Time::SmoothDeltaTime() * speedRepeat;
      break;
    case TypeRepeatMaterial::OffsetY:
      _materialOffset.y += engine::Time::SmoothDeltaTime() * speedRepeat;
      break;
    case TypeRepeatMaterial::AllAxis:
      _materialOffset.x += engine::Time::SmoothDeltaTime() * speedRepeat;
      _materialOffset.y += engine::Time::SmoothDeltaTime() * speedRepeat;
      break;
    default:
      // Leaves Update before the offset is applied, so the material keeps its previous one.
      throw std::out_of_range("the scroll type is outside OffsetX, OffsetY and AllAxis");
  }
}

}  // namespace vorn
