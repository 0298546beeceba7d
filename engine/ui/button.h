#pragma once
// A button: the click of the topmost interactable button under the pointer. The click fires on
// release over the same button the press began on (as phones do); sliding off and releasing
// elsewhere cancels it. While held under the pointer the button reports IsPressed(), and the
// renderer multiplies Tint() into the colour of the Image, Panel and Label on the button's own
// object (pressed and disabled looks).
//
// What a click runs, in this order, each when set:
//   onClick(button)            a function given the pressed button (its object is where, e.g., a
//                              coin burst starts); bind lambdas in scene assembly;
//   target->CallOperation(op)  an operation by name on a component, the binding that survives
//                              copies: a target inside a copied subtree points at the copy.
// A button's object needs a RectTransform to be hit.
#include <functional>
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/copy_map.h"
#include "engine/core/scene_object.h"
#include "engine/ui/widget.h"

namespace engine {

class Button;

struct ButtonDef {
  /// False: the button swallows presses and never clicks (and shows disabledTint).
  bool interactable = true;
  std::function<void(Button&)> onClick;
  /// Component whose operation `operation` runs on click (nullptr for none).
  Component* target = nullptr;
  std::string operation;
  /// Colour multipliers of the three looks.
  glm::vec4 normalTint{1, 1, 1, 1};
  glm::vec4 pressedTint{0.78f, 0.78f, 0.78f, 1};
  glm::vec4 disabledTint{0.6f, 0.6f, 0.6f, 0.6f};
};

class Button : public Behaviour<Button>, public Widget, public PointerHandler, public ButtonDef {
 public:
  Button() = default;
  explicit Button(ButtonDef def) : ButtonDef(std::move(def)) {}
  Button(const Button& other) : Behaviour(other), Widget(other), PointerHandler(other), ButtonDef(other) {}

  /// Binds a click function that needs no button.
  void SetOnClick(std::function<void()> f) {
    onClick = f ? std::function<void(Button&)>([f = std::move(f)](Button&) { f(); }) : nullptr;
  }
  /// Binds an operation by name on `component`.
  void Bind(Component& component, std::string name) {
    target = &component;
    operation = std::move(name);
  }

  bool IsInteractable() const override { return interactable; }
  void SetInteractable(bool value) { interactable = value; }
  /// Held by the pointer, which is still over the button.
  bool IsPressed() const { return held_ && over_; }
  /// The colour multiplier of the current look.
  glm::vec4 Tint() const { return !interactable ? disabledTint : IsPressed() ? pressedTint : normalTint; }

  /// Runs the click as if released on the button (no interactable check; for tests and keys).
  void Click();
  /// Number of clicks run since creation.
  int ClickCount() const { return clicks_; }

  bool BlocksPointer() const override { return true; }
  void PointerPressed(glm::vec2) override;
  void PointerDragged(glm::vec2, bool over) override { over_ = over; }
  void PointerReleased(glm::vec2, bool over) override;
  void PointerCancelled() override { held_ = over_ = false; }

  void RemapReferences(const CopyMap& map) override { map(target); }
  void OnDisable() override;
  void OnDestroy() override;

 private:
  bool held_ = false;
  bool over_ = false;
  int clicks_ = 0;
};

}  // namespace engine
