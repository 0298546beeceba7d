#pragma once
// PageSystem: a two-page window flipped by a horizontal swipe. A drag of more than 100 pixels
// switches page (at most once per press), the two dots show the current page, and the pages
// slide into place by at most 300 units a frame (not scaled by frame time).
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/copy_map.h"
#include "engine/core/scene_object.h"

namespace engine {
class Image;
}

class PageSystem : public engine::Behaviour<PageSystem> {
 public:
  /// Drag distance that switches page, screen pixels (strictly more is needed).
  static constexpr float kSwipeDistance = 100;
  /// Slide per frame, local units.
  static constexpr float kSlideStep = 300;

  engine::SceneObject* page1 = nullptr;  ///< moved by its local position
  engine::SceneObject* page2 = nullptr;
  bool page1On = true;                   ///< page 1 is the current page
  engine::Image* dot1 = nullptr;         ///< page indicator dots
  engine::Image* dot2 = nullptr;
  std::string dotOn, dotOff;             ///< sprites of the current and the other dot
  glm::vec3 pos0{0, 0, 0};               ///< where the current page sits
  glm::vec3 pos1{-4000, 0, 0};           ///< where page 1 waits while page 2 is current
  glm::vec3 pos2{4000, 0, 0};            ///< where page 2 waits while page 1 is current
  float xPos = 0;                        ///< drag distance of the current press, pixels
  float xPosStart = 0;                   ///< pointer x where the current press began
  bool canSwitch = false;                ///< the current press may still switch page

  void Start() override;
  void FrameStep() override;
  void RemapReferences(const engine::CopyMap& map) override;
};
