#pragma once
// The canvas: the root of the interface. The interface is laid out in canvas units against a
// reference layout of 1080 x 1920 (portrait phone); the canvas scales it to the window.
//
// The canvas component sits on a root scene object. Every frame it sets that object's local
// position to the window's centre and its local scale to the scale factor, so:
//   - a child's local position is in canvas units from the window's centre (y up);
//   - every canvas object's world x, y are window pixels, origin bottom-left, y up — the same
//     space as Input::PointerPosition(), so "put this at the pointer" is SetPosition(pointer).
//
// Scale factor (CanvasScaleMode):
//   Fit                 min(window / reference) per axis: the whole reference layout is always on
//                       screen; the spare length on the other axis widens the canvas there. Default.
//   MatchWidthOrHeight  blends width and height matching logarithmically by `match`
//                       (0 = width decides, 1 = height decides, 0.5 = halfway in log space).
//   ConstantPixelSize   one canvas unit is `pixelsPerUnit` window pixels whatever the window.
// Widgets anchored to edges (RectDef::anchored) follow the real canvas edges, so a taller phone
// moves top-anchored widgets up instead of leaving a gap.
//
// Draw order is the depth-first order of the hierarchy: a parent before its children, later
// siblings on top. Several canvases draw by ascending sortingOrder, and the pointer goes to the
// highest one first.
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/scene_object.h"

namespace engine {

class RectTransform;

enum class CanvasScaleMode { Fit, MatchWidthOrHeight, ConstantPixelSize };

struct CanvasDef {
  /// Size of the reference layout in canvas units.
  glm::vec2 referenceSize{1080, 1920};
  CanvasScaleMode scaleMode = CanvasScaleMode::Fit;
  /// MatchWidthOrHeight only: 0 matches width, 1 matches height, values between blend (log space).
  float match = 0.0f;
  /// ConstantPixelSize only: window pixels per canvas unit.
  float pixelsPerUnit = 1.0f;
  /// Canvases draw in ascending order; equal orders draw in creation order.
  int sortingOrder = 0;
};

class Canvas : public Behaviour<Canvas>, public CanvasDef {
 public:
  Canvas() = default;
  explicit Canvas(const CanvasDef& def) : CanvasDef(def) {}
  /// A copy lists its own rectangles when it first lays out.
  Canvas(const Canvas& other) : Behaviour<Canvas>(other), CanvasDef(other), scale_(other.scale_), window_(other.window_) {}

  /// Scale factor for a window of `windowPixels` under `def` (window pixels per canvas unit).
  static float ComputeScale(const CanvasDef& def, glm::vec2 windowPixels);

  /// Window pixels per canvas unit, as of the last layout.
  float ScaleFactor() const { return scale_; }
  /// The window size of the last layout, pixels.
  glm::vec2 WindowSize() const { return window_; }
  /// The visible canvas in canvas units (window size / scale factor); its centre is the origin.
  glm::vec2 Size() const { return window_ / scale_; }
  /// Window pixels (origin bottom-left) to canvas units (origin at the centre).
  glm::vec2 WindowToCanvas(glm::vec2 windowPixel) const { return (windowPixel - window_ * 0.5f) / scale_; }
  /// Canvas units (origin at the centre) to window pixels (origin bottom-left).
  glm::vec2 CanvasToWindow(glm::vec2 canvasUnits) const { return canvasUnits * scale_ + window_ * 0.5f; }

  /// Places the root for a window of `windowPixels` and lays out anchored and stretched
  /// rectangles below it. Runs every frame from the UiSystem; tests may call it directly. The
  /// rectangles are listed once and listed again only when the scene's hierarchy changed, so a
  /// steady frame neither searches components nor allocates.
  void Layout(glm::vec2 windowPixels);

  void Wake() override;
  void FrameStep() override;
  void OnDestroy() override;

 private:
  static constexpr int kCanvasParent = -1;  // lays out in the canvas itself
  static constexpr int kPointParent = -2;   // under a plain group object: a point at its origin
  struct PlanEntry {
    SceneObject* object;
    RectTransform* rect;
    int parent;  // entry of the rectangle it lays out in, or one of the two above
  };
  void BuildPlan();

  std::vector<PlanEntry> plan_;
  uint64_t planVersion_ = 0;
  float scale_ = 1.0f;
  glm::vec2 window_{1080, 1920};
};

/// The canvas an object belongs to (the first Canvas on it or its parents), or nullptr.
Canvas* CanvasOf(const SceneObject& object);

/// Visits `root` and its active descendants in draw order (parent first, later siblings later);
/// inactive objects and everything below them are skipped. For the renderer and the dispatch.
template <class F>
void ForEachInDrawOrder(const SceneObject& root, F&& visit) {
  if (!root.ActiveInScene()) return;
  visit(root);
  for (const SceneObject* child : root.Children()) ForEachInDrawOrder(*child, visit);
}

}  // namespace engine
