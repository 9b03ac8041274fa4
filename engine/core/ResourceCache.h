// ResourceCache: the data assets and shaders a world has loaded, by name, and the resource
// loader installed in it. Owned by the world; used only by Resources. Main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>

namespace engine {

class ScriptableObject;
class Shader;
class ResourceLoader;

struct ResourceCache {
  std::map<std::string, std::shared_ptr<ScriptableObject>> assets;
  std::map<std::string, std::shared_ptr<Shader>> shaders;
  // Null: the default loader.
  std::shared_ptr<ResourceLoader> loader;
};

}  // namespace engine
