#pragma once
// The hand-backs from the progression components to the game manager and the level system.
// Progression sits below flow and never calls up into it: what it has to hand back (a payout, a
// reload, a chosen preset, the level index) goes through the std::function fields it exposes,
// and this is where the scene assembly connects them. Test scenes that build the game manager
// with progression components call it too.
class Admins;
class CustomizeSystem;
class GiftSystem;
class LevelSystem;
class UnlockedSystem;

struct ProgressionHandBacks {
  Admins* admins = nullptr;           ///< required
  LevelSystem* levels = nullptr;      ///< the level index for the unlocks (may be absent)
  UnlockedSystem* unlocked = nullptr;  ///< each of these may be absent
  GiftSystem* gift = nullptr;
  CustomizeSystem* shop = nullptr;
};

/// Sets every hand-back of the given components to the game manager's operation it stands for.
void ConnectProgression(const ProgressionHandBacks& def);
