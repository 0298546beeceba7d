#pragma once
// Materials: a colour, an optional texture, and named float parameters read by their shader
// (for example "_Transparency"). Shared between renderers; a copy of a component keeps sharing
// the same material, as editor-made materials are shared.
#include <map>
#include <memory>
#include <string>

#include <glm/vec4.hpp>

namespace engine {

enum class MaterialShader {
  Lit,       ///< one directional light plus ambient
  Unlit,     ///< flat colour (sprites, effects)
};

class Material {
 public:
  glm::vec4 color{1, 1, 1, 1};
  MaterialShader shader = MaterialShader::Lit;
  /// Name of a texture resource under content/ (a PNG), empty for none.
  std::string texture;
  /// Drawn after opaque meshes, blended, without depth writes.
  bool transparent = false;
  /// Light-independent colour added on top (glow).
  glm::vec4 emission{0, 0, 0, 0};

  float GetFloat(const std::string& name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
  }
  void SetFloat(const std::string& name, float value) { floats_[name] = value; }
  bool HasFloat(const std::string& name) const { return floats_.count(name) != 0; }
  const std::map<std::string, float>& Floats() const { return floats_; }

 private:
  std::map<std::string, float> floats_;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
