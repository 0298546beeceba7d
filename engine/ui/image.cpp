/*
 * Sizes an image's rectangle from its sprite; the lookup comes first, so a failed one leaves the
 * object without a new RectTransform.
 */
#include "engine/ui/image.h"

#include "engine/core/runtime.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite_library.h"

namespace engine {

void Image::SetNativeSize() {
  const auto info = SpriteLibrary::Find(GetRuntime().GetContent(), sprite);
  if (!info) return;
  auto* rect = Object().GetComponent<RectTransform>();
  if (!rect) rect = &Object().AddComponent<RectTransform>();
  rect->size = info->nativeSize;
}

}  // namespace engine
