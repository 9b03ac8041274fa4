// GlResources: shader compilation and the mesh and texture caches. Depends on GlFunctions.
// Main thread only, with the renderer's context current.
#include "engine/backend/GlResources.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include <fmt/format.h>

namespace engine {
namespace {

// Builds GL objects from engine data and keeps them for reuse. GlProgram compiles two stages,
// links them and remembers uniform locations. GlResources looks a mesh or texture up by instance
// id, stamps the entry with the current frame number, and uploads when the recorded sizes or
// version no longer match. BeginFrame advances that number and frees entries whose stamp is too
// old, so it has to run once per frame, before the lookups. Destructors and BeginFrame delete GL
// names, which needs the owning context to be current.
GLuint Compile(GLenum stage, const char* source) {
  const GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_FALSE) {
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    glDeleteShader(shader);
    throw std::runtime_error(
        fmt::format("the {} shader does not compile: {}", stage == GL_VERTEX_SHADER ? "vertex" : "fragment", log));
  }
  return shader;
}

}  // namespace

GlProgram::GlProgram(const char* vertexSource, const char* fragmentSource) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource);
  GLuint fs = 0;
  try {
    // Shader names are plain integers that nothing frees by itself, so a failing fragment stage
    // must delete the vertex shader before the error travels on.
    fs = Compile(GL_FRAGMENT_SHADER, fragmentSource);
  } catch (...) {
    glDeleteShader(vs);
    throw;
  }
  _id = glCreateProgram();
  glAttachShader(_id, vs);
  glAttachShader(_id, fs);
  glLinkProgram(_id);
  // Deleting an attached shader just marks it; GL keeps it until the program is deleted. After
  // this the program's id is the single name left to manage.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(_id, GL_LINK_STATUS, &ok);
  if (ok == GL_FALSE) {
    char log[2048] = {};
    glGetProgramInfoLog(_id, sizeof log, nullptr, log);
    // A constructor that throws never gets its destructor run, so the program has to be deleted
    // here. The log is copied out first because it goes away with the program.
    glDeleteProgram(_id);
    _id = 0;
    throw std::runtime_error(fmt::format("the shader program does not link: {}", log));
  }
}

GlProgram::~GlProgram() {
  if (_id != 0) glDeleteProgram(_id);
}

// The source is left with id 0, which its destructor skips, so the program is deleted once.
GlProgram::GlProgram(GlProgram&& other) noexcept
    : _id(std::exchange(other._id, 0)), _uniforms(std::move(other._uniforms)) {}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
  // Without this test a self-move would delete the program and then keep its dead id. The uniform
  // map moves along because locations are valid just for the program they came from.
  if (this != &other) {
    if (_id != 0) glDeleteProgram(_id);
    _id = std::exchange(other._id, 0);
    _uniforms = std::move(other._uniforms);
  }
  return *this;
}

// A missing uniform is cached as -1 too, so the driver is asked once per name. Cached locations
// stay valid because the program is linked once, in the constructor.
GLint GlProgram::Uniform(const char* name) {
  auto it = _uniforms.find(name);
  if (it != _uniforms.end()) return it->second;
  const GLint location = glGetUniformLocation(_id, name);
  _uniforms.emplace(name, location);
  return location;
}

GlResources::GlResources() {
  glGenTextures(1, &_white);
  glBindTexture(GL_TEXTURE_2D, _white);
  const uint8_t white[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // Just level 0 is uploaded, so the minifying filter must be one that uses no mipmaps.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GlResources::~GlResources() {
  for (auto& [id, entry] : _meshes) Free(entry);
  for (auto& [id, entry] : _textures) glDeleteTextures(1, &entry.id);
  glDeleteTextures(1, &_white);
}

// Clearing the struct sets vao back to 0, which Mesh takes as "no GL objects yet". GL ignores
// deletion of name 0, so a half-filled entry is fine here.
void GlResources::Free(MeshEntry& entry) {
  glDeleteVertexArrays(1, &entry.gl.vao);
  glDeleteBuffers(1, &entry.gl.vbo);
  glDeleteBuffers(1, &entry.gl.ibo);
  entry.gl = {};
}

void GlResources::BeginFrame() {
  ++_frame;
  for (auto it = _meshes.begin(); it != _meshes.end();) {
    // An entry last used in frame 10 survives through frame 130, where the difference is 120, and
    // is freed in frame 131. Erasing returns the next iterator, so the loop advances in just one
    // of the two branches.
    if (_frame - it->second.lastUsed <= kKeepFrames) {
      ++it;
      continue;
    }
    Free(it->second);
    it = _meshes.erase(it);
  }
  for (auto it = _textures.begin(); it != _textures.end();) {
    if (_frame - it->second.lastUsed <= kKeepFrames) {
      ++it;
      continue;
    }
    glDeleteTextures(1, &it->second.id);
    it = _textures.erase(it);
  }
}

// The returned reference points into the map. Adding other meshes does not move it, but BeginFrame
// may erase the entry, so it should not be held across frames.
const GlMesh& GlResources::Mesh(const engine::Mesh& mesh) {
  MeshEntry& e = _meshes[mesh.GetInstanceID()];
  e.lastUsed = _frame;
  if (e.gl.vao != 0 && e.vertexCount == mesh.vertices.size() && e.indexCount == mesh.indices.size()) return e.gl;
  if (e.gl.vao == 0) {
    glGenVertexArrays(1, &e.gl.vao);
    glGenBuffers(1, &e.gl.vbo);
    glGenBuffers(1, &e.gl.ibo);
  }
  // Position, normal, uv; meshes without normals or uvs get neutral ones.
  std::vector<float> data;
  // Eight floats per vertex: a mesh of 24 vertices fills 192 floats, or 768 bytes.
  data.reserve(mesh.vertices.size() * 8);
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    const glm::vec3 p = mesh.vertices[i];
    const glm::vec3 n = i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0, 1, 0);
    const glm::vec2 uv = i < mesh.uv.size() ? mesh.uv[i] : glm::vec2(0, 0);
    data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
  }
  // The vertex array must be bound first, since it records the index buffer binding and the
  // attribute layout. Drawing then needs just the vao.
  glBindVertexArray(e.gl.vao);
  glBindBuffer(GL_ARRAY_BUFFER, e.gl.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.gl.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  const GLsizei stride = 8 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  // With a buffer bound, the pointer argument is a byte offset: 0 for position, 12 for the normal
  // and 24 for uv, within a stride of 32.
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
  glBindVertexArray(0);
  e.vertexCount = mesh.vertices.size();
  e.indexCount = mesh.indices.size();
  e.gl.indexCount = static_cast<GLsizei>(mesh.indices.size());
  return e.gl;
}

// Leaves the texture bound on whichever unit is active, so the caller picks the unit first.
GLuint GlResources::Texture(const engine::Texture& texture) {
  TextureEntry& e = _textures[texture.GetInstanceID()];
  e.lastUsed = _frame;
  const auto pixels = texture.PixelData();
  const bool mipmapped = texture.filterMode() == FilterMode::Trilinear;
  if (e.id == 0) glGenTextures(1, &e.id);
  glBindTexture(GL_TEXTURE_2D, e.id);
  // A new entry has width and height 0, so any texture with a real size is uploaded on first use
  // even at version 0. A change to or from trilinear also uploads again, because the mip chain is
  // built there.
  if (e.version != texture.Version() || e.width != texture.Width() || e.height != texture.Height() ||
      e.mipmapped != mipmapped) {
    // Rows are tightly packed, so no padding may be assumed between them.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const size_t expected = static_cast<size_t>(texture.Width()) * static_cast<size_t>(texture.Height()) * 4;
    // A released render texture has no pixels: it shows transparent black, as its CPU side reads.
    std::vector<uint8_t> blank;
    const uint8_t* data = pixels.data();
    if (pixels.size() != expected) {
      blank.assign(expected, 0);
      data = blank.data();
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width(), texture.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, data);
    if (mipmapped) glGenerateMipmap(GL_TEXTURE_2D);
    e.version = texture.Version();
    e.width = texture.Width();
    e.height = texture.Height();
    e.mipmapped = mipmapped;
  }
  const GLint mag = texture.filterMode() == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
  const GLint min = mipmapped ? GL_LINEAR_MIPMAP_LINEAR : mag;
  const GLint wrap = texture.wrapMode() == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  // Set on every call, outside the upload test, so a changed filter or wrap mode takes effect
  // without sending the pixels again.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  return e.id;
}

}  // namespace engine
