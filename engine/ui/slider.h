#pragma once
// A slider: a value within [minValue, maxValue] shown as a horizontal fill from the left over a
// background, both rounded by cornerRadius. Read-only by default (race progress, mission
// progress); an interactable slider follows the pointer while held.
#include <functional>
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/scene_object.h"
#include "engine/ui/widget.h"

namespace engine {

struct SliderDef {
  float minValue = 0;
  float maxValue = 1;
  /// Initial value, clamped to the range.
  float value = 0;
  /// Pointer dragging sets the value; off by default.
  bool interactable = false;
  glm::vec4 backgroundColor{0.15f, 0.15f, 0.2f, 0.6f};
  glm::vec4 fillColor{0.3f, 0.85f, 0.4f, 1};
  /// Optional sprites for background and fill (sprite names); empty draws plain rounded bars.
  std::string backgroundSprite;
  std::string fillSprite;
  /// Corner radius of both bars, local units.
  float cornerRadius = 0;
  /// A round knob at the end of the fill, diameter = the rectangle's height times this; 0 for none.
  float handleScale = 0;
  glm::vec4 handleColor{1, 1, 1, 1};
  /// Called when the pointer changes the value (not when code sets it).
  std::function<void(float)> onValueChanged;
};

class Slider : public Behaviour<Slider>, public Widget, public PointerHandler {
 public:
  Slider() : Slider(SliderDef{}) {}
  explicit Slider(SliderDef def);

  float minValue;
  float maxValue;
  bool interactable;
  glm::vec4 backgroundColor;
  glm::vec4 fillColor;
  std::string backgroundSprite;
  std::string fillSprite;
  float cornerRadius;
  float handleScale;
  glm::vec4 handleColor;
  std::function<void(float)> onValueChanged;

  /// The value, clamped to the current range (a range changed after SetValue still clamps).
  float Value() const;
  /// Sets the value, clamped to [minValue, maxValue].
  void SetValue(float v);
  /// Value() mapped to 0..1 over the range (0 for an empty range): the filled fraction.
  float NormalizedValue() const;

  bool IsInteractable() const override { return interactable; }
  bool BlocksPointer() const override { return true; }
  void PointerPressed(glm::vec2 pointer) override { Drag(pointer); }
  void PointerDragged(glm::vec2 pointer, bool) override { Drag(pointer); }
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Drag(glm::vec2 pointer);
  float value_ = 0;
};

}  // namespace engine
