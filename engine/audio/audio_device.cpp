#include "engine/audio/audio_device.h"

#include <fcntl.h>
#include <unistd.h>

#include <optional>
#include <string>

#include <SDL.h>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"

namespace engine {

namespace {

// The sound libraries under SDL (ALSA above all) print their own complaints on stderr while SDL
// looks for a device; the game says what happened in one line of its own instead.
class QuietStderr {
 public:
  QuietStderr() : saved_(::dup(STDERR_FILENO)) {
    const int null = ::open("/dev/null", O_WRONLY);
    if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_;
};

}  // namespace

struct AudioDevice::Impl {
  SDL_AudioDeviceID device = 0;
  AudioSystem* system = nullptr;
  bool subsystemStarted = false;

  static void Callback(void* user, Uint8* stream, int bytes) {
    auto* self = static_cast<Impl*>(user);
    self->system->RenderOutput(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
  }
};

AudioDevice::AudioDevice() : impl_(std::make_unique<Impl>()) {}
AudioDevice::~AudioDevice() { Close(); }

bool AudioDevice::IsOpen() const { return impl_->device != 0; }

std::string AudioDevice::DriverName() const {
  const char* name = impl_->device ? SDL_GetCurrentAudioDriver() : nullptr;
  return name ? name : "";
}

bool AudioDevice::Open(AudioSystem& system, AudioDeviceDef def) {
  Close();
  std::optional<QuietStderr> quiet(std::in_place);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    quiet.reset();
    Log::Warning(std::string("audio: no sound (") + SDL_GetError() + "); playing on in silence");
    return false;
  }
  impl_->subsystemStarted = true;
  // Every effect is made before the device opens: an open device runs its clock (a paused one
  // plays silence), so effects made after it would put every sound that much late.
  system.PrepareOutput();
  SDL_AudioSpec want{};
  want.freq = system.SampleRate();
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = static_cast<Uint16>(def.bufferFrames);
  want.callback = &Impl::Callback;
  want.userdata = impl_.get();
  impl_->system = &system;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts, so the callback always sees what the mixer writes.
  impl_->device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  quiet.reset();
  if (impl_->device == 0) {
    system.ReleaseEffects();  // nothing will play them
    // The subsystem stays up until Close: quitting it now waits for SDL's device-watching thread,
    // a tenth of a second spent in the middle of a frame for nothing.
    Log::Warning(std::string("audio: no sound (") + SDL_GetError() + "); playing on in silence");
    return false;
  }
  system.SetOutputOpen(true);
  SDL_PauseAudioDevice(impl_->device, 0);
  Log::Info("audio: " + DriverName() + ", " + std::to_string(have.freq) + " Hz");
  return true;
}

void AudioDevice::Close() {
  if (impl_->device) {
    SDL_CloseAudioDevice(impl_->device);  // waits for a running callback to return
    impl_->device = 0;
    impl_->system->SetOutputOpen(false);
  }
  if (impl_->subsystemStarted) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    impl_->subsystemStarted = false;
  }
}

}  // namespace engine
