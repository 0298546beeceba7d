/*
 * Keeps the tree of scene objects consistent: links to parents and children, active flags pushed
 * down the subtree, and world transforms derived from local ones. Only local position, rotation
 * and scale are stored as truth; world setters convert into the parent's space first. A transform
 * change marks the subtree's cached matrices dirty and then notifies listening components, and
 * WorldMatrix rebuilds a matrix when it is next read. Changes of activity and new components are
 * handed on to the Scene, which shares its root list and hierarchy version with this code.
 */
#include "engine/core/scene_object.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "engine/core/scene.h"
#include "engine/core/trig.h"

namespace engine {

namespace {
constexpr float kDeg = 3.14159265358979323846f / 180.0f;

// fmod keeps the sign of its input, so -90 stays -90 and becomes 270 here. Results within 1e-4 of
// a full turn collapse to 0, so rounding noise around zero does not read as 359.9999.
float Wrap360(float deg) {
  float d = std::fmod(deg, 360.0f);
  if (d < 0) d += 360.0f;
  if (d >= 360.0f - 1e-4f) d = 0;
  return d;
}
}  // namespace

// `axis` must have unit length; it is not normalized here.
glm::quat AngleAxis(float radians, glm::vec3 axis) {
  float s, c;
  SinCos(radians * 0.5f, s, c);
  return glm::quat(c, axis * s);
}

glm::quat QuatFromEuler(glm::vec3 d) {
  // z first, then x, then y: q = qy * qx * qz.
  const glm::quat qx = AngleAxis(d.x * kDeg, glm::vec3(1, 0, 0));
  const glm::quat qy = AngleAxis(d.y * kDeg, glm::vec3(0, 1, 0));
  const glm::quat qz = AngleAxis(d.z * kDeg, glm::vec3(0, 0, 1));
  return glm::normalize(qy * qx * qz);
}

glm::vec3 EulerFromQuat(glm::quat q) {
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));  // m[col][row]
  const float m12 = m[2][1];
  // For qy * qx * qz this matrix element is -sin(x). Rounding can push it just past 1, where Asin
  // would return NaN, hence the clamp.
  const float x = Asin(std::clamp(-m12, -1.0f, 1.0f));
  float y, z;
  if (std::abs(m12) < 0.99999f) {
    y = Atan2(m[2][0], m[2][2]);
    z = Atan2(m[0][1], m[1][1]);
  } else {
    // With x near +-90 degrees, y and z turn about the same axis and cannot be told apart. z is
    // fixed at 0 and y takes the whole turn: (90, 50, 20) reads back as about (90, 30, 0).
    y = Atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return {Wrap360(x / kDeg), Wrap360(y / kDeg), Wrap360(z / kDeg)};
}

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // The flags of the whole subtree must be current before the scene reacts to the change.
  RefreshActive();
  scene_->ActivityChanged(*this);
}

// Works from the top down, since each child reads its parent's freshly stored result. A destroyed
// object therefore makes everything below it inactive too.
void SceneObject::RefreshActive() {
  const bool now = activeSelf_ && (parent_ ? parent_->activeInScene_ : true) && !destroyed_;
  activeInScene_ = now;
  for (auto* c : children_) c->RefreshActive();
}

SceneObject* SceneObject::FindChild(std::string_view name) const {
  for (auto* c : children_)
    if (c->name_ == name) return c;
  return nullptr;
}

SceneObject* SceneObject::FindDescendant(std::string_view name) const {
  for (auto* c : children_) {
    if (c->name_ == name) return c;
    if (auto* d = c->FindDescendant(name)) return d;
  }
  return nullptr;
}

bool SceneObject::IsDescendantOf(const SceneObject* ancestor) const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (o == ancestor) return true;
  return false;
}

size_t SceneObject::SiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : scene_->roots_;
  return static_cast<size_t>(std::find(list.begin(), list.end(), this) - list.begin());
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorld) {
  assert(parent != this && (!parent || !parent->IsDescendantOf(this)) && "a parent cannot be its own child");
  // Setting the same parent again keeps the sibling order; a real move appends the object as the
  // last sibling.
  if (parent == parent_) return;
  glm::vec3 worldPos{}, worldScale{};
  glm::quat worldRot{};
  // World values are derived through parent_, so they have to be read before the link changes.
  if (keepWorld) {
    worldPos = Position();
    worldRot = Rotation();
    worldScale = LossyScale();
  }
  auto& from = parent_ ? parent_->children_ : scene_->roots_;
  from.erase(std::remove(from.begin(), from.end(), this), from.end());
  parent_ = parent;
  (parent_ ? parent_->children_ : scene_->roots_).push_back(this);
  ++scene_->hierarchyVersion_;
  if (keepWorld) {
    const glm::vec3 ps = parent_ ? parent_->LossyScale() : glm::vec3(1);
    // Divides out the new parent's scale per axis: world scale 6 under a parent of scale 2 gives
    // local 3. An axis where the parent's scale is 0 takes the world value instead of dividing.
    localScale_ = glm::vec3(ps.x != 0 ? worldScale.x / ps.x : worldScale.x, ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                            ps.z != 0 ? worldScale.z / ps.z : worldScale.z);
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->Rotation()) * worldRot) : worldRot;
    localPosition_ = parent_ ? glm::vec3(glm::inverse(parent_->WorldMatrix()) * glm::vec4(worldPos, 1)) : worldPos;
  }
  // Comparing this one flag is enough: the objects below depend on it and on their own flags,
  // which a move leaves alone.
  const bool wasActive = activeInScene_;
  RefreshActive();
  TransformChanged();
  if (wasActive != activeInScene_) scene_->ActivityChanged(*this);
}

void SceneObject::MarkDirty() const {
  worldDirty_ = true;
  for (auto* c : children_) c->MarkDirty();
}

void SceneObject::TransformChanged() {
  MarkDirty();
  // Then tell listeners in the subtree (bodies and colliders follow their objects at once); every
  // cached matrix below is already invalid, so what they read is current.
  struct Walk {
    // Parents are told before their children. The loops hold iterators, so a callback must not add
    // or remove components or children of an object being walked.
    static void Run(SceneObject& o) {
      for (auto& c : o.components_)
        if (c->listensTransform_) c->OnTransformChanged();
      for (auto* ch : o.children_) Run(*ch);
    }
  };
  Walk::Run(*this);
}

void SceneObject::SetLocalPosition(glm::vec3 p) {
  localPosition_ = p;
  TransformChanged();
}
void SceneObject::SetLocalRotation(glm::quat q) {
  localRotation_ = glm::normalize(q);
  TransformChanged();
}
glm::vec3 SceneObject::LocalEulerAngles() const { return EulerFromQuat(localRotation_); }
void SceneObject::SetLocalEulerAngles(glm::vec3 degrees) { SetLocalRotation(QuatFromEuler(degrees)); }
void SceneObject::SetLocalScale(glm::vec3 s) {
  localScale_ = s;
  TransformChanged();
}
void SceneObject::SetLocalPose(glm::vec3 position, glm::quat rotation) {
  localPosition_ = position;
  localRotation_ = glm::normalize(rotation);
  TransformChanged();
}

// Rebuilding recurses up to the nearest clean ancestor. This relies on MarkDirty reaching every
// descendant, or a child would keep a matrix built from an old parent pose.
const glm::mat4& SceneObject::WorldMatrix() const {
  if (worldDirty_) {
    glm::mat4 local = glm::translate(glm::mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1), localScale_);
    world_ = parent_ ? parent_->WorldMatrix() * local : local;
    worldDirty_ = false;
  }
  return world_;
}

glm::vec3 SceneObject::Position() const { return glm::vec3(WorldMatrix()[3]); }

void SceneObject::SetPosition(glm::vec3 p) {
  localPosition_ = parent_ ? glm::vec3(glm::inverse(parent_->WorldMatrix()) * glm::vec4(p, 1)) : p;
  TransformChanged();
}

// Composed from the quaternions up the parent chain, not taken from the matrix, so scale does not
// enter. Nothing is cached; the cost grows with depth.
glm::quat SceneObject::Rotation() const {
  return parent_ ? glm::normalize(parent_->Rotation() * localRotation_) : localRotation_;
}

void SceneObject::SetRotation(glm::quat q) {
  localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->Rotation()) * q) : glm::normalize(q);
  TransformChanged();
}

void SceneObject::SetPose(glm::vec3 position, glm::quat rotation) {
  if (parent_) {
    localPosition_ = glm::vec3(glm::inverse(parent_->WorldMatrix()) * glm::vec4(position, 1));
    localRotation_ = glm::normalize(glm::inverse(parent_->Rotation()) * rotation);
  } else {
    localPosition_ = position;
    localRotation_ = glm::normalize(rotation);
  }
  TransformChanged();
}

void SceneObject::LookAt(glm::vec3 target, glm::vec3 worldUp) {
  const glm::vec3 d = target - Position();
  const float len = glm::length(d);
  if (len < 1e-6f) return;
  const glm::vec3 forward = d / len;
  glm::vec3 up = glm::length(worldUp) > 1e-6f ? glm::normalize(worldUp) : glm::vec3(0, 1, 0);
  // Parallel vectors leave the roll undefined. Looking straight up with +y as up switches to +z; a
  // direction mostly along z switches to +x.
  if (std::abs(glm::dot(forward, up)) > 0.9999f) up = std::abs(forward.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
  SetRotation(glm::quatLookAtLH(forward, up));
}

glm::vec3 SceneObject::EulerAngles() const { return EulerFromQuat(Rotation()); }
void SceneObject::SetEulerAngles(glm::vec3 degrees) { SetRotation(QuatFromEuler(degrees)); }

glm::vec3 SceneObject::LossyScale() const {
  const glm::mat4& m = WorldMatrix();
  return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))};
}

glm::vec3 SceneObject::TransformPoint(glm::vec3 local) const { return glm::vec3(WorldMatrix() * glm::vec4(local, 1)); }
glm::vec3 SceneObject::InverseTransformPoint(glm::vec3 world) const {
  return glm::vec3(glm::inverse(WorldMatrix()) * glm::vec4(world, 1));
}
// Uses rotation only, so the vector keeps its length whatever the object's scale.
glm::vec3 SceneObject::TransformDirection(glm::vec3 local) const { return Rotation() * local; }

// The owner is set and the component stored before Register, because registering may wake it at
// once.
void SceneObject::Attach(std::unique_ptr<Component> c) {
  Component& ref = *c;
  ref.object_ = this;
  components_.push_back(std::move(c));
  scene_->Register(ref);
}

}  // namespace engine
