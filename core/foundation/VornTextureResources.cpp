// Texture resources on <assets>/resources/<path>.png. Main thread only.
#include "core/foundation/VornTextureResources.h"

#include <filesystem>
#include <stdexcept>
#include <string>

#include "engine/core/World.h"

namespace vorn {

// Normalises the path to a name below the resources folder and checks it. The file is then decoded
// into a new texture, and a step that finds nothing to load returns null instead of throwing.
std::shared_ptr<engine::Texture2D> VornTextureResources::Load(std::string_view path) {
  // Leading slashes must go before the join, since appending an absolute std::filesystem::path
  // discards the base; "/ui/icon" becomes "ui/icon" and then "resources/ui/icon.png".
  std::string name(path);
  while (!name.empty() && name.front() == '/') name.erase(0, 1);
  if (name.empty()) return nullptr;
  for (const auto& element : std::filesystem::path(name))
    if (element == "..")
      throw std::invalid_argument("the texture path '" + name + "' climbs out of the resources with '..'");
  if (!name.ends_with(".png")) name += ".png";
  const std::string& assets = engine::World::Current().Options().assetsDir;
  if (assets.empty()) return nullptr;
  const std::filesystem::path file = std::filesystem::path(assets) / "resources" / name;
  if (!std::filesystem::is_regular_file(file)) return nullptr;
  // The texture is named by the stem alone, so "ui/icon.png" gives "icon".
  auto texture = std::make_shared<engine::Texture2D>(1, 1, std::filesystem::path(name).stem().string());
  try {
    texture->LoadImageFile(file.string());
  } catch (const std::runtime_error&) {
    return nullptr;  // a file that is not an image counts as no texture
  }
  return texture;
}

}  // namespace vorn
