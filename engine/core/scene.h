#pragma once
// The scene: every scene object of the running level, the lifecycle that drives their components,
// and the timed sequences and delayed calls they own.
//
// One frame (Runtime::Frame calls these in order):
//   starts -> physics steps (each: components' PhysicsStep, then every SceneSystem's step: the
//   solver, contact callbacks, objects updated from bodies) -> starts -> frame steps -> sequences
//   and delayed calls that are due -> late frame steps -> queued destructions.
// Objects are deactivated, not destroyed, during play; the whole scene is thrown away on reload.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/scene_object.h"
#include "engine/time/sequence.h"

namespace engine {

class Runtime;

/// An engine module that steps with the scene (physics). Created on first use, destroyed after
/// every object of the scene.
class SceneSystem {
 public:
  virtual ~SceneSystem() = default;
  /// One fixed step of `dt` seconds of game time, after the components' physics steps.
  virtual void Step(double dt) = 0;
  /// Once a frame, before the components' frame steps (systems in creation order).
  virtual void FrameStep() {}
};

class Scene {
 public:
  explicit Scene(Runtime& runtime);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Runtime& GetRuntime() const { return runtime_; }

  // --- objects --------------------------------------------------------------------------------
  /// Creates an active object under `parent` (nullptr = a root) at the parent's origin.
  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
  /// Deep copy of `source` and its subtree with their components; references inside the subtree
  /// point into the copy. The copy keeps the source's local values under `parent`.
  SceneObject& Instantiate(const SceneObject& source, SceneObject* parent = nullptr);
  /// As above, placed at a world position and rotation.
  SceneObject& Instantiate(const SceneObject& source, glm::vec3 position, glm::quat rotation,
                           SceneObject* parent = nullptr);
  /// Destroys the object and its subtree at the end of the frame.
  void Destroy(SceneObject& object);
  const std::vector<SceneObject*>& Roots() const { return roots_; }
  /// The first object active in the scene with this name, or nullptr.
  SceneObject* Find(std::string_view name) const;
  size_t ObjectCount() const { return objectCount_; }
  /// Bumped whenever an object is made, copied, re-parented or destroyed, or a component added:
  /// a cache of the hierarchy's shape (the canvas layout's list) compares it to notice a change.
  uint64_t HierarchyVersion() const { return hierarchyVersion_; }

  /// The first component of type T in the scene (creation order); inactive ones too unless activeOnly.
  template <class T>
  T* FindComponent(bool activeOnly = false) const {
    for (auto* c : components_)
      if (c && (!activeOnly || c->Object().ActiveInScene()))
        if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
  }
  template <class T>
  void FindComponents(std::vector<T*>& out, bool activeOnly = false) const {
    for (auto* c : components_)
      if (c && (!activeOnly || c->Object().ActiveInScene()))
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
  }

  // --- assembly -------------------------------------------------------------------------------
  /// While assembling, wakes wait so that fields can be filled in after AddComponent; the end of
  /// assembly wakes every active component in creation order.
  void BeginAssembly();
  void EndAssembly();
  bool Assembling() const { return assembling_ > 0; }

  // --- systems --------------------------------------------------------------------------------
  template <class T>
  T& System() {
    for (auto& s : systems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return *t;
    systems_.push_back(std::make_unique<T>(*this));
    return static_cast<T&>(*systems_.back());
  }
  template <class T>
  T* FindSystem() const {
    for (auto& s : systems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }

  // --- stepping (Runtime) ---------------------------------------------------------------------
  void RunStarts();
  void PhysicsStep(double dt);
  void FrameStep();
  void RunScheduled();
  void LateFrameStep();
  void EndFrame();

  // --- timed work (through Component) -------------------------------------------------------
  void StartSequence(Component& owner, Sequence sequence);
  void StopSequences(const Component& owner);
  void Invoke(Component& owner, std::string_view name, double delay);
  void Invoke(Component& owner, std::function<void()> call, double delay);
  void CancelInvoke(const Component& owner, std::string_view name);
  bool IsInvoking(const Component& owner, std::string_view name) const;
  size_t PendingSequences() const;
  size_t PendingInvokes() const { return invokes_.size(); }

 private:
  friend class SceneObject;
  friend class Component;
  SceneObject& NewObject(std::string name);
  void Register(Component& c);
  void ActivityChanged(SceneObject& root);  // wake / enable / disable after a change below root
  void UpdateLive(Component& c);
  void PauseFrameSteps(Component& c, bool paused);  // see Component::PauseFrameSteps
  void CloseUpStepLists();
  void WakeAll(std::vector<Component*>& list);
  SceneObject& CopyTree(const SceneObject& source, SceneObject* parent, CopyMap& map, std::vector<Component*>& made);
  void DestroyNow(SceneObject& object);

  struct SequenceEntry {
    Component* owner;
    Sequence sequence;
    double resumeAt;
    uint64_t lastFrame;
  };
  struct InvokeEntry {
    Component* owner;
    std::string name;            // empty for a call given as a function
    std::function<void()> call;
    double dueAt;
    uint64_t order;
  };

  Runtime& runtime_;
  std::vector<std::unique_ptr<SceneObject>> objects_;
  size_t objectCount_ = 0;
  std::vector<SceneObject*> roots_;
  std::vector<Component*> components_;  // creation order; nullptr once destroyed
  // The components whose class has each step, in creation order (gaps are null until EndFrame).
  std::vector<Component*> frameSteps_, lateFrameSteps_, physicsSteps_;
  bool holes_ = false;  // a component went, or paused its frame steps, since the lists were last closed up
  static constexpr size_t kNotStepping = ~size_t{0};
  size_t frameStepAt_ = kNotStepping;  // the frame-step list's index being stepped
  std::vector<Component*> pendingStart_, startBatch_;
  std::vector<SceneObject*> pendingDestroy_;
  std::vector<std::unique_ptr<SceneSystem>> systems_;
  std::vector<SequenceEntry> sequences_;
  std::vector<InvokeEntry> invokes_;
  std::vector<std::unique_ptr<std::vector<Component*>>> activityScratch_;  // see ActivityChanged
  size_t activityDepth_ = 0;
  uint64_t nextCreation_ = 1;
  uint64_t hierarchyVersion_ = 1;
  uint64_t nextInvoke_ = 1;
  int assembling_ = 0;
  bool tearingDown_ = false;
};

}  // namespace engine
