/*
 * Keeps a slider's number inside its range and turns pointer positions into values. Presses and
 * drags both end in Drag, which maps the pointer through the object's rectangle and stores the
 * result with SetValue; reads go through Value, which clamps again because the range fields are
 * public.
 */
#include "engine/ui/slider.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine {

Slider::Slider(SliderDef def)
    : minValue(def.minValue),
      maxValue(def.maxValue),
      interactable(def.interactable),
      backgroundColor(def.backgroundColor),
      fillColor(def.fillColor),
      backgroundSprite(std::move(def.backgroundSprite)),
      fillSprite(std::move(def.fillSprite)),
      cornerRadius(def.cornerRadius),
      handleScale(def.handleScale),
      handleColor(def.handleColor),
      onValueChanged(std::move(def.onValueChanged)),
      value_(def.value) {}

float Slider::Value() const {
  // A reversed range is read as its ordered form rather than asserting on editor data.
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  return std::clamp(value_, lo, hi);
}

void Slider::SetValue(float v) {
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  value_ = std::clamp(v, lo, hi);
}

float Slider::NormalizedValue() const {
  // The span keeps its sign, so a reversed range fills from its minValue end: 10 to 0 with value 8
  // gives (8 - 10) / -10 = 0.2.
  const float span = maxValue - minValue;
  if (span == 0) return 0;
  return std::clamp((Value() - minValue) / span, 0.0f, 1.0f);
}

void Slider::Drag(glm::vec2 pointer) {
  const ScreenRectangle r = LocalRect(Object());
  const float width = r.max.x - r.min.x;
  if (width <= 0) return;
  const float t = std::clamp((WindowToLocal(Object(), pointer).x - r.min.x) / width, 0.0f, 1.0f);
  const float before = Value();
  SetValue(minValue + (maxValue - minValue) * t);
  // Compares clamped values, so a pointer moving beyond either end does not call back again.
  if (Value() != before && onValueChanged) onValueChanged(Value());
}

void Slider::OnDisable() {
  if (auto* ui = GetScene().FindSystem<UiSystem>()) ui->Forget(this);
}

void Slider::OnDestroy() {
  if (auto* ui = GetScene().FindSystem<UiSystem>()) ui->Forget(this);
}

}  // namespace engine
