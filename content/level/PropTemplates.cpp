// Destructible props: each piece is a primitive with a convex mesh collider (given the piece's
// mesh when the piece is enabled) and a kinematic body that holds it in place until it is broken
// out. Pieces are direct children of the prop's root, so their local positions, which the break
// radius measures, share one space. Depends on game/world, engine/physics and engine/render.
// Main thread only.
#include "content/level/PropTemplates.h"

#include <memory>
#include <stdexcept>
#include <string>

#include <fmt/format.h>
#include <glm/vec3.hpp>

#include "content/level/Layers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "game/world/DestroyedProps.h"
#include "game/world/DestroyedPropsDecal.h"

namespace content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::PrimitiveType;

std::shared_ptr<engine::Material> Paint(const std::string& name, const Color& color) {
  auto material = std::make_shared<engine::Material>(name);
  material->SetColor(color);
  return material;
}

struct PieceLook {
  PrimitiveType type;
  glm::vec3 scale;
  float mass;
  float force;
};

GameObject& Root(const std::string& name, float radius) {
  GameObject& root = GameObject::Create(name);
  root.SetLayer(kLayerProp);
  root.AddComponent<game::DestroyedProps>().SetRadiusExplosion(radius);
  return root;
}

void Piece(GameObject& root, const std::string& name, const PieceLook& look, const glm::vec3& position,
           const std::shared_ptr<engine::Material>& material) {
  GameObject& go = engine::CreatePrimitive(look.type, name);
  go.SetLayer(kLayerProp);
  go.transform().SetParent(&root.transform(), false);
  go.transform().SetLocalPosition(position);
  go.transform().SetLocalScale(look.scale);
  go.GetComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
  go.AddComponent<engine::MeshCollider>();
  auto& body = go.AddComponent<engine::Rigidbody>();
  body.SetIsKinematic(true);
  body.SetMass(look.mass);
  go.AddComponent<game::DestroyedPropsDecal>().SetForceExplosion(look.force);
}

// Finishes a prop: the pieces it holds are the ones built under it.
GameObject& Listed(GameObject& root) {
  root.GetComponent<game::DestroyedProps>()->AutoSearchDecal();
  return root;
}

// 6 crates across, 3 high, 2 deep, half a metre each, in two woods like a checkerboard; a hit
// breaks the crate and the ones touching its faces.
GameObject& Crates() {
  constexpr float kSize = 0.5f;
  GameObject& root = Root("PropCrates", kSize * 1.1f);
  const auto light = Paint("PropCrateLight", Color{0.72f, 0.5f, 0.26f, 1.0f});
  const auto dark = Paint("PropCrateDark", Color{0.52f, 0.34f, 0.17f, 1.0f});
  const PieceLook look{PrimitiveType::Box, glm::vec3(kSize * 0.96f), 2.0f, 10.0f};
  for (int y = 0; y < 3; ++y) {
    for (int z = 0; z < 2; ++z) {
      for (int x = 0; x < 6; ++x) {
        const glm::vec3 at{(static_cast<float>(x) - 2.5f) * kSize, (static_cast<float>(y) + 0.5f) * kSize,
                           (static_cast<float>(z) - 0.5f) * kSize};
        Piece(root, fmt::format("Crate{}_{}_{}", x, y, z), look, at, (x + y + z) % 2 == 0 ? light : dark);
      }
    }
  }
  return Listed(root);
}

// 9 white pickets of three stacked boards each, held by two grey rails of short planks; a hit
// breaks the board and its neighbours above, below and beside it.
GameObject& Fence() {
  constexpr float kStep = 0.4f;
  GameObject& root = Root("PropFence", kStep * 1.1f);
  const auto white = Paint("PropFenceWhite", Color{0.93f, 0.92f, 0.86f, 1.0f});
  const auto grey = Paint("PropFenceRail", Color{0.45f, 0.45f, 0.47f, 1.0f});
  const PieceLook board{PrimitiveType::Box, {0.22f, kStep * 0.95f, 0.14f}, 0.5f, 4.0f};
  const PieceLook plank{PrimitiveType::Box, {kStep * 2.0f * 0.95f, 0.12f, 0.06f}, 0.5f, 4.0f};
  for (int x = 0; x < 9; ++x) {
    for (int y = 0; y < 3; ++y) {
      const glm::vec3 at{(static_cast<float>(x) - 4.0f) * kStep, (static_cast<float>(y) + 0.5f) * kStep, 0.0f};
      Piece(root, fmt::format("Board{}_{}", x, y), board, at, white);
    }
  }
  for (int row = 0; row < 2; ++row) {
    for (int k = 0; k < 4; ++k) {
      const glm::vec3 at{(static_cast<float>(k) - 1.5f) * 2.0f * kStep, row == 0 ? 0.35f : 0.85f, 0.07f};
      Piece(root, fmt::format("Plank{}_{}", row, k), plank, at, grey);
    }
  }
  return Listed(root);
}

// 4 by 3 red barrels, two layers high; a hit breaks the barrel and the ones beside it, which
// in the middle of the stack leaves few enough for the rest to burst.
GameObject& Barrels() {
  constexpr float kStep = 0.65f;
  constexpr float kHeight = 0.9f;
  GameObject& root = Root("PropBarrels", kStep * 1.1f);
  const auto red = Paint("PropBarrelRed", Color{0.78f, 0.16f, 0.1f, 1.0f});
  const auto rust = Paint("PropBarrelRust", Color{0.6f, 0.3f, 0.12f, 1.0f});
  // The cylinder primitive is 2 high and 1 across.
  const PieceLook look{PrimitiveType::Cylinder, {0.6f, kHeight * 0.5f, 0.6f}, 3.0f, 12.0f};
  for (int y = 0; y < 2; ++y) {
    for (int z = 0; z < 3; ++z) {
      for (int x = 0; x < 4; ++x) {
        const glm::vec3 at{(static_cast<float>(x) - 1.5f) * kStep, (static_cast<float>(y) + 0.5f) * kHeight,
                           (static_cast<float>(z) - 1.0f) * kStep};
        Piece(root, fmt::format("Barrel{}_{}_{}", x, y, z), look, at, (x + z) % 3 == 0 ? rust : red);
      }
    }
  }
  return Listed(root);
}

}  // namespace

engine::GameObject& BuildProp(PropKind kind) {
  switch (kind) {
    case PropKind::Crates:
      return Crates();
    case PropKind::Fence:
      return Fence();
    case PropKind::Barrels:
      return Barrels();
  }
  throw std::out_of_range(fmt::format("kind: no prop kind {}", static_cast<int>(kind)));
}

std::string PropName(PropKind kind) {
  switch (kind) {
    case PropKind::Crates:
      return "Crates";
    case PropKind::Fence:
      return "Fence";
    case PropKind::Barrels:
      return "Barrels";
  }
  throw std::out_of_range(fmt::format("kind: no prop kind {}", static_cast<int>(kind)));
}

}  // namespace content
