/*
 * Flattens the active part of a hierarchy into a list at start, then moves the entries by a phase
 * each frame. The arrays of objects, positions and phases share one index, so they must keep the
 * same length and order.
 */
#include "game/props/people_wave.h"

#include <cmath>

#include "engine/core/runtime.h"
#include "engine/core/trig.h"

namespace {

// Goes depth first, parent before children; an inactive child drops its whole branch.
void CollectActive(engine::SceneObject& o, std::vector<engine::SceneObject*>& out) {
  for (engine::SceneObject* child : o.Children()) {
    if (!child->ActiveInScene()) continue;
    out.push_back(child);
    CollectActive(*child, out);
  }
}

}  // namespace

void PeopleWave::Start() {
  t.clear();
  t.push_back(&Object());
  CollectActive(Object(), t);
  pos.resize(t.size());
  _time.resize(t.size());
  for (size_t j = 0; j < t.size(); ++j) {
    pos[j] = t[j]->LocalPosition();
    _time[j] = kStep * static_cast<float>(j);
  }
}

void PeopleWave::FrameStep() {
  const float dt = static_cast<float>(GetRuntime().GetClock().DeltaTime());
  for (size_t j = 0; j < t.size(); ++j) {
    _time[j] += dt * speed;
    if (t[j] == &Object()) continue;
    // Only y changes; x and z stay as Start recorded them. A phase of 0.8 gives a height of about
    // 0.56.
    pos[j].y = std::abs(kStep * engine::Cos(_time[j]));
    t[j]->SetLocalPosition(pos[j]);
  }
}

void PeopleWave::RemapReferences(const engine::CopyMap& map) {
  for (auto*& o : t) map(o);
}
