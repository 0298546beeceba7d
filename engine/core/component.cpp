/*
 * Hands a component's requests to the scene of its object, passing the component along so that the
 * scene knows whose sequence or delayed call it is. SetEnabled, PauseFrameSteps and CallOperation
 * check for an object first; GetScene and the calls built on it do not, so they need a component
 * that is already attached.
 */
#include "engine/core/component.h"

#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"

namespace engine {

Component::~Component() = default;

bool Component::CallOperation(std::string_view name) {
  if (name == "Destroy" && object_) {
    object_->GetScene().Destroy(*object_);
    return true;
  }
  return false;
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Without an object only the flag changes. An unchanged flag returned above, so the scene hears
  // of real changes only.
  if (object_) object_->GetScene().UpdateLive(*this);
}

void Component::PauseFrameSteps(bool paused) {
  if (object_) object_->GetScene().PauseFrameSteps(*this, paused);
}

bool Component::IsActiveAndEnabled() const { return enabled_ && object_ && object_->ActiveInScene(); }

Scene& Component::GetScene() const { return object_->GetScene(); }
Runtime& Component::GetRuntime() const { return object_->GetScene().GetRuntime(); }

void Component::StartSequence(Sequence sequence) { GetScene().StartSequence(*this, std::move(sequence)); }
void Component::StopAllSequences() { GetScene().StopSequences(*this); }
void Component::Invoke(std::string_view name, double delay) { GetScene().Invoke(*this, name, delay); }
void Component::Invoke(std::function<void()> call, double delay) { GetScene().Invoke(*this, std::move(call), delay); }
void Component::CancelInvoke(std::string_view name) { GetScene().CancelInvoke(*this, name); }
bool Component::IsInvoking(std::string_view name) const { return GetScene().IsInvoking(*this, name); }

}  // namespace engine
