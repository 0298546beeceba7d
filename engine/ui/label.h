#pragma once
// A text label: UTF-8 text laid out inside its object's rectangle (rect_transform.h) in DejaVu
// Sans by the renderer. Without a RectTransform the text sits on the object's origin.
#include <cstdint>
#include <string>
#include <string_view>

#include <glm/vec4.hpp>

#include "engine/core/scene_object.h"
#include "engine/ui/widget.h"

namespace engine {

enum class TextAlign { Left, Center, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };

struct LabelDef {
  std::string text;
  /// Line height in local units (canvas units under an unscaled parent).
  float fontSize = 48;
  /// Fill colour, straight (not premultiplied) alpha.
  glm::vec4 color{1, 1, 1, 1};
  TextAlign align = TextAlign::Center;
  TextVerticalAlign verticalAlign = TextVerticalAlign::Middle;
  /// Outline drawn around every glyph; width in local units, 0 for none.
  glm::vec4 outlineColor{0, 0, 0, 1};
  float outlineWidth = 0;
  bool bold = false;
  /// Breaks lines at spaces to fit the rectangle's width ('\n' always breaks).
  bool wrap = false;
  /// Shrinks the font (never grows it) until the text fits the rectangle.
  bool shrinkToFit = false;
  /// Labels let presses through unless this is set.
  bool raycastTarget = false;
};

class Label : public Behaviour<Label>, public Widget, public LabelDef {
 public:
  Label() = default;
  explicit Label(const LabelDef& def) : LabelDef(def) {}

  const std::string& Text() const { return text; }
  /// Sets the text; the renderer re-lays it out only when Version() changes.
  void SetText(std::string_view value) {
    if (value == text) return;
    text.assign(value);
    ++version_;
  }
  /// Bumped on every SetText (direct writes to `text` should call Touch()).
  uint64_t Version() const { return version_; }
  void Touch() { ++version_; }

  bool BlocksPointer() const override { return raycastTarget; }

 private:
  uint64_t version_ = 1;
};

}  // namespace engine
