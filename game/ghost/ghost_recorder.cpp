#include "game/ghost/ghost_recorder.h"

#include <cassert>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/trig.h"
#include "engine/geometry/spline.h"
#include "game/vehicle/race_clock.h"

namespace {

// The angle about z of a world rotation, degrees in (-180, 180].
float ZAngle(const engine::SceneObject& o) {
  const glm::quat q = o.Rotation();
  return glm::degrees(2.0f * engine::Atan2(q.z, q.w));
}

// `last` moved on by the smallest turn from the previous wrapped reading to `raw`.
float Unwrap(float last, float& previousRaw, float raw) {
  float d = raw - previousRaw;
  d -= 360.0f * std::floor((d + 180.0f) / 360.0f);
  previousRaw = raw;
  return last + d;
}

bool SameNodes(const std::vector<glm::vec2>& a, const std::vector<glm::vec2>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (glm::distance(a[i], b[i]) > 1e-3f) return false;
  return true;
}

GhostPart Mix(const GhostPart& a, const GhostPart& b, float k) {
  return {a.position + (b.position - a.position) * k, a.angle + (b.angle - a.angle) * k};
}

}  // namespace

void GhostRecorder::Start() {
  assert(clock && body && wheel1 && wheel2 && spline && "GhostRecorder needs the clock, the car's parts and its spline");
  Reserve(kReservedSeconds);
}

void GhostRecorder::Reserve(double seconds) {
  run_.samples.reserve(static_cast<size_t>(seconds / GhostRun::kInterval) + 2);
}

GhostPose GhostRecorder::Read() {
  const engine::SceneObject* parts[3] = {body, wheel1, wheel2};
  GhostPart* out[3] = {&last_.body, &last_.wheel1, &last_.wheel2};
  GhostPose pose = last_;
  GhostPart* next[3] = {&pose.body, &pose.wheel1, &pose.wheel2};
  for (int i = 0; i < 3; ++i) {
    if (!parts[i]) continue;
    const glm::vec3 p = parts[i]->Position();
    const float raw = ZAngle(*parts[i]);
    next[i]->position = {p.x, p.y};
    next[i]->angle = haveReading_ ? Unwrap(out[i]->angle, raw_[i], raw) : (raw_[i] = raw);
  }
  haveReading_ = true;
  return pose;
}

void GhostRecorder::CaptureShape(float time) {
  if (!spline || !body) return;
  shapeVersion_ = spline->Version();
  GhostShape shape{.time = time};
  shape.nodes.reserve(spline->NodeCount());
  for (const engine::SceneObject* node : spline->Nodes()) {
    if (!node) continue;
    const glm::vec3 local = body->InverseTransformPoint(node->Position());
    shape.nodes.push_back({local.x, local.y});
  }
  if (shape.nodes.size() < 2) return;
  // A rebuild of the same curve is no new shape (the nodes ride with the body: only float noise
  // tells their frame-to-frame readings apart).
  if (!run_.shapes.empty() && SameNodes(run_.shapes.back().nodes, shape.nodes)) return;
  run_.shapes.push_back(std::move(shape));
}

void GhostRecorder::Record(double t, const GhostPose& now) {
  if (complete_) return;
  if (!recording_) {
    // The race began at the previous reading: that pose is the ghost's "GO!".
    recording_ = true;
    run_.samples.push_back({0.0f, last_});
    CaptureShape(0);
    nextSample_ = GhostRun::kInterval;
  } else if (spline && (spline->SpanCount(), spline->Version() != shapeVersion_)) {
    // SpanCount brings a curve whose nodes were just replaced up to date (the tube does the same
    // each frame), so the new version shows in the frame of the redraw.
    CaptureShape(static_cast<float>(t));
  }
  while (nextSample_ < t - 1e-9) {
    const double span = t - lastTime_;
    const float k = span > 0 ? static_cast<float>((nextSample_ - lastTime_) / span) : 1.0f;
    run_.samples.push_back({static_cast<float>(nextSample_),
                            {Mix(last_.body, now.body, k), Mix(last_.wheel1, now.wheel1, k), Mix(last_.wheel2, now.wheel2, k)}});
    nextSample_ += GhostRun::kInterval;
  }
  last_ = now;
  lastTime_ = t;
}

void GhostRecorder::Reset(const GhostPose& atGo) {
  last_ = atGo;
  lastTime_ = 0;
}

void GhostRecorder::Finish(double t, const GhostPose& now) {
  if (complete_) return;
  Record(t, now);
  run_.samples.push_back({static_cast<float>(t), now});
  run_.duration = static_cast<float>(t);
  complete_ = true;
}

void GhostRecorder::LateFrameStep() {
  if (!clock || complete_) return;
  const GhostPose now = Read();
  if (!clock->Started()) Reset(now);
  else if (clock->Finished()) Finish(clock->Seconds(), now);
  else Record(clock->Seconds(), now);
}

void GhostRecorder::RemapReferences(const engine::CopyMap& map) {
  map(clock), map(body), map(wheel1), map(wheel2), map(spline);
}
