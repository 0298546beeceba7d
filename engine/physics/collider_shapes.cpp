// The shapes of the concrete colliders, emitted in the object's local space.
#include <algorithm>
#include <cmath>

#include "engine/geometry/spline.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/chain_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/polygon_collider.h"

namespace engine {

namespace {
// Describes each collider to a ShapeSink as circles, polygons or chains. The offset is added to
// local points before sink.Map, so the object's scale and tilt act on the offset too; radii go
// through MapRadius instead. The chain's world-point and spline setters end in SetPoints, whose
// ShapeChanged call rebuilds a live collider through BuildShapes.
glm::vec3 L(glm::vec2 p) { return {p.x, p.y, 0}; }
}  // namespace

void CircleCollider::BuildShapes(ShapeSink& sink) const {
  sink.Circle(sink.Map(L(Offset())), sink.MapRadius(radius_));
}

void BoxCollider::BuildShapes(ShapeSink& sink) const {
  const glm::vec2 h = size_ * 0.5f, o = Offset();
  const glm::vec2 corners[4] = {sink.Map(L(o + glm::vec2(-h.x, -h.y))), sink.Map(L(o + glm::vec2(h.x, -h.y))),
                                sink.Map(L(o + glm::vec2(h.x, h.y))), sink.Map(L(o + glm::vec2(-h.x, h.y)))};
  sink.Polygon(corners);
}

void CapsuleCollider::BuildShapes(ShapeSink& sink) const {
  const glm::vec2 o = Offset();
  // Distance from the centre to each cap's centre, as height includes both caps: height 2 and
  // radius 0.5 give 0.5. A height of at most twice the radius gives 0, and the capsule becomes one
  // circle.
  const float half = std::max(0.0f, height_ * 0.5f - radius_);
  const glm::vec2 axis = axis_ == CapsuleAxis::Y ? glm::vec2(0, 1) : glm::vec2(1, 0);
  const glm::vec2 side(axis.y, axis.x);
  const float r = sink.MapRadius(radius_);
  if (half <= 0) return sink.Circle(sink.Map(L(o)), r);
  sink.Circle(sink.Map(L(o + axis * half)), r);
  sink.Circle(sink.Map(L(o - axis * half)), r);
  // The corners run clockwise for a Y axis and counter-clockwise for an X axis; the sink takes
  // either winding.
  const glm::vec2 corners[4] = {sink.Map(L(o - axis * half - side * radius_)), sink.Map(L(o + axis * half - side * radius_)),
                                sink.Map(L(o + axis * half + side * radius_)), sink.Map(L(o - axis * half + side * radius_))};
  sink.Polygon(corners);
}

void PolygonCollider::BuildShapes(ShapeSink& sink) const {
  std::vector<glm::vec2> mapped;
  mapped.reserve(points_.size());
  for (glm::vec2 p : points_) mapped.push_back(sink.Map(L(p + Offset())));
  sink.Polygon(mapped);
}

void ChainCollider::SetPoints(std::vector<glm::vec2> points, bool loop) {
  points_ = std::move(points);
  loop_ = loop;
  ShapeChanged();
}

void ChainCollider::SetFacing(ChainFacing facing) {
  facing_ = facing;
  ShapeChanged();
}

void ChainCollider::SetFromWorldPoints(const std::vector<glm::vec3>& worldPoints, bool loop) {
  std::vector<glm::vec2> local;
  local.reserve(worldPoints.size());
  for (const glm::vec3& p : worldPoints) {
    // The object's own z replaces each point's z before the inverse transform. The offset is then
    // subtracted because BuildShapes adds it back.
    const glm::vec3 q = Object().InverseTransformPoint(glm::vec3(p.x, p.y, Object().Position().z));
    local.push_back(glm::vec2(q.x, q.y) - Offset());
  }
  SetPoints(std::move(local), loop);
}

void ChainCollider::SetFromSpline(const Spline& spline, int samples, bool loop) {
  std::vector<glm::vec3> world;
  spline.Sample(std::max(2, samples), world);
  SetFromWorldPoints(world, loop);
}

void ChainCollider::BuildShapes(ShapeSink& sink) const {
  std::vector<glm::vec2> mapped;
  mapped.reserve(points_.size());
  for (glm::vec2 p : points_) mapped.push_back(sink.Map(L(p + Offset())));
  if (!loop_ && mapped.size() >= 2 && facing_ != ChainFacing::AsGiven) {
    // The solid side is the right of the direction of travel: a floor runs right to left.
    const bool leftToRight = mapped.back().x > mapped.front().x;
    // Compared after mapping, so a mirrored object still faces the right way. With Up, points
    // running from x = 0 to x = 5 are reversed; points already running right to left stay. Equal
    // end x values count as right to left.
    if ((facing_ == ChainFacing::Up) == leftToRight) std::reverse(mapped.begin(), mapped.end());
  }
  sink.Chain(mapped, loop_);
}

void MeshCollider::BuildShapes(ShapeSink& sink) const {
  if (!mesh_) return;
  const auto& v = mesh_->vertices;
  const auto& idx = mesh_->indices;
  const glm::vec3 off(Offset(), 0);
  // Front and back faces project onto the same triangle: keep one of each.
  struct Key {
    int32_t q[6];
    bool operator<(const Key& o) const { return std::lexicographical_compare(q, q + 6, o.q, o.q + 6); }
    bool operator==(const Key& o) const { return std::equal(q, q + 6, o.q); }
  };
  std::vector<std::pair<Key, size_t>> keys;
  keys.reserve(idx.size() / 3);
  std::vector<glm::vec2> tri(3);
  // One or two leftover indices at the end are ignored.
  for (size_t t = 0; t + 2 < idx.size(); t += 3) {
    if (idx[t] >= v.size() || idx[t + 1] >= v.size() || idx[t + 2] >= v.size()) continue;
    glm::vec2 p[3] = {sink.Map(v[idx[t]] + off), sink.Map(v[idx[t + 1]] + off), sink.Map(v[idx[t + 2]] + off)};
    const float area = 0.5f * std::abs((p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[1].y - p[0].y) * (p[2].x - p[0].x));
    if (area < 1e-5f) continue;  // seen edge-on
    std::pair<int32_t, int32_t> c[3];
    for (int i = 0; i < 3; ++i)
      c[i] = {static_cast<int32_t>(std::lround(p[i].x * 1e4f)), static_cast<int32_t>(std::lround(p[i].y * 1e4f))};
    // Sorting the rounded corners gives a key that ignores winding and starting corner. Corners
    // are rounded to 1/10000 unit, so x = 0.50004 and x = 0.5 both become 5000.
    std::sort(c, c + 3);
    keys.push_back({Key{{c[0].first, c[0].second, c[1].first, c[1].second, c[2].first, c[2].second}}, t});
  }
  // Equal keys become neighbours, lowest index position first, so the earliest triangle of each
  // group is the one kept.
  std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) {
    return a.first < b.first || (a.first == b.first && a.second < b.second);
  });
  for (size_t i = 0; i < keys.size(); ++i) {
    if (i > 0 && keys[i].first == keys[i - 1].first) continue;
    const size_t t = keys[i].second;
    // Mapped again from the mesh vertices, so the solver gets exact points, not the key's rounded
    // ones.
    for (int k = 0; k < 3; ++k) tri[k] = sink.Map(v[idx[t + k]] + off);
    sink.Polygon(tri);
  }
}

}  // namespace engine
