#pragma once
// Sprites by name. Game code keeps a sprite as a plain string (copying "flag"'s sprite to "flag2"
// is copying a string); the renderer turns the name into a texture.
//
// Name scheme:
//   "builtin/<shape>"   drawn procedurally by the renderer, white on transparent, tinted by the
//                       widget's colour. Shapes: square, circle, ring, rounded (a rounded square),
//                       star, glow (soft radial falloff, for particles), triangle, check, cross,
//                       arrow (pointing right), heart, and "builtin/flag/<n>" for n in 0..kFlagCount-1
//                       (opponent flags; coloured, tint multiplies them).
//   "<path>"            a PNG under content/sprites/: "coins/coin" is content/sprites/coins/coin.png.
//   ""                  no sprite: a plain rectangle of the widget's colour.
// An unknown name draws as a plain rectangle and is reported once by the renderer.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

namespace engine {

class Content;

struct SpriteInfo {
  /// True for procedural sprites (no file).
  bool builtin = false;
  /// The PNG file for file sprites.
  std::filesystem::path file;
  /// Native size in pixels: the PNG's size, or the builtin's nominal size.
  glm::vec2 nativeSize{0, 0};
};

class SpriteLibrary {
 public:
  static constexpr std::string_view kBuiltinPrefix = "builtin/";
  static constexpr std::string_view kFlagPrefix = "builtin/flag/";
  /// Number of procedural flags ("builtin/flag/0" … ).
  static constexpr int kFlagCount = 12;
  /// Nominal size of procedural shapes and flags, pixels.
  static constexpr glm::vec2 kBuiltinSize{128, 128};
  static constexpr glm::vec2 kFlagSize{120, 80};

  /// True when `name` starts with "builtin/".
  static bool IsBuiltin(std::string_view name) { return name.substr(0, kBuiltinPrefix.size()) == kBuiltinPrefix; }
  /// True for the procedural names listed above.
  static bool IsKnownBuiltin(std::string_view name);
  /// "builtin/flag/<n>" gives n; anything else gives nullopt.
  static std::optional<int> FlagIndex(std::string_view name);
  /// The file a non-builtin name stands for: content root / "sprites" / (name + ".png").
  /// nullopt for builtin or empty names and for names that would leave the content root.
  static std::optional<std::filesystem::path> FileOf(const Content& content, std::string_view name);
  /// What `name` is and its native size; nullopt (and a log line naming the sprite) when it is
  /// neither a known builtin nor a readable PNG. PNG sizes are read from the file header and cached.
  static std::optional<SpriteInfo> Find(const Content& content, std::string_view name);
};

}  // namespace engine
