#pragma once
// The SDL audio device that pulls an AudioSystem's output: float stereo at the system's rate, in
// buffers of `bufferFrames`. SDL converts to whatever the hardware wants. When no device opens
// (no sound card, no driver) one log line says so and the game plays on in silence.
//
// SDL's `disk` driver (SDL_AUDIODRIVER=disk, SDL_DISKAUDIOFILE=path) writes the raw output to a
// file: 32-bit float little-endian stereo at SampleRate(), which the race recording test reads.
#include <memory>
#include <string>

namespace engine {

class AudioSystem;

struct AudioDeviceDef {
  int bufferFrames = 480;  ///< 10 ms at 48 kHz: a command is heard within one frame
};

class AudioDevice {
 public:
  AudioDevice();
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  /// Opens the default output for `system` (which must outlive this device) and starts it. False,
  /// with one log line, when none opens; the system then stays silent.
  bool Open(AudioSystem& system, AudioDeviceDef def = {});
  /// Stops the callback and closes the device; the system goes silent.
  void Close();
  bool IsOpen() const;
  /// The driver SDL chose ("pulseaudio", "alsa", "disk", ...), empty when closed.
  std::string DriverName() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
