/*
 * Owns the current scene and drives it one logic frame at a time. A frame asks the clock for its
 * physics step count, runs those steps, then the frame step, scheduled work, late step and
 * end-of-frame cleanup. A reload requested meanwhile waits until all that is done, because the
 * running scene would otherwise be destroyed under its own calls.
 */
#include "engine/core/runtime.h"

#include <cassert>

#include "engine/audio/audio.h"
#include "engine/store/memory_store.h"
#include "engine/store/record_files.h"
#include "engine/store/scratch_store.h"
#include "engine/store/store.h"

namespace engine {

Runtime::Runtime(Def def)
    : store_(def.store),
      content_(def.content),
      files_(def.files),
      session_(std::make_unique<MemoryStore>()),
      silence_(def.audio ? nullptr : std::make_unique<SilentAudio>()),
      audio_(def.audio ? def.audio : silence_.get()),
      random_(def.seed) {
  assert(store_ && content_ && "a runtime needs a store and a content root");
  if (!files_) {
    ownFiles_ = std::make_unique<MemoryRecordFiles>();
    files_ = ownFiles_.get();
  }
}

void Runtime::UseScratchStore() { scratch_ = std::make_unique<ScratchStore>(*store_); }

Runtime::~Runtime() { scene_.reset(); }

void Runtime::LoadScene() {
  // The old scene goes first, so its static instances are gone before the new one wakes.
  scene_.reset();
  // Goes after the scene, whose teardown hooks may still call GetStore(); the scratch writes are
  // lost with it.
  scratch_.reset();
  store_->Checkpoint();
  scene_ = std::make_unique<Scene>(*this);
  reloadPending_ = false;
  if (assembly_) {
    scene_->BeginAssembly();
    assembly_(*scene_);
    scene_->EndAssembly();
  }
}

void Runtime::RequestReload() {
  if (inFrame_) {
    reloadPending_ = true;
  } else {
    ++reloads_;
    LoadScene();
  }
}

void Runtime::Frame(double realSeconds) {
  if (!scene_) LoadScene();
  inFrame_ = true;
  const int steps = clock_.BeginFrame(realSeconds);
  stepsLastFrame_ = steps;
  Scene& scene = *scene_;
  scene.RunStarts();
  for (int i = 0; i < steps; ++i) {
    scene.PhysicsStep(Clock::kFixedStep);
    clock_.MarkPhysicsStep();
  }
  // Starts components that the physics steps enabled, so they get this frame's step too.
  scene.RunStarts();
  scene.FrameStep();
  scene.RunScheduled();
  scene.LateFrameStep();
  scene.EndFrame();
  inFrame_ = false;
  if (reloadPending_) {
    ++reloads_;
    LoadScene();
  }
}

}  // namespace engine
