#pragma once
// RoomS: picks this scene's room from "rooms" (once, before the first frame), lays its props
// behind the track and gives the screen background its gradient. Reached as RoomS::instance.
// With an empty room list nothing changes and no key is written; a saved room past the end of
// the list (or below 0) is room 0, stored back.
#include <vector>

#include "engine/core/copy_map.h"
#include "engine/core/scene_object.h"
#include "game/flow/room_info.h"

class RoomS : public engine::Behaviour<RoomS> {
 public:
  /// The scene's room selector, set when it wakes.
  static RoomS* instance;

  int roomID = 0;       ///< room in use; the editor value counts only when `test` is set
  bool test = false;    ///< keep `roomID` instead of the saved "rooms"
  engine::BackgroundGradient* gradientBackground = nullptr;  ///< the screen background
  std::vector<RoomInfo> roomInfos;  ///< the rooms in order
  engine::SceneObject* propsCopy = nullptr;  ///< the room's props laid in this scene, if any

  void Wake() override;
  void Start() override;
  void OnDestroy() override;
  void RemapReferences(const engine::CopyMap& map) override;
};
