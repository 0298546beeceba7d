#pragma once
// PadFade: during a race the drawing pad must not hide the track. While the finger is up the
// paper and its dashed frame fade to a light, see-through sheet (the race shows through it); a
// press inside the box brings the pad back at once, fully there while the stroke is drawn.
//
// Needs: the scene's Drawing, for its race flags (_start, canDraw) and notField (which tells a press
// in the box from one elsewhere). Reads the pointer; writes only the colours it was given.
// Fades in unscaled time, so the drawing slow motion and a pause do not slow it.
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/copy_map.h"
#include "engine/core/scene_object.h"

namespace engine {
class Panel;
}  // namespace engine
class Drawing;

class PadFade : public engine::Behaviour<PadFade> {
 public:
  /// Opacity of the paper while the finger is up during a race, as a share of its full look.
  static constexpr float kSeeThrough = 0.28f;
  /// The same for the dashed frame, kept plainer so the player still sees where a stroke counts.
  static constexpr float kFrameSeeThrough = 0.65f;
  /// Share of the whole fade done per real second (in and out).
  static constexpr float kRate = 6;

  Drawing* drawing = nullptr;
  /// The paper and the frame's dashes; their colours at their start are the full look.
  std::vector<engine::Panel*> paper;
  std::vector<engine::Panel*> frame;

  /// 1 = fully there, kSeeThrough = see-through.
  float Opacity() const { return opacity_; }
  /// True when the pad is wanted fully there this frame (outside a race, or a stroke in progress).
  bool WantsFull() const;

  void Start() override;
  void FrameStep() override;
  void RemapReferences(const engine::CopyMap& map) override;

 private:
  struct Look {
    engine::Panel* panel;
    glm::vec4 color, shadow;
    float seeThrough;
  };
  void Apply();

  std::vector<Look> looks_;
  float opacity_ = 1;
};
