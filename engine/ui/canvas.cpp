#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

// Parent rectangle for anchoring: the canvas itself for its direct children, the parent's
// RectTransform otherwise, and a point at the parent's origin for plain group objects.
struct ParentRect {
  glm::vec2 min{0, 0};
  glm::vec2 size{0, 0};
};

void LayoutChildren(const SceneObject& parent, ParentRect rect) {
  for (SceneObject* child : parent.Children()) {
    auto* rt = child->GetComponent<RectTransform>();
    if (rt) {
      if (rt->stretch) rt->size = glm::max(rect.size + rt->stretchMargin, glm::vec2(0));
      if (rt->anchored) {
        const glm::vec2 at = rect.min + rt->anchor * rect.size + rt->anchoredPosition;
        const glm::vec3 old = child->LocalPosition();
        if (old.x != at.x || old.y != at.y) child->SetLocalPosition({at.x, at.y, old.z});
      }
      LayoutChildren(*child, {rt->LocalMin(), rt->size});
    } else {
      LayoutChildren(*child, {});
    }
  }
}

}  // namespace

float Canvas::ComputeScale(const CanvasDef& def, glm::vec2 windowPixels) {
  const glm::vec2 ref = glm::max(def.referenceSize, glm::vec2(1));
  const glm::vec2 win = glm::max(windowPixels, glm::vec2(1));
  switch (def.scaleMode) {
    case CanvasScaleMode::Fit:
      return std::min(win.x / ref.x, win.y / ref.y);
    case CanvasScaleMode::MatchWidthOrHeight: {
      const float m = std::clamp(def.match, 0.0f, 1.0f);
      const float logW = std::log2(win.x / ref.x), logH = std::log2(win.y / ref.y);
      return std::exp2(logW + (logH - logW) * m);
    }
    case CanvasScaleMode::ConstantPixelSize:
      return def.pixelsPerUnit > 0 ? def.pixelsPerUnit : 1.0f;
  }
  return 1.0f;
}

void Canvas::Layout(glm::vec2 windowPixels) {
  window_ = glm::max(windowPixels, glm::vec2(1));
  scale_ = ComputeScale(*this, window_);
  SceneObject& root = Object();
  const glm::vec3 centre(window_ * 0.5f, 0.0f);
  if (root.LocalPosition() != centre) root.SetLocalPosition(centre);
  const glm::vec3 scale(scale_, scale_, 1.0f);
  if (root.LocalScale() != scale) root.SetLocalScale(scale);
  const glm::vec2 size = Size();
  const uint64_t shape = GetScene().HierarchyVersion();
  if (shape != planVersion_) {
    BuildPlan();
    planVersion_ = shape;
  }
  const ParentRect canvasRect{-size * 0.5f, size};
  for (const PlanEntry& e : plan_) {
    RectTransform& rt = *e.rect;
    ParentRect rect;  // a plain group object's children anchor to a point at its origin
    if (e.parent == kCanvasParent) {
      rect = canvasRect;
    } else if (e.parent >= 0) {
      const RectTransform& p = *plan_[static_cast<size_t>(e.parent)].rect;
      rect = {p.LocalMin(), p.size};
    }
    if (rt.stretch) rt.size = glm::max(rect.size + rt.stretchMargin, glm::vec2(0));
    if (rt.anchored) {
      const glm::vec2 at = rect.min + rt.anchor * rect.size + rt.anchoredPosition;
      SceneObject& o = *e.object;
      const glm::vec3 old = o.LocalPosition();
      if (old.x != at.x || old.y != at.y) {
        o.SetLocalPosition({at.x, at.y, old.z});
        // A listener that reshaped the hierarchy from its move leaves the list stale: the rest of
        // this layout walks the hierarchy itself.
        if (GetScene().HierarchyVersion() != shape) {
          LayoutChildren(root, canvasRect);
          return;
        }
      }
    }
  }
}

void Canvas::BuildPlan() {
  // The rectangles in depth-first order, so a parent's stretched size is set before its children
  // anchor to it; each names the rectangle its children lay out in.
  plan_.clear();
  struct Walk {
    static void Run(std::vector<PlanEntry>& plan, const SceneObject& parent, int parentEntry) {
      for (SceneObject* child : parent.Children()) {
        if (auto* rt = child->GetComponent<RectTransform>()) {
          plan.push_back({child, rt, parentEntry});
          Run(plan, *child, static_cast<int>(plan.size()) - 1);
        } else {
          Run(plan, *child, kPointParent);
        }
      }
    }
  };
  Walk::Run(plan_, Object(), kCanvasParent);
}

void Canvas::Wake() {
  GetScene().System<UiSystem>().AddCanvas(this);
  Layout(GetRuntime().GetInput().ScreenSize());
}

void Canvas::FrameStep() { GetScene().System<UiSystem>().Update(); }

void Canvas::OnDestroy() {
  if (auto* ui = GetScene().FindSystem<UiSystem>()) ui->RemoveCanvas(this);
}

Canvas* CanvasOf(const SceneObject& object) { return object.GetComponentInParent<Canvas>(); }

}  // namespace engine
