// Fuzz target: the saved turret list ("JV_TurretsData" text). The upgrade manager catches only
// engine::JsonError to fall back to the default turrets, so every refusal must be one; a list
// that reads must write back as text that reads as the same records.
// Depends on game/combat TurretSaveData. Fuzzer thread only.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "game/combat/TurretSaveData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  game::TurretSaveData read;
  try {
    read = game::TurretSaveData::FromJson(text);
  } catch (const engine::JsonError&) {
    return 0;
  }
  const std::string written = read.ToJson();
  const game::TurretSaveData again = game::TurretSaveData::FromJson(written);
  if (again.ToJson() != written) fuzz::Broken("a saved turret list does not read back as itself");
  return 0;
}
