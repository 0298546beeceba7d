/*
 * Samples a bowed line between two objects and builds a solid mesh along it. Regenerate works out
 * the world-space points and passes them to GenerateWithPrimitive, which joins one stretched
 * primitive per gap into a single mesh. That step also moves the object to the middle of the two
 * end points and stores the vertices relative to it, so the move must come before the vertices are
 * transformed.
 */
#include "game/props/mesh_gen.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/geometry/mesh_renderer.h"
#include "engine/physics/mesh_collider.h"

MeshGen* MeshGen::instance = nullptr;

float MeshGen::GetHeightByPrimitive(engine::PrimitiveShape shape) {
  return shape == engine::PrimitiveShape::Capsule || shape == engine::PrimitiveShape::Cylinder ? 2.0f : 1.0f;
}

void MeshGen::Regenerate() {
  // The negated comparisons turn away NaN as well as zero and negative values.
  if (!p1 || !p2 || !(wireResolution > 0) || !(wireCatenary > 0)) return;
  const glm::vec3 a = p1->Position(), b = p2->Position();
  const double D = glm::length(b - a);
  // A spacing that divides the span (1 / 0.1) must not lose its last point to rounding.
  double n = std::floor(D / wireResolution + 1 + 1e-6);
  // The cap must come before the cast to int, which cannot hold a huge or infinite count; the
  // negated form catches NaN too.
  if (!(n <= kMaxPoints)) n = kMaxPoints;
  const int N = static_cast<int>(n);
  points_.assign(static_cast<size_t>(N), a);
  if (N < 2) {
    // Closer than one spacing: no segment; the generator still moves onto p2.
    points_.assign(1, b);
    GenerateWithPrimitive(points_);
    return;
  }
  // The spacing is stretched so that equal gaps end exactly on p2: a span of 1.05 at 0.1 gives 11
  // points 0.105 apart. The next call starts from this stored value.
  wireResolution = static_cast<float>(D / (N - 1));
  points_.back() = b;
  const glm::vec3 dir = D > 0.00001 ? (b - a) / static_cast<float>(D) : glm::vec3(0);
  const double c = wireCatenary;
  // Height of the catenary at its two ends; subtracting the curve from it gives a rise of zero at
  // the ends and the most in the middle.
  const double top = c * std::cosh(D / (2 * c));
  // A span long against c overflows cosh: such a wire is drawn straight.
  const bool bowed = std::isfinite(top);
  for (int i = 1; i < N - 1; ++i) {
    const double s = static_cast<double>(wireResolution) * i;
    // With D = 10 and c = 10 the middle rises 13 * (11.276 - 10), about 16.6 units.
    double rise = bowed ? kRise * (top - c * std::cosh((s - D / 2) / c)) : 0.0;
    if (!std::isfinite(rise)) rise = 0;
    points_[static_cast<size_t>(i)] = a + dir * static_cast<float>(s) + glm::vec3(0, static_cast<float>(rise), 0);
  }
  GenerateWithPrimitive(points_);
}

void MeshGen::GenerateWithPrimitive(std::span<const glm::vec3> points) {
  if (primitive == engine::PrimitiveShape::Plane || primitive == engine::PrimitiveShape::Quad)
    primitive = engine::PrimitiveShape::Cube;
  engine::Mesh shape;
  engine::BuildPrimitive(primitive, shape);
  const float h = GetHeightByPrimitive(primitive);

  auto mesh = std::make_shared<engine::Mesh>();
  mesh->name = kMeshName;
  const size_t S = points.size() > 1 ? points.size() - 1 : 0;
  const size_t V = shape.vertices.size(), T = shape.indices.size();
  mesh->vertices.reserve(S * V);
  mesh->normals.reserve(S * shape.normals.size());
  mesh->uvs.reserve(S * shape.uvs.size());
  mesh->indices.reserve(S * T);

  engine::SceneObject& self = Object();
  if (!points.empty()) self.SetPosition((points.front() + points.back()) * 0.5f);
  // Taken after the move above, since the vertices must be local to the object's new position.
  const glm::mat4 W = glm::inverse(self.WorldMatrix());
  const float thick = 2 * wireRadius;
  for (size_t k = 0; k + 1 < points.size(); ++k) {
    const glm::vec3 start = points[k], end = points[k + 1];
    const glm::vec3 d = end - start;
    const float len = glm::length(d);
    if (len < 1e-6f) continue;  // nothing to stretch along
    const glm::quat rot = glm::rotation(glm::vec3(0, 1, 0), d / len);
    // Read from right to left: lift the shape so its base is at the origin, stretch it to the
    // gap's length, turn y onto the gap, move it to the start, then go into local space. A
    // cylinder (h = 2) over a gap of 0.5 is scaled by 0.25 in y.
    const glm::mat4 M = W * glm::translate(glm::mat4(1), start) * glm::toMat4(rot) *
                        glm::scale(glm::mat4(1), glm::vec3(thick, len / h, thick)) *
                        glm::translate(glm::mat4(1), glm::vec3(0, h / 2, 0));
    // Read before this copy's vertices are added, so its indices point at its own vertices and not
    // at the first copy's.
    const auto base = static_cast<uint32_t>(mesh->vertices.size());
    for (const glm::vec3& v : shape.vertices) mesh->vertices.push_back(glm::vec3(M * glm::vec4(v, 1)));
    for (uint32_t i : shape.indices) mesh->indices.push_back(i + base);
    for (const glm::vec3& nrm : shape.normals) mesh->normals.push_back(rot * nrm);
    for (const glm::vec2& uv : shape.uvs) mesh->uvs.push_back(uv);
  }
  mesh->MarkChanged();
  mesh_ = mesh;
  if (auto* renderer = self.GetComponent<engine::MeshRenderer>()) renderer->mesh = mesh;
  if (auto* collider = self.GetComponent<engine::MeshCollider>()) collider->SetMesh(mesh);
}
