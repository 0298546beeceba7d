#include "game/flow/room_s.h"

#include "engine/core/runtime.h"
#include "engine/store/store.h"
#include "game/core/level_progress.h"

RoomS* RoomS::instance = nullptr;

void RoomS::Wake() { instance = this; }

void RoomS::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void RoomS::Start() {
  if (roomInfos.empty()) return;
  engine::Store& store = GetRuntime().GetStore();
  // After the last room the rooms start again at the first; a test room must be one of the list.
  const int saved = LevelProgress(store).WrapRoom(roomInfos.size());
  if (!test) roomID = saved;
  else if (roomID < 0 || roomID >= static_cast<int>(roomInfos.size())) roomID = 0;
  const RoomInfo& room = roomInfos[static_cast<size_t>(roomID)];
  if (room.props && gradientBackground) {
    propsCopy = &GetScene().Instantiate(*room.props, &gradientBackground->Object());
    propsCopy->SetActive(true);  // templates are kept switched off
  }
  if (gradientBackground) gradientBackground->SetGradient(room.bgColor);
}

void RoomS::RemapReferences(const engine::CopyMap& map) {
  map(gradientBackground), map(propsCopy);
  for (auto& room : roomInfos) map(room.props), map(room.backPrefab);
}
