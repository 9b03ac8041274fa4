// VornDisableOnStart. Main thread only.
#include "core/foundation/VornDisableOnStart.h"

#include "engine/core/GameObject.h"

namespace vorn {

void VornDisableOnStart::Start() { gameObject().SetActive(false); }

}  // namespace vorn
