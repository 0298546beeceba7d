#pragma once
// RivalView: keeps the opponent in the player's sight. Both cars share one side view, so the
// rival's name rides over its car but is pulled back inside the screen when the car nears an
// edge; when the car is off screen, ahead or behind, the name goes and an edge marker takes its
// place at that edge: an arrow pointing to the rival, its name and how far it is ("34 m").
//
// The name also gives way while the countdown shows over the cars.
//
// Needs: the camera, the canvas (window size), both cars' objects, the rival's name label (a
// world label under its crown anchor, placed by the Bot) and the marker built by BuildRivalMarker.
// Runs in the late frame step, after the camera has followed the player. Allocates only when the
// shown distance changes (one short text).
#include <string>
#include <vector>

#include "engine/core/copy_map.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"

namespace engine {
class Camera;
class Canvas;
class Label;
class RectTransform;
}  // namespace engine

class RivalView : public engine::Behaviour<RivalView> {
 public:
  /// World units of room kept between the name and the screen's edge.
  static constexpr float kEdgeRoom = 0.4f;
  /// Width of one glyph of the bold name, as a share of its line height (DejaVu Sans Bold's mean).
  static constexpr float kGlyphWidth = 0.66f;
  /// Canvas units between the marker and the screen's edge.
  static constexpr float kMarkerInset = 24;

  engine::Camera* camera = nullptr;
  engine::Canvas* canvas = nullptr;
  engine::SceneObject* player = nullptr;
  engine::SceneObject* rival = nullptr;
  /// The name over the rival's car (world units); nullptr = none.
  engine::Label* nick = nullptr;
  /// The edge marker (under the race panel): its rectangle, its arrow and its two lines.
  engine::RectTransform* marker = nullptr;
  engine::SceneObject* arrow = nullptr;
  engine::Label* markerName = nullptr;
  engine::Label* markerDistance = nullptr;
  /// The marker keeps between these two: above the drawing pad, below the progress card and the
  /// read-outs under it.
  engine::SceneObject* below = nullptr;
  engine::SceneObject* above = nullptr;
  /// Canvas units kept clear under `above` (the speed read-out).
  float roomUnderAbove = 150;
  /// Things over the pad's edge (the "use my car" button): while one shows on the marker's side,
  /// the marker keeps above it too.
  std::vector<engine::SceneObject*> clearOf;
  /// Things the name gives way to while one shows (the countdown and its GO! burst, drawn big over
  /// both cars): the progress card names the rival meanwhile.
  std::vector<engine::SceneObject*> giveWayTo;

  /// -1 when the rival is off the left edge, +1 off the right edge, 0 on screen (or not racing).
  int OffScreenSide() const { return side_; }
  /// Whole world units between the cars as last shown.
  int ShownDistance() const { return shownDistance_; }

  void Start() override;
  void LateFrameStep() override;
  void RemapReferences(const engine::CopyMap& map) override;

 private:
  void KeepNameOnScreen(float halfWidthAtDepth, float cameraX);

  int side_ = 0;
  int shownDistance_ = -1;
  glm::vec3 nickHome_{0};
  glm::vec3 nickPlaced_{0};
  bool nickMoved_ = false;
  std::string distanceText_;
};

struct RivalMarkerParts {
  engine::SceneObject* root = nullptr;
  engine::RectTransform* rect = nullptr;
  engine::SceneObject* arrow = nullptr;
  engine::Label* name = nullptr;
  engine::Label* distance = nullptr;
};

/// Builds the marker (inactive) under the race panel, in the rival's colour.
RivalMarkerParts BuildRivalMarker(engine::Scene& scene, engine::SceneObject& racePanel);

struct RivalViewDef {
  engine::Camera* camera = nullptr;
  engine::SceneObject* player = nullptr;
  engine::SceneObject* rival = nullptr;
  engine::Label* nick = nullptr;
  engine::SceneObject* racePanel = nullptr;  ///< required: the marker goes under it
  engine::SceneObject* below = nullptr;
  engine::SceneObject* above = nullptr;
};

/// Builds the marker and adds a RivalView to the canvas object, every field filled.
RivalView& WireRivalView(engine::Scene& scene, engine::SceneObject& canvas, const RivalViewDef& def);
