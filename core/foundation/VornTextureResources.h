// VornTextureResources: textures loaded from the shipped resources by path — PNG files under
// <assets>/resources/, named without the ".png" as data assets are. Every call decodes a new
// texture that the caller owns. A path that leaves the resources folder is refused.
// Depends on engine/core World (assets folder) and engine/render Texture2D. Main thread only.
#pragma once

#include <memory>
#include <string_view>

#include "engine/render/Texture2D.h"

namespace vorn {

class VornTextureResources {
 public:
  // A new texture decoded from the resource at the path; null when no such image exists or
  // the file is not an image. A path with a ".." element is an invalid-argument error.
  [[nodiscard]] static std::shared_ptr<engine::Texture2D> Load(std::string_view path);
};

}  // namespace vorn
