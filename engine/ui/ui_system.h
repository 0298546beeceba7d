#pragma once
// The pointer dispatch of the interface, once per frame (run by the first canvas to step):
//   1. every canvas lays out for the current window size (Input::ScreenSize());
//   2. a press picks the topmost object under the pointer whose widget blocks the pointer, in
//      reverse draw order across canvases; the first PointerHandler on it or its parents (within
//      its canvas) takes the press if it is enabled and interactable; a non-interactable one
//      swallows the press without acting;
//   3. the held press is reported to its handler every frame; the release tells it whether the
//      pointer is still over it, so a button clicks on release over the same button, as phones do;
//   4. a press anywhere but on the focused text field releases the keyboard; the focused field
//      then edits with this frame's typed text and keys.
// Handlers run after the pick, so a click may activate, deactivate or copy objects freely.
#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/core/scene.h"

namespace engine {

class Canvas;
class Component;
class PointerHandler;
class TextField;

class UiSystem : public SceneSystem {
 public:
  explicit UiSystem(Scene& scene) : scene_(scene) {}
  void Step(double) override {}

  /// The topmost active object below `canvasRoot` (itself included) whose widget blocks the
  /// pointer at `windowPixel`, or nullptr. Pure: reads the current transforms only.
  static const SceneObject* Pick(const SceneObject& canvasRoot, glm::vec2 windowPixel);
  /// The handler a press on `hit` goes to: the first enabled PointerHandler component on `hit` or
  /// its parents up to `canvasRoot`; nullptr when there is none.
  static Component* HandlerFor(const SceneObject& hit, const SceneObject& canvasRoot);

  /// The handler a press at `windowPixel` would go to across all canvases (topmost first), or nullptr.
  Component* HandlerAt(glm::vec2 windowPixel) const { return PickAll(windowPixel).handler; }

  /// Runs the frame's layout and dispatch once per frame (later calls in the same frame do nothing).
  void Update();

  /// The pointer is over a widget that blocks it (game code can ignore such presses).
  bool PointerOverUi() const { return overUi_; }
  /// The current press began on an interface handler and is still held.
  bool PressCaptured() const { return pressed_ != nullptr; }
  TextField* FocusedField() const { return focused_; }
  /// Presses released over the handler they began on (button clicks, taps on fields and sliders),
  /// counted since the scene began; the game's click sound follows it.
  uint64_t Clicks() const { return clicks_; }

  /// Gives `field` the keyboard (nullptr releases it).
  void Focus(TextField* field);
  /// A handler or field is going away or was disabled: forget it without calling it.
  void Forget(const Component* component);

  void AddCanvas(Canvas* canvas);
  void RemoveCanvas(Canvas* canvas);

 private:
  struct Hit {
    const SceneObject* object = nullptr;
    Component* handler = nullptr;
  };
  Hit PickAll(glm::vec2 windowPixel) const;
  void EditFocused();
  uint64_t clicks_ = 0;

  Scene& scene_;
  std::vector<Canvas*> canvases_;
  Component* pressed_ = nullptr;
  TextField* focused_ = nullptr;
  bool overUi_ = false;
  uint64_t lastFrame_ = ~uint64_t{0};
};

}  // namespace engine
