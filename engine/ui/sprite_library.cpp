/*
 * Resolves sprite names to a kind, a file and a native size. Find first splits off builtin names,
 * which need no disk access, and sends the others through FileOf for a path and PngSize for a
 * size. Sizes sit in one cache shared by all callers, and a name that fails any step yields
 * nullopt after a warning.
 */
#include "engine/ui/sprite_library.h"

#include <array>
#include <charconv>
#include <fstream>
#include <map>

#include "engine/core/log.h"
#include "engine/resources/content.h"

namespace engine {
namespace {

// The count must match the list: a spare slot would be an empty name and make the bare prefix a
// known builtin.
constexpr std::array<std::string_view, 11> kShapes = {"square", "circle", "ring", "rounded", "star", "glow",
                                                      "triangle", "check", "cross", "arrow", "heart"};

// Width and height from a PNG's IHDR chunk, which every PNG must carry first.
std::optional<glm::vec2> PngSize(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // 24 bytes reach just past the height: signature 0-7, chunk length 8-11, type 12-15, width
  // 16-19, height 20-23.
  unsigned char head[24] = {};
  if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return std::nullopt;
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  for (int i = 0; i < 8; ++i)
    if (head[i] != kSignature[i]) return std::nullopt;
  if (head[12] != 'I' || head[13] != 'H' || head[14] != 'D' || head[15] != 'R') return std::nullopt;
  // PNG integers are big-endian: bytes 00 00 02 80 give 2 * 256 + 128 = 640.
  auto be32 = [&](int at) {
    return (uint32_t{head[at]} << 24) | (uint32_t{head[at + 1]} << 16) | (uint32_t{head[at + 2]} << 8) | head[at + 3];
  };
  return glm::vec2(static_cast<float>(be32(16)), static_cast<float>(be32(20)));
}

}  // namespace

std::optional<int> SpriteLibrary::FlagIndex(std::string_view name) {
  if (name.substr(0, kFlagPrefix.size()) != kFlagPrefix) return std::nullopt;
  const std::string_view digits = name.substr(kFlagPrefix.size());
  int n = -1;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  // The whole tail must be a number in range: "7" gives 7, while "7x" stops early and "12" is past
  // the last flag.
  if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || n < 0 || n >= kFlagCount)
    return std::nullopt;
  return n;
}

bool SpriteLibrary::IsKnownBuiltin(std::string_view name) {
  if (!IsBuiltin(name)) return false;
  if (FlagIndex(name)) return true;
  const std::string_view shape = name.substr(kBuiltinPrefix.size());
  for (std::string_view s : kShapes)
    if (s == shape) return true;
  return false;
}

std::optional<std::filesystem::path> SpriteLibrary::FileOf(const Content& content, std::string_view name) {
  if (name.empty() || IsBuiltin(name)) return std::nullopt;
  std::string resource = "sprites/";
  resource.append(name).append(".png");
  return content.PathOf(resource);
}

std::optional<SpriteInfo> SpriteLibrary::Find(const Content& content, std::string_view name) {
  if (IsBuiltin(name)) {
    if (!IsKnownBuiltin(name)) {
      Log::Warning("Sprite '" + std::string(name) + "': no such builtin sprite");
      return std::nullopt;
    }
    return SpriteInfo{.builtin = true, .nativeSize = FlagIndex(name) ? kFlagSize : kBuiltinSize};
  }
  const auto file = FileOf(content, name);
  if (!file) {
    Log::Warning("Sprite '" + std::string(name) + "': not a sprite name under the content root");
    return std::nullopt;
  }
  // Sizes are read once per file; sprites are looked up at set-up, not every frame.
  static std::map<std::filesystem::path, glm::vec2> cache;
  auto it = cache.find(*file);
  if (it == cache.end()) {
    const auto size = PngSize(*file);
    if (!size) {
      Log::Warning("Sprite '" + std::string(name) + "': " + file->string() + " is missing or not a PNG");
      return std::nullopt;
    }
    // Only successes are cached, so a missing file is tried and warned about on each call, while a
    // known size stays for the whole run.
    it = cache.emplace(*file, *size).first;
  }
  return SpriteInfo{.builtin = false, .file = *file, .nativeSize = it->second};
}

}  // namespace engine
