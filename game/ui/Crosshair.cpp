// Crosshair: the mark's colour switch. Depends on engine/ui Image. Main thread only.
#include "game/ui/Crosshair.h"

#include "engine/ui/Image.h"

namespace game {

void Crosshair::SetStateTarget(bool state) {
  if (engine::ui::Image* image = _crosshair.Get()) image->SetColor(state ? _colorTarget : _colorNotTarget);
}

}  // namespace game
