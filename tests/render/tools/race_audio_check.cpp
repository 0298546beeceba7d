// Reads a race's sound as SDL's disk driver wrote it (raw float32 stereo at 48 kHz) beside the
// race runner's summary, and checks what a listener would: the recording is as long as the run,
// not silent, never past full scale, each countdown beep starts within one frame of the frame that
// showed its digit, and nothing is still sounding at the end. Prints its measurements as one JSON
// object; exit 0 when every check holds, 1 when one fails, 2 on bad input.
//   race_audio_check RAW SUMMARY.json
// With --pause it checks a recording of the game window that lost its focus for a while instead:
// sound, then at least a second of exact silence (the pause), then sound again.
//   race_audio_check --pause RAW
#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

constexpr int kRate = 48000;
constexpr double kFrame = 1.0 / 60;
// 20 ms: narrow enough in frequency (50 Hz) to tell a beep from the pen's noise; the onset inside
// the window comes from how much of the window the tone already fills.
constexpr int kWindow = 960;

// Amplitude of the `hz` component in mono samples [from, from + kWindow) (Goertzel).
double ToneAmplitude(const std::vector<float>& mono, size_t from, double hz) {
  const double w = 2 * M_PI * hz / kRate, c = 2 * std::cos(w);
  double s1 = 0, s2 = 0;
  for (size_t i = from; i < from + kWindow && i < mono.size(); ++i) {
    const double s = mono[i] + c * s1 - s2;
    s2 = s1;
    s1 = s;
  }
  const double power = s1 * s1 + s2 * s2 - c * s1 * s2;
  return 2 * std::sqrt(std::max(power, 0.0)) / kWindow;
}

double Rms(const std::vector<float>& mono, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to && i < mono.size(); ++i) sum += double(mono[i]) * mono[i];
  return to > from ? std::sqrt(sum / double(to - from)) : 0;
}

}  // namespace

// Mono samples of a raw float32 stereo file, and the peak of either channel.
std::vector<float> ReadMono(std::vector<char>& bytes, float& peak) {
  const size_t frames = bytes.size() / (2 * sizeof(float));
  std::vector<float> mono(frames);
  peak = 0;
  for (size_t i = 0; i < frames; ++i) {
    float l, r;
    std::memcpy(&l, &bytes[i * 8], 4);
    std::memcpy(&r, &bytes[i * 8 + 4], 4);
    mono[i] = 0.5f * (l + r);
    peak = std::max({peak, std::fabs(l), std::fabs(r)});
  }
  return mono;
}

int CheckPause(const char* path) {
  std::ifstream raw(path, std::ios::binary);
  if (!raw) {
    std::fprintf(stderr, "race_audio_check: cannot read %s\n", path);
    return 2;
  }
  std::vector<char> bytes((std::istreambuf_iterator<char>(raw)), std::istreambuf_iterator<char>());
  float peak = 0;
  const std::vector<float> mono = ReadMono(bytes, peak);
  // The longest run of exact zeros after the first sound: a paused mixer writes nothing else.
  size_t first = 0;
  while (first < mono.size() && mono[first] == 0.0f) ++first;
  size_t bestStart = 0, bestLength = 0;
  for (size_t i = first; i < mono.size();) {
    if (mono[i] != 0.0f) {
      ++i;
      continue;
    }
    size_t j = i;
    while (j < mono.size() && mono[j] == 0.0f) ++j;
    if (j - i > bestLength) bestStart = i, bestLength = j - i;
    i = j;
  }
  const double before = Rms(mono, bestStart > kRate / 2 ? bestStart - kRate / 2 : 0, bestStart);
  const double after = Rms(mono, bestStart + bestLength, bestStart + bestLength + kRate / 2);
  nlohmann::ordered_json out = {{"seconds", double(mono.size()) / kRate},
                                {"pause_at", double(bestStart) / kRate},
                                {"pause_seconds", double(bestLength) / kRate},
                                {"rms_before", before},
                                {"rms_after", after}};
  std::puts(out.dump().c_str());
  return bestLength >= size_t(kRate) && before > 0.01 && after > 0.01 ? 0 : 1;
}

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--pause") return CheckPause(argv[2]);
  if (argc != 3) {
    std::fprintf(stderr, "usage: race_audio_check RAW SUMMARY.json | race_audio_check --pause RAW\n");
    return 2;
  }
  std::ifstream raw(argv[1], std::ios::binary);
  std::ifstream summaryFile(argv[2]);
  if (!raw || !summaryFile) {
    std::fprintf(stderr, "race_audio_check: cannot read %s or %s\n", argv[1], argv[2]);
    return 2;
  }
  std::vector<char> bytes((std::istreambuf_iterator<char>(raw)), std::istreambuf_iterator<char>());
  const nlohmann::json summary = nlohmann::json::parse(summaryFile, nullptr, false);
  if (summary.is_discarded() || !summary.contains("countdown") || !summary.contains("frames")) {
    std::fprintf(stderr, "race_audio_check: %s is not a race summary\n", argv[2]);
    return 2;
  }
  float peak = 0;
  const std::vector<float> mono = ReadMono(bytes, peak);
  const size_t frames = mono.size();

  nlohmann::ordered_json out;
  std::vector<std::string> faults;
  const double seconds = double(frames) / kRate;
  const double runSeconds = summary["frames"].get<double>() * kFrame;
  out["seconds"] = seconds;
  out["run_seconds"] = runSeconds;
  if (std::fabs(seconds - runSeconds) > 0.25) faults.push_back("the recording is not as long as the run");
  out["peak"] = peak;
  if (peak > 1.0f) faults.push_back("the sound passes full scale");
  const double rms = Rms(mono, 0, frames);
  out["rms"] = rms;
  if (rms < 0.01) faults.push_back("the race is silent");
  const double tail = Rms(mono, frames > kRate / 2 ? frames - kRate / 2 : 0, frames);
  out["last_half_second_rms"] = tail;
  if (tail > 0.003) faults.push_back("something still sounds at the end");

  // The digits beep at 660 Hz, the start banner at 1320 Hz (content/sound/effects.json).
  const auto& due = summary["countdown"];
  if (due.size() != 4) faults.push_back("the summary has no full countdown");
  out["countdown"] = nlohmann::ordered_json::array();
  for (size_t k = 0; k < due.size(); ++k) {
    const double t = due[k].get<double>();
    const double hz = k < 3 ? 660 : 1320;
    double onset = -1;
    // The first window where the beep's pitch stands well above its neighbours: a tone, not noise.
    for (size_t at = size_t(std::max(0.0, t - 0.1) * kRate); at + 2 * kWindow < frames && at < (t + 0.2) * kRate; at += 48) {
      const double a = ToneAmplitude(mono, at, hz);
      const double beside = std::max(ToneAmplitude(mono, at, hz * 0.85), ToneAmplitude(mono, at, hz * 1.15));
      if (a > 0.04 && a > 3 * beside) {
        // The amplitude grows with the share of the window the tone fills; a window wholly inside
        // the beep gives the full amplitude.
        const double full = ToneAmplitude(mono, at + kWindow, hz);
        const double filled = full > 0 ? std::min(1.0, a / full) : 1.0;
        onset = (double(at) + kWindow * (1 - filled)) / kRate;
        break;
      }
    }
    out["countdown"].push_back({{"due", t}, {"heard", onset}});
    if (onset < 0 || std::fabs(onset - t) > kFrame)
      faults.push_back("beep " + std::to_string(k + 1) + " due at " + std::to_string(t) + " s was heard at " +
                       std::to_string(onset) + " s");
  }
  out["faults"] = faults;
  std::puts(out.dump().c_str());
  return faults.empty() ? 0 : 1;
}
