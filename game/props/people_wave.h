#pragma once
// PeopleWave: makes a crowd jump in a wave. Before the first frame it lists the object and all its
// active descendants (the object first) with their local positions and phases 0.8 apart; every
// frame each member but the object itself hops to abs(0.8 cos(phase)) over its parent. The crowd's
// members therefore stand at local height 0; the object itself never moves.
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/copy_map.h"
#include "engine/core/scene_object.h"

class PeopleWave : public engine::Behaviour<PeopleWave> {
 public:
  /// Phase between neighbours in the list, radians; also the height of a hop, units.
  static constexpr float kStep = 0.8f;

  /// Phase advance per second of game time.
  float speed = 4;
  /// The phase of each listed member, the object first.
  std::vector<float> _time;

  void Start() override;
  void FrameStep() override;
  void RemapReferences(const engine::CopyMap& map) override;

  /// The listed members (the object first).
  const std::vector<engine::SceneObject*>& Members() const { return t; }

 private:
  std::vector<engine::SceneObject*> t;
  std::vector<glm::vec3> pos;
};
