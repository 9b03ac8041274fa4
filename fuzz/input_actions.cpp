// Fuzz target: input action maps (the .inputactions JSON files). A map file either reads, and
// then enables, updates and disables like the game's touch map, or is refused with the
// std::invalid_argument its loader (or, for a binding, enabling) promises; anything else
// escapes and is reported.
// Depends on engine/input InputActionAsset and engine/core World. Fuzzer thread only.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string_view>

#include "engine/core/World.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputControl.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietLog();
  engine::World& world = fuzz::FixedWorld();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::unique_ptr<engine::InputActionAsset> asset;
  try {
    asset = engine::InputActionAsset::FromJson(text, "fuzz.inputactions");
  } catch (const std::invalid_argument&) {
    return 0;
  }
  for (const auto& map : asset->actionMaps()) {
    for (const auto& action : map->actions()) {
      (void)asset->FindAction(action->FullName(), false);
      (void)action->bindings();
    }
    for (const engine::InputBinding& binding : map->bindings()) (void)engine::ParseControlPath(binding.path);
  }
  // Bindings are resolved on enabling, where an unsupported composite is the same kind of error;
  // the actions enabled before it stay enabled and must update and disable cleanly.
  try {
    asset->Enable();
  } catch (const std::invalid_argument&) {
  }
  world.Step();
  asset->Disable();
  return 0;
}
