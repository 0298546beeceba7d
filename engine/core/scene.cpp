#include "engine/core/scene.h"

#include <algorithm>
#include <cassert>

#include "engine/core/copy_map.h"
#include "engine/core/runtime.h"

namespace engine {

namespace {
constexpr double kTimeEps = 1e-9;

void Collect(SceneObject& o, std::vector<Component*>& out) {
  for (auto& c : o.Components()) out.push_back(c.get());
  for (auto* ch : o.Children()) Collect(*ch, out);
}

void SortByCreation(std::vector<Component*>& v) {
  std::sort(v.begin(), v.end(), [](Component* a, Component* b) { return a->CreationIndex() < b->CreationIndex(); });
}
}  // namespace

Scene::Scene(Runtime& runtime) : runtime_(runtime) {
  components_.reserve(1024);
  frameSteps_.reserve(256);
  lateFrameSteps_.reserve(64);
  physicsSteps_.reserve(64);
  objects_.reserve(1024);
}

Scene::~Scene() {
  tearingDown_ = true;
  // Sequence frames go first: their locals may point at components.
  sequences_.clear();
  invokes_.clear();
  for (auto* c : components_) {
    if (!c) continue;
    if (c->live_) {
      c->live_ = false;
      c->OnDisable();
    }
  }
  for (auto* c : components_) {
    if (c && !c->destroyed_) {
      c->destroyed_ = true;
      c->OnDestroy();
    }
  }
  components_.clear();
  frameSteps_.clear();
  lateFrameSteps_.clear();
  physicsSteps_.clear();
  roots_.clear();
  objects_.clear();
  systems_.clear();
}

SceneObject& Scene::NewObject(std::string name) {
  objects_.push_back(std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name))));
  ++objectCount_;
  return *objects_.back();
}

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
  SceneObject& o = NewObject(std::move(name));
  o.parent_ = parent;
  (parent ? parent->children_ : roots_).push_back(&o);
  ++hierarchyVersion_;
  o.RefreshActive();
  return o;
}

void Scene::Register(Component& c) {
  c.creationIndex_ = nextCreation_++;
  components_.push_back(&c);
  const uint8_t steps = c.StepsUsed();
  if (steps & Component::kFrameStepBit) {
    frameSteps_.push_back(&c);
    c.inFrameSteps_ = true;
  }
  if (steps & Component::kLateFrameStepBit) lateFrameSteps_.push_back(&c);
  if (steps & Component::kPhysicsStepBit) physicsSteps_.push_back(&c);
  ++hierarchyVersion_;
  if (!Assembling() && c.object_->ActiveInScene()) {
    c.woken_ = true;
    c.Wake();
    UpdateLive(c);
  }
}

void Scene::UpdateLive(Component& c) {
  const bool live = c.woken_ && c.enabled_ && c.object_->ActiveInScene() && !c.destroyed_;
  if (live == c.live_) return;
  c.live_ = live;
  if (live) {
    if (!c.started_) pendingStart_.push_back(&c);
    c.OnEnable();
  } else {
    c.OnDisable();
  }
}

void Scene::WakeAll(std::vector<Component*>& list) {
  SortByCreation(list);
  for (auto* c : list) {
    if (!c->woken_ && !c->destroyed_ && c->object_->ActiveInScene()) {
      c->woken_ = true;
      c->Wake();
    }
  }
  for (auto* c : list) UpdateLive(*c);
}

void Scene::ActivityChanged(SceneObject& root) {
  if (Assembling() || tearingDown_) return;
  // One scratch list per nesting level (a wake may switch more objects on), kept between calls so
  // switching objects on and off in a steady frame allocates nothing once warm.
  if (activityDepth_ == activityScratch_.size()) activityScratch_.push_back(std::make_unique<std::vector<Component*>>());
  std::vector<Component*>& list = *activityScratch_[activityDepth_];
  struct Level {
    size_t& depth;
    ~Level() { --depth; }
  } level{++activityDepth_};
  list.clear();
  Collect(root, list);
  if (!list.empty()) WakeAll(list);
}

void Scene::BeginAssembly() { ++assembling_; }

void Scene::EndAssembly() {
  assert(assembling_ > 0);
  if (--assembling_ > 0) return;
  std::vector<Component*> list;
  for (auto* c : components_)
    if (c) list.push_back(c);
  WakeAll(list);
}

SceneObject& Scene::CopyTree(const SceneObject& source, SceneObject* parent, CopyMap& map,
                             std::vector<Component*>& made) {
  SceneObject& o = NewObject(source.name_);
  o.tag_ = source.tag_;
  o.activeSelf_ = source.activeSelf_;
  o.localPosition_ = source.localPosition_;
  o.localRotation_ = source.localRotation_;
  o.localScale_ = source.localScale_;
  o.parent_ = parent;
  (parent ? parent->children_ : roots_).push_back(&o);
  ++hierarchyVersion_;
  map.AddObject(&source, &o);
  for (auto& c : source.components_) {
    std::unique_ptr<Component> copy = c->Clone();
    copy->object_ = &o;
    map.AddComponent(c.get(), copy.get());
    made.push_back(copy.get());
    o.components_.push_back(std::move(copy));
  }
  for (auto* ch : source.children_) CopyTree(*ch, &o, map, made);
  return o;
}

SceneObject& Scene::Instantiate(const SceneObject& source, SceneObject* parent) {
  CopyMap map;
  std::vector<Component*> made;
  // Built as a root and attached once complete: a parent inside the source's own subtree would
  // otherwise see the copy appear among the children being copied, and copy it again without end.
  SceneObject& copy = CopyTree(source, nullptr, map, made);
  if (parent) {
    roots_.pop_back();
    copy.parent_ = parent;
    parent->children_.push_back(&copy);
    ++hierarchyVersion_;
  }
  for (auto* c : made) c->RemapReferences(map);
  copy.RefreshActive();
  ++assembling_;
  for (auto* c : made) Register(*c);
  --assembling_;
  if (!Assembling()) WakeAll(made);
  return copy;
}

SceneObject& Scene::Instantiate(const SceneObject& source, glm::vec3 position, glm::quat rotation,
                                SceneObject* parent) {
  ++assembling_;  // place the copy before anything in it wakes
  SceneObject& copy = Instantiate(source, parent);
  copy.SetPose(position, rotation);
  --assembling_;
  if (!Assembling()) {
    std::vector<Component*> list;
    Collect(copy, list);
    WakeAll(list);
  }
  return copy;
}

void Scene::Destroy(SceneObject& object) {
  if (object.destroyed_) return;
  if (std::find(pendingDestroy_.begin(), pendingDestroy_.end(), &object) == pendingDestroy_.end())
    pendingDestroy_.push_back(&object);
}

void Scene::DestroyNow(SceneObject& object) {
  if (object.destroyed_) return;
  ++hierarchyVersion_;
  std::vector<Component*> list;
  Collect(object, list);
  // Mark the subtree gone first, so nothing below is treated as active while it is torn down.
  struct Mark {
    static void Run(SceneObject& o) {
      o.destroyed_ = true;
      o.activeInScene_ = false;
      for (auto* ch : o.children_) Run(*ch);
    }
  };
  Mark::Run(object);
  for (auto* c : list) UpdateLive(*c);
  for (auto* c : list) {
    c->destroyed_ = true;
    c->OnDestroy();
    StopSequences(*c);
    CancelInvoke(*c, {});
    std::replace(components_.begin(), components_.end(), c, static_cast<Component*>(nullptr));
    holes_ = true;
    for (auto* list : {&frameSteps_, &lateFrameSteps_, &physicsSteps_})
      std::replace(list->begin(), list->end(), c, static_cast<Component*>(nullptr));
    std::replace(pendingStart_.begin(), pendingStart_.end(), c, static_cast<Component*>(nullptr));
  }
  auto& siblings = object.parent_ ? object.parent_->children_ : roots_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), &object), siblings.end());
  struct Gather {
    static void Run(SceneObject& o, std::vector<SceneObject*>& out) {
      out.push_back(&o);
      for (auto* ch : o.children_) Run(*ch, out);
    }
  };
  std::vector<SceneObject*> gone;
  Gather::Run(object, gone);
  objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                [&](const std::unique_ptr<SceneObject>& p) {
                                  return std::find(gone.begin(), gone.end(), p.get()) != gone.end();
                                }),
                 objects_.end());
  objectCount_ -= gone.size();
}

SceneObject* Scene::Find(std::string_view name) const {
  for (auto& o : objects_)
    if (o->activeInScene_ && o->name_ == name) return o.get();
  return nullptr;
}

void Scene::RunStarts() {
  while (!pendingStart_.empty()) {
    // The two lists trade buffers, so a frame that starts components allocates nothing once warm.
    std::vector<Component*>& batch = startBatch_;
    batch.clear();
    batch.swap(pendingStart_);
    batch.erase(std::remove(batch.begin(), batch.end(), nullptr), batch.end());
    SortByCreation(batch);
    for (auto* c : batch) {
      // One that is no longer live goes back on the list the next time it is enabled.
      if (c->live_ && !c->started_) {
        c->started_ = true;
        c->Start();
      }
    }
  }
}

void Scene::PhysicsStep(double dt) {
  const size_t n = physicsSteps_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = physicsSteps_[i];
    if (c && c->live_ && c->started_) c->PhysicsStep();
  }
  for (auto& s : systems_) s->Step(dt);
}

void Scene::FrameStep() {
  for (auto& s : systems_) s->FrameStep();
  // Components made by a frame step are met at the end but wait for the next frame (they have not
  // started); one that comes back from a pause is put in its place (PauseFrameSteps keeps the
  // index on the component being stepped).
  for (frameStepAt_ = 0; frameStepAt_ < frameSteps_.size(); ++frameStepAt_) {
    Component* c = frameSteps_[frameStepAt_];
    if (c && c->live_ && c->started_ && !c->frameStepsPaused_) c->FrameStep();
  }
  frameStepAt_ = kNotStepping;
}

void Scene::PauseFrameSteps(Component& c, bool paused) {
  if (tearingDown_ || c.destroyed_ || c.frameStepsPaused_ == paused) return;
  c.frameStepsPaused_ = paused;
  if (paused) {
    holes_ = true;  // it leaves the list when the lists are closed up at the end of the frame
    return;
  }
  if (c.inFrameSteps_ || !(c.StepsUsed() & Component::kFrameStepBit)) return;
  if (holes_ && frameStepAt_ == kNotStepping) CloseUpStepLists();
  // The list is in creation order; between frames' ends it holds no gaps, only paused entries.
  const auto at = std::lower_bound(frameSteps_.begin(), frameSteps_.end(), &c, [](Component* a, Component* b) {
    return a && a->CreationIndex() < b->CreationIndex();
  });
  const size_t index = static_cast<size_t>(at - frameSteps_.begin());
  frameSteps_.insert(at, &c);
  c.inFrameSteps_ = true;
  if (frameStepAt_ != kNotStepping && index <= frameStepAt_) ++frameStepAt_;
}

void Scene::CloseUpStepLists() {
  for (auto* list : {&components_, &lateFrameSteps_, &physicsSteps_})
    list->erase(std::remove(list->begin(), list->end(), nullptr), list->end());
  frameSteps_.erase(std::remove_if(frameSteps_.begin(), frameSteps_.end(),
                                   [](Component* c) {
                                     if (c && !c->frameStepsPaused_) return false;
                                     if (c) c->inFrameSteps_ = false;
                                     return true;
                                   }),
                    frameSteps_.end());
  holes_ = false;
}

void Scene::LateFrameStep() {
  const size_t n = lateFrameSteps_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = lateFrameSteps_[i];
    if (c && c->live_ && c->started_) c->LateFrameStep();
  }
}

void Scene::StartSequence(Component& owner, Sequence sequence) {
  if (!sequence.Valid() || tearingDown_ || owner.destroyed_) return;
  sequence.Resume();
  if (sequence.Done()) return;
  const Clock& clock = runtime_.GetClock();
  const double delay = sequence.Promise().delay;
  sequences_.push_back({&owner, std::move(sequence), clock.Time() + delay, clock.FrameCount()});
}

void Scene::StopSequences(const Component& owner) {
  for (auto& e : sequences_) {
    if (e.owner == &owner) {
      e.owner = nullptr;
      e.sequence.Reset();
    }
  }
}

size_t Scene::PendingSequences() const {
  size_t n = 0;
  for (auto& e : sequences_) n += e.owner != nullptr;
  return n;
}

void Scene::Invoke(Component& owner, std::string_view name, double delay) {
  if (tearingDown_ || owner.destroyed_) return;
  invokes_.push_back({&owner, std::string(name), {}, runtime_.GetClock().Time() + std::max(0.0, delay), nextInvoke_++});
}

void Scene::Invoke(Component& owner, std::function<void()> call, double delay) {
  if (tearingDown_ || owner.destroyed_ || !call) return;
  invokes_.push_back({&owner, {}, std::move(call), runtime_.GetClock().Time() + std::max(0.0, delay), nextInvoke_++});
}

void Scene::CancelInvoke(const Component& owner, std::string_view name) {
  invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(),
                                [&](const InvokeEntry& e) { return e.owner == &owner && (name.empty() || e.name == name); }),
                 invokes_.end());
}

bool Scene::IsInvoking(const Component& owner, std::string_view name) const {
  for (auto& e : invokes_)
    if (e.owner == &owner && (name.empty() || e.name == name)) return true;
  return false;
}

void Scene::RunScheduled() {
  const Clock& clock = runtime_.GetClock();
  const double now = clock.Time();
  const uint64_t frame = clock.FrameCount();

  // Sequences, in the order they were started. One started during this pass waits for the next frame.
  for (size_t i = 0; i < sequences_.size(); ++i) {
    if (!sequences_[i].owner || sequences_[i].lastFrame == frame) continue;
    if (sequences_[i].resumeAt > now + kTimeEps) continue;
    auto& promise = sequences_[i].sequence.Promise();
    if (promise.until && !promise.until()) {
      sequences_[i].resumeAt = now + promise.delay;
      sequences_[i].lastFrame = frame;
      continue;
    }
    Sequence running = std::move(sequences_[i].sequence);
    running.Resume();  // may start or stop sequences: sequences_ may grow, entries may be stopped
    SequenceEntry& e = sequences_[i];
    if (running.Done() || !e.owner) {
      e.owner = nullptr;
      continue;
    }
    e.resumeAt = now + running.Promise().delay;
    e.lastFrame = frame;
    e.sequence = std::move(running);
  }
  sequences_.erase(std::remove_if(sequences_.begin(), sequences_.end(), [](const SequenceEntry& e) { return !e.owner; }),
                   sequences_.end());

  // Delayed calls that are due, earliest first; calls made by them wait at least a frame.
  const uint64_t limit = nextInvoke_;
  for (;;) {
    size_t best = invokes_.size();
    for (size_t i = 0; i < invokes_.size(); ++i) {
      const auto& e = invokes_[i];
      if (e.order >= limit || e.dueAt > now + kTimeEps) continue;
      if (best == invokes_.size() || e.dueAt < invokes_[best].dueAt ||
          (e.dueAt == invokes_[best].dueAt && e.order < invokes_[best].order))
        best = i;
    }
    if (best == invokes_.size()) break;
    InvokeEntry e = std::move(invokes_[best]);
    invokes_.erase(invokes_.begin() + static_cast<std::ptrdiff_t>(best));
    if (e.call) e.call();
    else e.owner->CallOperation(e.name);  // a name nobody answers is a content mistake, not a crash
  }
}

void Scene::EndFrame() {
  if (!pendingDestroy_.empty()) {
    std::vector<SceneObject*> batch;
    batch.swap(pendingDestroy_);
    for (size_t i = 0; i < batch.size(); ++i) {
      SceneObject* o = batch[i];
      if (!o) continue;
      // A queued object inside an earlier one's subtree goes with it.
      for (size_t j = i + 1; j < batch.size(); ++j)
        if (batch[j] && batch[j]->IsDescendantOf(o)) batch[j] = nullptr;
      DestroyNow(*o);
    }
  }
  if (holes_) CloseUpStepLists();
}

}  // namespace engine
