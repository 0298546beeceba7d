/*
 * Turns command-line arguments into a PlatformOptions, stopping with an error at the first bad
 * one, and supplies the usage text and the seed for runs without --seed. The argc/argv overload
 * drops the program name and hands over to the span overload, which walks the arguments once, a
 * repeated option overwriting its earlier value. Numbers and sizes go through helpers that accept
 * a text only as a whole.
 */
#include "engine/platform/platform_options.h"

#include <charconv>
#include <chrono>
#include <random>
#include <vector>

#include "engine/core/number_text.h"

namespace engine {
namespace {

template <class T>
bool ParseNumber(std::string_view text, T& out) {
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // from_chars stops at the first character it can't use, so "12abc" parses as 12 with end at the
  // 'a'; comparing end with the text's end rejects it.
  return ec == std::errc() && end == text.data() + text.size();
}
// Reals through number_text: the browser build's C++ library has from_chars for integers only.
bool ParseNumber(std::string_view text, float& out) {
  double v = 0;
  if (!ParseReal(text, v)) return false;
  out = static_cast<float>(v);
  return true;
}

// "WxH" with both sides positive and no larger than any real screen.
bool ParseSize(std::string_view text, int& w, int& h) {
  // Splits at the first x only: "540x960x2" gives "540" and "960x2", and the second half then
  // fails in ParseNumber.
  const size_t x = text.find_first_of("xX");
  if (x == std::string_view::npos) return false;
  if (!ParseNumber(text.substr(0, x), w) || !ParseNumber(text.substr(x + 1), h)) return false;
  return w > 0 && h > 0 && w <= 16384 && h <= 16384;
}

}  // namespace

Result<PlatformOptions> ParsePlatformOptions(std::span<const std::string_view> args) {
  using R = Result<PlatformOptions>;
  PlatformOptions o;
  bool framesGiven = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view a = args[i];
    // Advances the loop's own i, so the next pass starts after the value; false when the option is
    // the last argument.
    auto value = [&](std::string_view& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string_view v;
    if (a == "--window") {
      if (!value(v)) return R::Failure("--window needs a size such as 540x960");
      if (!ParseSize(v, o.windowWidth, o.windowHeight))
        return R::Failure("--window: '" + std::string(v) + "' is not a size such as 540x960");
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--screenshot") {
      if (!value(v) || v.empty()) return R::Failure("--screenshot needs a file path");
      o.screenshotPath = std::string(v);
    } else if (a == "--frames") {
      if (!value(v)) return R::Failure("--frames needs a count");
      if (!ParseNumber(v, o.frames) || o.frames < 1)
        return R::Failure("--frames: '" + std::string(v) + "' is not a positive count");
      framesGiven = true;
    } else if (a == "--fps") {
      if (!value(v)) return R::Failure("--fps needs a count");
      if (!ParseNumber(v, o.fps) || o.fps < 1 || o.fps > 1000)
        return R::Failure("--fps: '" + std::string(v) + "' is not a frame rate from 1 to 1000");
    } else if (a == "--seed") {
      if (!value(v)) return R::Failure("--seed needs a number");
      uint64_t seed = 0;
      if (!ParseNumber(v, seed)) return R::Failure("--seed: '" + std::string(v) + "' is not a number");
      o.seed = seed;
    } else if (a == "--world-scale") {
      if (!value(v)) return R::Failure("--world-scale needs a fraction such as 0.5");
      // Written as a negated range so that a NaN, which fails both comparisons, is refused too.
      // The automatic scale 0 can't be asked for; it comes from leaving the option out.
      if (!ParseNumber(v, o.worldScale) || !(o.worldScale >= 0.25f && o.worldScale <= 1.0f))
        return R::Failure("--world-scale: '" + std::string(v) + "' is not a fraction from 0.25 to 1");
    } else if (a == "--demo") {
      o.demo = true;
    } else if (a == "--help" || a == "-h") {
      // Parsing goes on after this, so a bad argument further along still returns a failure
      // instead of the help flag.
      o.help = true;
    } else {
      return R::Failure("unknown option '" + std::string(a) + "'");
    }
  }
  // Decided after the loop so that --screenshot and --frames work in either order. Left at 0 the
  // run would have no last frame, and the picture is written on that one.
  if (!o.screenshotPath.empty() && !framesGiven) o.frames = 1;
  return R::Success(std::move(o));
}

Result<PlatformOptions> ParsePlatformOptions(int argc, const char* const* argv) {
  std::vector<std::string_view> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return ParsePlatformOptions(args);
}

uint64_t EntropySeed() {
  uint64_t seed = 0;
  try {
    std::random_device device;
    // Two 32-bit draws fill the upper and lower halves. If either throws, seed is still 0 and the
    // clock below supplies all of it.
    seed = (static_cast<uint64_t>(device()) << 32) ^ device();
  } catch (const std::exception&) {
    // No entropy device: the clock alone still differs from run to run.
  }
  seed ^= static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
  // Zero is replaced by 1, so callers never receive 0 from here.
  return seed == 0 ? 1 : seed;
}

std::string PlatformUsage(std::string_view program) {
  std::string u = "usage: " + std::string(program) + " [options]\n";
  u += "  --window WxH        window size in points (default 540x960)\n";
  u += "  --fullscreen        use the whole screen\n";
  u += "  --screenshot PATH   write a PNG of the last frame and exit (frames run at 1/60 s)\n";
  u += "  --frames N          run N frames, then exit\n";
  u += "  --fps N             draw at most N frames a second (the game itself runs 60 a second;\n";
  // Ranges and defaults in this text are typed by hand; keep them in step with the checks in
  // ParsePlatformOptions.
  u += "                      with --frames each frame counts 1/N s)\n";
  u += "  --seed S            seed of the random source (default: a fresh one each run)\n";
  u += "  --world-scale F     draw the world at F (0.25..1) of the window's resolution\n";
  u += "                      (default: 0.5 on software GL, 1 on a GPU; text stays sharp)\n";
  u += "  --demo              show the renderer's demo scene\n";
  return u;
}

}  // namespace engine
