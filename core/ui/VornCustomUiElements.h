// VornCustomUiElements: an empty marker component designers put on UI objects.
// Depends on engine/core Component. Main thread only.
#pragma once

#include "engine/core/Component.h"

namespace vorn {

// No fields and no operations: only its presence means something.
class VornCustomUiElements : public engine::Behaviour {};

}  // namespace vorn
