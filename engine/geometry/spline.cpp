#include "engine/geometry/spline.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include "engine/core/copy_map.h"
#include "engine/core/scene_object.h"
#include "engine/geometry/relative_transform.h"

namespace engine {

namespace {

// Nodes closer than this are one point: a zero-length span has no direction and would divide by
// zero in the knot spacing.
constexpr float kSamePoint = 1e-6f;
// A node counts as moved beyond this, so float noise from a moving parent never forces a rebuild.
constexpr float kMoveTolerance = 1e-5f;

float KnotStep(glm::vec3 a, glm::vec3 b) {
  // Centripetal: the knot step is the square root of the chord length.
  return std::max(std::sqrt(glm::length(b - a)), 1e-4f);
}

}  // namespace

void Spline::ClearNodes() {
  nodes_.clear();
  built_ = false;
}

void Spline::AddNode(SceneObject* node) {
  if (!node) return;
  nodes_.push_back(node);
  built_ = false;
}

void Spline::SetNodes(std::span<SceneObject* const> nodes) {
  nodes_.clear();
  for (auto* n : nodes)
    if (n) nodes_.push_back(n);
  built_ = false;
}

void Spline::Rebuild() { Build(); }

bool Spline::Refresh() const {
  if (!built_ || (updateMode == SplineUpdateMode::Auto && NodesMoved())) {
    Build();
    return true;
  }
  return false;
}

void Spline::EnsureBuilt() const { Refresh(); }

bool Spline::NodesMoved() const {
  if (builtNodes_.size() != nodes_.size()) return true;
  for (size_t i = 0; i < nodes_.size(); ++i) {
    const glm::vec3 p = OriginIn(*nodes_[i], Object());
    const glm::vec3 d = glm::abs(p - builtNodes_[i]);
    if (d.x > kMoveTolerance || d.y > kMoveTolerance || d.z > kMoveTolerance) return true;
  }
  return false;
}

void Spline::Build() const {
  built_ = true;
  ++version_;
  samples_ = std::clamp(samplesPerSpan, 2, 256);

  builtNodes_.resize(nodes_.size());
  points_.clear();
  for (size_t i = 0; i < nodes_.size(); ++i) {
    const glm::vec3 p = OriginIn(*nodes_[i], Object());
    builtNodes_[i] = p;
    if (points_.empty() || glm::length(p - points_.back()) > kSamePoint) points_.push_back(p);
  }

  const size_t n = points_.size();
  spans_.clear();
  arc_.clear();
  samplePoints_.clear();
  if (n < 2) return;

  // The ends are extended by mirrored phantom nodes, so the first and last spans leave their end
  // nodes heading at the next node (and two nodes make a straight line).
  for (size_t i = 0; i + 1 < n; ++i) {
    const glm::vec3 p1 = points_[i];
    const glm::vec3 p2 = points_[i + 1];
    const glm::vec3 p0 = i > 0 ? points_[i - 1] : 2.0f * p1 - p2;
    const glm::vec3 p3 = i + 2 < n ? points_[i + 2] : 2.0f * p2 - p1;
    const float d01 = KnotStep(p0, p1), d12 = KnotStep(p1, p2), d23 = KnotStep(p2, p3);
    // Tangents of the non-uniform Catmull-Rom, scaled to the span's own [0, 1] parameter.
    const glm::vec3 m1 = d12 * ((p1 - p0) / d01 - (p2 - p0) / (d01 + d12) + (p2 - p1) / d12);
    const glm::vec3 m2 = d12 * ((p2 - p1) / d12 - (p3 - p1) / (d12 + d23) + (p3 - p2) / d23);
    spans_.push_back({.a = 2.0f * p1 - 2.0f * p2 + m1 + m2,
                      .b = -3.0f * p1 + 3.0f * p2 - 2.0f * m1 - m2,
                      .c = m1,
                      .d = p1});
  }

  // Arc-length table: the true length at each sample, not the chord polyline's.
  const int total = static_cast<int>(spans_.size()) * samples_;
  const float h = 1.0f / static_cast<float>(samples_);
  arc_.resize(static_cast<size_t>(total) + 1);
  samplePoints_.resize(static_cast<size_t>(total) + 1);
  arc_[0] = 0;
  samplePoints_[0] = points_[0];
  for (int k = 0; k < total; ++k) {
    const float len = SegmentLength(static_cast<float>(k) * h, static_cast<float>(k + 1) * h);
    arc_[k + 1] = arc_[k] + len;
    samplePoints_[k + 1] = LocalPoint(static_cast<float>(k + 1) * h);
  }
}

int Spline::SpanCount() const {
  EnsureBuilt();
  return static_cast<int>(spans_.size());
}

float Spline::Length() const {
  EnsureBuilt();
  return arc_.empty() ? 0.0f : arc_.back();
}

// --- evaluation on the curve parameter g = span index + u ----------------------------------------

glm::vec3 Spline::LocalPoint(float g) const {
  const int last = static_cast<int>(spans_.size()) - 1;
  const int i = std::clamp(static_cast<int>(std::floor(g)), 0, last);
  const float u = std::clamp(g - static_cast<float>(i), 0.0f, 1.0f);
  const Span& s = spans_[static_cast<size_t>(i)];
  return ((s.a * u + s.b) * u + s.c) * u + s.d;
}

glm::vec3 Spline::LocalDerivative(float g) const {
  const int last = static_cast<int>(spans_.size()) - 1;
  const int i = std::clamp(static_cast<int>(std::floor(g)), 0, last);
  const float u = std::clamp(g - static_cast<float>(i), 0.0f, 1.0f);
  const Span& s = spans_[static_cast<size_t>(i)];
  return (3.0f * s.a * u + 2.0f * s.b) * u + s.c;
}

glm::vec3 Spline::LocalSecondDerivative(float g) const {
  const int last = static_cast<int>(spans_.size()) - 1;
  const int i = std::clamp(static_cast<int>(std::floor(g)), 0, last);
  const float u = std::clamp(g - static_cast<float>(i), 0.0f, 1.0f);
  const Span& s = spans_[static_cast<size_t>(i)];
  return 6.0f * s.a * u + 2.0f * s.b;
}

glm::vec3 Spline::LocalTangent(float g) const {
  glm::vec3 d = LocalDerivative(g);
  float len = glm::length(d);
  if (len > 1e-9f) return d / len;
  // A stationary point (only possible at a span end): fall back on the span's chord.
  const int i = std::clamp(static_cast<int>(std::floor(g)), 0, static_cast<int>(spans_.size()) - 1);
  d = points_[static_cast<size_t>(i) + 1] - points_[static_cast<size_t>(i)];
  len = glm::length(d);
  return len > 1e-9f ? d / len : glm::vec3(1, 0, 0);
}

glm::vec3 Spline::ToWorld(glm::vec3 local) const { return glm::vec3(Object().WorldMatrix() * glm::vec4(local, 1)); }

glm::vec3 Spline::ToWorldDirection(glm::vec3 local) const {
  const glm::vec3 d = glm::mat3(Object().WorldMatrix()) * local;
  const float len = glm::length(d);
  return len > 1e-12f ? d / len : glm::vec3(1, 0, 0);
}

float Spline::SegmentLength(float g0, float g1) const {
  // 3-point Gauss-Legendre; within one sample interval the speed is smooth enough for it to be
  // exact to far below a millimetre of a car-sized curve.
  const float mid = 0.5f * (g0 + g1), half = 0.5f * (g1 - g0);
  const float gx = 0.7745966692f * half;
  return half * (8.0f / 9.0f * glm::length(LocalDerivative(mid)) +
                 5.0f / 9.0f * (glm::length(LocalDerivative(mid - gx)) + glm::length(LocalDerivative(mid + gx))));
}

float Spline::CurveParamFromLength(float s) const {
  const float total = arc_.back();
  s = std::clamp(s, 0.0f, total);
  // The sample interval holding s, then a Newton step on the exact length inside it: a linear
  // guess alone is off by millimetres where the speed changes fast along a span.
  auto it = std::upper_bound(arc_.begin(), arc_.end(), s);
  size_t k = it == arc_.begin() ? 0 : static_cast<size_t>(it - arc_.begin()) - 1;
  k = std::min(k, arc_.size() - 2);
  const float interval = arc_[k + 1] - arc_[k];
  if (interval <= 0) return static_cast<float>(k) / static_cast<float>(samples_);
  const float h = 1.0f / static_cast<float>(samples_);
  const float g0 = static_cast<float>(k) * h;
  const float want = s - arc_[k];
  float g = g0 + h * std::clamp(want / interval, 0.0f, 1.0f);
  // One step suffices: the linear guess is already close and Newton converges quadratically.
  const float speed = glm::length(LocalDerivative(g));
  if (speed > 1e-9f) g = std::clamp(g - (SegmentLength(g0, g) - want) / speed, g0, g0 + h);
  return g;
}

float Spline::LengthFromCurveParam(float g) const {
  const float x = g * static_cast<float>(samples_);
  const size_t k = std::min(static_cast<size_t>(std::max(0.0f, std::floor(x))), arc_.size() - 2);
  const float g0 = static_cast<float>(k) / static_cast<float>(samples_);
  return std::min(arc_[k] + SegmentLength(g0, std::max(g, g0)), arc_[k + 1]);
}

// --- queries --------------------------------------------------------------------------------------

glm::vec3 Spline::PositionAt(float t) const {
  EnsureBuilt();
  if (points_.empty()) return glm::vec3(0);
  if (spans_.empty()) return ToWorld(points_[0]);
  if (!(t >= 0.0f)) t = 0.0f;  // also catches NaN
  return ToWorld(LocalPoint(CurveParamFromLength(std::min(t, 1.0f) * arc_.back())));
}

glm::vec3 Spline::TangentAt(float t) const {
  EnsureBuilt();
  if (spans_.empty()) return glm::vec3(1, 0, 0);
  if (!(t >= 0.0f)) t = 0.0f;
  return ToWorldDirection(LocalTangent(CurveParamFromLength(std::min(t, 1.0f) * arc_.back())));
}

float Spline::ClosestCurveParam(glm::vec3 q, int refinementSteps) const {
  // Coarse: the nearest point of the sampled polyline.
  float bestG = 0;
  float bestD2 = INFINITY;
  size_t bestK = 0;
  for (size_t k = 0; k + 1 < samplePoints_.size(); ++k) {
    const glm::vec3 a = samplePoints_[k];
    const glm::vec3 ab = samplePoints_[k + 1] - a;
    const float len2 = glm::dot(ab, ab);
    const float f = len2 > 0 ? std::clamp(glm::dot(q - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    const glm::vec3 d = a + f * ab - q;
    const float d2 = glm::dot(d, d);
    if (d2 < bestD2) {
      bestD2 = d2;
      bestK = k;
      bestG = (static_cast<float>(k) + f) / static_cast<float>(samples_);
    }
  }
  // Refine on the exact curve with Newton steps on the squared distance, kept inside the samples
  // around the coarse answer so a step cannot jump to another arm of the curve.
  const float step = 1.0f / static_cast<float>(samples_);
  const float lo = std::max(0.0f, (static_cast<float>(bestK) - 1.0f) * step);
  const float hi = std::min(static_cast<float>(spans_.size()), (static_cast<float>(bestK) + 2.0f) * step);
  glm::vec3 p = LocalPoint(bestG);
  bestD2 = glm::dot(p - q, p - q);
  float g = bestG;
  for (int i = 0; i < refinementSteps; ++i) {
    const glm::vec3 d1 = LocalDerivative(g);
    const glm::vec3 r = p - q;
    const float grad = glm::dot(r, d1);
    float curv = glm::dot(d1, d1) + glm::dot(r, LocalSecondDerivative(g));
    // Away from a minimum the full Hessian can turn negative; Gauss-Newton still points downhill.
    if (curv <= 1e-12f) curv = glm::dot(d1, d1);
    if (curv <= 1e-12f) break;
    g = std::clamp(g - grad / curv, lo, hi);
    p = LocalPoint(g);
    const float d2 = glm::dot(p - q, p - q);
    if (d2 < bestD2) {
      bestD2 = d2;
      bestG = g;
    }
  }
  return bestG;
}

float Spline::ClosestParameter(glm::vec3 position, int refinementSteps) const {
  EnsureBuilt();
  if (spans_.empty() || arc_.back() <= 0) return 0.0f;
  const glm::vec3 q(glm::inverse(Object().WorldMatrix()) * glm::vec4(position, 1));
  return std::clamp(LengthFromCurveParam(ClosestCurveParam(q, refinementSteps)) / arc_.back(), 0.0f, 1.0f);
}

glm::vec3 Spline::ClosestPoint(glm::vec3 position, int refinementSteps) const {
  EnsureBuilt();
  if (points_.empty()) return glm::vec3(0);
  if (spans_.empty()) return ToWorld(points_[0]);
  const glm::vec3 q(glm::inverse(Object().WorldMatrix()) * glm::vec4(position, 1));
  return ToWorld(LocalPoint(ClosestCurveParam(q, refinementSteps)));
}

void Spline::Sample(int count, std::vector<glm::vec3>& out) const {
  EnsureBuilt();
  if (points_.empty()) {
    out.clear();
    return;
  }
  count = std::max(count, 2);
  out.resize(static_cast<size_t>(count));
  const glm::mat4& world = Object().WorldMatrix();
  const float total = spans_.empty() ? 0.0f : arc_.back();
  for (int i = 0; i < count; ++i) {
    const glm::vec3 local =
        spans_.empty() ? points_[0]
                       : LocalPoint(CurveParamFromLength(total * static_cast<float>(i) / static_cast<float>(count - 1)));
    out[static_cast<size_t>(i)] = glm::vec3(world * glm::vec4(local, 1));
  }
}

void Spline::Sample(int count, std::vector<glm::vec3>& positions, std::vector<glm::vec3>& tangents) const {
  SampleLocal(count, positions, tangents);
  const glm::mat4& world = Object().WorldMatrix();
  const glm::mat3 turn(world);
  for (size_t i = 0; i < positions.size(); ++i) {
    positions[i] = glm::vec3(world * glm::vec4(positions[i], 1));
    if (spans_.empty()) continue;  // the +x fallback is already a world direction
    const glm::vec3 d = turn * tangents[i];
    const float len = glm::length(d);
    tangents[i] = len > 1e-12f ? d / len : glm::vec3(1, 0, 0);
  }
}

void Spline::SampleLocal(int count, std::vector<glm::vec3>& positions, std::vector<glm::vec3>& tangents) const {
  EnsureBuilt();
  if (points_.empty()) {
    positions.clear();
    tangents.clear();
    return;
  }
  count = std::max(count, 2);
  positions.resize(static_cast<size_t>(count));
  tangents.resize(static_cast<size_t>(count));
  if (spans_.empty()) {
    std::fill(positions.begin(), positions.end(), points_[0]);
    std::fill(tangents.begin(), tangents.end(), glm::vec3(1, 0, 0));
    return;
  }
  const float total = arc_.back();
  for (int i = 0; i < count; ++i) {
    const float g = CurveParamFromLength(total * static_cast<float>(i) / static_cast<float>(count - 1));
    positions[static_cast<size_t>(i)] = LocalPoint(g);
    tangents[static_cast<size_t>(i)] = LocalTangent(g);
  }
}

void Spline::RemapReferences(const CopyMap& map) {
  map(nodes_);
  built_ = false;
}

}  // namespace engine
