// VornResourcesPerformanceLogger: a resource loader that times every call of the engine's
// default loader and writes one informational line per call ("Load(path, Type) Time:
// 00:00:00.0012345"). Installed with engine::Resources::SetLoader; the framework's start-up
// does not install it. Depends on engine/core ResourceLoader and Log. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/ResourceLoader.h"

namespace vorn {

class VornResourcesPerformanceLogger : public engine::ResourceLoader {
 public:
  // Start-up hook after the first scene has loaded: installs nothing.
  static void AfterSceneLoad() {}

  // Each override calls the default with the same arguments and returns its result as is;
  // a call that throws writes no line.
  std::vector<std::shared_ptr<engine::ScriptableObject>> FindObjectsOfTypeAll(const engine::AssetType& type) override;
  std::shared_ptr<engine::Shader> FindShaderByName(const std::string& name) override;
  std::vector<std::shared_ptr<engine::ScriptableObject>> LoadAll(const std::string& path,
                                                                 const engine::AssetType& type) override;
  std::shared_ptr<engine::ScriptableObject> Load(const std::string& path, const engine::AssetType& type) override;
  // Times starting the request, not the load itself.
  std::shared_ptr<engine::ResourceRequest> LoadAsync(const std::string& path, const engine::AssetType& type) override;
  void UnloadAsset(const std::shared_ptr<engine::ScriptableObject>& asset) override;
};

}  // namespace vorn
