// Rare: the rarity of an inventory item, rarest last. A value type; any thread.
#pragma once

namespace vorn {

enum class Rare { Common = 0, Rare = 1, Epic = 2, Legendary = 3 };

}  // namespace vorn
