// RailTrack: the track meshes, boxes placed along samples of the rail spline and merged into
// one mesh per material, so a whole track costs two draw calls. Depends on engine/spline,
// engine/render Primitives, Material and MeshRenderer. Main thread only.
#include "content/level/RailTrack.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "content/level/Layers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mesh.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/spline/Spline.h"

namespace content {
namespace {

// Rails are laid in pieces this long, short enough to follow the tightest bend of the shipped
// rails without visible corners.
constexpr float kRailPiece = 1.0f;
constexpr glm::vec2 kRailSection{0.12f, 0.14f};  // width, height
constexpr float kSleeperSpacing = 0.8f;
constexpr glm::vec3 kSleeperSize{2.2f, 0.1f, 0.32f};
// The sleepers sit on the ground (y 0 of the rail) and the rails on the sleepers.
constexpr float kSleeperY = kSleeperSize.y * 0.5f;
constexpr float kRailY = kSleeperSize.y + kRailSection.y * 0.5f;

// Appends a box of `size` centred at `centre`, turned by `rotation`, to the mesh.
void AppendBox(engine::Mesh& mesh, const engine::Mesh& box, const glm::vec3& centre, const engine::Quat& rotation,
               const glm::vec3& size) {
  const auto base = static_cast<uint32_t>(mesh.vertices.size());
  for (size_t i = 0; i < box.vertices.size(); ++i) {
    mesh.vertices.push_back(centre + rotation * (box.vertices[i] * size));
    mesh.normals.push_back(rotation * box.normals[i]);
    mesh.uv.push_back(box.uv[i]);
  }
  for (uint32_t index : box.indices) mesh.indices.push_back(base + index);
}

void ShowMesh(engine::GameObject& parent, const char* name, std::shared_ptr<engine::Mesh> mesh,
              const engine::Color& color) {
  engine::GameObject& go = engine::CreatePrimitive(engine::PrimitiveType::Box, name);
  go.SetLayer(kLayerGround);
  go.transform().SetParent(&parent.transform(), false);
  go.GetComponent<engine::MeshFilter>()->SetSharedMesh(std::move(mesh));
  auto material = std::make_shared<engine::Material>(std::string("Track") + name);
  material->SetColor(color);
  go.GetComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
}

}  // namespace

void LayTrack(const engine::Spline& rail) {
  const std::unique_ptr<engine::Mesh> box = engine::Primitives::Build(engine::PrimitiveType::Box);
  auto rails = std::make_shared<engine::Mesh>("TrackRails");
  auto sleepers = std::make_shared<engine::Mesh>("TrackSleepers");
  const float length = rail.Length();

  const int pieces = length > 0.0f ? static_cast<int>(std::ceil(length / kRailPiece)) : 0;
  // Room for every box at once: a long rail takes thousands, which growing buffers would copy
  // over and over.
  const auto reserve = [&](engine::Mesh& mesh, size_t boxes) {
    mesh.vertices.reserve(boxes * box->vertices.size());
    mesh.normals.reserve(boxes * box->vertices.size());
    mesh.uv.reserve(boxes * box->vertices.size());
    mesh.indices.reserve(boxes * box->indices.size());
  };
  reserve(*rails, 2 * static_cast<size_t>(pieces));
  if (length > 0.0f) reserve(*sleepers, static_cast<size_t>(length / kSleeperSpacing) + 1);
  for (int i = 0; i < pieces; ++i) {
    const float from = static_cast<float>(i) * kRailPiece;
    const float to = std::min(length, from + kRailPiece);
    const glm::vec3 a = rail.SampleLocal(from).position;
    const glm::vec3 b = rail.SampleLocal(to).position;
    const glm::vec3 along = b - a;
    const float pieceLength = glm::length(along);
    if (pieceLength <= 1e-5f) continue;
    const engine::Quat rotation = engine::LookRotation(along);
    const glm::vec3 side = engine::Right(rotation) * (kTrackGauge * 0.5f);
    const glm::vec3 middle = (a + b) * 0.5f + glm::vec3(0.0f, kRailY, 0.0f);
    // A little overlap closes the seams on the outside of bends.
    const glm::vec3 size{kRailSection.x, kRailSection.y, pieceLength + 0.04f};
    AppendBox(*rails, *box, middle - side, rotation, size);
    AppendBox(*rails, *box, middle + side, rotation, size);
  }

  if (length > 0.0f) {
    for (float d = kSleeperSpacing * 0.5f; d <= length; d += kSleeperSpacing) {
      const engine::SplineSample sample = rail.SampleLocal(d);
      const engine::Quat rotation = engine::LookRotation(sample.tangent);
      AppendBox(*sleepers, *box, sample.position + glm::vec3(0.0f, kSleeperY, 0.0f), rotation, kSleeperSize);
    }
  }

  engine::GameObject& track = engine::GameObject::Create("RailTrack");
  track.transform().SetParent(&rail.transform(), false);
  ShowMesh(track, "Sleepers", std::move(sleepers), engine::Color{0.42f, 0.29f, 0.18f, 1.0f});
  ShowMesh(track, "Rails", std::move(rails), engine::Color{0.62f, 0.64f, 0.68f, 1.0f});
}

}  // namespace content
