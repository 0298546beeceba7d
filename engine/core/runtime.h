#pragma once
// The runtime: what lives for the whole run and survives a scene reload (the clock with its global
// time scale, input, the random source, the saved-state store, the record files beside it, the
// session values, the content root and the sound), plus the current scene and the assembly
// function that builds it.
//
// Session values are a store that lives as long as the runtime and is never saved: what one
// scene asks of the next (e.g. which level a replay races). A scene may run on a scratch store
// (UseScratchStore): it reads the saved state, and its writes are dropped at the next scene load.
//
// The platform (or a test, or the headless runner) feeds input and then calls Frame(dt): one logic
// frame. The window and the headless runner never pass the display's frame time: they ask the
// clock how many logic frames of Clock::kLogicFrame a drawn frame is due (TakeLogicFrames) and run
// each with its own input, so a race is the same at any display rate.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/time/clock.h"

namespace engine {

class Store;
class Content;
class RecordFiles;
class MemoryStore;
class Audio;

class Runtime {
 public:
  struct Def {
    Store* store = nullptr;      ///< required; owned by the caller
    Content* content = nullptr;  ///< required; owned by the caller
    /// Files beside the save; nullptr = files kept in memory for this run. Owned by the caller.
    RecordFiles* files = nullptr;
    uint64_t seed = 1;           ///< seed of the random source
    Audio* audio = nullptr;      ///< optional; owned by the caller; none means silence
  };
  using Assembly = std::function<void(Scene&)>;

  explicit Runtime(Def def);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  /// The function that builds a scene; LoadScene and every reload call it.
  void SetAssembly(Assembly assembly) { assembly_ = std::move(assembly); }
  /// Throws away the current scene (if any) and builds a new one now.
  void LoadScene();
  /// Reloads the scene at the end of the current frame (or at once outside a frame).
  void RequestReload();
  bool ReloadPending() const { return reloadPending_; }
  uint64_t ReloadCount() const { return reloads_; }

  /// Runs one logic frame that lasted `realSeconds` of real time. Input for it must already be fed.
  void Frame(double realSeconds);
  /// Physics steps run by the last frame.
  int StepsLastFrame() const { return stepsLastFrame_; }

  Scene& GetScene() { return *scene_; }
  bool HasScene() const { return static_cast<bool>(scene_); }
  Clock& GetClock() { return clock_; }
  Input& GetInput() { return input_; }
  Random& GetRandom() { return random_; }
  /// The saved-state store of this scene: the saved store, or this scene's scratch store.
  Store& GetStore() { return scratch_ ? *scratch_ : *store_; }
  /// The saved store itself, whatever the scene runs on.
  Store& GetSavedStore() { return *store_; }
  /// From now until the next scene load, GetStore() reads the saved state and keeps every write
  /// in memory. Call from a scene's assembly, before any component reads the store.
  void UseScratchStore();
  bool OnScratchStore() const { return static_cast<bool>(scratch_); }
  /// Values that survive scene reloads but are never saved.
  MemoryStore& GetSession() { return *session_; }
  RecordFiles& GetFiles() { return *files_; }
  Content& GetContent() { return *content_; }
  /// The sound (a silent stand-in when the runtime was given none).
  Audio& GetAudio() { return *audio_; }

 private:
  Store* store_;
  Content* content_;
  std::unique_ptr<RecordFiles> ownFiles_;
  RecordFiles* files_;
  std::unique_ptr<Store> scratch_;
  std::unique_ptr<MemoryStore> session_;
  std::unique_ptr<Audio> silence_;
  Audio* audio_;
  Clock clock_;
  Input input_;
  Random random_;
  Assembly assembly_;
  std::unique_ptr<Scene> scene_;
  bool inFrame_ = false;
  bool reloadPending_ = false;
  uint64_t reloads_ = 0;
  int stepsLastFrame_ = 0;
};

}  // namespace engine
