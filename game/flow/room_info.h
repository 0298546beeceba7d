#pragma once
// RoomInfo: one room, the visual theme five consecutive levels share. Plain record; the list is
// read from content/rooms.json (gradient, colours, and the kinds of the props and the back
// decoration), and the assembly attaches the template objects it builds for those kinds.
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/fx/background_gradient.h"
#include "engine/resources/content.h"
#include "game/flow/prop_colours.h"

struct RoomInfo {
  std::string name;                          ///< for people ("Meadow")
  engine::Gradient bgColor;                  ///< background gradient; empty by default
  engine::SceneObject* props = nullptr;      ///< template of the scenery behind the track, may be null
  engine::SceneObject* backPrefab = nullptr; ///< template of the decoration placed along the track
  std::string propsKind;                     ///< rooms.json "props": which scenery to build
  std::string backKind;                      ///< rooms.json "back": which decoration to build
  glm::vec3 ground{0.42f, 0.75f, 0.33f};     ///< track top colour, RGB 0..1
  glm::vec3 underside{0.55f, 0.38f, 0.24f};  ///< track body colour, RGB 0..1
  PropColours propColours;                   ///< rooms.json "propColours": how the props are dressed

  /// Reads every room of content/rooms.json in order (templates left null); errors name the
  /// file and the field.
  static engine::Result<std::vector<RoomInfo>> LoadList(const engine::Content& content);
};
