#pragma once
// Components: behaviour attached to scene objects.
//
// Lifecycle (per component, driven by the Scene):
//   Wake()         once, when its object is first active in the scene (deferred while the scene is
//                  being assembled, then run in creation order);
//   Start()        once, before the first frame step in which it is enabled and its object active;
//   FrameStep()    every frame while enabled and active;      LateFrameStep() after sequences;
//   PhysicsStep()  every fixed step (0.02 s game time) while enabled and active and started;
//   contact callbacks inside physics steps, on the components of the object that carries the body.
//   OnEnable()/OnDisable() whenever "enabled and active in the scene" turns on or off.
//
// A component is copied with its object (templates, live copies): derive from Behaviour<T> to get
// Clone() from T's copy constructor, and override RemapReferences() to point the fields that may
// refer into the copied subtree at the copy. Lifecycle state and sequences are never copied.
#include <functional>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include <glm/vec3.hpp>

namespace engine {

class SceneObject;
class Scene;
class Runtime;
class CopyMap;
class Sequence;

/// What a contact callback learns about the other side.
struct ContactInfo {
  /// The scene object that carries the other collider.
  SceneObject* other = nullptr;
  /// A world contact point (collisions; triggers report the other collider's position).
  glm::vec3 point{0};
  /// Contact normal pointing from the other collider towards this body (collisions).
  glm::vec3 normal{0};
  /// Velocity of this body relative to the other at the first contact point, world units / s.
  glm::vec3 relativeVelocity{0};
};

class Component {
 public:
  Component() = default;
  virtual ~Component();
  /// Copies the editor-set state only: enabled flag and the subclass's fields; never lifecycle state.
  Component(const Component& other) : enabled_(other.enabled_) {}
  Component& operator=(const Component&) = delete;

  virtual std::unique_ptr<Component> Clone() const = 0;
  /// Points references that lie inside a copied subtree at their copies (see CopyMap).
  virtual void RemapReferences(const CopyMap&) {}

  // --- lifecycle hooks ------------------------------------------------------------------------
  virtual void Wake() {}
  virtual void Start() {}
  virtual void FrameStep() {}
  virtual void LateFrameStep() {}
  virtual void PhysicsStep() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  /// Called when the object's world transform (or a parent's) was changed by code.
  virtual void OnTransformChanged() {}
  /// Called just before the component is destroyed (scene reload or object destroyed).
  virtual void OnDestroy() {}

  virtual void OnTriggerEnter(const ContactInfo&) {}
  virtual void OnTriggerStay(const ContactInfo&) {}
  virtual void OnTriggerExit(const ContactInfo&) {}
  virtual void OnCollisionEnter(const ContactInfo&) {}
  virtual void OnCollisionStay(const ContactInfo&) {}
  virtual void OnCollisionExit(const ContactInfo&) {}

  /// Runs the operation called `name` (delayed calls, buttons bound by name). Returns false when
  /// this component has no such operation. The base knows one: "Destroy" destroys the object at
  /// the end of the frame. A component with an operation of its own under that name answers it
  /// before calling the base, so its own wins (a glass piece's "Destroy" only hides it).
  virtual bool CallOperation(std::string_view name);

  // --- state ----------------------------------------------------------------------------------
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  /// Enabled and its object active in the scene.
  bool IsActiveAndEnabled() const;
  bool Woken() const { return woken_; }
  bool Started() const { return started_; }

  SceneObject& Object() const { return *object_; }
  Scene& GetScene() const;
  Runtime& GetRuntime() const;

  // --- timed work -----------------------------------------------------------------------------
  /// Starts a timed sequence owned by this component; it runs at once up to its first wait.
  void StartSequence(Sequence sequence);
  /// Ends every sequence this component started.
  void StopAllSequences();
  /// Calls CallOperation(name) after `delay` seconds of game time.
  void Invoke(std::string_view name, double delay);
  /// Calls `call` after `delay` seconds of game time, like a delayed call by name (same order, the
  /// same discard on reload or when this component goes); CancelInvoke() with no name cancels it.
  void Invoke(std::function<void()> call, double delay);
  /// Cancels pending delayed calls of `name` (all of them when name is empty).
  void CancelInvoke(std::string_view name = {});
  bool IsInvoking(std::string_view name) const;

  /// Creation order within the scene; components wake and start in this order.
  uint64_t CreationIndex() const { return creationIndex_; }

 protected:
  /// Lets listeners opt in to OnTransformChanged (most components do not need it).
  void ListenToTransform(bool listen) { listensTransform_ = listen; }

  /// Which of the per-frame and per-step hooks the class overrides: the scene walks only the
  /// components that have each, so a level full of meshes and colliders costs a frame nothing.
  enum StepBits : uint8_t { kFrameStepBit = 1, kLateFrameStepBit = 2, kPhysicsStepBit = 4, kAllSteps = 7 };
  virtual uint8_t StepsUsed() const { return kAllSteps; }
  /// The steps class T overrides, for a StepsUsed() of T's own (Behaviour<T> gives one). A class
  /// derived from T may override what T does not: it is stepped in everything.
  template <class T>
  uint8_t StepsOf() const {
    if (typeid(*this) != typeid(T)) return kAllSteps;
    return (Overrides<&T::FrameStep>() ? kFrameStepBit : 0) | (Overrides<&T::LateFrameStep>() ? kLateFrameStepBit : 0) |
           (Overrides<&T::PhysicsStep>() ? kPhysicsStepBit : 0);
  }

  /// Takes this component out of the scene's frame steps (true) until it asks back in (false): an
  /// idle effect or a far animation then costs a frame nothing. While paused, FrameStep is not
  /// called; everything else (late and physics steps, callbacks) goes on. Back in, it is stepped
  /// in its creation-order place, in this very frame if that place is still to come.
  void PauseFrameSteps(bool paused);
  bool FrameStepsPaused() const { return frameStepsPaused_; }

 private:
  friend class SceneObject;
  friend class Scene;
  // A hook T inherits from Component unchanged has Component's member type.
  template <auto hook>
  static constexpr bool Overrides() {
    return !std::is_same_v<decltype(hook), void (Component::*)()>;
  }

  SceneObject* object_ = nullptr;
  uint64_t creationIndex_ = 0;
  bool enabled_ = true;
  bool woken_ = false;
  bool started_ = false;
  bool live_ = false;  // last state reported through OnEnable/OnDisable
  bool listensTransform_ = false;
  bool destroyed_ = false;
  bool frameStepsPaused_ = false;
  bool inFrameSteps_ = false;  // on the scene's frame-step list (a paused one leaves it at the frame's end)
};

/// Base for concrete components: Clone() from the copy constructor of T, and the scene told which
/// steps T overrides.
template <class T>
class Behaviour : public Component {
 public:
  std::unique_ptr<Component> Clone() const override { return std::make_unique<T>(static_cast<const T&>(*this)); }

 protected:
  uint8_t StepsUsed() const override { return StepsOf<T>(); }
};

}  // namespace engine
