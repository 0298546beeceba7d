#pragma once
// An image: a sprite (sprite_library.h) stretched over its object's rectangle, tinted by a colour.
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/scene_object.h"
#include "engine/ui/widget.h"

namespace engine {

enum class ImageType {
  Simple,  ///< the sprite stretched over the rectangle
  Sliced,  ///< nine-slice: corners of `sliceBorder` keep their size, edges and middle stretch
  Filled,  ///< only the left `fillAmount` of the rectangle (and of the sprite) is shown
};

struct ImageDef {
  /// Sprite name; empty for a plain rectangle of `color`.
  std::string sprite;
  /// Tint multiplied into the sprite, straight alpha.
  glm::vec4 color{1, 1, 1, 1};
  ImageType type = ImageType::Simple;
  /// Filled only: shown fraction from the left, 0..1.
  float fillAmount = 1;
  /// Sliced only: border in sprite pixels, kept at that many local units on screen.
  float sliceBorder = 0;
  /// Letterboxes the sprite inside the rectangle instead of stretching it.
  bool preserveAspect = false;
  /// Images stop presses from reaching what lies beneath unless this is cleared.
  bool raycastTarget = true;
};

class Image : public Behaviour<Image>, public Widget, public ImageDef {
 public:
  Image() = default;
  explicit Image(const ImageDef& def) : ImageDef(def) {}

  /// Sets the rectangle's size (adding a RectTransform if missing) to the sprite's native size in
  /// pixels, one pixel per local unit. Logs and changes nothing when the sprite is unknown.
  void SetNativeSize();

  bool BlocksPointer() const override { return raycastTarget; }
};

}  // namespace engine
