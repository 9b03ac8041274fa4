// RenderSettings: forwards to the current world's RenderWorld.
// Depends on engine/core World. Main thread only.
#include "engine/render/RenderSettings.h"

#include "engine/core/World.h"
#include "engine/render/RenderWorld.h"

namespace engine {

Color RenderSettings::AmbientLight() { return World::Current().System<RenderWorld>().AmbientLight(); }

void RenderSettings::SetAmbientLight(const Color& color) {
  World::Current().System<RenderWorld>().SetAmbientLight(color);
}

}  // namespace engine
