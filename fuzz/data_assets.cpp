// Fuzz target: the JSON data assets under assets/resources. The text is one asset file, loaded
// by name through Resources with every asset type of the framework, the kits and the game
// registered; it either loads (and then clones) or is refused with a runtime error: the
// JsonError of a malformed file, or the error of a file it names that is missing or broken
// (sounds, fonts and input maps are the shipped ones). Anything else escapes and is reported.
// Depends on engine/core Resources and the asset types of core, kits and game. Fuzzer thread only.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>

#include "core/settings/VornSettingsRegistration.h"
#include "core/sound/SoundRegistration.h"
#include "core/startup/VornPacket.h"
#include "core/startup/VornPacketLoader.h"
#include "core/ux/VOrnDefaultUxRegistration.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "fuzz/FuzzSupport.h"
#include "game/flow/GameAssets.h"
#include "kits/chests/VornChest.h"
#include "kits/dailyrewards/VornDailyRewardSo.h"
#include "kits/dailyrewards/VornDailyRewardsSettingsSo.h"
#include "kits/inventory/VornItemWeapon.h"

namespace {

void RegisterEveryAssetType() {
  vorn::RegisterSoundTypes();
  vorn::RegisterSettingsTypes();
  vorn::RegisterDefaultUxTypes();
  engine::Resources::RegisterType<vorn::VornPacketLoader>();
  engine::Resources::RegisterType<vorn::LoadPacketBundle>();
  engine::Resources::RegisterType<vorn::VornItemWeapon>();
  engine::Resources::RegisterType<vorn::VornChest>();
  engine::Resources::RegisterType<vorn::VornDailyRewardSo>();
  engine::Resources::RegisterType<vorn::VornDailyRewardsSettingsSo>();
  game::RegisterGameAssets();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietLog();
  fuzz::FixedWorld();
  static const std::filesystem::path file = [] {
    RegisterEveryAssetType();
    std::filesystem::create_directories(fuzz::ScratchFolder() / "resources");
    for (const char* shipped : {"sounds", "fonts", "input"})
      std::filesystem::create_directory_symlink(std::filesystem::path(RAILWARDEN_ASSETS_DIR) / shipped,
                                                fuzz::ScratchFolder() / shipped);
    return fuzz::ScratchFolder() / "resources" / "Fuzzed.json";
  }();
  fuzz::WriteFileBytes(file, std::span<const std::uint8_t>(data, size));
  engine::Resources::UnloadAll();
  try {
    const auto asset = engine::Resources::LoadAny("Fuzzed");
    if (!asset) fuzz::Broken("an asset file that exists loads as none");
    (void)asset->CloneAsset();
  } catch (const std::runtime_error&) {
  }
  return 0;
}
