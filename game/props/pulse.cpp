/*
 * Start makes the extra objects under the prop, and FrameStep animates them by scale. The
 * see-through copy runs all the time, while the second sphere waits at scale 0 until the knock
 * flag is set. That flag is never cleared, so returning to the start position does not stop the
 * sphere.
 */
#include "game/props/pulse.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/runtime.h"
#include "engine/geometry/mesh_renderer.h"
#include "engine/physics/rigid_body.h"

void Pulse::Start() {
  engine::SceneObject& prop = Object();
  vectorOne = glm::vec3(1);
  startPos = prop.Position();
  const bool power = prop.CompareTag(kPowerTag);
  if (!power && bigSphere) {
    bigSphereGo = &GetScene().Instantiate(*bigSphere, &prop);
    bigSphereGo->SetActive(true);
    bigSphereGo->SetLocalPosition(glm::vec3(0));
    bigSphereGo->SetLocalScale(glm::vec3(0));
  }
  engine::SceneObject* meshSource = power ? prop.Child(0) : &prop;
  if (auto* source = meshSource ? meshSource->GetComponent<engine::MeshRenderer>() : nullptr) meshOfParent = source->mesh;
  assert(transparentGo && "Pulse needs the empty template of its visual copy");
  if (!transparentGo) return;
  transparent = &GetScene().Instantiate(*transparentGo, &prop);
  transparent->SetActive(true);
  transparent->SetName(std::string(kVisualName));
  transparent->SetLocalPosition(glm::vec3(0));
  transparent->SetLocalScale(vectorOne);
  mr = &transparent->AddComponent<engine::MeshRenderer>();
  mr->mesh = meshOfParent;
  mr->material = mat;
  // Set on the copy's own material, so `mat` itself does not become transparent; it has to follow
  // the assignment of `mat`.
  mr->OwnMaterial().transparent = true;
}

void Pulse::FrameStep() {
  engine::SceneObject& prop = Object();
  const auto& clock = GetRuntime().GetClock();
  const float dt = static_cast<float>(clock.DeltaTime());
  if (glm::length(startPos - prop.Position()) > kKnockDistance) ping = true;

  if (transparent) {
    const glm::vec3 s = transparent->LocalScale();
    // At dt = 0.1 the copy covers 0.2 of the way, from 1 to 0.8. Without the clamp a frame longer
    // than half a second would overshoot the target.
    const float k = std::clamp(kShrinkRate * dt, 0.0f, 1.0f);
    transparent->SetLocalScale(s + (scaleOfMesh - s) * k);
    // Each step covers only a fraction of the way, so the target is approached but normally not
    // reached; the margin is what restarts the cycle.
    if (std::abs(transparent->LocalScale().x - scaleOfMesh.x) < kRestartMargin) transparent->SetLocalScale(vectorOne);
    mr->OwnMaterial().SetFloat(std::string(kTransparency),
                               std::abs(transparent->LocalScale().x - scaleOfMesh.x) + kTransparencyBias);
  }

  // With `big` off the mass change is skipped too, not just the sphere.
  if (!ping || !big) return;
  if (!mass) {
    if (auto* body = prop.GetComponent<engine::RigidBody>()) body->SetMass(kHeavyMass);
    mass = true;
  }
  // Comes after the mass change so that props without a second sphere still turn heavy.
  if (!bigSphereGo) return;
  // A triangle wave between 0 and `min`; without a positive amplitude there is no rhythm to show.
  const float L = min;
  if (L <= 0) {
    radius = 0;
  } else {
    const float t = kRhythmSpeed * static_cast<float>(clock.Time());
    // Folds t into one period of 2L, the clamp absorbing rounding. With L = 1.5 and t = 4, r is 1
    // and the radius is 1.5 - 0.5 = 1.
    const float r = std::clamp(t - 2 * L * std::floor(t / (2 * L)), 0.0f, 2 * L);
    radius = L - std::abs(r - L);
  }
  radiusVector = glm::vec3(radius);
  bigSphereGo->SetLocalScale(radiusVector);
}

void Pulse::RemapReferences(const engine::CopyMap& map) { map(bigSphere), map(transparentGo), map(bigSphereGo), map(transparent), map(mr); }
