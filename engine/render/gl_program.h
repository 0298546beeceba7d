#pragma once
// A linked GL program from one shader source pair written to the common subset of GLSL 330 and
// GLSL ES 300; the version line (and ES precision) is prepended to match the context.
#include <string>
#include <string_view>

namespace engine {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  /// Compiles and links; on failure logs the compiler's words under `name` and returns false.
  bool Build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource, bool es);
  /// The uniform's location, -1 when the program has none of that name.
  int Uniform(const char* name) const;
  unsigned Id() const { return id_; }
  void Use() const;

  /// The lines every shader starts with on this context.
  static std::string Header(bool es);

 private:
  unsigned id_ = 0;
};

}  // namespace engine
