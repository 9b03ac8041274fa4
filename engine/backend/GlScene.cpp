// GlRenderer, scene part: lit and unlit surfaces (opaque first, then transparent ones back to
// front) and particles as camera-facing quads. Front faces wind clockwise, as the primitive
// meshes are built; a mirrored transform flips that. Depends on GlFunctions, engine/render.
// Main thread only, context current.
#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include "engine/backend/GlRenderer.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"

namespace engine {
namespace {

// Gathers a camera's visible meshes into SurfaceDraw records, splits them by IsTransparent, and
// draws both groups through one lambda that sets the per-object uniforms. Meshes and textures come
// from _resources, which may upload them in the middle of the pass. Particles follow in their own
// pass, expanded to quads on the CPU and streamed through the shared dynamic buffer. DrawSurfaces
// must run before DrawParticles: it lays down the depth that particles are tested against, and
// leaves the depth function set and face culling off for them.
struct SurfaceDraw {
  const MeshRenderer* renderer;
  const Mesh* mesh;
  const Material* material;
  glm::mat4 model;
  float distance;  // along the camera's view, for sorting transparent surfaces
};

// find() == 0 means the shader name starts with "Particles", and such materials blend even at full
// alpha. Otherwise alpha decides: 0.5 is transparent and 1.0 is opaque, with the 0.999 limit
// absorbing rounding just below 1.
bool IsTransparent(const Material& m) { return m.color().a < 0.999f || m.Shader().find("Particles") == 0; }

// "Unlit" must match the whole name, while "Particles" is matched as a prefix.
bool IsLit(const Material& m) { return m.Shader() != "Unlit" && m.Shader().find("Particles") != 0; }

}  // namespace

void GlRenderer::DrawSurfaces(const RenderWorld& world, const Camera& camera, const Lighting& lighting) {
  const glm::mat4 view = camera.ViewMatrix();
  const glm::mat4 viewProjection = camera.ProjectionMatrix() * view;
  std::vector<SurfaceDraw> opaque, transparent;
  for (Renderer* r : world.VisibleRenderers(camera)) {
    // The visible list holds renderers of other kinds as well; those are skipped here, as are
    // meshes without indices, which would draw nothing.
    const auto* mr = dynamic_cast<const MeshRenderer*>(r);
    if (mr == nullptr) continue;
    const Mesh* mesh = mr->DrawnMesh();
    if (mesh == nullptr || mesh->indices.empty()) continue;
    const Material* material = mr->RenderMaterial();
    const glm::mat4 model = mr->transform().LocalToWorldMatrix();
    // Column 3 of the model matrix is the object's origin, so a surface is sorted by that single
    // point and not by its nearest vertex.
    const float distance = (view * model[3]).z;
    SurfaceDraw d{mr, mesh, material, model, distance};
    (material != nullptr && IsTransparent(*material) ? transparent : opaque).push_back(d);
  }
  // A stable sort keeps surfaces of equal distance in the order the world listed them, so ties do
  // not depend on the sorting algorithm.
  std::stable_sort(transparent.begin(), transparent.end(),
                   [](const SurfaceDraw& a, const SurfaceDraw& b) { return a.distance > b.distance; });

  _surface.Use();
  glEnable(GL_DEPTH_TEST);
  // Less-or-equal lets a surface drawn later at exactly the same depth replace the earlier one.
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glUniformMatrix4fv(_surface.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform3fv(_surface.Uniform("uAmbient"), 1, glm::value_ptr(lighting.ambient));
  glUniform3fv(_surface.Uniform("uLightDirection"), 1, glm::value_ptr(lighting.direction));
  glUniform3fv(_surface.Uniform("uLightColor"), 1, glm::value_ptr(lighting.color));
  const glm::vec3 eye = camera.transform().Position();
  glUniform3fv(_surface.Uniform("uCameraPosition"), 1, glm::value_ptr(eye));
  glUniform1i(_surface.Uniform("uTexture"), 0);
  // _resources.Texture binds to the active unit, so unit 0, the one uTexture names, has to be
  // selected before the first draw.
  glActiveTexture(GL_TEXTURE0);

  auto draw = [&](const SurfaceDraw& d) {
    // Built once, on the first draw. Surfaces without a material were put in the opaque group and
    // take their settings from this one.
    static const Material kFallback("Default");
    const Material& m = d.material != nullptr ? *d.material : kFallback;
    const glm::mat3 linear(d.model);
    // Mirroring transforms reverse the winding that marks the front face.
    glFrontFace(glm::determinant(linear) < 0.0f ? GL_CCW : GL_CW);
    // The inverse transpose keeps normals perpendicular under uneven scale: with scale (2, 1, 1) a
    // normal's x is multiplied by 0.5, where the model matrix would double it.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
    glUniformMatrix4fv(_surface.Uniform("uModel"), 1, GL_FALSE, glm::value_ptr(d.model));
    glUniformMatrix3fv(_surface.Uniform("uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(normalMatrix));
    const Color c = m.color();
    glUniform4f(_surface.Uniform("uColor"), c.r, c.g, c.b, c.a);
    const Color e = m.HasColor(Material::kEmissionColor) ? m.GetColor(Material::kEmissionColor) : Color::Clear();
    glUniform3f(_surface.Uniform("uEmission"), e.r, e.g, e.b);
    glUniform1i(_surface.Uniform("uLit"), IsLit(m) ? 1 : 0);
    glUniform2fv(_surface.Uniform("uUvScale"), 1, glm::value_ptr(m.mainTextureScale()));
    glUniform2fv(_surface.Uniform("uUvOffset"), 1, glm::value_ptr(m.mainTextureOffset()));
    glBindTexture(GL_TEXTURE_2D, m.mainTexture() ? _resources.Texture(*m.mainTexture()) : _resources.White());
    // Mesh() may upload and then unbind the vertex array, so the bind has to come after it.
    const GlMesh& gl = _resources.Mesh(*d.mesh);
    glBindVertexArray(gl.vao);
    glDrawElements(GL_TRIANGLES, gl.indexCount, GL_UNSIGNED_INT, nullptr);
  };

  // Opaque surfaces write depth without blending. Transparent ones are tested against that depth
  // but do not write their own, so they cannot hide one another through the depth buffer.
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  for (const SurfaceDraw& d : opaque) draw(d);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that coverage adds up: drawing alpha 0.5 over 0.5 gives 0.5 + 0.5
  // * 0.5 = 0.75, where the colour factors would give 0.5.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  for (const SurfaceDraw& d : transparent) draw(d);
  // The mask must go back on, because a later depth clear would otherwise have no effect.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CW);
  glBindVertexArray(0);
}

void GlRenderer::DrawParticles(const RenderWorld& world, const Camera& camera) {
  const glm::mat4 view = camera.ViewMatrix();
  // The view's rows are the camera's axes in world space.
  const glm::vec3 right(view[0][0], view[1][0], view[2][0]);
  const glm::vec3 up(view[0][1], view[1][1], view[2][1]);
  std::vector<float> vertices;
  for (const ParticleSystem* system : world.ParticleSystems()) {
    // Bit n of the mask stands for layer n: a system on layer 5 is drawn when the mask contains
    // 32.
    if (((camera.cullingMask() >> system->gameObject().Layer()) & 1u) == 0) continue;
    for (const Particle& p : system->Particles()) {
      const glm::vec3 c = system->WorldPosition(p);
      // Half the size goes each way from the centre, so a particle of size 2 reaches 1 unit along
      // each camera axis.
      const glm::vec3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f);
      const glm::vec3 corners[4] = {c - r - u, c - r + u, c + r + u, c + r - u};
      const float uvs[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
      // Two triangles share the diagonal from corner 0 to corner 2. Each particle adds 6 vertices
      // of 9 floats, 54 floats in all.
      for (int i : {0, 1, 2, 0, 2, 3}) {
        vertices.insert(vertices.end(), {corners[i].x, corners[i].y, corners[i].z, uvs[i][0], uvs[i][1], p.color.r,
                                         p.color.g, p.color.b, p.color.a});
      }
    }
  }
  // Returns before any GL state is touched when no particle passed the layer test.
  if (vertices.empty()) return;
  const glm::mat4 viewProjection = camera.ProjectionMatrix() * view;
  _particles.Use();
  glUniformMatrix4fv(_particles.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
  glBindVertexArray(_dynamicVao);
  glBindBuffer(GL_ARRAY_BUFFER, _dynamicVbo);
  // Replaces the buffer's whole storage each time, so draws already queued keep the data they were
  // given.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
               GL_STREAM_DRAW);
  // The layout is set on each call because the UI uses the same vertex array. Position starts at
  // byte 0, uv at 12 and colour at 20, within a stride of 36.
  const GLsizei stride = 9 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
  glEnable(GL_DEPTH_TEST);
  // Particles are hidden by nearer opaque surfaces but leave no depth, so overlapping quads blend
  // instead of cutting each other out.
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Nine floats make one vertex: 10 particles give 540 floats and 60 vertices.
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size() / 9));
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

}  // namespace engine
