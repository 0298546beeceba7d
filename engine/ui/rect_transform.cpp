#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// The x-y part of the world matrix: p = origin + u * axisX + v * axisY. Canvas objects live in the
// window plane, so z plays no part in where they are hit or drawn.
struct Affine2 {
  glm::vec2 axisX, axisY, origin;
};

Affine2 PlanarPart(const SceneObject& object) {
  const glm::mat4& m = object.WorldMatrix();
  return {glm::vec2(m[0]), glm::vec2(m[1]), glm::vec2(m[3])};
}

}  // namespace

ScreenRectangle LocalRect(const SceneObject& object) {
  if (const auto* rect = object.GetComponent<RectTransform>()) return {rect->LocalMin(), rect->LocalMax()};
  return {};
}

ScreenQuad WidgetQuad(const SceneObject& object) {
  const ScreenRectangle r = LocalRect(object);
  const Affine2 a = PlanarPart(object);
  auto at = [&](float u, float v) { return a.origin + u * a.axisX + v * a.axisY; };
  return {at(r.min.x, r.min.y), at(r.max.x, r.min.y), at(r.max.x, r.max.y), at(r.min.x, r.max.y)};
}

ScreenRectangle ScreenRect(const SceneObject& object) {
  const ScreenQuad q = WidgetQuad(object);
  ScreenRectangle r{q[0], q[0]};
  for (const glm::vec2& p : q) {
    r.min = glm::min(r.min, p);
    r.max = glm::max(r.max, p);
  }
  return r;
}

glm::vec2 WindowToLocal(const SceneObject& object, glm::vec2 windowPixel) {
  const Affine2 a = PlanarPart(object);
  const float det = a.axisX.x * a.axisY.y - a.axisX.y * a.axisY.x;
  if (std::abs(det) < 1e-12f) return {0, 0};
  const glm::vec2 d = windowPixel - a.origin;
  return {(d.x * a.axisY.y - d.y * a.axisY.x) / det, (a.axisX.x * d.y - a.axisX.y * d.x) / det};
}

bool HitTest(const SceneObject& object, glm::vec2 windowPixel) {
  const auto* rect = object.GetComponent<RectTransform>();
  if (!rect) return false;
  const Affine2 a = PlanarPart(object);
  if (std::abs(a.axisX.x * a.axisY.y - a.axisX.y * a.axisY.x) < 1e-12f) return false;
  const glm::vec2 local = WindowToLocal(object, windowPixel);
  // Edges count as inside; the tolerance absorbs float error from the inverse, a tiny fraction of
  // a pixel, never a whole one.
  const float slackX = 1e-4f / std::max(glm::length(a.axisX), 1e-6f);
  const float slackY = 1e-4f / std::max(glm::length(a.axisY), 1e-6f);
  const glm::vec2 lo = rect->LocalMin(), hi = rect->LocalMax();
  return local.x >= lo.x - slackX && local.x <= hi.x + slackX && local.y >= lo.y - slackY && local.y <= hi.y + slackY;
}

}  // namespace engine
