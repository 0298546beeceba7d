#pragma once
// The rectangle of a canvas object: its size in its own local units, the pivot the object's
// origin sits on, and optional anchoring to a point of the parent's rectangle (a canvas edge or
// corner). Screen rectangles follow the whole world matrix, so parents' scale and rotation count
// (a pulsing dot at scale 1.4 hits and draws 1.4 times as large).
//
// Under a Canvas (canvas.h) world x, y are window pixels, origin bottom-left, y up, so an
// object's world matrix maps its local units straight to window pixels.
#include <array>

#include <glm/vec2.hpp>

#include "engine/core/scene_object.h"

namespace engine {

/// Definition of a rectangle; every field has a usable default.
struct RectDef {
  /// Width and height in the object's local units (canvas units under an unscaled parent).
  glm::vec2 size{100, 100};
  /// Where the object's origin sits inside the rectangle: (0, 0) bottom-left, (1, 1) top-right.
  glm::vec2 pivot{0.5f, 0.5f};
  /// When set, the canvas layout places the object every frame at `anchor` of the parent's
  /// rectangle plus `anchoredPosition`; the layout then owns local x and y (move the object
  /// through anchoredPosition). When not set, local position is free and relative to the parent's
  /// origin, which for a centred pivot is the parent's centre.
  bool anchored = false;
  /// Point of the parent's rectangle, (0, 0) bottom-left … (1, 1) top-right; (0.5, 1) is top-centre.
  glm::vec2 anchor{0.5f, 0.5f};
  /// Offset from the anchor point to the object's origin, local units of the parent.
  glm::vec2 anchoredPosition{0, 0};
  /// When set, the layout makes `size` the parent's size plus `stretchMargin` (negative = inset).
  bool stretch = false;
  glm::vec2 stretchMargin{0, 0};
};

class RectTransform : public Behaviour<RectTransform>, public RectDef {
 public:
  RectTransform() = default;
  explicit RectTransform(const RectDef& def) : RectDef(def) {}

  /// Bottom-left and top-right corners in the object's local units.
  glm::vec2 LocalMin() const { return -pivot * size; }
  glm::vec2 LocalMax() const { return (glm::vec2(1.0f) - pivot) * size; }
  /// Centre of the rectangle in the object's local units (not the origin unless the pivot is centred).
  glm::vec2 LocalCenter() const { return (LocalMin() + LocalMax()) * 0.5f; }
};

/// Corners in window pixels, counter-clockwise from the local bottom-left:
/// [0] bottom-left, [1] bottom-right, [2] top-right, [3] top-left (of the unrotated rectangle).
using ScreenQuad = std::array<glm::vec2, 4>;

/// An axis-aligned rectangle in window pixels.
struct ScreenRectangle {
  glm::vec2 min{0, 0};
  glm::vec2 max{0, 0};
  glm::vec2 Size() const { return max - min; }
  glm::vec2 Center() const { return (min + max) * 0.5f; }
  bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

/// The object's rectangle through its world matrix. An object without a RectTransform is a point
/// at its origin (all four corners equal).
ScreenQuad WidgetQuad(const SceneObject& object);
/// Axis-aligned bounds of WidgetQuad, window pixels.
ScreenRectangle ScreenRect(const SceneObject& object);
/// The rectangle of the object in its own local units (zero-size at the origin without a RectTransform).
ScreenRectangle LocalRect(const SceneObject& object);
/// True when the window pixel lies inside the object's rectangle, edges included; follows rotation
/// and scale. Activity is not checked here. False for objects without a RectTransform or with a
/// collapsed (zero-scale) matrix.
bool HitTest(const SceneObject& object, glm::vec2 windowPixel);
/// A window pixel in the object's local units (the inverse of the x-y part of its world matrix);
/// a collapsed (zero-scale) matrix gives (0, 0).
glm::vec2 WindowToLocal(const SceneObject& object, glm::vec2 windowPixel);

}  // namespace engine
