#pragma once
// The renderer (inkrace_render, linked only by the apps): draws one frame of a scene with
// OpenGL 3.3 core / ES 3.0. It reads the scene and never changes it.
//
// Order of a frame:
//   1. clear to the main camera's clear colour;
//   2. opaque MeshRenderers front to back (depth tested), lit by the main Light (directional plus
//      ambient); meshes whose box lies outside the camera's view are skipped, and of a long mesh
//      (a track) only the stretches that may show are drawn (mesh_chunks.h);
//   3. the BackgroundGradient on the far plane, where no opaque mesh covers it (no blending);
//   4. see-through MeshRenderers (Material::transparent, or alpha below 1 after "_Transparency"),
//      by sortingOrder and then back to front, inner faces before outer ones;
//   5. particle effects as camera-facing quads, one instanced call per effect;
//   6. labels in the world (not under a Canvas, e.g. a name over a car) as camera-facing text at
//      their object's origin, scaled by its world scale, over the world and under the interface;
//      then every Canvas by sortingOrder, its objects in draw order, all through one batch.
// Steps 1-5 (the world) may go to a buffer of a fraction of the window's pixels, stretched over the
// window before step 6: on a software rasteriser, where every pixel costs CPU time (WorldScale).
// The interface and its text are always drawn at the window's full resolution. When the world has
// such a buffer and everything it is drawn from (camera, light, sky, each mesh's buffers, transform
// and material, each particle) is byte for byte what the kept image was drawn from, steps 1-5 are
// skipped and the kept image is stretched again. On a software rasteriser, when the world is kept
// (or hidden) and the canvas's whole draw stream is byte for byte the frame before's, the frame
// before's picture, kept in a texture, is copied over the window instead (frame_keep.h).
// Needs: a current GL context. The scene needs a Camera (fx/camera.h) to show the world; without
// one only the background and the canvas are drawn (logged once).
// GPU copies of meshes and sprites are cached: a mesh is uploaded when first drawn (one drawn by
// its stand-in never is) and again only when Mesh::version changes, and buffers nobody drew for a
// few seconds are released.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

namespace engine {

class Scene;
class Content;

/// What the last frame cost, for the debug overlay.
struct RenderStats {
  int drawCalls = 0;
  uint64_t triangles = 0;
  int meshes = 0;
  int particles = 0;
  /// Meshes left out because they lay outside the camera's view.
  int culled = 0;
  /// Bytes of vertex and index buffers held for meshes (those drawn lately, each once).
  uint64_t meshBytes = 0;
  /// Height of the world's buffer over the window's (1 = drawn at full resolution).
  float worldScale = 1;
  /// The context runs on a software rasteriser.
  bool softwareGl = false;
  /// The world came out the same as in the frame before, so its kept image was shown again
  /// (only where the world has a buffer of its own: see WorldScale).
  bool worldKept = false;
  /// The whole frame (world and interface) came out the same as the one before, so its kept
  /// picture was copied over the window and nothing else drawn (software GL only).
  bool frameKept = false;
  /// The frame was the kept picture with this many areas, where the interface changed, drawn
  /// again over it (software GL only; 0 when it was drawn whole or kept).
  int patchedAreas = 0;
};

class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  /// Where the font atlas and the linked GL programs are kept between starts (call before Init;
  /// none by default).
  void SetCacheDirectory(std::filesystem::path directory);

  /// Reads the font atlas (from the cache when it is there). Needs no GL context, so it may run on
  /// another thread while the window opens, as long as nothing else touches the renderer then.
  /// Init does it when it was not done.
  void LoadFont();

  /// Builds shaders, the font atlas and the canvas batch. `es` = the context is OpenGL ES.
  /// Empty string on success, else what failed.
  std::string Init(bool es, const Content& content);

  /// The world's resolution on a software rasteriser (half the width and height: a quarter of the
  /// pixels), and the lowest one SetWorldScale accepts.
  static constexpr float kSoftwareWorldScale = 0.5f;
  static constexpr float kMinWorldScale = 0.25f;

  /// The world's resolution as a fraction of the window's width and height: 0 = automatic (full on
  /// a GPU, kSoftwareWorldScale on a software rasteriser), else kMinWorldScale..1.
  void SetWorldScale(float scale);
  /// The fraction in use (after Init).
  float WorldScale() const;
  /// The context runs on a software rasteriser (after Init).
  bool SoftwareGl() const;

  /// Draws the scene into the default framebuffer of `drawable` pixels.
  void Render(const Scene& scene, glm::ivec2 drawable);
  /// Draws lines of text on a dark card in the top-left corner (the debug overlay), after Render.
  void DrawOverlay(std::string_view text, glm::ivec2 drawable);
  /// The figures of the last Render (the overlay's own draw is not counted).
  const RenderStats& Stats() const { return stats_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  RenderStats stats_;
};

}  // namespace engine
