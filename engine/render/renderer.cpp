#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <stb_image.h>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/start_trace.h"
#include "engine/fx/background_gradient.h"
#include "engine/fx/camera.h"
#include "engine/fx/light.h"
#include "engine/fx/particle_effect.h"
#include "engine/geometry/mesh_renderer.h"
#include "engine/render/canvas_cover.h"
#include "engine/render/font_atlas.h"
#include "engine/render/frame_keep.h"
#include "engine/render/closed_surface.h"
#include "engine/render/gl_info.h"
#include "engine/render/gl_program.h"
#include "engine/render/mesh_chunks.h"
#include "engine/render/mip_chain.h"
#include "engine/render/sky_pass.h"
#include "engine/render/sprite_raster.h"
#include "engine/render/ui_batch.h"
#include "engine/render/view_frustum.h"
#include "engine/render/world_target.h"
#include "engine/render/world_text.h"
#include "engine/resources/content.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/poly_line.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite_library.h"
#include "engine/ui/text_field.h"

namespace engine {
namespace {

// The mesh shaders light every pixel. Built with VERTEX_LIGHTING (on a software rasteriser,
// where every pixel costs CPU time) they light the vertices instead and leave a pixel only the
// interpolated colour, times the texture when built with TEXTURED as well. The world's big meshes
// are nearly flat, so the picture hardly changes.
const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
#ifdef VERTEX_LIGHTING
uniform vec4 uColor;
uniform vec4 uEmission;
uniform float uAlpha;
uniform float uLit;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
// What the texture is multiplied by, then what is added to it (untextured: their sum).
out vec4 vMultiply;
#ifdef TEXTURED
out vec3 vAdd;
out vec2 vUv;
#endif
#else
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
#endif
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  gl_Position = uViewProjection * world;
#ifdef VERTEX_LIGHTING
  vec3 multiply = uColor.rgb;
  vec3 add = uEmission.rgb * uEmission.a;
  if (uLit > 0.5) {
    vec3 n = normalize(uNormalMatrix * aNormal);
    vec3 toLight = -normalize(uLightDirection);
    vec3 toEye = normalize(uCameraPosition - world.xyz);
    // Sheets seen from behind light as if seen from the front.
    if (dot(n, toEye) < 0.0) n = -n;
    float diffuse = max(dot(n, toLight), 0.0);
    float specular = pow(max(dot(n, normalize(toLight + toEye)), 0.0), 40.0) * 0.35;
    float rim = pow(1.0 - max(dot(n, toEye), 0.0), 3.0) * 0.18;
    multiply *= uAmbient + uLightColor * diffuse;
    add += uLightColor * specular + rim * uAmbient;
  }
#ifdef TEXTURED
  vMultiply = vec4(multiply, uColor.a * uAlpha);
  vAdd = add;
  vUv = aUv;
#else
  vMultiply = vec4(multiply + add, uColor.a * uAlpha);
#endif
#else
  vWorld = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv;
#endif
}
)";

const char* kMeshFragment = R"(
layout(location = 0) out vec4 fragColor;
#ifdef VERTEX_LIGHTING
in vec4 vMultiply;
#ifdef TEXTURED
in vec3 vAdd;
in vec2 vUv;
uniform sampler2D uTexture;
#endif
void main() {
#ifdef TEXTURED
  vec4 t = texture(uTexture, vUv);
  fragColor = vec4(t.rgb * vMultiply.rgb + vAdd, t.a * vMultiply.a);
#else
  fragColor = vMultiply;
#endif
}
#else
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform vec4 uEmission;
uniform float uAlpha;
uniform float uLit;
uniform float uTextured;
uniform sampler2D uTexture;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
void main() {
  vec4 base = uColor;
  if (uTextured > 0.5) base *= texture(uTexture, vUv);
  vec3 rgb = base.rgb;
  if (uLit > 0.5) {
    vec3 n = normalize(vNormal);
    vec3 toLight = -normalize(uLightDirection);
    vec3 toEye = normalize(uCameraPosition - vWorld);
    // Sheets seen from behind light as if seen from the front.
    if (dot(n, toEye) < 0.0) n = -n;
    float diffuse = max(dot(n, toLight), 0.0);
    float specular = pow(max(dot(n, normalize(toLight + toEye)), 0.0), 40.0) * 0.35;
    float rim = pow(1.0 - max(dot(n, toEye), 0.0), 3.0) * 0.18;
    rgb = base.rgb * (uAmbient + uLightColor * diffuse) + uLightColor * specular + rim * uAmbient;
  }
  rgb += uEmission.rgb * uEmission.a;
  fragColor = vec4(rgb, base.a * uAlpha);
}
#endif
)";

const char* kParticleVertex = R"(
layout(location = 0) in vec3 iPosition;
layout(location = 1) in vec4 iColor;
layout(location = 2) in vec2 iSizeRotation;
uniform mat4 uView;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1)) - 0.5;
  float a = radians(iSizeRotation.y);
  vec2 turned = vec2(cos(a) * corner.x - sin(a) * corner.y, sin(a) * corner.x + cos(a) * corner.y);
  vec4 view = uView * vec4(iPosition, 1.0);
  view.xy += turned * iSizeRotation.x;
  gl_Position = uProjection * view;
  vUv = vec2(corner.x + 0.5, 0.5 - corner.y);
  vColor = iColor;
}
)";

const char* kParticleFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main() {
  vec4 c = texture(uTexture, vUv) * vColor;
  if (c.a <= 0.002) discard;
  fragColor = c;
}
)";

// What the renderer knows of a mesh: its box, from the first sight of each version on, and its
// buffers only once it is to be drawn. A mesh with a stand-in drawn in its place (DetailFor) is
// never uploaded itself, and buffers nobody drew for a while are let go while the box stays.
struct GpuMesh {
  std::weak_ptr<Mesh> owner;
  uint64_t version = ~uint64_t{0};  // of the mesh the box (and the buffers, when uploaded) came from
  Bounds bounds;
  bool uploaded = false;  // the buffers hold that version
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  GLenum indexType = GL_UNSIGNED_INT;  // 16-bit indices where the vertices fit
  uint32_t indexSize = 4;
  MeshChunks chunks;  // a long mesh's stretches, each drawn only when it may show
  bool closed = false;  // a solid: its back faces never show
  uint64_t lastSeen = 0;   // the last frame the mesh was met in the scene
  uint64_t lastDrawn = 0;  // the last frame its buffers were picked to draw with
  uint64_t upload = 0;  // which upload the buffers hold (every upload gets a new number)
  size_t bytes = 0;     // in the buffers
};

struct Texture {
  GLuint id = 0;
  glm::vec2 size{0};
  bool failed = false;
};

struct ParticleInstance {
  glm::vec3 position;
  std::array<uint8_t, 4> color;
  glm::vec2 sizeRotation;
};
static_assert(sizeof(ParticleInstance) == 24, "recorded byte for byte: no padding");

// Everything a frame's world is drawn from, as bytes, so that the next frame can tell whether it
// would draw the same picture (compared whole, not hashed: a match is exact).
class WorldRecord {
 public:
  void Clear() { bytes_.clear(); }
  template <typename T>
  void Add(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    Add(&value, sizeof(T));
  }
  void Add(const void* data, size_t size) {
    const auto* b = static_cast<const uint8_t*>(data);
    bytes_.insert(bytes_.end(), b, b + size);
  }
  void AddString(const std::string& text) {
    Add(text.size());
    Add(text.data(), text.size());
  }
  bool operator==(const WorldRecord& other) const = default;

 private:
  std::vector<uint8_t> bytes_;
};

// One build of the mesh shaders and where its uniforms are (-1 where a build has none).
struct MeshShading {
  GlProgram program;
  bool tried = false;  // Build was called (it is not tried again after a failure)
  int model = -1, viewProjection = -1, normalMatrix = -1, color = -1, emission = -1, alpha = -1, lit = -1,
      textured = -1, lightDirection = -1, lightColor = -1, ambient = -1, cameraPosition = -1;

  bool Build(std::string_view name, std::string_view defines, bool es) {
    tried = true;
    if (!program.Build(name, std::string(defines) + kMeshVertex, std::string(defines) + kMeshFragment, es)) return false;
    const GlProgram& p = program;
    model = p.Uniform("uModel"), viewProjection = p.Uniform("uViewProjection"), normalMatrix = p.Uniform("uNormalMatrix");
    color = p.Uniform("uColor"), emission = p.Uniform("uEmission"), alpha = p.Uniform("uAlpha"), lit = p.Uniform("uLit");
    textured = p.Uniform("uTextured"), lightDirection = p.Uniform("uLightDirection");
    lightColor = p.Uniform("uLightColor"), ambient = p.Uniform("uAmbient"), cameraPosition = p.Uniform("uCameraPosition");
    p.Use();
    glUniform1i(p.Uniform("uTexture"), 0);
    return true;
  }
};

struct MeshItem {
  const MeshRenderer* renderer;
  GpuMesh* gpu;
  float depth;
  float alpha;
};


std::array<uint8_t, 4> PackColor(glm::vec4 c) {
  const auto b = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// Pixels per local unit of a canvas object (its world matrix's x-y area scale).
float PixelScale(const SceneObject& o) {
  const glm::mat4& m = o.WorldMatrix();
  return std::sqrt(std::abs(m[0][0] * m[1][1] - m[0][1] * m[1][0]));
}

UiFrame FrameOf(const SceneObject& o) {
  const ScreenQuad q = WidgetQuad(o);
  return {(q[0] + q[2]) * 0.5f, (q[1] - q[0]) * 0.5f, (q[3] - q[0]) * 0.5f};
}

UiFrame SubFrame(const UiFrame& f, float u0, float v0, float u1, float v1) {
  // u, v from 0 (left / bottom) to 1 (right / top) of the frame.
  const glm::vec2 c = f.center + f.halfX * ((u0 + u1) - 1.0f) + f.halfY * ((v0 + v1) - 1.0f);
  return {c, f.halfX * (u1 - u0), f.halfY * (v1 - v0)};
}

}  // namespace

struct Renderer::Impl {
  bool es = false;
  const Content* content = nullptr;
  FontAtlas font;
  UiBatch ui;
  SkyPass sky;
  WorldTarget worldTarget;
  FrameKeep frameKeep;
  bool keepsFrames = false;  // software GL with the frame's copying shader built
  uint64_t worldImage = 0;   // which world image the world buffer holds (one more at every End)
  bool software = false;
  // The window has a depth buffer. Without one (software GL: see Window) the world is always
  // drawn in a buffer of its own, at the window's size when it is not drawn smaller.
  bool windowDepth = true;
  float worldScaleSetting = 0;  // 0 = automatic
  std::filesystem::path cacheDirectory;
  bool fontLoaded = false;
  // Lit per pixel on a GPU; on a software rasteriser lit per vertex, textured or not. A program
  // held costs the software driver about a MiB, so there the textured one (the game draws no
  // textured mesh) and the particles' are built when first drawn with, and the per-pixel one only
  // when a per-vertex one failed.
  MeshShading meshPerPixel, meshPerVertex, meshPerVertexTextured;
  const MeshShading* meshInUse = nullptr;
  glm::vec3 lightDirection{0, -1, 0}, lightColor{1}, ambient{0};
  glm::vec3 cameraPosition{0};
  glm::mat4 viewProjection{1};
  GlProgram particleProgram;
  bool particlesTried = false;
  int puView = -1, puProjection = -1;
  GLuint particleVao = 0, particleVbo = 0;
  size_t particleCapacity = 0;
  GLuint whiteTexture = 0;

  std::unordered_map<const Mesh*, GpuMesh> meshes;
  std::map<std::string, Texture, std::less<>> sprites;
  std::map<std::string, Texture, std::less<>> materialTextures;
  uint64_t frame = 0;
  uint64_t uploads = 0;
  // What this frame's world is drawn from, and what the kept world image was drawn from.
  WorldRecord worldRecord, keptRecord;
  bool warnedNoCamera = false;
  bool warnedGlError = false;

  std::vector<MeshRenderer*> renderers;
  std::vector<MeshItem> opaque, seeThrough;
  ViewFrustum frustum{glm::mat4(1)};  // this frame's, for the chunks of long meshes
  std::vector<IndexRun> runs;
  std::vector<GLsizei> runCounts;
  std::vector<const void*> runOffsets;
  std::vector<ParticleEffect*> effects;
  std::vector<ParticleInstance> instances;
  std::vector<Canvas*> canvases;
  std::vector<PixelRect> occluders;
  // Their texels in the smaller buffer this frame, and those left undrawn in the kept image.
  std::vector<glm::ivec4> holes, keptHoles;
  std::vector<glm::vec4> holeRects;  // the holes in clip space, for MaskOccludedWorld
  std::vector<glm::ivec4> stretchAreas;  // of the window, what the world is stretched over (PixelsAround)
  std::vector<PixelRect> tileOccluders;   // the whole raster tiles under the occluders
  static constexpr int kRasterTile = 64;
  // Panels smaller than this (pixels) save too little of the world to be worth a clear each.
  static constexpr float kMinOccluderArea = 64 * 64;
  static constexpr size_t kMaxOccluders = 16;
  // Texels of the world buffer kept clear of an occluder's edge: one the soften reads, one the
  // stretch reads, one for rounding.
  static constexpr int kOccluderPad = 3;
  // Where the interface changed over the kept picture, and the areas drawn again there.
  std::vector<glm::vec4> changes;
  std::vector<glm::ivec4> patch;
  static constexpr size_t kMaxPatches = 6;
  static constexpr int kMaxDrawCalls = 100;  // a frame's budget
  std::vector<Label*> labels;
  std::vector<glm::vec2> linePoints;
  std::string wrapped;
  RenderStats* stats = nullptr;

  ~Impl() {
    for (auto& [_, m] : meshes) Release(m);
    for (auto* cache : {&sprites, &materialTextures})
      for (auto& [_, t] : *cache)
        if (t.id) glDeleteTextures(1, &t.id);
    if (whiteTexture) glDeleteTextures(1, &whiteTexture);
    if (particleVao) glDeleteVertexArrays(1, &particleVao);
    if (particleVbo) glDeleteBuffers(1, &particleVbo);
  }

  static void Release(GpuMesh& m) {
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.ibo) glDeleteBuffers(1, &m.ibo);
    m.vao = m.vbo = m.ibo = 0;
  }

  static GLuint Upload(int w, int h, const unsigned char* rgba, bool mipmaps) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (mipmaps) {
      SpritePixels level{w, h, std::vector<uint8_t>(rgba, rgba + static_cast<size_t>(w) * static_cast<size_t>(h) * 4)};
      for (int i = 1; level.width > 1 || level.height > 1; ++i) {
        level = HalveLevel(level);
        glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, level.width, level.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.rgba.data());
      }
    }
    return id;
  }

  // A sprite's texture by name; unknown names are logged once (by the library) and draw plain.
  const Texture& Sprite(std::string_view name) {
    if (auto it = sprites.find(name); it != sprites.end()) return it->second;
    Texture t;
    if (auto info = SpriteLibrary::Find(*content, name)) {
      if (info->builtin) {
        SpritePixels px;
        if (RasterizeBuiltinSprite(name, px)) {
          t.id = Upload(px.width, px.height, px.rgba.data(), true);
          t.size = {px.width, px.height};
        }
      } else {
        int w = 0, h = 0, n = 0;
        if (unsigned char* data = stbi_load(info->file.c_str(), &w, &h, &n, 4)) {
          t.id = Upload(w, h, data, true);
          t.size = {w, h};
          stbi_image_free(data);
        } else {
          Log::Error("sprite " + std::string(name) + ": cannot decode " + info->file.string());
        }
      }
    }
    t.failed = t.id == 0;
    return sprites.emplace(std::string(name), t).first->second;
  }

  const Texture& MaterialTexture(const std::string& name) {
    if (auto it = materialTextures.find(name); it != materialTextures.end()) return it->second;
    Texture t;
    auto path = content->PathOf(name);
    int w = 0, h = 0, n = 0;
    unsigned char* data = path ? stbi_load(path->c_str(), &w, &h, &n, 4) : nullptr;
    if (data) {
      t.id = Upload(w, h, data, true);
      t.size = {w, h};
      stbi_image_free(data);
    } else {
      Log::Error("material texture " + name + ": not a readable PNG under the content root");
      t.failed = true;
    }
    return materialTextures.emplace(name, t).first->second;
  }

  // What is known of `mesh` (its box), nullptr for none or an empty one; nothing is uploaded here.
  GpuMesh* MeshFor(const MeshPtr& mesh) {
    if (!mesh || mesh->vertices.empty() || mesh->indices.empty()) return nullptr;
    GpuMesh& g = meshes[mesh.get()];
    g.lastSeen = frame;
    const bool sameOwner = !g.owner.expired() && g.owner.lock() == mesh;
    if (sameOwner && g.version == mesh->version) return &g;
    // First sight, a rebuilt mesh, or a new mesh at a freed one's address.
    g.owner = mesh;
    g.version = mesh->version;
    g.bounds = mesh->ComputeBounds();
    g.uploaded = false;
    return &g;
  }

  // `g` (of `m`) with its buffers, uploaded when they are not; nullptr when it has no whole
  // triangle to draw. `chunkFrom`: the fewest triangles a mesh is split into chunks at (MeshChunks).
  GpuMesh* Drawable(GpuMesh* g, const Mesh& m, uint32_t chunkFrom = MeshChunks::kMinTriangles) {
    g->lastDrawn = frame;
    if (!g->uploaded) Upload(*g, m, chunkFrom);
    return g->indexCount > 0 ? g : nullptr;
  }

  void Upload(GpuMesh& g, const Mesh& m, uint32_t chunkFrom) {
    if (!g.vao) {
      glGenVertexArrays(1, &g.vao);
      glGenBuffers(1, &g.vbo);
      glGenBuffers(1, &g.ibo);
    }
    g.uploaded = true;
    g.upload = ++uploads;
    const size_t n = m.vertices.size();
    std::vector<float> data(n * 8, 0.0f);
    std::vector<glm::vec3> normals;
    if (m.normals.size() != n) {
      // Area-weighted normals for meshes built without them.
      normals.assign(n, glm::vec3(0));
      for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
        if (a >= n || b >= n || c >= n) continue;
        const glm::vec3 f = glm::cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
        normals[a] += f;
        normals[b] += f;
        normals[c] += f;
      }
    }
    for (size_t i = 0; i < n; ++i) {
      float* v = &data[i * 8];
      const glm::vec3 p = m.vertices[i];
      const glm::vec3 nn = m.normals.size() == n ? m.normals[i] : normals[i];
      const glm::vec2 uv = m.uvs.size() == n ? m.uvs[i] : glm::vec2(0);
      v[0] = p.x, v[1] = p.y, v[2] = p.z, v[3] = nn.x, v[4] = nn.y, v[5] = nn.z, v[6] = uv.x, v[7] = uv.y;
    }
    // Indices past the vertex count would read outside the buffer; such triangles are dropped.
    std::vector<uint32_t> indices;
    indices.reserve(m.indices.size());
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3)
      if (m.indices[i] < n && m.indices[i + 1] < n && m.indices[i + 2] < n)
        indices.insert(indices.end(), {m.indices[i], m.indices[i + 1], m.indices[i + 2]});
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    const bool narrow = n <= std::numeric_limits<uint16_t>::max() + size_t{1};
    g.indexType = narrow ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    g.indexSize = narrow ? 2 : 4;
    if (narrow) {
      const std::vector<uint16_t> shorts(indices.begin(), indices.end());
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(shorts.size() * sizeof(uint16_t)), shorts.data(),
                   GL_STATIC_DRAW);
    } else {
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                   GL_STATIC_DRAW);
    }
    for (GLuint a = 0; a < 3; ++a) glEnableVertexAttribArray(a);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<const void*>(0));
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<const void*>(12));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<const void*>(24));
    glBindVertexArray(0);
    g.indexCount = static_cast<GLsizei>(indices.size());
    g.bytes = data.size() * sizeof(float) + indices.size() * g.indexSize;
    g.chunks.Build(m.vertices, indices, MeshChunks::kTrianglesPerChunk, chunkFrom);
    g.closed = software && IsClosedOutward(m.vertices, indices);  // only software GL culls
  }

  // Forgets meshes gone from the scene (or unseen for ten seconds at 60 frames a second) and lets
  // go of the buffers of those not drawn for as long (a mesh now drawn by its stand-in).
  void EvictStale() {
    for (auto it = meshes.begin(); it != meshes.end();) {
      GpuMesh& g = it->second;
      if (g.owner.expired() || frame - g.lastSeen > kStaleFrames) {
        Release(g);
        it = meshes.erase(it);
        continue;
      }
      if (g.uploaded && frame - g.lastDrawn > kStaleFrames) {
        Release(g);
        g.uploaded = false;
        g.indexCount = 0;
        g.bytes = 0;
        g.chunks = {};
      }
      ++it;
    }
  }
  static constexpr uint64_t kStaleFrames = 600;

  void DrawSky(const Scene& scene, glm::vec4 clear) {
    const BackgroundGradient* g = BackgroundGradient::Current(scene);
    if (!g) return;
    stats->triangles += static_cast<uint64_t>(sky.Draw(g->GetGradient().keys, clear));
    stats->drawCalls += 1;
  }

  // On a software rasteriser a mesh with a low-detail stand-in is drawn with it wherever the
  // stand-in strays from the mesh by less than this (pixels of the buffer the world is drawn into).
  static constexpr float kLowDetailPixels = 0.75f;
  static constexpr uint32_t kStandInChunkFrom = 4 * MeshChunks::kTrianglesPerChunk;

  // The mesh `r` is drawn with, uploaded: its own, or on a software rasteriser its stand-in where
  // the difference would not show; nullptr when neither has a whole triangle. `pixelsPerUnit` is the buffer's height in pixels over the
  // projection's height at a clip w of 1.
  GpuMesh* DetailFor(const MeshRenderer& r, GpuMesh* full, const glm::mat4& model, float pixelsPerUnit) {
    const Mesh& mesh = *r.mesh;
    if (!software || !mesh.lowDetail || !(mesh.lowDetailError > 0)) return Drawable(full, mesh);
    // The nearest corner of the mesh's box sees the error largest.
    const glm::mat4 toClip = viewProjection * model;
    float nearest = std::numeric_limits<float>::max();
    for (int c = 0; c < 8; ++c) {
      const glm::vec3 corner((c & 1) ? full->bounds.max.x : full->bounds.min.x, (c & 2) ? full->bounds.max.y : full->bounds.min.y,
                             (c & 4) ? full->bounds.max.z : full->bounds.min.z);
      nearest = std::min(nearest, (toClip * glm::vec4(corner, 1)).w);
    }
    if (nearest <= 1e-3f) return Drawable(full, mesh);  // reaching the eye: seen large
    const float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                  glm::length(glm::vec3(model[2]))});
    if (mesh.lowDetailError * scale * pixelsPerUnit / nearest >= kLowDetailPixels) return Drawable(full, mesh);
    // A long mesh's stand-in (the track's) has fewer triangles but lies as far off screen.
    GpuMesh* low = MeshFor(std::const_pointer_cast<Mesh>(mesh.lowDetail));
    if (low) low = Drawable(low, *mesh.lowDetail, kStandInChunkFrom);
    return low ? low : Drawable(full, mesh);
  }

  // Sorts the scene's meshes into the opaque and the see-through lists, leaving out what the
  // camera cannot see.
  void CollectMeshes(const Scene& scene, const glm::mat4& view, const glm::mat4& projection, float bufferHeight) {
    const glm::mat4 viewProjection = projection * view;
    this->viewProjection = viewProjection;
    const float pixelsPerUnit = 0.5f * projection[1][1] * bufferHeight;
    renderers.clear();
    opaque.clear();
    seeThrough.clear();
    scene.FindComponents<MeshRenderer>(renderers, true);
    frustum = ViewFrustum(viewProjection);
    for (MeshRenderer* r : renderers) {
      if (!r->IsActiveAndEnabled() || !r->material) continue;
      GpuMesh* g = MeshFor(r->mesh);
      if (!g) continue;
      const Material& mat = *r->material;
      const float alpha = mat.HasFloat("_Transparency") ? std::clamp(mat.GetFloat("_Transparency"), 0.0f, 1.0f) : 1.0f;
      if (alpha * mat.color.a <= 0.001f) continue;
      const glm::mat4& model = r->Object().WorldMatrix();
      if (!frustum.MayShow(g->bounds.min, g->bounds.max, model)) {
        ++stats->culled;
        continue;
      }
      const glm::vec3 centre = glm::vec3(model * glm::vec4(g->bounds.Center(), 1));
      const float depth = -(view * glm::vec4(centre, 1)).z;
      GpuMesh* drawn = DetailFor(*r, g, model, pixelsPerUnit);
      if (!drawn) continue;
      MeshItem item{r, drawn, depth, alpha};
      if (mat.transparent || alpha * mat.color.a < 0.999f)
        seeThrough.push_back(item);
      else
        opaque.push_back(item);
    }
    // Opaque front to back, so the depth test turns away the hidden pixels of what lies behind.
    std::sort(opaque.begin(), opaque.end(), [](const MeshItem& a, const MeshItem& b) { return a.depth < b.depth; });
    std::sort(seeThrough.begin(), seeThrough.end(), [](const MeshItem& a, const MeshItem& b) {
      if (a.renderer->sortingOrder != b.renderer->sortingOrder) return a.renderer->sortingOrder < b.renderer->sortingOrder;
      return a.depth > b.depth;
    });
    stats->meshes = static_cast<int>(opaque.size() + seeThrough.size());
  }

  // The light and the camera for this frame's mesh passes.
  void SetMeshView(const glm::mat4& vp, glm::vec3 camera, glm::vec3 lightDir, glm::vec3 lightRgb, glm::vec3 ambientRgb) {
    viewProjection = vp;
    cameraPosition = camera;
    lightDirection = lightDir;
    lightColor = lightRgb;
    ambient = ambientRgb;
    for (MeshShading* m : {&meshPerPixel, &meshPerVertex, &meshPerVertexTextured})
      if (m->program.Id()) SetViewOf(*m);
  }

  void SetViewOf(const MeshShading& m) const {
    m.program.Use();
    glUniformMatrix4fv(m.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(m.cameraPosition, 1, glm::value_ptr(cameraPosition));
    glUniform3fv(m.lightDirection, 1, glm::value_ptr(lightDirection));
    glUniform3fv(m.lightColor, 1, glm::value_ptr(lightColor));
    glUniform3fv(m.ambient, 1, glm::value_ptr(ambient));
  }

  // `m` built (at its first call), with this frame's view; false when it does not build.
  bool Ready(MeshShading& m, std::string_view name, std::string_view defines) {
    if (m.tried) return m.program.Id() != 0;
    if (!m.Build(name, defines, es)) {
      Log::Warning("renderer: the shader \"" + std::string(name) + "\" did not build" +
                   (&m == &meshPerPixel ? "; meshes it would draw are left out" : "; its meshes are lit per pixel"));
      return false;
    }
    SetViewOf(m);
    meshInUse = nullptr;  // the build left its own program in use
    return true;
  }

  // The program a mesh is drawn with (nullptr when none builds).
  const MeshShading* ShadingFor(bool textured) {
    if (software) {
      const bool built = textured ? Ready(meshPerVertexTextured, "mesh lit per vertex, textured",
                                          "#define VERTEX_LIGHTING\n#define TEXTURED\n")
                                  : Ready(meshPerVertex, "mesh lit per vertex", "#define VERTEX_LIGHTING\n");
      if (built) return textured ? &meshPerVertexTextured : &meshPerVertex;
    }
    return Ready(meshPerPixel, "mesh", "") ? &meshPerPixel : nullptr;
  }

  // The particles' program and buffers, made at the first call; false when it does not build.
  bool ParticlesReady() {
    if (particlesTried) return particleProgram.Id() != 0;
    particlesTried = true;
    if (!particleProgram.Build("particles", kParticleVertex, kParticleFragment, es)) return false;
    particleProgram.Use();
    glUniform1i(particleProgram.Uniform("uTexture"), 0);
    puView = particleProgram.Uniform("uView");
    puProjection = particleProgram.Uniform("uProjection");
    glGenVertexArrays(1, &particleVao);
    glGenBuffers(1, &particleVbo);
    glBindVertexArray(particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
    for (GLuint a = 0; a < 3; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    return true;
  }

  void BeginMeshPass() {
    meshInUse = nullptr;  // another pass may have changed the program
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // The mirrored view turns outward faces clockwise on screen.
    glFrontFace(GL_CW);
  }

  void DrawOpaque() {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    // On a software rasteriser solids lose their back faces before a pixel is filled (half the
    // pixels a solid costs). Open meshes (ribbons, planes) show both sides. Left alone on a GPU,
    // where two faces lying on each other could decide their tie the other way.
    bool culling = false;
    for (const MeshItem& it : opaque) {
      const bool cull = software && it.gpu->closed;
      if (cull != culling) {
        culling = cull;
        culling ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
      }
      // A mirroring transform turns the winding over.
      if (culling) glCullFace(glm::determinant(glm::mat3(it.renderer->Object().WorldMatrix())) < 0 ? GL_FRONT : GL_BACK);
      DrawItem(it);
    }
    glDisable(GL_CULL_FACE);
  }

  void DrawSeeThrough() {
    if (seeThrough.empty()) return;
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glEnable(GL_CULL_FACE);
    for (const MeshItem& it : seeThrough) {
      if (software && it.gpu->closed) {
        // A solid seen from outside has a far side behind every pixel of its near side. A software
        // rasteriser draws the near side alone, as opaque as the two layers together (each a
        // weighs 1 - (1 - a)^2 over what lies behind), and transforms the mesh once, not twice.
        const float a = std::clamp(it.alpha * it.renderer->material->color.a, 0.0f, 1.0f);
        const bool mirrored = glm::determinant(glm::mat3(it.renderer->Object().WorldMatrix())) < 0;
        glCullFace(mirrored ? GL_FRONT : GL_BACK);
        DrawItem(it, TwoLayers(a) / std::max(it.renderer->material->color.a, 1e-3f));
        continue;
      }
      // Far side first, then the near side over it, so a see-through solid reads as a solid.
      glCullFace(GL_FRONT);
      DrawItem(it);
      glCullFace(GL_BACK);
      DrawItem(it);
    }
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
  }

  // The opacity of two layers of opacity `a`, one over the other.
  static float TwoLayers(float a) { return a * (2 - a); }

  void DrawItem(const MeshItem& it) { DrawItem(it, it.alpha); }
  void DrawItem(const MeshItem& it, float alpha) {
    const Material& mat = *it.renderer->material;
    const glm::mat4& model = it.renderer->Object().WorldMatrix();
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(model));
    GLuint tex = whiteTexture;
    if (!mat.texture.empty()) {
      const Texture& t = MaterialTexture(mat.texture);
      if (t.id) tex = t.id;
    }
    const bool textured = tex != whiteTexture;
    const MeshShading* shading = ShadingFor(textured);
    if (!shading) return;
    const MeshShading& mu = *shading;
    if (meshInUse != &mu) {
      mu.program.Use();
      meshInUse = &mu;
    }
    glUniformMatrix4fv(mu.model, 1, GL_FALSE, glm::value_ptr(model));
    glUniformMatrix3fv(mu.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform4fv(mu.color, 1, glm::value_ptr(mat.color));
    glUniform4fv(mu.emission, 1, glm::value_ptr(mat.emission));
    glUniform1f(mu.alpha, alpha);
    glUniform1f(mu.lit, mat.shader == MaterialShader::Lit ? 1.0f : 0.0f);
    glUniform1f(mu.textured, textured ? 1.0f : 0.0f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex);
    glBindVertexArray(it.gpu->vao);
    if (it.gpu->chunks.Empty()) {
      glDrawElements(GL_TRIANGLES, it.gpu->indexCount, it.gpu->indexType, nullptr);
      stats->drawCalls += 1;
      stats->triangles += static_cast<uint64_t>(it.gpu->indexCount / 3);
      return;
    }
    // A long mesh: only the stretches the camera may see, in their order, in one call.
    const uint32_t indices = it.gpu->chunks.Visible(frustum, model, runs);
    if (runs.empty()) return;
    runCounts.clear();
    runOffsets.clear();
    for (const IndexRun& run : runs) {
      runCounts.push_back(static_cast<GLsizei>(run.indexCount));
      runOffsets.push_back(reinterpret_cast<const void*>(static_cast<uintptr_t>(run.firstIndex) * it.gpu->indexSize));
    }
#ifndef __EMSCRIPTEN__
    if (!es) {
      glMultiDrawElements(GL_TRIANGLES, runCounts.data(), it.gpu->indexType, runOffsets.data(), static_cast<GLsizei>(runs.size()));
      stats->drawCalls += 1;
      stats->triangles += indices / 3;
      return;
    }
#endif
    // OpenGL ES 3.0 (and WebGL2, whose headers do not even declare it) has no multi-draw.
    for (size_t i = 0; i < runs.size(); ++i) glDrawElements(GL_TRIANGLES, runCounts[i], it.gpu->indexType, runOffsets[i]);
    stats->drawCalls += static_cast<int>(runs.size());
    stats->triangles += indices / 3;
  }

  // The quads of every live particle, effect after effect, for DrawParticles.
  void CollectParticles(const Scene& scene) {
    effects.clear();
    scene.FindComponents<ParticleEffect>(effects, true);
    instances.clear();
    size_t total = 0;
    for (ParticleEffect* e : effects)
      if (e->IsActiveAndEnabled()) total += static_cast<size_t>(e->AliveCount());
    if (total == 0) return;
    if (instances.capacity() < total) instances.reserve(total * 2);
    for (ParticleEffect* e : effects) {
      if (!e->IsActiveAndEnabled()) continue;
      for (const Particle& p : e->Particles())
        instances.push_back({p.position, PackColor(p.color), {p.size, p.rotation}});
    }
    stats->particles = static_cast<int>(instances.size());
  }

  void DrawParticles(const glm::mat4& view, const glm::mat4& projection) {
    if (instances.empty() || !ParticlesReady()) return;
    glBindVertexArray(particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
    if (instances.size() > particleCapacity) particleCapacity = instances.size() * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleCapacity * sizeof(ParticleInstance)), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(instances.size() * sizeof(ParticleInstance)),
                    instances.data());
    particleProgram.Use();
    glUniformMatrix4fv(puView, 1, GL_FALSE, glm::value_ptr(view));
    glUniformMatrix4fv(puProjection, 1, GL_FALSE, glm::value_ptr(projection));
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    size_t first = 0;
    for (ParticleEffect* e : effects) {
      if (!e->IsActiveAndEnabled() || e->AliveCount() == 0) continue;
      const size_t count = static_cast<size_t>(e->AliveCount());
      const Texture& t = Sprite(e->sprite);
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, t.id ? t.id : whiteTexture);
      if (e->additive)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      const size_t base = first * sizeof(ParticleInstance);
      glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                            reinterpret_cast<const void*>(base + offsetof(ParticleInstance, position)));
      glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ParticleInstance),
                            reinterpret_cast<const void*>(base + offsetof(ParticleInstance, color)));
      glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                            reinterpret_cast<const void*>(base + offsetof(ParticleInstance, sizeRotation)));
      glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(count));
      stats->drawCalls += 1;
      stats->triangles += count * 2;
      first += count;
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
  }

  // What the passes after CollectMeshes and CollectParticles will draw from (the world's size,
  // camera and light are added by the caller): every mesh's buffers, transform and material in
  // drawing order, the sky's colours and every particle quad.
  void RecordDrawLists(const Scene& scene, glm::vec4 clear) {
    WorldRecord& rec = worldRecord;
    rec.Add(clear);
    const BackgroundGradient* g = BackgroundGradient::Current(scene);
    rec.Add(g != nullptr);
    if (g) {
      const auto& keys = g->GetGradient().keys;
      rec.Add(keys.size());
      for (const GradientKey& k : keys) {
        rec.Add(k.position);
        rec.Add(k.color);
      }
    }
    for (const auto* list : {&opaque, &seeThrough}) {
      rec.Add(list->size());
      for (const MeshItem& it : *list) {
        const Material& mat = *it.renderer->material;
        rec.Add(it.gpu->upload);
        rec.Add(it.renderer->Object().WorldMatrix());
        rec.Add(mat.color);
        rec.Add(mat.emission);
        rec.Add(it.alpha);
        rec.Add(mat.shader);
        rec.AddString(mat.texture);
      }
    }
    for (const ParticleEffect* e : effects) {
      if (!e->IsActiveAndEnabled() || e->AliveCount() == 0) continue;
      rec.Add(e->AliveCount());
      rec.Add(e->additive);
      rec.AddString(e->sprite);
    }
    rec.Add(instances.size());
    rec.Add(instances.data(), instances.size() * sizeof(ParticleInstance));
  }

  // --- canvas ---------------------------------------------------------------------------------

  // The camera the world labels are seen through; absent without a camera.
  struct WorldView {
    glm::mat4 viewProjection;
    glm::vec3 up;
  };

  // The insides of the opaque panels of the active canvases (drawable pixels), the largest first,
  // in `occluders`: the world under them never shows. True when one covers the whole window (a
  // window's opaque backdrop): nothing of the world shows at all.
  bool CollectOccluders(glm::ivec2 drawable) {
    occluders.clear();
    bool hidden = false;
    for (const Canvas* canvas : canvases) {
      if (hidden) break;
      if (!canvas->IsActiveAndEnabled()) continue;
      ForEachInDrawOrder(canvas->Object(), [&](const SceneObject& o) {
        if (hidden) return;
        const Panel* p = o.GetComponent<Panel>();
        if (!p || !p->Enabled()) return;
        float alpha = p->color.a;
        if (const Button* b = o.GetComponent<Button>(); b && b->IsActiveAndEnabled()) alpha *= b->Tint().a;
        if (alpha < 0.999f) return;
        const UiFrame frame = FrameOf(o);
        const float scale = PixelScale(o);
        if (PanelCoversDrawable(frame, p->cornerRadius * scale, p->borderWidth * scale, 1, drawable)) {
          hidden = true;
          return;
        }
        const PixelRect inside = PanelInside(frame, p->cornerRadius * scale, p->borderWidth * scale, 1);
        if (inside.Area() >= kMinOccluderArea) occluders.push_back(inside);
      });
    }
    if (hidden) occluders.clear();
    std::sort(occluders.begin(), occluders.end(),
              [](const PixelRect& a, const PixelRect& b) { return a.Area() > b.Area(); });
    if (occluders.size() > kMaxOccluders) occluders.resize(kMaxOccluders);
    return hidden;
  }

  // Marks the world buffer's texels under the occluders (`holes`) as nearer than anything, so no
  // mesh, sky or particle is shaded there; the canvas paints them over later. The texels kept
  // clear of each occluder's edge cover what the soften and the stretch read of neighbours.
  // Drawn as rectangles at the near plane that write depth alone, all in one draw of the world's
  // copying program: a software rasteriser clears a scissored part of a buffer by drawing a quad
  // with shaders of its own (about a MiB held), one call per rectangle.
  void MaskOccludedWorld(glm::ivec2 size) {
    if (holes.empty()) return;
    const TextureCopy& copy = worldTarget.Copier();
    if (copy.Ready() && holes.size() <= static_cast<size_t>(TextureCopy::kMaxRects)) {
      holeRects.clear();
      for (const glm::ivec4& t : holes) holeRects.push_back(TextureCopy::ClipRect(t, size));
      glDisable(GL_BLEND);
      glDisable(GL_CULL_FACE);
      glEnable(GL_DEPTH_TEST);
      glDepthFunc(GL_ALWAYS);
      glDepthMask(GL_TRUE);
      glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
      copy.Draw(whiteTexture, {0, 0}, holeRects);
      glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
      glDepthFunc(GL_LEQUAL);
      return;
    }
    glEnable(GL_SCISSOR_TEST);
    ClearDepthTo(0);
    glDepthMask(GL_TRUE);
    for (const glm::ivec4& t : holes) {
      glScissor(t.x, t.y, t.z, t.w);
      glClear(GL_DEPTH_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
    ClearDepthTo(1);
  }

  // The texels of the smaller buffer the occluders hide (into `holes`).
  void OccludedTexels(glm::vec2 scale, glm::ivec2 size) {
    holes.clear();
    for (const PixelRect& rect : occluders) {
      const glm::ivec4 t = TexelsInside(rect, scale, kOccluderPad, size);
      if (t.z > 0 && t.w > 0) holes.push_back(t);
    }
  }

  void ClearDepthTo(float depth) {
#ifdef __EMSCRIPTEN__
    glClearDepthf(depth);
#else
    if (es)
      glClearDepthf(depth);
    else
      glClearDepth(depth);
#endif
  }

  // This frame's canvases in drawing order, for CollectOccluders and DrawCanvases.
  void CollectCanvases(const Scene& scene) {
    canvases.clear();
    scene.FindComponents<Canvas>(canvases, true);
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  }

  // Queues the world's labels and every canvas into the batch (`held`: none of it drawn before
  // UiBatch::Release); the caller ends the pass.
  void BuildCanvases(const Scene& scene, glm::ivec2 drawable, const WorldView* world, bool held) {
    const double realTime = scene.GetRuntime().GetClock().UnscaledTime();
    ui.Begin(drawable, held);
    // First in the batch, so they share its draw calls and every canvas covers them.
    if (world) AddWorldLabels(scene, *world, drawable);
    for (Canvas* canvas : canvases) {
      if (!canvas->IsActiveAndEnabled()) continue;
      ForEachInDrawOrder(canvas->Object(), [&](const SceneObject& o) { DrawWidgets(o, realTime); });
    }
  }

  // Where this frame's interface differs from the kept picture's (FrameKeep::CanPatch), as
  // rectangles of whole pixels none of which overlaps another, into `patch`. False when there is
  // no telling, or when drawing the frame whole is about as cheap.
  bool PatchRects(glm::ivec2 drawable, const std::vector<uint8_t>& canvasRecord) {
    patch.clear();
    if (!UiBatch::Changes(frameKeep.LastCanvas(), canvasRecord, changes)) return false;
    // A pixel more each way for the rounding of the rasteriser's edges.
    for (const glm::vec4& b : changes) {
      const glm::ivec2 lo = glm::max(glm::ivec2(glm::floor(glm::vec2(b.x, b.y))) - 1, glm::ivec2(0));
      const glm::ivec2 hi = glm::min(glm::ivec2(glm::ceil(glm::vec2(b.z, b.w))) + 1, drawable);
      if (hi.x > lo.x && hi.y > lo.y) patch.push_back({lo, hi - lo});
    }
    // Overlapping rectangles become the one around both, until none overlaps another.
    const auto overlap = [](const glm::ivec4& a, const glm::ivec4& b) {
      return a.x < b.x + b.z && b.x < a.x + a.z && a.y < b.y + b.w && b.y < a.y + a.w;
    };
    for (bool merged = true; merged;) {
      merged = false;
      for (size_t i = 0; i < patch.size() && !merged; ++i)
        for (size_t j = i + 1; j < patch.size(); ++j) {
          if (!overlap(patch[i], patch[j])) continue;
          const glm::ivec2 lo = glm::min(glm::ivec2(patch[i]), glm::ivec2(patch[j]));
          const glm::ivec2 hi = glm::max(glm::ivec2(patch[i]) + glm::ivec2(patch[i].z, patch[i].w),
                                         glm::ivec2(patch[j]) + glm::ivec2(patch[j].z, patch[j].w));
          patch[i] = {lo, hi - lo};
          patch.erase(patch.begin() + static_cast<ptrdiff_t>(j));
          merged = true;
          break;
        }
    }
    // Each area draws the world's image and the interface once more; past a few, past half the
    // window, or past a frame's budget of draw calls, the whole frame costs no more.
    int64_t area = 0;
    for (const glm::ivec4& p : patch) area += static_cast<int64_t>(p.z) * p.w;
    const int calls = 1 + static_cast<int>(patch.size()) * (1 + ui.HeldDrawCalls());
    return !patch.empty() && patch.size() <= kMaxPatches && calls <= kMaxDrawCalls &&
           2 * area <= static_cast<int64_t>(drawable.x) * drawable.y;
  }

  // What every frame ends with, drawn or kept.
  void EndFrame() {
    if (frame % 120 == 0) EvictStale();
    for (const auto& [_, m] : meshes) stats->meshBytes += m.bytes;
    if (!warnedGlError) {
      if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
        Log::Error("renderer: GL error " + std::to_string(e) + " during a frame (reported once)");
        warnedGlError = true;
      }
    }
  }

  // Labels in the world (a name over a car): camera-facing text at their object's origin, sized by
  // its world scale and the camera's distance, outline included.
  void AddWorldLabels(const Scene& scene, const WorldView& world, glm::ivec2 drawable) {
    labels.clear();
    scene.FindComponents<Label>(labels, true);
    for (const Label* l : labels) {
      if (!l->IsActiveAndEnabled() || l->text.empty()) continue;
      const SceneObject& o = l->Object();
      if (CanvasOf(o)) continue;  // drawn with its canvas
      const auto at = PlaceWorldText(world.viewProjection, world.up, o.WorldMatrix(), drawable);
      if (!at) continue;
      UiFrame frame{at->center, {0, 0}, {0, 0}};  // without a rectangle the text sits on the origin
      if (const auto* rect = o.GetComponent<RectTransform>()) {
        frame.center += rect->LocalCenter() * at->pixelsPerUnit;
        frame.halfX = {rect->size.x * 0.5f * at->pixelsPerUnit, 0};
        frame.halfY = {0, rect->size.y * 0.5f * at->pixelsPerUnit};
      }
      DrawLabel(*l, frame, at->pixelsPerUnit, glm::vec4(1));
    }
  }

  void DrawWidgets(const SceneObject& o, double realTime) {
    glm::vec4 tint(1);
    if (const Button* b = o.GetComponent<Button>(); b && b->IsActiveAndEnabled()) tint = b->Tint();
    bool framed = false;
    UiFrame frame;
    float scale = 1;
    for (const auto& c : o.Components()) {
      if (!c->Enabled()) continue;
      if (!framed) {
        frame = FrameOf(o);
        scale = PixelScale(o);
        framed = true;
      }
      if (const auto* p = dynamic_cast<const Panel*>(c.get()))
        DrawPanel(*p, o, frame, scale, tint);
      else if (const auto* im = dynamic_cast<const Image*>(c.get()))
        DrawImage(*im, frame, scale, tint);
      else if (const auto* l = dynamic_cast<const Label*>(c.get()))
        DrawLabel(*l, frame, scale, tint);
      else if (const auto* s = dynamic_cast<const Slider*>(c.get()))
        DrawSlider(*s, frame, scale, tint);
      else if (const auto* t = dynamic_cast<const TextField*>(c.get()))
        DrawTextField(*t, frame, scale, tint, realTime);
      else if (const auto* pl = dynamic_cast<const PolyLine*>(c.get()))
        DrawPolyLine(*pl, o, scale, tint);
    }
  }

  void DrawPanel(const Panel& p, const SceneObject& o, const UiFrame& frame, float scale, glm::vec4 tint) {
    const float radius = p.cornerRadius * scale;
    const UiPanelStyle style{.color = p.color * tint,
                             .cornerRadius = radius,
                             .softness = 1,
                             .borderWidth = p.borderWidth * scale,
                             .borderColor = p.borderColor * tint};
    if (p.shadow && p.shadowColor.a > 0) {
      const glm::mat4& m = o.WorldMatrix();
      const glm::vec2 offset = glm::vec2(m * glm::vec4(p.shadowOffset, 0, 0));
      glm::vec4 sc = p.shadowColor;
      sc.a *= tint.a;
      ui.AddShadowedPanel(frame, style, offset,
                          {.color = sc, .cornerRadius = radius, .softness = std::max(p.shadowBlur * scale, 1.0f)});
      return;
    }
    ui.AddPanel(frame, style);
  }

  void AddSprite(const std::string& sprite, const UiFrame& frame, glm::vec4 color, glm::vec2 uvMin = {0, 0},
                 glm::vec2 uvMax = {1, 1}) {
    const unsigned tex = sprite.empty() ? 0 : Sprite(sprite).id;
    ui.AddImage(frame, tex, color, uvMin, uvMax);
  }

  void DrawImage(const Image& im, UiFrame frame, float scale, glm::vec4 tint) {
    const glm::vec4 color = im.color * tint;
    const Texture* t = im.sprite.empty() ? nullptr : &Sprite(im.sprite);
    if (im.preserveAspect && t && t->size.x > 0 && t->size.y > 0) {
      const float w = glm::length(frame.halfX), h = glm::length(frame.halfY);
      const float spriteAspect = t->size.x / t->size.y;
      if (w > 0 && h > 0) {
        if (w / h > spriteAspect)
          frame.halfX *= (h * spriteAspect) / w;
        else
          frame.halfY *= (w / spriteAspect) / h;
      }
    }
    switch (im.type) {
      case ImageType::Filled: {
        const float f = std::clamp(im.fillAmount, 0.0f, 1.0f);
        if (f <= 0) return;
        AddSprite(im.sprite, SubFrame(frame, 0, 0, f, 1), color, {0, 0}, {f, 1});
        return;
      }
      case ImageType::Sliced: {
        if (!t || t->size.x <= 0 || im.sliceBorder <= 0) break;
        const float w = 2 * glm::length(frame.halfX), h = 2 * glm::length(frame.halfY);
        if (w <= 0 || h <= 0) return;
        const float bu = std::min(im.sliceBorder * scale / w, 0.5f), bv = std::min(im.sliceBorder * scale / h, 0.5f);
        const float tu = std::min(im.sliceBorder / t->size.x, 0.5f), tv = std::min(im.sliceBorder / t->size.y, 0.5f);
        const float xs[4] = {0, bu, 1 - bu, 1}, ys[4] = {0, bv, 1 - bv, 1};
        const float us[4] = {0, tu, 1 - tu, 1}, vs[4] = {1, 1 - tv, tv, 0};  // texture v runs down
        for (int j = 0; j < 3; ++j)
          for (int i = 0; i < 3; ++i) {
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            AddSprite(im.sprite, SubFrame(frame, xs[i], ys[j], xs[i + 1], ys[j + 1]), color, {us[i], vs[j + 1]},
                      {us[i + 1], vs[j]});
          }
        return;
      }
      case ImageType::Simple: break;
    }
    AddSprite(im.sprite, frame, color);
  }

  void DrawLabel(const Label& l, const UiFrame& frame, float scale, glm::vec4 tint) {
    if (l.text.empty()) return;
    // fontSize is a line height; the atlas speaks em sizes.
    const float perEm = font.LineHeight(1.0f);
    float em = l.fontSize * scale / perEm;
    if (em <= 0.5f) return;
    const FontFace face = l.bold ? FontFace::Bold : FontFace::Regular;
    const float w = 2 * glm::length(frame.halfX), h = 2 * glm::length(frame.halfY);
    std::string_view text = l.text;
    if (l.wrap && w > 0) {
      font.Wrap(l.text, em, face, w, wrapped);
      text = wrapped;
    }
    if (l.shrinkToFit && w > 0 && h > 0) {
      for (int i = 0; i < 8; ++i) {
        const glm::vec2 size = font.Measure(text, em, face);
        const float fit = std::min({1.0f, w / std::max(size.x, 1e-3f), h / std::max(size.y, 1e-3f)});
        if (fit >= 0.999f) break;
        em *= std::max(fit, 0.5f);
        if (l.wrap) {
          font.Wrap(l.text, em, face, w, wrapped);
          text = wrapped;
        }
      }
    }
    UiTextStyle style;
    style.size = em;
    style.color = l.color * tint;
    style.face = face;
    style.outlineWidth = l.outlineWidth * scale;
    style.outlineColor = l.outlineColor * tint;
    style.alignX = l.align == TextAlign::Left ? 0.0f : l.align == TextAlign::Right ? 1.0f : 0.5f;
    style.alignY = l.verticalAlign == TextVerticalAlign::Top ? 1.0f
                   : l.verticalAlign == TextVerticalAlign::Bottom ? 0.0f
                                                                  : 0.5f;
    ui.AddText(frame, text, style);
  }

  void DrawSlider(const Slider& s, const UiFrame& frame, float scale, glm::vec4 tint) {
    const float radius = s.cornerRadius * scale;
    if (!s.backgroundSprite.empty())
      AddSprite(s.backgroundSprite, frame, s.backgroundColor * tint);
    else
      ui.AddPanel(frame, {.color = s.backgroundColor * tint, .cornerRadius = radius});
    const float t = s.NormalizedValue();
    if (t > 0) {
      const UiFrame fill = SubFrame(frame, 0, 0, t, 1);
      if (!s.fillSprite.empty())
        AddSprite(s.fillSprite, fill, s.fillColor * tint, {0, 0}, {t, 1});
      else
        ui.AddPanel(fill, {.color = s.fillColor * tint, .cornerRadius = radius});
    }
    if (s.handleScale > 0) {
      const float h = 2 * glm::length(frame.halfY);
      const float d = h * s.handleScale;
      const glm::vec2 ux = glm::length(frame.halfX) > 0 ? glm::normalize(frame.halfX) : glm::vec2(1, 0);
      const glm::vec2 uy = glm::length(frame.halfY) > 0 ? glm::normalize(frame.halfY) : glm::vec2(0, 1);
      const glm::vec2 centre = frame.center + frame.halfX * (2 * t - 1);
      const UiFrame knob{centre, ux * d * 0.5f, uy * d * 0.5f};
      UiFrame shadow = knob;
      shadow.center -= uy * (d * 0.06f);
      ui.AddPanel(shadow, {.color = {0, 0, 0, 0.25f * tint.a}, .cornerRadius = d * 0.5f, .softness = d * 0.15f});
      ui.AddPanel(knob, {.color = s.handleColor * tint, .cornerRadius = d * 0.5f});
    }
  }

  void DrawTextField(const TextField& f, const UiFrame& frame, float scale, glm::vec4 tint, double realTime) {
    ui.AddPanel(frame, {.color = f.backgroundColor * tint,
                        .cornerRadius = f.cornerRadius * scale,
                        .borderWidth = f.IsFocused() ? std::max(2.0f, 3.0f * scale) : 0.0f,
                        .borderColor = f.caretColor * tint});
    const float em = f.fontSize * scale / font.LineHeight(1.0f);
    if (em <= 0.5f) return;
    const float pad = std::max(f.fontSize * 0.35f * scale, 2.0f);
    const float w = 2 * glm::length(frame.halfX);
    UiFrame inner = frame;
    if (w > 2 * pad) inner.halfX *= (w - 2 * pad) / w;
    UiTextStyle style;
    style.size = em;
    style.alignX = 0;
    style.alignY = 0.5f;
    const bool empty = f.text.empty();
    if (!empty) {
      style.color = f.textColor * tint;
      ui.AddText(inner, f.text, style);
    } else if (!f.placeholder.empty()) {
      style.color = f.placeholderColor * tint;
      ui.AddText(inner, f.placeholder, style);
    }
    if (f.CaretVisible(realTime)) {
      // Width of the characters before the caret (the caret counts code points).
      size_t bytes = 0;
      for (int i = 0; i < f.Caret() && bytes < f.text.size(); ++i) FontAtlas::NextCodepoint(f.text, bytes);
      const float before = font.Measure(std::string_view(f.text).substr(0, bytes), em, FontFace::Regular).x;
      const glm::vec2 ux = glm::length(inner.halfX) > 0 ? glm::normalize(inner.halfX) : glm::vec2(1, 0);
      const glm::vec2 uy = glm::length(inner.halfY) > 0 ? glm::normalize(inner.halfY) : glm::vec2(0, 1);
      const float caretH = font.LineHeight(em) * 0.9f;
      const float caretW = std::max(2.0f, em * 0.07f);
      const glm::vec2 left = inner.center - inner.halfX;
      const UiFrame caret{left + ux * (before + caretW * 0.5f), ux * caretW * 0.5f, uy * caretH * 0.5f};
      ui.AddPanel(caret, {.color = f.caretColor * tint});
    }
  }

  void DrawPolyLine(const PolyLine& line, const SceneObject& o, float scale, glm::vec4 tint) {
    const auto points = line.Points();
    if (points.empty()) return;
    const glm::mat4& m = o.WorldMatrix();
    linePoints.clear();
    for (const glm::vec2& p : points) linePoints.push_back(glm::vec2(m * glm::vec4(p, 0, 1)));
    ui.AddLine(linePoints, line.width * scale, line.color * tint);
  }
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

void Renderer::LoadFont() {
  Impl& r = *impl_;
  const std::filesystem::path atlasCache =
      r.cacheDirectory.empty() ? std::filesystem::path() : r.cacheDirectory / "font-atlas.bin";
  if (std::string err = r.font.Build(FontAtlas::DefaultRegularPath(), FontAtlas::DefaultBoldPath(), 48.0f, atlasCache);
      !err.empty())
    Log::Error(err + " (text will not show)");
  r.fontLoaded = true;
  StartTrace::Mark("renderer: font");
}

std::string Renderer::Init(bool es, const Content& content) {
  Impl& r = *impl_;
  r.es = es;
  r.content = &content;
  r.stats = &stats_;
  if (!r.fontLoaded) LoadFont();
  r.software = IsSoftwareRenderer(CurrentGlRenderer());
  {
    GLint depthBits = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depthBits);
    (void)glGetError();  // a window without a depth buffer may report an error here
    r.windowDepth = depthBits > 0;
  }
  if (!r.ui.Init(es, &r.font, /*linesWhenDrawn=*/r.software)) return "the canvas shader did not build";
  r.font.ReleasePixels();  // in the canvas's texture now
  if (!r.sky.Init(es)) return "the sky shader did not build";
  if ((r.software || !r.windowDepth) && !r.worldTarget.Init(es)) Log::Warning("renderer: the world's stretching shader did not build; blitted unsoftened");
  if (r.software && !(r.keepsFrames = r.frameKeep.Init(es, r.worldTarget.Copier()))) Log::Warning("renderer: still frames are drawn anew, not kept");
  // The untextured mesh program every world draws with, now; on software GL the rest on first use
  // (see meshPerPixel). On a GPU everything is built here, where a late build could show as a hitch.
  if (!r.ShadingFor(false)) return "the mesh shader did not build";
  if (!r.software && !r.ParticlesReady()) return "the particle shader did not build";
  StartTrace::Mark("renderer: programs");

  const unsigned char white[4] = {255, 255, 255, 255};
  r.whiteTexture = Impl::Upload(1, 1, white, false);
  return {};
}

void Renderer::Render(const Scene& scene, glm::ivec2 drawable) {
  Impl& r = *impl_;
  ++r.frame;
  stats_ = {};
  stats_.softwareGl = r.software;
  drawable = glm::max(drawable, glm::ivec2(1));

  // The world goes to a smaller buffer when it may (software GL), stretched over the window below;
  // the interface is drawn over it at the window's own resolution either way.
  // Under a window's opaque backdrop (the chests) the world is not drawn at all; its meshes are
  // still gathered, so they stay uploaded for when the window goes. Under smaller opaque panels
  // the world buffer is masked (MaskOccludedWorld).
  r.CollectCanvases(scene);
  const bool worldHidden = r.CollectOccluders(drawable);
  const float scale = WorldScale();
  const bool smaller = scale < 0.999f;
  const bool own = smaller || !r.windowDepth;  // the world in its own buffer
  glm::ivec2 worldSize = smaller ? WorldTarget::SizeFor(drawable, scale) : drawable;
  // The stretch leaves out the raster tiles the opaque panels paint over in full (Mesa's software
  // rasteriser works in squares of 64 pixels: one it fills whole with the stretch costs less than
  // one it fills in part, so only whole squares are left out).
  if (own) {
    r.tileOccluders.clear();
    for (const PixelRect& o : r.occluders)
      if (const PixelRect t = TilesInside(o, Impl::kRasterTile, drawable); !t.Empty()) r.tileOccluders.push_back(t);
    PixelsAround(r.tileOccluders, drawable, r.stretchAreas);
  }

  const Camera* camera = Camera::Main(scene);
  const glm::vec4 clear = camera ? camera->clearColor : glm::vec4(0.08f, 0.09f, 0.12f, 1);
  struct Eye {
    glm::mat4 view, projection, viewProjection;
    glm::vec3 position, up;
  };
  std::optional<Eye> eye;
  r.worldRecord.Clear();
  r.worldRecord.Add(worldSize);
  r.worldRecord.Add(camera != nullptr);
  if (camera) {
    const SceneObject& co = camera->Object();
    // The camera's view mirrors z (it looks along +z with x to the right), which is why the mesh
    // pass treats clockwise triangles as front faces.
    const glm::mat4 view = camera->ViewMatrix();
    const float aspect = static_cast<float>(drawable.x) / static_cast<float>(drawable.y);
    const glm::mat4 projection = camera->ProjectionMatrix(aspect);
    eye = Eye{view, projection, projection * view, co.Position(), co.Up()};
    const Light* light = Light::Main(scene);
    const glm::vec3 dir = light ? light->Direction() : glm::normalize(glm::vec3(0.4f, -0.8f, 0.5f));
    const glm::vec3 color = light ? light->color * light->intensity : glm::vec3(0.9f);
    const glm::vec3 ambient = light ? light->ambientColor : glm::vec3(0.35f, 0.38f, 0.45f);
    r.CollectMeshes(scene, view, projection, static_cast<float>(worldSize.y));
    r.SetMeshView(eye->viewProjection, eye->position, dir, color, ambient);
    r.CollectParticles(scene);
    for (const glm::mat4& m : {view, projection}) r.worldRecord.Add(m);
    for (const glm::vec3& v : {eye->position, dir, color, ambient}) r.worldRecord.Add(v);
  }
  r.RecordDrawLists(scene, clear);
  if (own) r.OccludedTexels(glm::vec2(worldSize) / glm::vec2(drawable), worldSize);
  const bool same = own && r.worldTarget.Keeps(worldSize) && r.worldRecord == r.keptRecord;
  // Texels the kept image left out must still be under the interface's opaque panels.
  const bool showKept = !worldHidden && same && HolesCovered(r.keptHoles, r.holes);
  if (worldHidden) eye.reset();  // nor its labels

  // A still world (its kept image shown again, or none under a backdrop) may make the whole frame
  // the one before: then the canvas is built held, its stream recorded, and when the frame's
  // record is the last one's the kept picture is copied over the window and nothing else drawn.
  std::optional<Impl::WorldView> world;
  if (eye) world = Impl::WorldView{eye->viewProjection, eye->up};
  const bool still = r.keepsFrames && (worldHidden || showKept);
  bool alike = false;  // the interface differs from the frame before's in a few places only
  if (still) {
    FrameKeep::Record& record = r.frameKeep.Begin();
    const auto add = [&](const auto& value) {
      const auto* b = reinterpret_cast<const uint8_t*>(&value);
      record.world.insert(record.world.end(), b, b + sizeof value);
    };
    add(drawable);
    add(worldHidden);
    if (worldHidden)
      add(glm::vec3(clear));
    else
      add(r.worldImage);
    r.ui.RecordInto(&record.canvas);
    r.BuildCanvases(scene, drawable, world ? &*world : nullptr, true);
    r.ui.End();
    r.ui.RecordInto(nullptr);
    if (r.frameKeep.Same(drawable)) {
      r.frameKeep.Present(drawable);
      stats_.frameKept = stats_.worldKept = true;
      if (worldHidden) stats_.meshes = stats_.culled = 0;
      stats_.drawCalls = 1;
      stats_.triangles = 1;
      stats_.worldScale = static_cast<float>(worldSize.y) / static_cast<float>(drawable.y);
      r.EndFrame();
      return;
    }
    alike = r.frameKeep.SharesWorld() && r.ui.Whole() && r.PatchRects(drawable, record.canvas);
    if (alike && r.frameKeep.CanPatch(drawable)) {
      // The kept picture, and only where the interface changed the world and the interface there.
      r.frameKeep.Present(drawable);
      const auto under = [&](const glm::ivec4&) {
        if (worldHidden) {
          glClearColor(clear.r, clear.g, clear.b, 1);
          glClear(GL_COLOR_BUFFER_BIT);
        } else {
          r.worldTarget.Show(drawable, r.stretchAreas);
        }
      };
      r.ui.Release(r.patch, under);
      r.frameKeep.Patched(r.patch);
      stats_.worldKept = true;
      stats_.patchedAreas = static_cast<int>(r.patch.size());
      stats_.drawCalls = 1 + (worldHidden ? 0 : stats_.patchedAreas) + r.ui.DrawCalls();
      stats_.triangles = 1 + (worldHidden ? 0 : stats_.patchedAreas) + r.ui.Triangles();
      if (worldHidden) stats_.meshes = stats_.culled = 0;
      stats_.worldScale = static_cast<float>(worldSize.y) / static_cast<float>(drawable.y);
      r.EndFrame();
      return;
    }
  } else if (r.keepsFrames) {
    r.frameKeep.Forget();
  }

  if (worldHidden) {
    // Nothing of the world shows; a kept image stays kept for when the backdrop goes.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, drawable.x, drawable.y);
    glClearColor(clear.r, clear.g, clear.b, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    stats_.meshes = stats_.culled = 0;
  } else if (showKept) {
    // A world that would come out the same as the kept one is not drawn again: still scenes (a
    // menu over a parked car) then cost the stretch and the interface only.
    r.worldTarget.Show(drawable, r.stretchAreas);
    stats_.worldKept = true;
  } else {
    const bool offscreen = own && r.worldTarget.Begin(worldSize);
    if (!offscreen) {
      worldSize = drawable;
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      glViewport(0, 0, drawable.x, drawable.y);
    }
    glClearColor(clear.r, clear.g, clear.b, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // Where the interface is opaque a world on the move is not drawn in the smaller buffer (the
    // world straight into the window is left whole: the saving is the software path's). A still
    // one uncovered since it was kept is drawn whole, to be kept for as long as it stays.
    const bool mask = offscreen && !same;
    if (mask) r.MaskOccludedWorld(worldSize);
    if (eye) {
      r.BeginMeshPass();
      r.DrawOpaque();
      r.DrawSky(scene, clear);  // only where no opaque mesh is
      r.BeginMeshPass();
      r.DrawSeeThrough();
      r.DrawParticles(eye->view, eye->projection);
    } else {
      r.DrawSky(scene, clear);
      if (!r.warnedNoCamera) {
        Log::Warning("renderer: the scene has no active camera; only the background and the canvas are drawn");
        r.warnedNoCamera = true;
      }
    }
    if (r.frame == 1) StartTrace::Mark("render: world");
    if (offscreen) {
      r.worldTarget.End(drawable, smaller, r.stretchAreas);  // a world at the window's size is shown as drawn
      ++r.worldImage;
      std::swap(r.worldRecord, r.keptRecord);
      // What the kept image left undrawn: the holes when masked, none when drawn whole.
      if (mask)
        r.keptHoles = r.holes;
      else
        r.keptHoles.clear();
    }
    if (r.frame == 1) StartTrace::Mark("render: world stretched");
  }
  stats_.worldScale = static_cast<float>(worldSize.y) / static_cast<float>(drawable.y);

  if (!still || !r.ui.Release()) {  // a held stream too big to hold is built again
    r.BuildCanvases(scene, drawable, world ? &*world : nullptr, false);
    r.ui.End();
  }
  stats_.drawCalls += r.ui.DrawCalls();
  stats_.triangles += r.ui.Triangles();
  if (still) r.frameKeep.Drawn(drawable, alike);
  if (r.frame == 1) StartTrace::Mark("render: canvas");
  r.EndFrame();
}

void Renderer::SetCacheDirectory(std::filesystem::path directory) {
  GlProgram::SetCacheDirectory(directory.empty() ? directory : directory / "programs");
  impl_->cacheDirectory = std::move(directory);
}

void Renderer::SetWorldScale(float scale) { impl_->worldScaleSetting = std::clamp(scale, 0.0f, 1.0f); }

float Renderer::WorldScale() const {
  const Impl& r = *impl_;
  if (r.worldScaleSetting > 0) return std::max(r.worldScaleSetting, kMinWorldScale);
  return r.software ? kSoftwareWorldScale : 1.0f;
}

bool Renderer::SoftwareGl() const { return impl_->software; }

void Renderer::DrawOverlay(std::string_view text, glm::ivec2 drawable) {
  Impl& r = *impl_;
  if (!r.font.Ready() || text.empty()) return;
  const float em = std::max(14.0f, static_cast<float>(drawable.y) / 60.0f);
  const glm::vec2 size = r.font.Measure(text, em) + glm::vec2(em * 1.2f);
  const glm::vec2 topLeft(em * 0.5f, static_cast<float>(drawable.y) - em * 0.5f);
  const UiFrame frame = UiFrame::FromRect({topLeft.x, topLeft.y - size.y}, {topLeft.x + size.x, topLeft.y});
  r.ui.Begin(drawable);
  r.ui.AddPanel(frame, {.color = {0.05f, 0.05f, 0.08f, 0.72f}, .cornerRadius = em * 0.4f});
  UiFrame inner = frame;
  inner.halfX.x -= em * 0.6f;
  r.ui.AddText(inner, text, {.size = em, .color = {0.85f, 1.0f, 0.85f, 1}, .alignX = 0.0f, .alignY = 0.5f});
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  r.ui.End();
}

}  // namespace engine
