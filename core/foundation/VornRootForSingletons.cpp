// VornRootForSingletons: creation of the persistent singleton root. Main thread only.
// Depends on engine/core GameObject and World (persistence).
#include "core/foundation/VornRootForSingletons.h"

#include "core/foundation/VornStatics.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace vorn {
namespace {
engine::Ref<engine::Transform> gRoot;
bool gHasInstance = false;
}  // namespace

void VornRootForSingletons::Initialize() {
  if (gRoot) return;
  static bool resetRegistered = false;
  if (!resetRegistered) {
    resetRegistered = true;
    VornStatics::RegisterReset([] { ResetForTests(); });
  }
  engine::GameObject& root = engine::GameObject::Create(kName);
  gRoot = &root.transform();
  engine::DontDestroyOnLoad(root);
  gHasInstance = true;
}

engine::Transform* VornRootForSingletons::Instance() { return gRoot.Get(); }

bool VornRootForSingletons::HasInstance() { return gHasInstance; }

void VornRootForSingletons::ResetForTests() {
  gRoot = nullptr;
  gHasInstance = false;
}

}  // namespace vorn
