#pragma once
// The interface module (inkrace_ui): the canvas, the rectangles of its objects and the widget
// models drawn on it (labels, images, panels, sliders, buttons, text fields, poly-lines), with the
// pointer dispatch that drives buttons, text fields and draggable sliders. Everything here is a
// headless model; engine/render reads it and draws, nothing here draws.
//
// Needs: engine core (scene objects, components, input, clock) and the content root (sprite sizes).
// Limits: one pointer (the primary one), no clipping masks, no layout groups; text is measured by
// the renderer, not here.
//
// This file holds the two small interfaces the pointer dispatch (UiSystem) looks for on the
// components of canvas objects.
#include <glm/vec2.hpp>

namespace engine {

/// Every visible widget. Decides whether the widget stops the pointer from reaching what lies
/// beneath it (a window panel over the menu hides the menu's buttons from clicks).
class Widget {
 public:
  virtual ~Widget() = default;
  /// True when a press on this widget's rectangle is caught here (by it or by a parent handler).
  virtual bool BlocksPointer() const = 0;
};

/// A widget that reacts to the pointer: buttons, text fields, sliders. The UiSystem hands a press
/// to the first handler found on the topmost hit object or its parents.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  /// False: presses are caught (the handler still blocks what lies beneath) but nothing happens.
  virtual bool IsInteractable() const = 0;
  /// The pointer went down on this handler. `pointer` is in window pixels.
  virtual void PointerPressed(glm::vec2 pointer) { (void)pointer; }
  /// Every frame while the press that began here is held; `over` = the pointer is still on it.
  virtual void PointerDragged(glm::vec2 pointer, bool over) { (void)pointer, (void)over; }
  /// The press that began here ended; `over` = released on this same handler.
  virtual void PointerReleased(glm::vec2 pointer, bool over) { (void)pointer, (void)over; }
  /// The press was taken away (the handler was disabled or deactivated while held).
  virtual void PointerCancelled() {}
};

}  // namespace engine
