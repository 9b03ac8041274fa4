// VornDestroyOnStart. Main thread only.
#include "core/foundation/VornDestroyOnStart.h"

#include "engine/core/World.h"

namespace vorn {

void VornDestroyOnStart::OnEnable() { engine::Destroy(gameObject()); }

}  // namespace vorn
