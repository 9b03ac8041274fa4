// Scene: a value handle to a loaded (or once loaded) scene. Reading a handle after its scene
// was unloaded still gives its name and path. Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

// The extension of scene files in the project's asset folder: every scene's path ends with it.
inline constexpr std::string_view kSceneFileExtension = ".scene";

class Scene {
 public:
  Scene() = default;
  explicit Scene(int handle) : _handle(handle) {}

  // Zero for the empty handle.
  [[nodiscard]] int Handle() const { return _handle; }
  [[nodiscard]] bool IsValid() const;
  [[nodiscard]] bool IsLoaded() const;
  [[nodiscard]] const std::string& Name() const;
  // The scene's asset path: "Assets/" + folder + name + kSceneFileExtension.
  [[nodiscard]] const std::string& Path() const;
  [[nodiscard]] int RootCount() const;
  // The scene's root objects in hierarchy order.
  [[nodiscard]] std::vector<GameObject*> GetRootGameObjects() const;

  bool operator==(const Scene& other) const { return _handle == other._handle; }

 private:
  int _handle = 0;
};

}  // namespace engine
