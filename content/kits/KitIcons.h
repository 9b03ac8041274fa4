// KitIcons: the kit screens' item and chest icons, drawn in code and registered under the
// sprite names their data assets use ("Kits/Pistol", "Kits/ChestWood", …).
// Depends on engine/ui UiSystem and Sprite, engine/render Texture2D. Main thread only.
#pragma once

namespace content::kits {

// Registers every icon with the current world's sprite cache (idempotent per world).
void RegisterKitIcons();

}  // namespace content::kits
