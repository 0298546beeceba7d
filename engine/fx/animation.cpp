#include "engine/fx/animation.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/fx/animation_culler.h"
#include "engine/fx/camera.h"

namespace engine {

const AnimationClip* Animation::Find(std::string_view name) const {
  const std::string_view wanted = name.empty() ? std::string_view(defaultClip) : name;
  for (const AnimationClipPtr& clip : clips) {
    if (!clip) continue;
    if (wanted.empty() || clip->name == wanted) return clip.get();
  }
  return nullptr;
}

bool Animation::Play(std::string_view name) {
  if (dozing_) Rouse(false);
  PauseFrameSteps(false);
  const AnimationClip* clip = Find(name);
  if (!clip) {
    Log::Warning("Animation on '" + Object().Name() + "': no clip '" + std::string(name.empty() ? defaultClip : name) + "'");
    current_ = nullptr;
    return false;
  }
  current_ = clip;
  time_ = 0;
  // A Play from another component's frame step must not also advance in this frame.
  playedFrame_ = GetRuntime().GetClock().FrameCount();
  clip->Sample(Object(), 0);
  return true;
}

void Animation::Advance(float dt) {
  culled_ = false;
  if (!current_) return;
  time_ += dt * speed;
  const float length = current_->Length();
  // Far from the camera nothing is posed, except a clip's last pose (it may switch things off).
  if (cullDistance > 0 && !(current_->wrap == ClipWrap::Once && time_ >= length) && FarFromView()) {
    culled_ = true;
    return;
  }
  float t = time_;
  switch (current_->wrap) {
    case ClipWrap::Once:
      if (time_ >= length) {
        const AnimationClip* done = current_;
        current_ = nullptr;  // stopped before posing: the last pose may deactivate this object
        done->Sample(Object(), length);
        return;
      }
      break;
    case ClipWrap::Loop:
      t = length > 0 ? std::fmod(time_, length) : 0;
      break;
    case ClipWrap::PingPong: {
      const float m = length > 0 ? std::fmod(time_, 2 * length) : 0;
      t = m <= length ? m : 2 * length - m;
      break;
    }
  }
  current_->Sample(Object(), t);
}

bool Animation::FarFromView() const {
  const Camera* camera = Camera::Main(GetScene());
  if (!camera) return false;
  const glm::vec3 d = Object().Position() - camera->Object().Position();
  return FarFrom({d.x, d.y}, cullDistance);
}

float Animation::Time() const {
  if (!dozing_) return time_;
  return time_ + static_cast<float>(GetRuntime().GetClock().Time() - dozedSince_) * speed;
}

void Animation::FrameStep() {
  // Stopped (a checkpoint's flag waiting to be passed): nothing to step until the next Play.
  if (!current_) {
    PauseFrameSteps(true);
    return;
  }
  if (playedFrame_ == GetRuntime().GetClock().FrameCount()) return;
  Advance(static_cast<float>(GetRuntime().GetClock().DeltaTime()));
  // A loop left standing still needs no look until the camera comes near; a Once clip is stepped
  // on, since its last pose is due wherever it is.
  if (culled_ && current_ && current_->wrap != ClipWrap::Once) Doze();
}

void Animation::Doze() {
  const glm::vec3 p = Object().Position();
  dozedAt_ = {p.x, p.y};
  dozedSince_ = GetRuntime().GetClock().Time();
  dozing_ = true;
  culler_ = &GetScene().System<AnimationCuller>();
  culler_->Add(*this, dozedAt_, cullDistance);
  ListenToTransform(true);
  PauseFrameSteps(true);
}

void Animation::Rouse(bool pose) {
  culler_->Remove(*this, dozedAt_);
  time_ = Time();
  dozing_ = false;
  ListenToTransform(false);
  PauseFrameSteps(false);
  if (!pose || !current_) return;
  // Posed now, in the frame the camera came near; this frame's step is already counted.
  Advance(0);
  playedFrame_ = GetRuntime().GetClock().FrameCount();
}

void Animation::OnEnable() {
  if (playAutomatically && !clips.empty()) Play();
}

void Animation::OnDisable() {
  // Its time ran while it was live; switched off it stands still like any other.
  if (dozing_) Rouse(false);
}

void Animation::OnTransformChanged() {
  if (!dozing_) return;
  culler_->Remove(*this, dozedAt_);
  const glm::vec3 p = Object().Position();
  dozedAt_ = {p.x, p.y};
  culler_->Add(*this, dozedAt_, cullDistance);
}

}  // namespace engine
