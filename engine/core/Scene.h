// Scene: a value handle to a loaded (or once loaded) scene. Reading a handle after its scene
// was unloaded still gives its name and path. Main thread only.
#pragma once

#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
 public:
  Scene() = default;
  explicit Scene(int handle) : _handle(handle) {}

  // Zero for the empty handle.
  [[nodiscard]] int Handle() const { return _handle; }
  [[nodiscard]] bool IsValid() const;
  [[nodiscard]] bool IsLoaded() const;
  [[nodiscard]] const std::string& Name() const;
  // "Assets/" + folder + name + ".scene".
  [[nodiscard]] const std::string& Path() const;
  [[nodiscard]] int RootCount() const;
  // The scene's root objects in hierarchy order.
  [[nodiscard]] std::vector<GameObject*> GetRootGameObjects() const;

  bool operator==(const Scene& other) const { return _handle == other._handle; }

 private:
  int _handle = 0;
};

}  // namespace engine
