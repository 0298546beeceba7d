/*
 * Generates the vertices, normals, texture coordinates and indices of six basic shapes centred on
 * the origin. Round shapes are described as rows of radius and height that one routine sweeps
 * around the y axis, with flat disks closing the cylinder; the cube, plane and quad are written
 * out directly. The shape builders append to the mesh they are given, while the public functions
 * choose the shape, supply an empty mesh and mark it changed. The shared variant keeps one mesh
 * per shape, with a coarser version attached to the round ones.
 */
#include "engine/geometry/primitives.h"

#include <array>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

namespace engine {

namespace {

constexpr int kAround = 24;        // columns around sphere, capsule and cylinder
constexpr int kSphereRows = 16;    // bands pole to pole
constexpr int kCapsuleCapRows = 8; // bands per hemisphere
// The stand-ins' detail (see BuildLowDetailPrimitive).
constexpr int kLowAround = 12;
constexpr int kLowSphereRows = 8;
constexpr int kLowCapsuleCapRows = 4;
// Sizes the row array in Capsule, so no detail level may use more cap rows than this.
constexpr int kMaxCapsuleCapRows = kCapsuleCapRows;
constexpr int kPlaneCells = 10;
constexpr float kPi = std::numbers::pi_v<float>;

// One horizontal row of a swept surface. A pole needs a radius of exactly 0, because Lathe tests
// for it to leave out triangles.
struct Ring {
  float y;        // height of the row
  float radius;   // 0 at a pole
  glm::vec2 n;    // normal as (outward radial part, y part)
};

// A surface of revolution about y from rows listed top to bottom.
void Lathe(const Ring* rows, int rowCount, int around, Mesh& m) {
  // Indices are offset by what the mesh already holds, so several parts can go into one mesh.
  const uint32_t base = static_cast<uint32_t>(m.vertices.size());
  for (int r = 0; r < rowCount; ++r) {
    // The column at i == around repeats the first position with u = 1, so the texture wraps
    // without running backwards across the last column.
    for (int i = 0; i <= around; ++i) {
      const float phi = 2 * kPi * static_cast<float>(i) / static_cast<float>(around);
      const float c = std::cos(phi), s = std::sin(phi);
      m.vertices.push_back({rows[r].radius * c, rows[r].y, rows[r].radius * s});
      m.normals.push_back(glm::normalize(glm::vec3(rows[r].n.x * c, rows[r].n.y, rows[r].n.x * s)));
      // v follows the row number, not the height, and needs at least two rows. In the full
      // capsule's 18 rows the straight middle gets just 1/17 of the texture.
      m.uvs.push_back({static_cast<float>(i) / static_cast<float>(around), 1.0f - static_cast<float>(r) / static_cast<float>(rowCount - 1)});
    }
  }
  const uint32_t cols = static_cast<uint32_t>(around) + 1;
  for (int r = 0; r + 1 < rowCount; ++r) {
    for (uint32_t i = 0; i < static_cast<uint32_t>(around); ++i) {
      const uint32_t a = base + static_cast<uint32_t>(r) * cols + i, b = a + 1, c = a + cols, d = c + 1;
      // At a pole a and b share one position, so this triangle would have no area; the next line
      // does the same for a pole below. The full sphere thus has 2 * 24 * 15 = 720 triangles
      // rather than 768.
      if (rows[r].radius > 0) m.indices.insert(m.indices.end(), {a, b, c});
      if (rows[r + 1].radius > 0) m.indices.insert(m.indices.end(), {b, d, c});
    }
  }
}

// A flat cap with vertices of its own, so its normals stay vertical and the rim against the wall
// stays sharp. The texture is laid flat across it, so no repeated seam column is needed and the
// last triangle wraps back to the first rim vertex.
void Disk(float y, float radius, bool up, int around, Mesh& m) {
  const uint32_t center = static_cast<uint32_t>(m.vertices.size());
  const glm::vec3 n(0, up ? 1 : -1, 0);
  m.vertices.push_back({0, y, 0});
  m.normals.push_back(n);
  m.uvs.push_back({0.5f, 0.5f});
  for (int i = 0; i < around; ++i) {
    const float phi = 2 * kPi * static_cast<float>(i) / static_cast<float>(around);
    m.vertices.push_back({radius * std::cos(phi), y, radius * std::sin(phi)});
    m.normals.push_back(n);
    m.uvs.push_back({0.5f + 0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi)});
  }
  const uint32_t columns = static_cast<uint32_t>(around);
  for (uint32_t i = 0; i < columns; ++i) {
    const uint32_t p = center + 1 + i, q = center + 1 + (i + 1) % columns;
    // Angles run from +x towards +z, which is clockwise seen from above, so the upward cap takes
    // the rim vertices in reverse.
    if (up)
      m.indices.insert(m.indices.end(), {center, q, p});
    else
      m.indices.insert(m.indices.end(), {center, p, q});
  }
}

// rowCount may be at most kSphereRows, the size of the row array.
void Sphere(int around, int rowCount, Mesh& m) {
  Ring rows[kSphereRows + 1];
  for (int j = 0; j <= rowCount; ++j) {
    const float theta = kPi * static_cast<float>(j) / static_cast<float>(rowCount);
    // The pole radius is set to 0 outright, since the sine of a rounded pi is not exactly 0 and
    // Lathe would keep the flat triangles.
    const bool pole = j == 0 || j == rowCount;
    rows[j] = {0.5f * std::cos(theta), pole ? 0.0f : 0.5f * std::sin(theta), {std::sin(theta), std::cos(theta)}};
  }
  Lathe(rows, rowCount + 1, around, m);
}

void Capsule(int around, int capRows, Mesh& m) {
  // Two hemispheres of radius 0.5 on a straight middle from y = -0.5 to 0.5; the equator row is
  // repeated at both ends of the middle.
  Ring rows[2 * (kMaxCapsuleCapRows + 1)];
  for (int j = 0; j <= capRows; ++j) {
    const float theta = 0.5f * kPi * static_cast<float>(j) / static_cast<float>(capRows);
    rows[j] = {0.5f + 0.5f * std::cos(theta), j == 0 ? 0.0f : 0.5f * std::sin(theta), {std::sin(theta), std::cos(theta)}};
    const float low = 0.5f * kPi + theta;
    // The lower half starts at its equator, y = -0.5, and ends at the pole, y = -1. Both equator
    // rows have level normals, so the band between them shades as a straight wall.
    rows[capRows + 1 + j] = {-0.5f + 0.5f * std::cos(low), j == capRows ? 0.0f : 0.5f * std::sin(low),
                                     {std::sin(low), std::cos(low)}};
  }
  Lathe(rows, 2 * (capRows + 1), around, m);
}

void Cylinder(int around, Mesh& m) {
  const Ring rows[2] = {{1, 0.5f, {1, 0}}, {-1, 0.5f, {1, 0}}};
  Lathe(rows, 2, around, m);
  Disk(1, 0.5f, true, around, m);
  Disk(-1, 0.5f, false, around, m);
}

void Cube(Mesh& m) {
  const glm::vec3 faces[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const glm::vec3& n : faces) {
    // v must not be parallel to n or the cross product below would be zero, hence z for the top
    // and bottom faces.
    const glm::vec3 v = std::abs(n.y) > 0.5f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::vec3 u = glm::cross(v, n);  // u x v = n, so (0,1,2) winds outward
    const uint32_t base = static_cast<uint32_t>(m.vertices.size());
    const glm::vec2 corners[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    for (const glm::vec2& c : corners) {
      m.vertices.push_back(0.5f * n + c.x * u + c.y * v);
      m.normals.push_back(n);
      m.uvs.push_back(c + 0.5f);
    }
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
}

void Plane(Mesh& m) {
  constexpr uint32_t cols = kPlaneCells + 1;
  for (int j = 0; j <= kPlaneCells; ++j) {
    for (int i = 0; i <= kPlaneCells; ++i) {
      m.vertices.push_back({-5.0f + static_cast<float>(i) * 10.0f / kPlaneCells, 0, -5.0f + static_cast<float>(j) * 10.0f / kPlaneCells});
      m.normals.push_back({0, 1, 0});
      m.uvs.push_back({static_cast<float>(i) / kPlaneCells, static_cast<float>(j) / kPlaneCells});
    }
  }
  for (uint32_t j = 0; j < kPlaneCells; ++j) {
    for (uint32_t i = 0; i < kPlaneCells; ++i) {
      // Going from a to +z and then to +x winds the triangle so that it faces +y.
      const uint32_t a = j * cols + i, c = a + 1, b = a + cols, d = b + 1;  // b is +z of a, c is +x
      m.indices.insert(m.indices.end(), {a, b, c, b, d, c});
    }
  }
}

void Quad(Mesh& m) {
  m.vertices = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
  m.normals.assign(4, glm::vec3(0, 0, -1));
  m.uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  // The corners are listed counter-clockwise as seen from +z, so each triangle is turned over to
  // face -z like the normals.
  m.indices = {0, 2, 1, 0, 3, 2};
}

}  // namespace

// Vertex and triangle counts of the full-detail shapes, to be kept in step with the builders. The
// sphere, for example, has 25 * 17 = 425 vertices, its seam column included.
PrimitiveCounts CountsOf(PrimitiveShape shape) {
  constexpr size_t cols = kAround + 1;
  switch (shape) {
    case PrimitiveShape::Sphere:
      return {cols * (kSphereRows + 1), 2 * kAround * (kSphereRows - 1)};
    case PrimitiveShape::Capsule:
      return {cols * 2 * (kCapsuleCapRows + 1), 2 * kAround * (2 * kCapsuleCapRows)};
    case PrimitiveShape::Cylinder:
      return {2 * cols + 2 * (kAround + 1), 2 * kAround + 2 * kAround};
    case PrimitiveShape::Cube:
      return {24, 12};
    case PrimitiveShape::Plane:
      return {(kPlaneCells + 1) * (kPlaneCells + 1), 2 * kPlaneCells * kPlaneCells};
    case PrimitiveShape::Quad:
      return {4, 2};
  }
  return {};
}

// Clearing the arrays keeps their capacity, so rebuilding into the same mesh can reuse its memory.
// Any lowDetail already on the mesh is left alone, so the caller must renew or drop it.
void BuildPrimitive(PrimitiveShape shape, Mesh& out) {
  out.vertices.clear();
  out.normals.clear();
  out.uvs.clear();
  out.indices.clear();
  switch (shape) {
    case PrimitiveShape::Sphere: Sphere(kAround, kSphereRows, out); break;
    case PrimitiveShape::Capsule: Capsule(kAround, kCapsuleCapRows, out); break;
    case PrimitiveShape::Cylinder: Cylinder(kAround, out); break;
    case PrimitiveShape::Cube: Cube(out); break;
    case PrimitiveShape::Plane: Plane(out); break;
    case PrimitiveShape::Quad: Quad(out); break;
  }
  out.MarkChanged();
}

MeshPtr CreatePrimitive(PrimitiveShape shape) {
  auto mesh = std::make_shared<Mesh>();
  BuildPrimitive(shape, *mesh);
  return mesh;
}

// Runs the same builders with fewer columns and rows, so size and position match the full shape;
// the sphere drops from 720 triangles to 168. Returns null for shapes without a coarser version.
MeshPtr CreateLowDetailPrimitive(PrimitiveShape shape) {
  auto mesh = std::make_shared<Mesh>();
  switch (shape) {
    case PrimitiveShape::Sphere: Sphere(kLowAround, kLowSphereRows, *mesh); break;
    case PrimitiveShape::Capsule: Capsule(kLowAround, kLowCapsuleCapRows, *mesh); break;
    case PrimitiveShape::Cylinder: Cylinder(kLowAround, *mesh); break;
    default: return nullptr;  // already as few triangles as the shape takes
  }
  mesh->MarkChanged();
  return mesh;
}

// Every caller gets the same mesh for a shape, so an edit would show everywhere; use
// CreatePrimitive for one to change. The shape's enum value is the cache index and must be below
// 6.
MeshPtr SharedPrimitive(PrimitiveShape shape) {
  // Built once per run and never edited, so the stand-in stays true to it.
  static std::array<MeshPtr, 6> cache;
  auto& slot = cache[static_cast<size_t>(shape)];
  if (!slot) {
    slot = CreatePrimitive(shape);
    slot->lowDetail = CreateLowDetailPrimitive(shape);
    // A round edge of radius 0.5 cut into kLowAround straight ones bulges in by this much (its
    // bands, more of them, by less).
    slot->lowDetailError = slot->lowDetail ? 0.5f * (1 - std::cos(kPi / kLowAround)) : 0.0f;
  }
  return slot;
}

}  // namespace engine
