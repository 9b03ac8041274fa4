// DollarEffectPool: a marker component on the object that holds the dollar particles; it has
// no data and no behaviour. Depends on engine/core Component. Main thread only.
#pragma once

#include "engine/core/Component.h"

namespace game {

// Marks the parent of the dollar particles.
class DollarEffectPool : public engine::Behaviour {};

}  // namespace game
