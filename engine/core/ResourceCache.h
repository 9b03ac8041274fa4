// ResourceCache: the data assets a world has loaded, by name. Owned by the world; used only
// by Resources. Main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>

namespace engine {

class ScriptableObject;

struct ResourceCache {
  std::map<std::string, std::shared_ptr<ScriptableObject>> assets;
};

}  // namespace engine
