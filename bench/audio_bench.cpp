// The sound's costs: the device callback mixing 16 voices (the target: one second of sound in under
// 2% of one core, i.e. under 20 ms, with no allocation), and loading content/sound then making
// every effect, as the game does before its sound device opens (the target: under 50 ms in all).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/alloc_counter.h"
#include "engine/audio/audio_system.h"
#include "engine/resources/content.h"

namespace {

// 16 voices of the shipped sounds, looped, at assorted pitches, pulled in 10 ms buffers as SDL does.
void BM_MixOneSecond16Voices(benchmark::State& state) {
  engine::AudioSystem audio;
  audio.Load(engine::Content(engine::Content::DefaultRoot()));
  audio.SetOutputOpen(true);
  const char* names[] = {"engine", "pen", "music/meadow", "coin", "boost", "splash", "win", "bomb"};
  for (int i = 0; i < 16; ++i)
    audio.Play(names[i % 8], {.volume = 0.5f, .pitch = 0.7f + 0.05f * static_cast<float>(i), .loop = true});
  constexpr int kBuffer = 480;
  std::vector<float> out(2 * kBuffer);
  audio.RenderOutput(out.data(), kBuffer);  // the plays arrive
  long allocations = 0;
  for (auto _ : state) {
    const long before = CountedAllocations();
    for (int b = 0; b < audio.SampleRate() / kBuffer; ++b) {
      audio.SetPitch(3, 0.9f);  // a frame's worth of steering goes through the ring as in play
      audio.RenderOutput(out.data(), kBuffer);
    }
    allocations += CountedAllocations() - before;
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["voices"] = audio.GetMixer().ActiveVoices();
  state.counters["allocs"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  // Share of one core: seconds of work per second of sound.
  state.counters["core_share"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MixOneSecond16Voices)->Unit(benchmark::kMillisecond);

void BM_LoadAndMakeEveryEffect(benchmark::State& state) {
  const engine::Content content(engine::Content::DefaultRoot());
  size_t sounds = 0;
  for (auto _ : state) {
    engine::AudioSystem audio;
    audio.Load(content);
    audio.PrepareOutput();
    sounds = audio.SoundCount();
  }
  state.counters["sounds"] = static_cast<double>(sounds);
}
BENCHMARK(BM_LoadAndMakeEveryEffect)->Unit(benchmark::kMillisecond);

}  // namespace
