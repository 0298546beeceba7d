#pragma once
// Scene objects: a name, one tag, an own active flag, a parent, ordered children, a transform and
// components. Objects belong to a Scene, which creates, copies and destroys them.
//
// Transform: local position, local rotation (kept as a quaternion; Euler angles in degrees,
// applied in the order z, x, y) and local scale; the world matrix is parent world x T x R x S.
// Position and EulerAngles are world-space views of the same values.
// An object is active in the scene when it and all its parents are active.
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"

namespace engine {

class Scene;

class SceneObject {
 public:
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;
  ~SceneObject();

  // --- identity -------------------------------------------------------------------------------
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  /// One plain-text tag, compared as a literal ("Track", "Boost" …). Empty when untagged.
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  Scene& GetScene() const { return *scene_; }

  // --- activity -------------------------------------------------------------------------------
  /// The object's own flag.
  bool ActiveSelf() const { return activeSelf_; }
  /// Active in the scene: this object and all its parents are active.
  bool ActiveInScene() const { return activeInScene_; }
  /// Sets the own flag; wakes components that become active for the first time.
  void SetActive(bool active);

  // --- hierarchy ------------------------------------------------------------------------------
  SceneObject* Parent() const { return parent_; }
  const std::vector<SceneObject*>& Children() const { return children_; }
  size_t ChildCount() const { return children_.size(); }
  SceneObject* Child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  /// The first direct child with this name, or nullptr.
  SceneObject* FindChild(std::string_view name) const;
  /// The first object with this name in the subtree below (depth first), or nullptr.
  SceneObject* FindDescendant(std::string_view name) const;
  /// Re-parents (nullptr = a root). keepWorld keeps the world pose, else the local values stay.
  void SetParent(SceneObject* parent, bool keepWorld = true);
  /// True when `ancestor` is this object or one of its parents.
  bool IsDescendantOf(const SceneObject* ancestor) const;
  /// Index among the parent's children (or among the scene's roots).
  size_t SiblingIndex() const;

  // --- transform ------------------------------------------------------------------------------
  glm::vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(glm::vec3 p);
  glm::quat LocalRotation() const { return localRotation_; }
  void SetLocalRotation(glm::quat q);
  /// Local Euler angles in degrees (z, then x, then y).
  glm::vec3 LocalEulerAngles() const;
  void SetLocalEulerAngles(glm::vec3 degrees);
  glm::vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(glm::vec3 s);
  void SetLocalScale(float s) { SetLocalScale(glm::vec3(s)); }

  /// World position.
  glm::vec3 Position() const;
  void SetPosition(glm::vec3 p);
  /// World rotation.
  glm::quat Rotation() const;
  void SetRotation(glm::quat q);
  /// World Euler angles in degrees.
  glm::vec3 EulerAngles() const;
  void SetEulerAngles(glm::vec3 degrees);
  /// Scale of the world matrix along its axes (lossy under shear, like every engine's).
  glm::vec3 LossyScale() const;
  /// Sets local position and rotation in one go (one change notification).
  void SetLocalPose(glm::vec3 position, glm::quat rotation);
  /// Sets world position and rotation in one go (one change notification).
  void SetPose(glm::vec3 position, glm::quat rotation);
  /// Turns the object so its +z (Forward) points at the world point `target`, its +y as near to
  /// `worldUp` as the direction allows (another up is taken when the two are parallel). Nothing
  /// changes when the target is at the object's own position.
  void LookAt(glm::vec3 target, glm::vec3 worldUp = {0, 1, 0});

  const glm::mat4& WorldMatrix() const;
  glm::vec3 TransformPoint(glm::vec3 local) const;
  glm::vec3 InverseTransformPoint(glm::vec3 world) const;
  glm::vec3 TransformDirection(glm::vec3 local) const;
  /// World direction of the local +x, +y and +z axes.
  glm::vec3 Right() const { return TransformDirection({1, 0, 0}); }
  glm::vec3 Up() const { return TransformDirection({0, 1, 0}); }
  glm::vec3 Forward() const { return TransformDirection({0, 0, 1}); }

  // --- components -----------------------------------------------------------------------------
  /// Adds a component. Outside scene assembly it wakes at once if the object is active.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    Attach(std::move(c));
    return ref;
  }
  /// The first component of type T on this object, or nullptr.
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  /// The first component of type T on this object or below it (depth first), or nullptr.
  /// Inactive objects are searched too unless activeOnly.
  template <class T>
  T* GetComponentInChildren(bool activeOnly = false) const {
    if (activeOnly && !activeInScene_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto* ch : children_)
      if (auto* t = ch->GetComponentInChildren<T>(activeOnly)) return t;
    return nullptr;
  }
  /// Every component of type T on this object and below it, depth first.
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out) const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto* ch : children_) ch->GetComponentsInChildren<T>(out);
  }
  /// The first component of type T on this object or one of its parents.
  template <class T>
  T* GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

 private:
  friend class Scene;
  friend class Component;
  SceneObject(Scene& scene, std::string name);
  void Attach(std::unique_ptr<Component> c);
  void RefreshActive();  // recompute activeInScene_ for this subtree
  void TransformChanged();
  void MarkDirty() const;

  Scene* scene_;
  std::string name_;
  std::string tag_;
  bool activeSelf_ = true;
  bool activeInScene_ = false;
  bool destroyed_ = false;
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;

  glm::vec3 localPosition_{0};
  glm::quat localRotation_{1, 0, 0, 0};
  glm::vec3 localScale_{1};
  mutable glm::mat4 world_{1};
  mutable bool worldDirty_ = true;
};

/// Euler angles (degrees, applied z, then x, then y) to a rotation and back.
/// glm::angleAxis through engine::SinCos, so a rotation has the same bits on every build.
glm::quat AngleAxis(float radians, glm::vec3 axis);
glm::quat QuatFromEuler(glm::vec3 degrees);
glm::vec3 EulerFromQuat(glm::quat q);

}  // namespace engine
