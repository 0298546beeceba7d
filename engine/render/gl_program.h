#pragma once
// A linked GL program from one shader source pair written to the common subset of GLSL 330 and
// GLSL ES 300; the version line (and ES precision) is prepended to match the context.
// Linked programs may be kept between starts as the driver's own binaries (SetCacheDirectory): a
// program found there is loaded, not compiled. Where every program is, the shader compiler is
// never started, and Mesa's builds its library of built-in functions (about 6 MiB, held for as
// long as the context lives) at its first compile.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  /// Compiles and links (or loads the kept binary of the same sources on the same driver); on
  /// failure logs the compiler's words under `name` and returns false.
  bool Build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource, bool es);
  /// The uniform's location, -1 when the program has none of that name.
  int Uniform(const char* name) const;
  unsigned Id() const { return id_; }
  void Use() const;
  /// The last Build loaded a kept binary instead of compiling.
  bool Loaded() const { return loaded_; }

  /// The lines every shader starts with on this context.
  static std::string Header(bool es);

  /// Where linked programs are kept between starts (none, the default: nothing is kept). For the
  /// programs built after it on this thread's context; a binary the driver refuses (another
  /// driver, another version) is compiled again and replaced.
  static void SetCacheDirectory(std::filesystem::path directory);

 private:
  bool Load(const std::filesystem::path& file, const std::string& key);
  void Save(const std::filesystem::path& file, const std::string& key) const;
  unsigned id_ = 0;
  bool loaded_ = false;
};

}  // namespace engine
