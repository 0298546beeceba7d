#include "engine/render/world_text.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace engine {

std::optional<WorldTextPlacement> PlaceWorldText(const glm::mat4& viewProjection, glm::vec3 cameraUp,
                                                 const glm::mat4& objectWorld, glm::ivec2 drawable, float margin) {
  const glm::vec2 size(drawable);
  const auto toPixels = [&](glm::vec3 p) -> std::optional<glm::vec2> {
    const glm::vec4 clip = viewProjection * glm::vec4(p, 1);
    if (!(clip.w > 1e-6f)) return std::nullopt;  // on or behind the camera's plane
    return (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * size;
  };
  const glm::vec3 origin(objectWorld[3]);
  const auto centre = toPixels(origin);
  // One world unit up the screen at the object's depth: the same measure for a perspective and an
  // orthographic camera.
  const auto above = toPixels(origin + cameraUp);
  if (!centre || !above) return std::nullopt;
  const float unitScale =
      std::sqrt(std::abs(objectWorld[0][0] * objectWorld[1][1] - objectWorld[0][1] * objectWorld[1][0]));
  const float pixels = glm::length(*above - *centre) * unitScale;
  if (!(pixels > 0) || !std::isfinite(pixels)) return std::nullopt;
  const glm::vec2 lo = -margin * size, hi = (1 + margin) * size;
  if (centre->x < lo.x || centre->y < lo.y || centre->x > hi.x || centre->y > hi.y) return std::nullopt;
  return WorldTextPlacement{*centre, pixels};
}

}  // namespace engine
