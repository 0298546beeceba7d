/*
 * Turns command-line arguments into a SimOptions, loads the stroke files they name, and holds the
 * help text. Parsing is one pass from left to right in which an option that takes a value reads it
 * from the next argument. The first bad argument ends the pass with a message in the result's
 * error. Stroke files are read and decoded during that pass, so a bad file is reported before any
 * race starts. Rules that involve several options are checked only after the pass, when their
 * order no longer matters.
 */
#include "app/sim/sim_options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/number_text.h"
#include "engine/time/clock.h"

namespace inkrace_sim {
namespace {

// Succeeds only when the number uses up the whole text: "12" passes, while "12x" stops at the x
// and fails. A value too large for T also fails, as does "-1" for an unsigned T. Since "12x" still
// writes 12, out means nothing after a false return.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  const auto r = std::from_chars(text.data(), end, out);
  return r.ec == std::errc() && r.ptr == end;
}
// For a double this non-template overload wins over the template, so both kinds of number are
// parsed through one name.
bool ParseNumber(std::string_view text, double& out) { return engine::ParseReal(text, out); }

// Takes a plain number or a fraction: "1/60" gives about 0.0167. The sign is not checked here, so
// each caller applies its own range.
bool ParseSeconds(std::string_view text, double& out) {
  // from_chars for doubles also takes "1e-2"; fractions like 1/60 are common for frame times.
  if (auto slash = text.find('/'); slash != std::string_view::npos) {
    double a = 0, b = 0;
    if (!ParseNumber(text.substr(0, slash), a) || !ParseNumber(text.substr(slash + 1), b) || b == 0) return false;
    out = a / b;
    // Two finite parts can still overflow when divided, as 1e308/1e-10 does, so the quotient is
    // tested too.
    return std::isfinite(out);
  }
  return ParseNumber(text, out) && std::isfinite(out);
}

}  // namespace

engine::Result<CarPos> ReadStrokeFile(const std::string& path) {
  using R = engine::Result<CarPos>;
  // With an error_code the folder test reports trouble by returning false instead of throwing; a
  // missing path then falls through to the open below.
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return R::Failure("stroke file \"" + path + "\" is a folder, not a file");
  std::ifstream in(path, std::ios::binary);
  if (!in) return R::Failure("cannot read stroke file \"" + path + "\"");
  // Read by the block up to the cap: a device such as /dev/zero never ends on its own.
  std::string text;
  char block[1 << 14];
  // The last, shorter block makes read() fail but still leaves bytes in gcount(), so the second
  // test keeps that tail. The next read gets nothing and ends the loop.
  while (in.read(block, sizeof block) || in.gcount() > 0) {
    text.append(block, static_cast<size_t>(in.gcount()));
    // Tested after each append, so the text never exceeds the cap by more than one block.
    if (text.size() > kMaxStrokeFileBytes)
      return R::Failure("stroke file \"" + path + "\" is larger than " + std::to_string(kMaxStrokeFileBytes >> 20) + " MiB");
  }
  // Reaching the end sets the eof and fail bits as a matter of course; only bad() marks a real
  // read error.
  if (in.bad()) return R::Failure("cannot read stroke file \"" + path + "\"");
  auto stroke = CarPos::FromJson(text, path);
  if (!stroke) return stroke;
  if (stroke->pos.empty()) return R::Failure("stroke file \"" + path + "\" has no points");
  return stroke;
}

// Expects the arguments without the program name, since even the first is matched as an option.
// When an option is repeated the last value wins, except that each --redraw adds an entry.
SimParse ParseSimOptions(std::span<const std::string_view> args) {
  SimParse p;
  SimOptions& o = p.options;
  // Returns a copy of p that still holds the options read so far, so a caller must look at error
  // before using them.
  auto fail = [&](std::string why) {
    p.error = std::move(why);
    return p;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view a = args[i];
    const bool hasValue = i + 1 < args.size();
    const std::string_view v = hasValue ? args[i + 1] : std::string_view();
    auto need = [&](std::string_view what) { return std::string(a) + " needs " + std::string(what); };

    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--tutorial") {
      o.tutorial = true;
    } else if (a == "--opponent-only") {
      o.opponentOnly = true;
    } else if (a == "--audio") {
      o.audio = true;
    } else if (a == "--level") {
      int n = 0;
      if (!hasValue || !ParseNumber(v, n) || n < 0) return fail(need("a level index of 0 or more"));
      o.level = n;
      // Steps over the value, which would otherwise be read as the next option.
      ++i;
    } else if (a == "--seed") {
      uint64_t s = 0;
      if (!hasValue || !ParseNumber(v, s)) return fail(need("a whole number"));
      o.seed = s;
      ++i;
    } else if (a == "--dt") {
      double dt = 0;
      if (!hasValue || !ParseSeconds(v, dt) || dt <= 0 || dt > engine::Clock::kMaxFrameTime)
        return fail(need("a frame time in seconds, above 0 and at most 1/3"));
      o.dt = dt;
      ++i;
    } else if (a == "--max-seconds") {
      double t = 0;
      if (!hasValue || !ParseSeconds(v, t) || t <= 0) return fail(need("a number of game seconds above 0"));
      o.maxSeconds = t;
      ++i;
    } else if (a == "--stroke") {
      if (!hasValue || v.empty()) return fail(need("a stroke file"));
      auto stroke = ReadStrokeFile(std::string(v));
      if (!stroke) return fail(stroke.error);
      o.stroke = std::move(*stroke);
      o.strokeFile = v;
      ++i;
    } else if (a == "--redraw") {
      // Splits at the first colon, so the file name may contain more: "2.5:a:b" means 2.5 seconds
      // and file "a:b".
      const size_t colon = v.find(':');
      double t = 0;
      if (!hasValue || colon == std::string_view::npos || !ParseSeconds(v.substr(0, colon), t) || t < 0 ||
          colon + 1 >= v.size())
        return fail(need("TIME:FILE (game seconds from the race start, then a stroke file)"));
      auto stroke = ReadStrokeFile(std::string(v.substr(colon + 1)));
      if (!stroke) return fail(stroke.error);
      o.redraws.push_back({t, std::string(v.substr(colon + 1)), std::move(*stroke)});
      ++i;
    } else if (a == "--answer-stuck") {
      if (!hasValue || v.empty()) return fail(need("a stroke file"));
      auto stroke = ReadStrokeFile(std::string(v));
      if (!stroke) return fail(stroke.error);
      o.answerStuck = std::move(*stroke);
      o.answerStuckFile = v;
      ++i;
    } else if (a == "--preset") {
      int n = 0;
      if (!hasValue || !ParseNumber(v, n) || n < 1 || n > 8) return fail(need("a ready-made car number from 1 to 8"));
      o.preset = n;
      ++i;
    } else if (a == "--save") {
      if (!hasValue || v.empty()) return fail(need("a folder"));
      o.saveDir = v;
      ++i;
    } else if (a == "--trace") {
      if (!hasValue || v.empty()) return fail(need("a file"));
      o.traceFile = v;
      ++i;
    } else {
      return fail("unknown argument \"" + std::string(a) + "\" (see --help)");
    }
  }
  // Help skips the combination checks, or a lone --help would be refused for having nothing to
  // race with. Bad arguments anywhere on the line still fail first.
  if (o.help) return p;
  // Tests whether a level was given, not its value, so --level 0 conflicts as well.
  if (o.tutorial && o.level) return fail("--tutorial and --level exclude each other");
  if (o.opponentOnly && (o.stroke || o.preset || !o.redraws.empty() || o.answerStuck))
    return fail("--opponent-only races the opponent alone: no --stroke, --preset, --redraw or --answer-stuck");
  if (o.opponentOnly && o.tutorial) return fail("--opponent-only: the tutorial has no opponent");
  if (o.stroke && o.preset) return fail("--stroke and --preset exclude each other (a preset is the player's shape)");
  if (!o.stroke && !o.preset && !o.opponentOnly) return fail("nothing to race with: give --stroke FILE, --preset P or --opponent-only");
  // Puts the redraws in time order; equal times keep their command-line order, so 5:a 2:b 5:c
  // becomes b, a, c.
  std::stable_sort(o.redraws.begin(), o.redraws.end(), [](const Redraw& x, const Redraw& y) { return x.time < y.time; });
  return p;
}

// The limits and defaults here are plain text, so a change to a check in ParseSimOptions, such as
// the 1 to 8 of --preset, must be repeated by hand.
std::string SimUsage() {
  return "usage: inkrace-sim [options]\n"
         "Plays one race of the level scene headless and prints its summary as one JSON object.\n"
         "  --level N            race level index N (0 = the first level) with the saved counters as the\n"
         "                       game holds them there: the fifth level of a room has no opponent\n"
         "  --tutorial           leave \"learn\" absent: the tutorial race (on a fresh store)\n"
         "  --seed S             seed of the random source (default 1)\n"
         "  --dt T               drawn frame time in seconds, e.g. 0.01 or 1/60 (default 1/60); the\n"
         "                       game runs 60 logic frames a second of real time whatever it is\n"
         "  --max-seconds T      stop after T seconds of game time (default 180)\n"
         "  --stroke FILE        the player's stroke, drawn with the pointer when \"Draw!\" shows\n"
         "  --redraw T:FILE      draw FILE again T game seconds after the race start (repeatable)\n"
         "  --preset P           race ready-made car P (1..8) instead of a stroke\n"
         "  --answer-stuck FILE  answer the stuck car's help: when \"Draw again!\" shows, draw FILE (once\n"
         "                       each time the car gets stuck); when the checkpoint button shows, press it\n"
         "  --opponent-only      the opponent races alone (the player neither draws nor is waited for);\n"
         "                       on a level without an opponent nothing races and the summary says \"solo\"\n"
         "  --save DIR           keep the store in DIR/save.db and the best times and ghosts beside it;\n"
         "                       a later run races beside the ghost stored there (default: a fresh\n"
         "                       temporary folder)\n"
         "  --trace FILE         write both cars' poses every logic frame to FILE (hexadecimal floats)\n"
         "  --audio              play the sound on SDL's output, paced by it (SDL_AUDIODRIVER=disk and\n"
         "                       SDL_DISKAUDIOFILE=PATH record raw float32 stereo at 48 kHz); 2 s more after the end\n"
         "exit status: 0 a race was run (finished or not), 1 the scene could not be played (a level that\n"
         "does not load), 2 bad arguments or files, or a --save folder another copy of the game is using\n";
}

}  // namespace inkrace_sim
