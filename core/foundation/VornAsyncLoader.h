// VornAsyncLoader: loads an object template or a texture from the shipped resources by path
// without blocking the frame and hands a new copy to a callback on the main thread — never
// inside the call, exactly once. Each load runs as a routine on the framework's runner.
// Depends on VornCoroutine, VornTextureResources and engine/core templates. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "core/foundation/VornCoroutine.h"
#include "core/foundation/VornTextureResources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Templates.h"
#include "engine/render/Texture2D.h"

namespace vorn {

class VornAsyncLoader {
 public:
  // Instantiates the template named `path` next frame and passes the new object as T (null
  // when T is not a base of the object type — then nothing is instantiated at all). A missing
  // template logs "Resource not found at path: <path>" and passes null. Without a callback
  // nothing is instantiated, since no one could own the copy.
  template <class T>
  static void LoadResourceAsync(std::string path, std::function<void(T*)> callback) {
    static_assert(std::is_base_of_v<engine::Object, T>, "LoadResourceAsync loads engine objects");
    VornCoroutine::Start(ResourceLoadCoroutine<T>(std::move(path), std::move(callback)));
  }

  // Decodes the texture resource at `path` next frame and passes the new texture, owned by
  // the caller, as T (null when T is not a base of Texture2D). A missing texture logs the same
  // warning and passes null.
  template <class T>
  static void LoadTexture(std::string path, std::function<void(std::shared_ptr<T>)> callback) {
    static_assert(std::is_base_of_v<engine::Object, T>, "LoadTexture loads engine objects");
    VornCoroutine::Start(ResourceLoadTextureCoroutine<T>(std::move(path), std::move(callback)));
  }

 private:
  template <class T>
  static engine::Routine ResourceLoadCoroutine(std::string path, std::function<void(T*)> callback) {
    co_yield nullptr;  // the request completes no earlier than the next frame
    if (!engine::Templates::Has(path)) {
      engine::Log::Warning("Resource not found at path: " + path);
      if (callback) callback(nullptr);
      co_return;
    }
    if constexpr (std::is_base_of_v<T, engine::GameObject>) {
      if (!callback) co_return;
      engine::GameObject& copy = engine::Instantiate(engine::TemplateRef(path));
      callback(&copy);
    } else {
      // A copy would be an object, never a T: tested before anything is made.
      if (callback) callback(nullptr);
    }
  }

  template <class T>
  static engine::Routine ResourceLoadTextureCoroutine(std::string path,
                                                      std::function<void(std::shared_ptr<T>)> callback) {
    co_yield nullptr;
    std::shared_ptr<engine::Texture2D> texture = VornTextureResources::Load(path);
    if (!texture) {
      engine::Log::Warning("Resource not found at path: " + path);
      if (callback) callback(nullptr);
      co_return;
    }
    if (!callback) co_return;
    if constexpr (std::is_base_of_v<T, engine::Texture2D>)
      callback(std::shared_ptr<T>(std::move(texture)));
    else
      callback(nullptr);
  }
};

}  // namespace vorn
