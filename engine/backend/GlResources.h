// GlResources: what the OpenGL renderer keeps on the GPU between frames — compiled shader
// programs, vertex buffers of meshes and textures, each cache keyed by the engine object's
// instance id and refreshed when the object's contents change (texture Version(), mesh
// sizes). Entries unused for a while are freed. Needs the renderer's context to be current.
// Depends on GlFunctions, engine/core Mesh, engine/render Texture. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/backend/GlFunctions.h"
#include "engine/core/Mesh.h"
#include "engine/render/Texture.h"

namespace engine {

// A linked program and the locations of its uniforms, looked up by name once.
class GlProgram {
 public:
  GlProgram() = default;
  // Compiles and links; a compile or link error is a runtime error carrying the driver's log.
  GlProgram(const char* vertexSource, const char* fragmentSource);
  ~GlProgram();
  GlProgram(GlProgram&& other) noexcept;
  GlProgram& operator=(GlProgram&& other) noexcept;
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  void Use() const { glUseProgram(_id); }
  // The uniform's location (-1 when the program lacks it; GL ignores writes to -1).
  [[nodiscard]] GLint Uniform(const char* name);

 private:
  GLuint _id = 0;
  std::unordered_map<std::string, GLint> _uniforms;
};

// A mesh's vertex array: interleaved position, normal, uv and a triangle index buffer.
struct GlMesh {
  GLuint vao = 0;
  GLuint vbo = 0;
  GLuint ibo = 0;
  GLsizei indexCount = 0;
};

class GlResources {
 public:
  GlResources();
  ~GlResources();
  GlResources(const GlResources&) = delete;
  GlResources& operator=(const GlResources&) = delete;

  // Starts a frame: entries untouched for kKeepFrames frames are freed.
  void BeginFrame();
  // The vertex array of the mesh, uploaded when new or when its sizes changed.
  const GlMesh& Mesh(const engine::Mesh& mesh);
  // The texture object, uploaded when new or when its Version() moved; sampling settings applied.
  GLuint Texture(const engine::Texture& texture);
  // A 1x1 opaque white texture for surfaces without one.
  [[nodiscard]] GLuint White() const { return _white; }

  static constexpr int64_t kKeepFrames = 120;

 private:
  struct MeshEntry {
    GlMesh gl;
    size_t vertexCount = 0;
    size_t indexCount = 0;
    int64_t lastUsed = 0;
  };
  struct TextureEntry {
    GLuint id = 0;
    uint64_t version = 0;
    int width = 0;
    int height = 0;
    bool mipmapped = false;
    int64_t lastUsed = 0;
  };
  static void Free(MeshEntry& entry);

  std::unordered_map<int, MeshEntry> _meshes;
  std::unordered_map<int, TextureEntry> _textures;
  GLuint _white = 0;
  int64_t _frame = 0;
};

}  // namespace engine
