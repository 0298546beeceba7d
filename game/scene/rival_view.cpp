/*
 * Each late frame projects the rival onto the screen, records which side it left by, and from that
 * shows either the name over its car or the marker at the edge. The name is clamped in world units
 * at the rival's depth, while the marker is placed in canvas units inside a band bounded by other
 * interface objects. WireRivalView builds the marker and fills the view's references; Start then
 * resets the state carried between frames.
 */
#include "game/scene/rival_view.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/fx/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "game/scene/scene_kit.h"

namespace {

// Code points of a UTF-8 text (continuation bytes are not counted).
int Glyphs(const std::string& text) {
  // A byte of the form 10xxxxxx continues a character, so "é" (C3 A9) adds 1 for C3 and 0 for A9.
  int n = 0;
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

}  // namespace

// A distance is never negative, so -1 makes the first one differ and get written. Clearing
// nickMoved_ makes KeepNameOnScreen take the label's current place as its home.
void RivalView::Start() {
  side_ = 0;
  shownDistance_ = -1;
  nickMoved_ = false;
  if (marker) marker->Object().SetActive(false);
}

void RivalView::LateFrameStep() {
  const bool racing = camera && canvas && player && rival && rival->ActiveInScene();
  if (!racing) {
    side_ = 0;
    if (marker && marker->Object().ActiveSelf()) marker->Object().SetActive(false);
    return;
  }
  const glm::vec2 window = canvas->WindowSize();
  const glm::vec3 at = rival->Position();
  const glm::vec3 onScreen = camera->WorldToScreenPoint(at, window);
  // Only leaving sideways counts; a rival above or below the window still has side 0.
  side_ = onScreen.x < 0 ? -1 : onScreen.x > window.x ? 1 : 0;

  // The view's half-width at the rival's depth, world units (the lens's field of view is vertical).
  const float depth = std::max(1.0f, at.z - camera->Object().Position().z);
  const float aspect = window.y > 0 ? window.x / window.y : 1.0f;
  // With a 60 degree lens, depth 20 and a 1920x1080 window this gives 20 * 0.577 * 1.778, about
  // 20.5 units.
  const float halfWidth = depth * std::tan(glm::radians(camera->fieldOfView) * 0.5f) * aspect;

  if (nick) {
    const bool givesWay = std::any_of(giveWayTo.begin(), giveWayTo.end(),
                                      [](const engine::SceneObject* o) { return o && o->ActiveInScene(); });
    // The name is still placed while disabled, so it is in position when it shows again.
    nick->SetEnabled(side_ == 0 && !givesWay);
    KeepNameOnScreen(halfWidth, camera->Object().Position().x);
  }
  if (!marker) return;
  marker->Object().SetActive(side_ != 0);
  if (side_ == 0) return;

  // At the edge the rival left by, at its height on the screen as far as the band allows.
  const glm::vec2 canvasSize = canvas->Size();
  const glm::vec2 size = marker->size;
  // Canvas x runs from the centre: a 1080 wide canvas and a 330 wide marker give 540 - 165 - 24 =
  // 351 to either side.
  const float x = side_ * (canvasSize.x * 0.5f - size.x * 0.5f - kMarkerInset);
  float low = -canvasSize.y * 0.5f + size.y, high = canvasSize.y * 0.5f - size.y;
  if (below) low = canvas->WindowToCanvas(engine::ScreenRect(*below).max).y + size.y * 0.5f + 10;
  for (const engine::SceneObject* o : clearOf) {
    if (!o || !o->ActiveInScene()) continue;
    const engine::ScreenRectangle r = engine::ScreenRect(*o);
    // Only objects on the marker's half of the canvas raise the band's floor; one centred exactly
    // at 0 counts as left.
    if ((canvas->WindowToCanvas(r.Center()).x > 0) == (side_ > 0))
      low = std::max(low, canvas->WindowToCanvas(r.max).y + size.y * 0.5f + 10);
  }
  if (above) high = canvas->WindowToCanvas(engine::ScreenRect(*above).min).y - size.y * 0.5f - roomUnderAbove;
  // std::clamp needs low <= high. When the band is too tight for the marker, the max collapses it
  // to low, so clearing the pad wins.
  const float y = std::clamp(canvas->WindowToCanvas({onScreen.x, onScreen.y}).y, low, std::max(low, high));
  marker->Object().SetLocalPosition({x, y, 0});
  if (arrow) arrow->SetLocalEulerAngles({0, 0, side_ > 0 ? 0.0f : 180.0f});
  if (arrow) arrow->SetLocalPosition({side_ * (size.x * 0.5f - size.y * 0.42f), 0, 0});
  if (markerName && nick && markerName->Text() != nick->Text()) markerName->SetText(nick->Text());

  const int distance = static_cast<int>(std::lround(std::abs(at.x - player->Position().x)));
  if (distance != shownDistance_ && markerDistance) {
    shownDistance_ = distance;
    distanceText_ = std::to_string(distance) + " m";
    markerDistance->SetText(distanceText_);
  }
  // The text sits on the side away from the arrow.
  const float textX = -side_ * size.y * 0.3f;
  if (markerName) markerName->Object().SetLocalPosition({textX, size.y * 0.18f, 0});
  if (markerDistance) markerDistance->Object().SetLocalPosition({textX, -size.y * 0.2f, 0});
}

void RivalView::KeepNameOnScreen(float halfWidth, float cameraX) {
  engine::SceneObject& o = nick->Object();
  // The Bot puts the name over each new shape; anything else in its local place is ours.
  if (!nickMoved_ || o.LocalPosition() != nickPlaced_) nickHome_ = o.LocalPosition();
  o.SetLocalPosition(nickHome_);
  const glm::vec3 home = o.Position();
  const float half = 0.5f * kGlyphWidth * nick->fontSize * static_cast<float>(Glyphs(nick->Text()));
  const float room = std::max(0.0f, halfWidth - half - kEdgeRoom);
  const float x = std::clamp(home.x, cameraX - room, cameraX + room);
  if (x != home.x) {
    const engine::SceneObject* parent = o.Parent();
    const glm::vec3 world(x, home.y, home.z);
    o.SetLocalPosition(parent ? parent->InverseTransformPoint(world) : world);
  }
  // Read back after placing, so next frame's exact comparison detects only a move made elsewhere.
  nickPlaced_ = o.LocalPosition();
  nickMoved_ = true;
}

// A new pointer field must be added here as well, or a copied view would keep pointing at the
// source's object.
void RivalView::RemapReferences(const engine::CopyMap& map) {
  map(camera), map(canvas), map(player), map(rival), map(nick), map(marker), map(arrow);
  map(markerName), map(markerDistance), map(below), map(above), map(clearOf), map(giveWayTo);
}

RivalMarkerParts BuildRivalMarker(engine::Scene& scene, engine::SceneObject& racePanel) {
  using namespace scene_kit;
  RivalMarkerParts parts;
  const glm::vec2 size{330, 130};
  // The arrow and both texts get no position here because LateFrameStep sets them whenever the
  // marker shows.
  engine::SceneObject& root = Node(scene, "Rival Marker", racePanel, {.size = size});
  Card(root, kRed, size.y * 0.5f);
  parts.root = &root;
  parts.rect = root.GetComponent<engine::RectTransform>();
  engine::SceneObject& arrow = Node(scene, "Arrow", root, {.size = {size.y * 0.62f, size.y * 0.62f}});
  Icon(arrow, "builtin/arrow", kWhite);
  parts.arrow = &arrow;
  parts.name = &Text(Node(scene, "Name", root, {.size = {size.x - size.y * 0.85f, 50}}), "Rival", 38, kWhite,
                     Shade(kRed, 0.5f), 2.5f);
  parts.name->shrinkToFit = true;
  parts.distance = &Text(Node(scene, "Distance", root, {.size = {size.x - size.y * 0.85f, 52}}), "0 m", 46,
                         kWhite, Shade(kRed, 0.5f), 3);
  root.SetActive(false);
  return parts;
}

// The name, below and above may be null. clearOf and giveWayTo are not part of the def and stay
// empty until the caller fills them.
RivalView& WireRivalView(engine::Scene& scene, engine::SceneObject& canvas, const RivalViewDef& def) {
  assert(def.camera && def.player && def.rival && def.racePanel);
  const RivalMarkerParts parts = BuildRivalMarker(scene, *def.racePanel);
  auto& view = canvas.AddComponent<RivalView>();
  view.camera = def.camera;
  view.canvas = canvas.GetComponent<engine::Canvas>();
  view.player = def.player;
  view.rival = def.rival;
  view.nick = def.nick;
  view.marker = parts.rect;
  view.arrow = parts.arrow;
  view.markerName = parts.name;
  view.markerDistance = parts.distance;
  view.below = def.below;
  view.above = def.above;
  return view;
}
