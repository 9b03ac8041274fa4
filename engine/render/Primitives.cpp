// Primitives: procedural box, sphere, capsule, cylinder, plane and quad, with outward normals,
// UVs and clockwise front faces. Depends on engine/core Mesh, GameObject, and MeshFilter /
// MeshRenderer / RenderWorld (for the cache and default material). Main thread only.
#include "engine/render/Primitives.h"

#include <fmt/format.h>

#include <cmath>
#include <numbers>
#include <stdexcept>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"

namespace engine {
namespace {

// Generates the meshes of the basic shapes and builds ready-made objects from them. Each Build
// function feeds positions, normals and UVs to a MeshBuilder, mostly through Grid, which samples a
// surface function and joins the samples into quads. All triangles pass through
// MeshBuilder::Triangle, which settles their winding, so the shape functions need only supply
// correct outward normals. Build makes a new mesh on every call, whereas Get and CreatePrimitive
// go through the RenderWorld.
constexpr float kPi = std::numbers::pi_v<float>;

// Appends to a mesh it only refers to, so the mesh must outlive the builder.
struct MeshBuilder {
  Mesh& mesh;

  // The three arrays grow together, so one index addresses position, normal and UV alike. The
  // returned index is what Triangle and Quad expect.
  uint32_t Vertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
    mesh.vertices.push_back(p);
    mesh.normals.push_back(n);
    mesh.uv.push_back(uv);
    return static_cast<uint32_t>(mesh.vertices.size() - 1);
  }

  // Adds the triangle wound so that its face normal agrees with the vertex normals; this keeps
  // every generator below free of winding bookkeeping.
  void Triangle(uint32_t a, uint32_t b, uint32_t c) {
    const auto& v = mesh.vertices;
    const glm::vec3 face = glm::cross(v[b] - v[a], v[c] - v[a]);
    // An exact zero area means that two corners coincide or all three lie on a line. In the
    // sphere's bottom row sin(0) puts both lower corners on the pole, so one triangle of each quad
    // is dropped here.
    if (glm::dot(face, face) == 0.0f) return;  // degenerate (a pole): nothing to draw
    const glm::vec3 n = mesh.normals[a] + mesh.normals[b] + mesh.normals[c];
    // The summed vertex normals stand for the outward side; a negative dot product means the
    // triangle faces inwards, and swapping two corners turns it round.
    if (glm::dot(face, n) < 0.0f) std::swap(b, c);
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
  }

  void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    // The corners must run around the outline, in either direction, because the quad is split
    // along the diagonal from a to c.
    Triangle(a, b, c);
    Triangle(a, c, d);
  }

  // A rows x cols grid of vertices from `at(i, j)` (i along columns, j along rows), joined into quads.
  template <class At>
  void Grid(int cols, int rows, At at) {
    // There is one more vertex than cells in each direction. On round shapes the first and last
    // columns share positions but have u of 0 and 1, so the texture does not run backwards across
    // the seam. The sphere gets 25 x 17 = 425 vertices.
    std::vector<uint32_t> ids;
    for (int j = 0; j <= rows; ++j)
      for (int i = 0; i <= cols; ++i) {
        auto [p, n, uv] = at(i, j);
        ids.push_back(Vertex(p, n, uv));
      }
    const int stride = cols + 1;
    for (int j = 0; j < rows; ++j)
      for (int i = 0; i < cols; ++i) {
        // Vertices are stored row by row. With 24 columns the stride is 25, so cell i = 2, j = 1
        // has k = 27 and joins 27, 28, 53 and 52.
        const int k = j * stride + i;
        Quad(ids[k], ids[k + 1], ids[k + stride + 1], ids[k + stride]);
      }
  }
};

// Grid unpacks this by position, so the order of the members matters: position, normal, UV.
struct VertexData {
  glm::vec3 p, n;
  glm::vec2 uv;
};

// Each face gets four vertices of its own, 24 in all, because corners shared between faces could
// not keep flat normals.
void BuildBox(MeshBuilder& b) {
  const glm::vec3 axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const glm::vec3& n : axes) {
    // Two tangents spanning the face.
    const glm::vec3 t = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    // For n = (1, 0, 0), t is (0, 1, 0) and s is (0, 0, -1), so the UV corner (0, 0) lands at
    // (0.5, -0.5, 0.5).
    const glm::vec3 s = glm::cross(t, n);
    const glm::vec3 c = n * 0.5f;
    uint32_t ids[4];
    const glm::vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int k = 0; k < 4; ++k) {
      const glm::vec2 uv = corners[k];
      ids[k] = b.Vertex(c + s * (uv.x - 0.5f) + t * (uv.y - 0.5f), n, uv);
    }
    b.Quad(ids[0], ids[1], ids[2], ids[3]);
  }
}

void BuildSphere(MeshBuilder& b) {
  constexpr int kSegments = 24, kRings = 16;
  constexpr float kRadius = 0.5f;
  b.Grid(kSegments, kRings, [&](int i, int j) {
    const float lon = 2.0f * kPi * static_cast<float>(i) / kSegments;
    const float lat = kPi * static_cast<float>(j) / kRings;  // 0 at the bottom pole
    // The unit direction serves as the normal, and scaled by the radius as the position. At j = 8
    // lat is a quarter turn, which gives the equator with v = 0.5.
    const glm::vec3 n(std::sin(lat) * std::cos(lon), -std::cos(lat), std::sin(lat) * std::sin(lon));
    return VertexData{n * kRadius, n, {static_cast<float>(i) / kSegments, static_cast<float>(j) / kRings}};
  });
}

void BuildCapsule(MeshBuilder& b) {
  // Two hemispheres centred half a unit above and below the middle, joined by a straight band.
  constexpr int kSegments = 24, kHalfRings = 8;
  constexpr float kRadius = 0.5f, kHalf = 0.5f;
  for (int side = 0; side < 2; ++side) {
    const float sign = side == 0 ? -1.0f : 1.0f;
    // Mirroring by `sign` reverses the grid's orientation between the two halves; Triangle evens
    // that out.
    b.Grid(kSegments, kHalfRings, [&](int i, int j) {
      const float lon = 2.0f * kPi * static_cast<float>(i) / kSegments;
      const float lat = 0.5f * kPi * static_cast<float>(j) / kHalfRings;  // 0 at the equator
      const glm::vec3 n(std::cos(lat) * std::cos(lon), sign * std::sin(lat), std::cos(lat) * std::sin(lon));
      const glm::vec3 p = n * kRadius + glm::vec3(0, sign * kHalf, 0);
      // The v coordinate follows height over the whole capsule, from y = -1 to 1. Both the lower
      // half's rim and the band's lower edge are at y = -0.5 and get v = 0.25, so the texture
      // continues across the joint.
      return VertexData{p, n, {static_cast<float>(i) / kSegments, (p.y + 1.0f) / 2.0f}};
    });
  }
  b.Grid(kSegments, 1, [&](int i, int j) {
    const float lon = 2.0f * kPi * static_cast<float>(i) / kSegments;
    const glm::vec3 n(std::cos(lon), 0, std::sin(lon));
    const float y = j == 0 ? -kHalf : kHalf;
    return VertexData{n * kRadius + glm::vec3(0, y, 0), n, {static_cast<float>(i) / kSegments, (y + 1.0f) / 2.0f}};
  });
}

void BuildCylinder(MeshBuilder& b) {
  constexpr int kSegments = 24;
  constexpr float kRadius = 0.5f, kHalf = 1.0f;
  b.Grid(kSegments, 1, [&](int i, int j) {
    const float lon = 2.0f * kPi * static_cast<float>(i) / kSegments;
    const glm::vec3 n(std::cos(lon), 0, std::sin(lon));
    return VertexData{n * kRadius + glm::vec3(0, j == 0 ? -kHalf : kHalf, 0),
                      n,
                      {static_cast<float>(i) / kSegments, static_cast<float>(j)}};
  });
  // The caps repeat the rim positions with vertical normals, so the edge to the side wall is
  // shaded sharply.
  for (float sign : {-1.0f, 1.0f}) {
    const glm::vec3 n(0, sign, 0);
    const uint32_t centre = b.Vertex({0, sign * kHalf, 0}, n, {0.5f, 0.5f});
    std::vector<uint32_t> rim;
    // The rim includes the closing point again, which lets the fan below use rim[i + 1] without
    // wrapping.
    for (int i = 0; i <= kSegments; ++i) {
      const float lon = 2.0f * kPi * static_cast<float>(i) / kSegments;
      const float x = std::cos(lon), z = std::sin(lon);
      rim.push_back(b.Vertex({x * kRadius, sign * kHalf, z * kRadius}, n, {0.5f + x * 0.5f, 0.5f + z * 0.5f}));
    }
    for (int i = 0; i < kSegments; ++i) b.Triangle(centre, rim[i], rim[i + 1]);
  }
}

void BuildPlane(MeshBuilder& b) {
  constexpr int kCells = 10;
  b.Grid(kCells, kCells, [](int i, int j) {
    const float u = static_cast<float>(i) / kCells, v = static_cast<float>(j) / kCells;
    // The plane is 10 x 10 units with cells of one unit, centred on the origin: u = 0.3 gives x =
    // -2.
    return VertexData{{(u - 0.5f) * 10.0f, 0, (v - 0.5f) * 10.0f}, {0, 1, 0}, {u, v}};
  });
}

void BuildQuad(MeshBuilder& b) {
  b.Grid(1, 1, [](int i, int j) {
    const float u = static_cast<float>(i), v = static_cast<float>(j);
    // One unit square whose normal points along -Z, so that is its front side.
    return VertexData{{u - 0.5f, v - 0.5f, 0}, {0, 0, -1}, {u, v}};
  });
}

}  // namespace

const char* PrimitiveName(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Box:
      return "Box";
    case PrimitiveType::Sphere:
      return "Sphere";
    case PrimitiveType::Capsule:
      return "Capsule";
    case PrimitiveType::Cylinder:
      return "Cylinder";
    case PrimitiveType::Plane:
      return "Plane";
    case PrimitiveType::Quad:
      return "Quad";
  }
  // Reached only by a value cast from outside the enum.
  throw std::out_of_range(fmt::format("type: {} is not a PrimitiveType (0..5)", static_cast<int>(type)));
}

std::unique_ptr<Mesh> Primitives::Build(PrimitiveType type) {
  // Looking up the name first also rejects an invalid type, before the switch below could leave
  // the mesh empty.
  auto mesh = std::make_unique<Mesh>(PrimitiveName(type));
  MeshBuilder b{*mesh};
  switch (type) {
    case PrimitiveType::Box:
      BuildBox(b);
      break;
    case PrimitiveType::Sphere:
      BuildSphere(b);
      break;
    case PrimitiveType::Capsule:
      BuildCapsule(b);
      break;
    case PrimitiveType::Cylinder:
      BuildCylinder(b);
      break;
    case PrimitiveType::Plane:
      BuildPlane(b);
      break;
    case PrimitiveType::Quad:
      BuildQuad(b);
      break;
  }
  return mesh;
}

std::shared_ptr<Mesh> Primitives::Get(PrimitiveType type) {
  return World::Current().System<RenderWorld>().PrimitiveMesh(type);
}

GameObject& CreatePrimitive(PrimitiveType type, std::string name) {
  auto mesh = Primitives::Get(type);
  // An empty name falls back to the type's own, such as "Box".
  GameObject& go = GameObject::Create(name.empty() ? std::string(PrimitiveName(type)) : std::move(name));
  go.AddComponent<MeshFilter>().SetSharedMesh(std::move(mesh));
  go.AddComponent<MeshRenderer>().SetSharedMaterial(World::Current().System<RenderWorld>().DefaultMaterial());
  return go;
}

}  // namespace engine
