/*
 * Builds the scene objects of the drawing zone and hands their pointers back in a DrawingRig.
 * BuildDrawingRig creates the pad with its dashed frame, then the hint, the stroke line, the probe
 * and the rating label; the helpers above it make the dashes, the finger and the two animation
 * clips. Everything under the zone is laid out in stroke units, which the zone's scale turns into
 * panel units. The pad's fade has no Drawing until ApplyTo is called on the finished rig.
 */
#include "game/drawing/drawing_rig.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "engine/fx/animation.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/poly_line.h"
#include "engine/ui/rect_transform.h"
#include "game/drawing/drawing.h"
#include "game/drawing/pad_fade.h"
#include "game/drawing/perfect_system.h"
#include "game/ui/kit.h"

namespace {

// The pad sits a little outside the box so strokes along the edge stay on paper.
constexpr float kPadMargin = 5;
constexpr float kDashLength = 4;
constexpr float kDashGap = 2.6f;
constexpr float kDashThickness = 0.7f;

engine::Panel& Shape(engine::SceneObject& o, glm::vec4 color, float radius) {
  return o.AddComponent<engine::Panel>(engine::PanelDef{.color = color, .cornerRadius = radius, .raycastTarget = false});
}

// Dashes along one edge from `a` to `b`, centred so both corners get the same gap.
void DashEdge(engine::Scene& scene, engine::SceneObject& pad, glm::vec2 a, glm::vec2 b, glm::vec4 color, int& index) {
  const glm::vec2 d = b - a;
  const float length = std::sqrt(d.x * d.x + d.y * d.y);
  // n dashes need only n - 1 gaps, so one gap is added to the length before dividing. An edge of
  // 120 gives 122.6 / 6.6 = 18.57, cut to 18 dashes.
  const int count = static_cast<int>((length + kDashGap) / (kDashLength + kDashGap));
  // Also catches an edge of zero length, which would otherwise divide by zero in the next step.
  if (count <= 0) return;
  const glm::vec2 dir = d / length;
  const float used = count * kDashLength + (count - 1) * kDashGap;
  // Half the leftover length goes before the first dash, and half a dash more reaches its centre.
  // On an edge of 120 the dashes use 116.2, so the first centre is at 1.9 + 2 = 3.9.
  const float start = (length - used) * 0.5f + kDashLength * 0.5f;
  // Dashes are not rotated, only given swapped sides, so this suits edges that run along an axis.
  const bool horizontal = std::abs(dir.x) > std::abs(dir.y);
  const glm::vec2 size = horizontal ? glm::vec2(kDashLength, kDashThickness) : glm::vec2(kDashThickness, kDashLength);
  for (int i = 0; i < count; ++i) {
    const glm::vec2 at = a + dir * (start + i * (kDashLength + kDashGap));
    Shape(ui::Node(scene, "Dash " + std::to_string(index++), pad, size, at), color, kDashThickness * 0.5f);
  }
}

// A pointing finger built from rounded shapes: palm, raised index finger, folded fingers, thumb.
engine::SceneObject& Finger(engine::Scene& scene, engine::SceneObject& parent, glm::vec2 at) {
  const glm::vec4 skin{1.0f, 0.86f, 0.72f, 1};
  const glm::vec4 edge{0.55f, 0.36f, 0.26f, 1};
  // FingerLoop's track finds this object by the name Finger, so the two must change together.
  engine::SceneObject& hand = scene.CreateObject("Finger", &parent);
  hand.SetLocalPosition({at, 0});
  auto part = [&](const char* name, glm::vec2 size, glm::vec2 pos, float radius, float angle = 0) {
    engine::SceneObject& o = ui::Node(scene, name, hand, size, pos);
    o.SetLocalEulerAngles({0, 0, angle});
    auto& p = Shape(o, skin, radius);
    p.borderColor = edge;
    p.borderWidth = 0.55f;
  };
  part("Index", {3.4f, 10}, {-1.6f, 4.2f}, 1.7f);
  part("Palm", {9, 8}, {0.4f, -2.2f}, 3);
  part("Folded 1", {2.6f, 4}, {1.6f, 0.6f}, 1.3f);
  part("Folded 2", {2.6f, 3.6f}, {4.0f, 0.2f}, 1.3f);
  part("Thumb", {2.8f, 5.6f}, {-4.2f, -1.6f}, 1.4f, 35);
  return hand;
}

// The track names the hand by its path below the object that holds the Animation, which is Learn,
// so the sample line and the words stay still. The last key repeats the first, so the loop
// restarts without a jump.
std::shared_ptr<engine::AnimationClip> FingerLoop() {
  auto clip = std::make_shared<engine::AnimationClip>();
  clip->name = "Hint";
  clip->wrap = engine::ClipWrap::Loop;
  engine::AnimationTrack move{.path = "Finger", .property = engine::TrackProperty::Position};
  // Traces the sample stroke's bump left to right, then lifts back to its start.
  move.keys = {{0.0f, {-26, -14, 0}}, {0.6f, {-10, 2, 0}}, {1.2f, {10, 2, 0}}, {1.8f, {26, -14, 0}}, {2.6f, {-26, -14, 0}}};
  clip->tracks.push_back(std::move(move));
  return clip;
}

std::shared_ptr<engine::AnimationClip> PopUp() {
  auto clip = std::make_shared<engine::AnimationClip>();
  clip->name = "PopUp";
  clip->wrap = engine::ClipWrap::Once;
  engine::AnimationTrack scale{.property = engine::TrackProperty::Scale};
  // Grows past full size to 1.25, settles at 0.24 s, holds until 0.95 s and has shrunk to nothing
  // at 1.2 s, just before the Active track switches the object off.
  scale.keys = {{0.0f, glm::vec3(0.2f)}, {0.12f, glm::vec3(1.25f)}, {0.24f, glm::vec3(1)},
                {0.95f, glm::vec3(1)},   {1.2f, glm::vec3(0)}};
  engine::AnimationTrack tilt{.property = engine::TrackProperty::EulerAngles};
  tilt.keys = {{0.0f, {0, 0, -8}}, {0.24f, {0, 0, 3}}, {0.4f, {0, 0, 0}}};
  engine::AnimationTrack active{.property = engine::TrackProperty::Active};
  active.keys = {{0.0f, {1, 0, 0}}, {1.25f, {0, 0, 0}}};  // gone once shrunk; the next show restarts it
  clip->tracks = {std::move(scale), std::move(tilt), std::move(active)};
  return clip;
}

}  // namespace

// PadFade keeps the drawing's address and reads its race flags every frame, so the drawing must
// stay where it is while the pad lives. Until this is called the fade has no drawing and keeps the
// pad fully there.
void DrawingRig::ApplyTo(Drawing& drawing) const {
  drawing.zoneDraw = zone;
  drawing.paint = paint;
  drawing.lr = line;
  drawing.learn = learn;
  if (fade) fade->drawing = &drawing;
}

DrawingRig BuildDrawingRig(engine::Scene& scene, engine::SceneObject& drawPanel, const DrawingRigDef& def) {
  DrawingRig rig;
  const glm::vec2 box{2 * Drawing::kBoxHalfWidth, 2 * Drawing::kBoxHalfHeight};

  engine::SceneObject& zone = ui::Node(scene, "ZoneDraw", drawPanel, box, def.zoneCenter);
  zone.SetLocalScale(def.zoneScale);
  rig.zone = &zone;

  // Paper: a soft card with a dashed border, so the player sees where a stroke counts.
  engine::SceneObject& pad = ui::Node(scene, "Pad", zone, box + glm::vec2(2 * kPadMargin), {0, 0});
  auto& paper = pad.AddComponent<engine::Panel>(engine::PanelDef{.color = def.paper,
                                                                 .cornerRadius = 5,
                                                                 .shadow = true,
                                                                 .shadowColor = {0, 0, 0, 0.18f},
                                                                 .shadowOffset = {0, -1.2f},
                                                                 .shadowBlur = 2.5f});
  rig.pad = &pad;
  auto& fade = pad.AddComponent<PadFade>();
  // PadFade takes the panels' colours as the full look in its Start, so they must be final by
  // then.
  fade.paper.push_back(&paper);
  rig.fade = &fade;
  // The frame runs along the box's own edge: a press inside the dashes is a press in the box.
  const glm::vec2 half = box * 0.5f;
  int dash = 0;
  DashEdge(scene, pad, {-half.x, half.y}, {half.x, half.y}, def.dash, dash);
  DashEdge(scene, pad, {-half.x, -half.y}, {half.x, -half.y}, def.dash, dash);
  // The side edges stop one dash length short of each corner, because the top and bottom rows
  // already have dashes there. For a height of 94 that leaves 86, which takes 13 dashes.
  DashEdge(scene, pad, {-half.x, -half.y + kDashLength}, {-half.x, half.y - kDashLength}, def.dash, dash);
  DashEdge(scene, pad, {half.x, -half.y + kDashLength}, {half.x, half.y - kDashLength}, def.dash, dash);
  // At this point the pad's children are just the dashes; the paper panel sits on the pad itself
  // and is not picked up again. Another panel added under the pad before this loop would fade as
  // part of the frame.
  for (engine::SceneObject* d : pad.Children())
    if (auto* p = d->GetComponent<engine::Panel>()) fade.frame.push_back(p);

  // The hint: a faint sample stroke, a finger tracing it, and the words.
  engine::SceneObject& learn = scene.CreateObject("Learn", &zone);
  rig.learn = &learn;
  engine::SceneObject& sample = scene.CreateObject("Sample", &learn);
  auto& sampleLine = sample.AddComponent<engine::PolyLine>(
      engine::PolyLineDef{.width = 1.4f, .color = {def.ink.r, def.ink.g, def.ink.b, 0.22f}, .reservePoints = 32});
  const glm::vec2 samplePoints[] = {{-30, -18}, {-22, -8}, {-12, -2}, {0, 0}, {12, -2}, {22, -8}, {30, -18}};
  sampleLine.SetPoints(samplePoints);
  // Same point as the first key of FingerLoop, so the hand does not jump when the clip begins.
  Finger(scene, learn, {-26, -14});
  learn.AddComponent<engine::Animation>(engine::AnimationDef{.clips = {FingerLoop()}, .playAutomatically = true});
  engine::SceneObject& words = ui::Node(scene, "Words", learn, {110, 14}, {0, 26});
  words.AddComponent<engine::Label>(engine::LabelDef{.text = "Draw your car!",
                                                     .fontSize = 11,
                                                     .color = def.ink,
                                                     .outlineColor = {1, 1, 1, 0.9f},
                                                     .outlineWidth = 0.8f,
                                                     .bold = true});

  // Ink: drawn over the hint, under nothing.
  engine::SceneObject& stroke = scene.CreateObject("Stroke", &zone);
  rig.line = &stroke.AddComponent<engine::PolyLine>(
      engine::PolyLineDef{.width = def.inkWidth, .color = def.ink, .reservePoints = 512});

  rig.paint = &scene.CreateObject("Paint", &zone);

  // The rating label template: PerfectSystem rings ten more copies of it at its start.
  engine::SceneObject& ratingParent = def.ratingParent ? *def.ratingParent : drawPanel;
  // This holder carries the position, so the label stays at its origin and the copies
  // PerfectSystem makes under the same parent appear in the same place.
  engine::SceneObject& ratings = scene.CreateObject("Ratings", &ratingParent);
  ratings.SetLocalPosition({def.ratingPosition, 0});
  engine::SceneObject& perfect = ui::Node(scene, "Perfect", ratings, {900, def.ratingFontSize * 1.4f}, {0, 0});
  rig.perfect = &perfect.AddComponent<engine::Label>(engine::LabelDef{.text = "Nice!",
                                                                      .fontSize = def.ratingFontSize,
                                                                      .color = {1.0f, 0.84f, 0.20f, 1},
                                                                      .outlineColor = {0.36f, 0.16f, 0.05f, 1},
                                                                      .outlineWidth = def.ratingFontSize * 0.07f,
                                                                      .bold = true,
                                                                      .shrinkToFit = true});
  perfect.AddComponent<engine::Animation>(engine::AnimationDef{.clips = {PopUp()}, .playAutomatically = true});
  // Hidden until PerfectSystem::Show activates it, which is also what starts the pop-up.
  perfect.SetActive(false);

  PerfectSystem* system = def.perfectSystem;
  if (!system) system = &scene.CreateObject("PerfectSystem").AddComponent<PerfectSystem>();
  // Must be set before the system's Start, which leaves the ring empty when it finds no label.
  system->perfect = rig.perfect;
  rig.perfectSystem = system;
  return rig;
}
