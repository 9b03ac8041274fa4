// Registration of the default game's content.
#include "content/Content.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

namespace content {
namespace {
constexpr const char* kBootScene = "Boot";
}

void RegisterContent() {
  static bool done = false;
  if (done) return;
  done = true;
  // The boot scene holds nothing yet but a marker, so a run has a scene to stand in.
  engine::SceneRegistry::Register(kBootScene, "Scenes/", [](engine::Scene) { engine::GameObject::Create("Boot"); });
}

std::string FirstScene() { return kBootScene; }

}  // namespace content
