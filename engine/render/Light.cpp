// Light: registration with the RenderWorld. Depends on engine/core World. Main thread only.
#include "engine/render/Light.h"

#include "engine/core/World.h"
#include "engine/render/RenderWorld.h"

namespace engine {

void Light::OnEnable() { World::Current().System<RenderWorld>().Register(*this); }

void Light::OnDisable() {
  if (auto* rw = World::Current().FindSystem<RenderWorld>()) rw->Unregister(*this);
}

}  // namespace engine
