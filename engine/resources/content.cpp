/*
 * Maps resource names to paths under one root folder and reads or writes the files there. PathOf
 * is the gate: Exists, ReadText and WriteText ask it before they touch the disk, and ReadJson goes
 * through ReadText. The readers hand back a Result, while WriteText hands back an error text. The
 * root path is the only state, so no call depends on an earlier one.
 */
#include "engine/resources/content.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include <unistd.h>

#include "engine/resources/json_text.h"

namespace engine {

namespace fs = std::filesystem;

Content::Content(fs::path root) : root_(std::move(root)) {}

fs::path Content::DefaultRoot() {
  // An empty variable counts as unset. A set one wins unchecked, even if no such folder exists,
  // while the folder beside the executable must exist to be chosen.
  if (const char* env = std::getenv("INKRACE_CONTENT"); env && *env) return fs::path(env);
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const fs::path beside = exe.parent_path() / "content";
    if (fs::is_directory(beside, ec)) return beside;
  }
#ifdef __EMSCRIPTEN__
  // The browser build packs content/ into the page's data file, mounted at /content.
  if (fs::is_directory("/content", ec)) return fs::path("/content");
#endif
#ifdef INKRACE_SOURCE_CONTENT
  return fs::path(INKRACE_SOURCE_CONTENT);
#else
  return fs::path("content");
#endif
}

// Compares whole parts, so "a..b.json" passes, while "levels/../x.json" is refused although it
// would stay under the root.
std::optional<fs::path> Content::PathOf(std::string_view name) const {
  if (name.empty()) return std::nullopt;
  const fs::path rel(name);
  // Joining an absolute path with operator/ would drop root_ altogether, so such a name has to be
  // refused before the join below.
  if (rel.is_absolute() || rel.has_root_name()) return std::nullopt;
  for (const auto& part : rel)
    if (part == "..") return std::nullopt;
  return root_ / rel;
}

bool Content::Exists(std::string_view name) const {
  auto p = PathOf(name);
  std::error_code ec;
  return p && fs::is_regular_file(*p, ec);
}

Result<std::string> Content::ReadText(std::string_view name) const {
  auto p = PathOf(name);
  if (!p) return Result<std::string>::Failure("resource \"" + std::string(name) + "\": not a name inside the content root");
  std::error_code ec;
  // A folder opens as a stream that reads as empty; it must not pass for an empty resource.
  std::ifstream in;
  if (fs::is_regular_file(*p, ec)) in.open(*p, std::ios::binary);
  if (!in.is_open()) return Result<std::string>::Failure("resource \"" + std::string(name) + "\": not found under " + root_.string());
  // A file of exactly 16 MiB still passes. When the size cannot be read the check is skipped, and
  // ParseJsonText applies the same limit again for ReadJson.
  if (const auto size = fs::file_size(*p, ec); !ec && size > kMaxJsonBytes)
    return Result<std::string>::Failure("resource \"" + std::string(name) + "\": larger than " +
                                        std::to_string(kMaxJsonBytes >> 20) + " MiB");
  std::ostringstream ss;
  ss << in.rdbuf();
  // An empty file sets the fail bit on ss, not the bad bit on in, so it succeeds with an empty
  // string.
  if (in.bad()) return Result<std::string>::Failure("resource \"" + std::string(name) + "\": read failed");
  return Result<std::string>::Success(ss.str());
}

Result<nlohmann::json> Content::ReadJson(std::string_view name) const {
  auto text = ReadText(name);
  if (!text) return Result<nlohmann::json>::Failure(text.error);
  nlohmann::json json;
  std::string error;
  if (!ParseJsonText(*text, json, error))
    return Result<nlohmann::json>::Failure("resource \"" + std::string(name) + "\": " + error);
  return Result<nlohmann::json>::Success(std::move(json));
}

std::string Content::WriteText(std::string_view name, std::string_view text) const {
  auto p = PathOf(name);
  if (!p) return "resource \"" + std::string(name) + "\": not a name inside the content root";
  std::error_code ec;
  fs::create_directories(p->parent_path(), ec);
  if (ec) return "resource \"" + std::string(name) + "\": cannot create folder: " + ec.message();
  // The temporary file sits in the target's own folder, which keeps the rename within one
  // directory: "levels/a.json" is written as "levels/a.json.tmp" first.
  const fs::path tmp = p->string() + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return "resource \"" + std::string(name) + "\": cannot write " + tmp.string();
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out) return "resource \"" + std::string(name) + "\": write failed";
  }
  // The stream was closed at the end of the block above, so its buffer has been handed over before
  // the file takes its final name.
  fs::rename(tmp, *p, ec);
  if (ec) return "resource \"" + std::string(name) + "\": cannot replace: " + ec.message();
  return {};
}

std::string Content::ToCompactJson(const nlohmann::json& value) { return value.dump(); }

}  // namespace engine
