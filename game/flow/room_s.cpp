#include "game/flow/room_s.h"

#include "engine/core/runtime.h"
#include "engine/store/store.h"
#include "game/core/saved_keys.h"

RoomS* RoomS::instance = nullptr;

void RoomS::Wake() { instance = this; }

void RoomS::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void RoomS::Start() {
  if (roomInfos.empty()) return;
  engine::Store& store = GetRuntime().GetStore();
  if (!store.HasKey(keys::kRooms)) store.SetInt(keys::kRooms, 0);
  if (!test) roomID = store.GetInt(keys::kRooms);
  // After the last room the rooms start again at the first.
  if (roomID > static_cast<int>(roomInfos.size()) - 1 || roomID < 0) {
    roomID = 0;
    store.SetInt(keys::kRooms, 0);
  }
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
