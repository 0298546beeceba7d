#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_field.h"
#include "engine/ui/widget.h"

namespace engine {
namespace {

// A component's Widget side, if it has one. A dynamic_cast across to Widget walks the class
// hierarchy (comparing type names) on every call, and the pick below asks for every component of
// the interface every frame; the answer is the same for every object of a class, so it is worked
// out once per class and kept as the offset between the two sides.
const Widget* AsWidget(const Component& c) {
  static std::unordered_map<const std::type_info*, std::ptrdiff_t> offsets;
  constexpr std::ptrdiff_t kNone = PTRDIFF_MIN;
  const std::type_info* type = &typeid(c);
  auto it = offsets.find(type);
  if (it == offsets.end()) {
    const auto* w = dynamic_cast<const Widget*>(&c);
    const std::ptrdiff_t offset =
        w ? reinterpret_cast<const char*>(w) - reinterpret_cast<const char*>(&c) : kNone;
    it = offsets.emplace(type, offset).first;
  }
  if (it->second == kNone) return nullptr;
  return reinterpret_cast<const Widget*>(reinterpret_cast<const char*>(&c) + it->second);
}

bool BlocksPointer(const SceneObject& object) {
  for (const auto& c : object.Components()) {
    if (!c->Enabled()) continue;
    if (const Widget* w = AsWidget(*c); w && w->BlocksPointer()) return true;
  }
  return false;
}

// Reverse draw order: later siblings and children are on top of their parent.
const SceneObject* PickIn(const SceneObject& object, glm::vec2 p) {
  if (!object.ActiveInScene()) return nullptr;
  const auto& children = object.Children();
  for (size_t i = children.size(); i-- > 0;)
    if (const SceneObject* hit = PickIn(*children[i], p)) return hit;
  if (BlocksPointer(object) && HitTest(object, p)) return &object;
  return nullptr;
}

PointerHandler* AsHandler(Component* c) { return c ? dynamic_cast<PointerHandler*>(c) : nullptr; }

}  // namespace

const SceneObject* UiSystem::Pick(const SceneObject& canvasRoot, glm::vec2 windowPixel) {
  return PickIn(canvasRoot, windowPixel);
}

Component* UiSystem::HandlerFor(const SceneObject& hit, const SceneObject& canvasRoot) {
  for (const SceneObject* o = &hit; o; o = o->Parent()) {
    for (const auto& c : o->Components())
      if (c->Enabled() && dynamic_cast<PointerHandler*>(c.get())) return c.get();
    if (o == &canvasRoot) break;
  }
  return nullptr;
}

void UiSystem::AddCanvas(Canvas* canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end()) canvases_.push_back(canvas);
}

void UiSystem::RemoveCanvas(Canvas* canvas) {
  canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), canvas), canvases_.end());
}

UiSystem::Hit UiSystem::PickAll(glm::vec2 p) const {
  // canvases_ is kept sorted by ascending sortingOrder (Update), so the highest is last.
  for (size_t i = canvases_.size(); i-- > 0;) {
    const Canvas* canvas = canvases_[i];
    if (!canvas->IsActiveAndEnabled()) continue;
    const SceneObject& root = canvas->Object();
    if (const SceneObject* hit = Pick(root, p)) return {hit, HandlerFor(*hit, root)};
  }
  return {};
}

void UiSystem::Update() {
  Runtime& runtime = scene_.GetRuntime();
  const uint64_t frame = runtime.GetClock().FrameCount();
  if (frame == lastFrame_) return;
  lastFrame_ = frame;
  const Input& input = runtime.GetInput();

  // Insertion sort: stable, in place, and the list is tiny and nearly always sorted already.
  for (size_t i = 1; i < canvases_.size(); ++i)
    for (size_t j = i; j > 0 && canvases_[j - 1]->sortingOrder > canvases_[j]->sortingOrder; --j)
      std::swap(canvases_[j - 1], canvases_[j]);
  for (Canvas* canvas : canvases_)
    if (canvas->IsActiveAndEnabled()) canvas->Layout(input.ScreenSize());

  const glm::vec2 pointer = input.PointerPosition();
  const Hit hit = PickAll(pointer);
  overUi_ = hit.object != nullptr;

  if (input.PointerDown()) {
    if (PointerHandler* stale = AsHandler(pressed_)) {
      pressed_ = nullptr;
      stale->PointerCancelled();
    }
    if (focused_ && hit.handler != focused_) Focus(nullptr);
    if (PointerHandler* h = AsHandler(hit.handler); h && h->IsInteractable()) {
      pressed_ = hit.handler;
      h->PointerPressed(pointer);
    }
  } else if (PointerHandler* h = AsHandler(pressed_); h && input.PointerHeld()) {
    h->PointerDragged(pointer, hit.handler == pressed_);
  }
  // Down and up may land in one frame (a quick tap); the release then follows the press at once.
  if (PointerHandler* h = AsHandler(pressed_); h && (input.PointerUp() || !input.PointerHeld())) {
    const bool over = hit.handler == pressed_;
    pressed_ = nullptr;
    clicks_ += over;
    h->PointerReleased(pointer, over);
  }

  if (focused_) EditFocused();
}

void UiSystem::EditFocused() {
  Runtime& runtime = scene_.GetRuntime();
  if (!focused_->IsActiveAndEnabled()) {
    Focus(nullptr);
    return;
  }
  const Input& input = runtime.GetInput();
  if (!focused_->Edit(input.TypedText(), input, runtime.GetClock().UnscaledTime())) Focus(nullptr);
}

void UiSystem::Focus(TextField* field) {
  if (focused_ == field) return;
  Runtime& runtime = scene_.GetRuntime();
  const double now = runtime.GetClock().UnscaledTime();
  if (TextField* old = focused_) {
    focused_ = nullptr;
    old->SetFocusedFlag(false, now);
    // Keys that went down while the field had focus stay the field's until released (Input), so
    // the Return that ends the edit reaches no game shortcut.
    if (runtime.GetInput().TextFocus() == static_cast<const void*>(static_cast<const Component*>(old)))
      runtime.GetInput().SetTextFocus(nullptr);
    if (old->onEndEdit) old->onEndEdit(old->text);
  }
  if (field) {
    focused_ = field;
    field->SetFocusedFlag(true, now);
    runtime.GetInput().SetTextFocus(static_cast<const Component*>(field));
  }
}

void UiSystem::Forget(const Component* component) {
  if (!component) return;
  if (pressed_ == component) pressed_ = nullptr;
  Input& input = scene_.GetRuntime().GetInput();
  if (focused_ == component) {
    focused_->SetFocusedFlag(false, scene_.GetRuntime().GetClock().UnscaledTime());
    focused_ = nullptr;
  }
  // A field that goes away hands the keyboard back at once: the input outlives the scene.
  if (input.TextFocus() == static_cast<const void*>(component)) input.SetTextFocus(nullptr);
}

}  // namespace engine
