#pragma once
// The level scene's required wiring: the references and callbacks its components cannot run
// without, and a check that finds a missing one the first time the scene starts. A gap is a
// mistake in the assembly, not bad data: it is logged by name and asserted, never skipped in
// silence. (A level that fails to load is data: the cars' finish and respawn are then not
// required, and LevelSystem reports the level.)
//
// Two kinds of wiring are checked: what the assembly sets (the game manager's panels and cars,
// the level system's builder, the drawing's car rig and preset loader, progression's hand-backs,
// the progress sliders) and what the components hand each other at their start (the game
// manager's race flags to the cars, the drawing, the opponent and the rating; the level's finish
// and respawn to the cars).
#include <string>
#include <vector>

#include "engine/core/scene.h"

class Admins;
class Bot;
class Car;
class CustomizeSystem;
class Drawing;
class Economy;
class GiftSystem;
class LevelSystem;
class Missions;
class PerfectSystem;
class UnlockedSystem;

/// The components the check reads; every one is required.
struct LevelWiring {
  Admins* admins = nullptr;
  LevelSystem* levels = nullptr;
  Drawing* drawing = nullptr;
  Bot* opponent = nullptr;
  Car* my = nullptr;
  Car* bot = nullptr;
  UnlockedSystem* unlocked = nullptr;
  GiftSystem* gift = nullptr;
  CustomizeSystem* shop = nullptr;
  PerfectSystem* rating = nullptr;
  Missions* missions = nullptr;
  Economy* economy = nullptr;
};

/// The gaps, one "Component.field" each, in a fixed order; empty when everything is wired.
/// `started`: also check what the components hand each other at their start.
std::vector<std::string> MissingWiring(const LevelWiring& wiring, bool started);

/// Created last by the assembly, so it starts after every other component: logs each gap as an
/// error and asserts there is none.
class LevelWiringCheck : public engine::Behaviour<LevelWiringCheck> {
 public:
  LevelWiring wiring;
  /// What the check found at start.
  std::vector<std::string> gaps;

  void Start() override;
};
