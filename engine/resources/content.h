#pragma once
// Read-only text resources by name from the content root, JSON records, and a file write for
// development tools. A missing or malformed resource is an error naming the resource and the fault.
//
// Names are paths relative to the root with '/' separators ("strokes/7.json", "levels/level1.json");
// names that would leave the root ("..", absolute paths) are refused.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

/// A value or the reason there is none.
template <class T>
struct Result {
  std::optional<T> value;
  std::string error;  // names the resource and what is wrong; empty on success

  bool Ok() const { return value.has_value(); }
  explicit operator bool() const { return Ok(); }
  T& operator*() { return *value; }
  const T& operator*() const { return *value; }
  T* operator->() { return &*value; }
  const T* operator->() const { return &*value; }
  static Result Success(T v) { return {std::move(v), {}}; }
  static Result Failure(std::string why) { return {std::nullopt, std::move(why)}; }
};

class Content {
 public:
  /// A content root at `root`.
  explicit Content(std::filesystem::path root);
  /// The root the game uses: $INKRACE_CONTENT if set, else content/ next to the executable, else
  /// the source tree's content/ (development builds).
  static std::filesystem::path DefaultRoot();

  const std::filesystem::path& Root() const { return root_; }
  bool Exists(std::string_view name) const;
  Result<std::string> ReadText(std::string_view name) const;
  /// Parses the resource as JSON; errors name the resource and the parser's position.
  Result<nlohmann::json> ReadJson(std::string_view name) const;
  /// Development tools only: writes a file under the root (creating folders). Empty string on success.
  std::string WriteText(std::string_view name, std::string_view text) const;
  /// Compact JSON text (no spaces), as the stored records use.
  static std::string ToCompactJson(const nlohmann::json& value);
  /// The full path of a resource, or nullopt when the name leaves the root.
  std::optional<std::filesystem::path> PathOf(std::string_view name) const;

 private:
  std::filesystem::path root_;
};

}  // namespace engine
