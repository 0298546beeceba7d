#pragma once
// The last picture of a screen at rest, kept in a texture of the window's size. Each frame of a
// still world writes down what its picture is made from (which world image, then the canvas's
// whole draw stream, as bytes); when that is byte for byte what the frame before was made from,
// and that frame's picture was kept, the frame is one plain copy of the kept picture instead of
// the world's stretch and the whole interface. A picture is kept (copied out of the window) only
// when a frame repeats the one before it: a screen on the move never pays for the copy, and one
// that comes to rest is kept from its second still frame on; one that moves in a few small places
// only (a pulsing button over a still menu) is kept from its second frame on. While a picture is kept, a frame that
// differs from it in a few small places only (a pulsing button over a still menu) is the copy with
// just those places drawn again over it, and the picture is brought up to date there (Patched).
// Needs a current GL context; GL 3.3 core and ES 3.0 have what it uses.
#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/copy_texture.h"

namespace engine {

class FrameKeep {
 public:
  FrameKeep() = default;
  ~FrameKeep();
  FrameKeep(const FrameKeep&) = delete;
  FrameKeep& operator=(const FrameKeep&) = delete;

  /// Copies with `copy` (which must outlive this). False when it is not Ready (nothing is ever kept then).
  bool Init(bool es, const TextureCopy& copy);

  /// What a frame's picture is drawn from, as bytes: what lies under the interface (which world
  /// image, or the clear colour, and the drawable's size), and the interface's draw stream.
  struct Record {
    std::vector<uint8_t> world, canvas;
    bool operator==(const Record&) const = default;
  };
  /// Starts this frame's record (emptied) and returns it, to be filled in.
  Record& Begin();
  /// This frame's record is the frame before's and that frame's picture is kept (at this size).
  bool Same(glm::ivec2 drawable) const;
  /// The kept picture stands for the frame before, and this frame shares its world: the frame may
  /// be the picture with the places its interface differs in drawn again (LastCanvas has what the
  /// frame before's interface was drawn from).
  bool CanPatch(glm::ivec2 drawable) const;
  const std::vector<uint8_t>& LastCanvas() const { return last_.canvas; }
  /// The frame was the kept picture (Present) with `rects` (pixels: x, y, width, height) drawn
  /// again over it: those are copied into the picture, which now stands for this frame.
  void Patched(std::span<const glm::ivec4> rects);
  /// Copies the kept picture over the window (framebuffer 0) 1:1, for a frame that is Same.
  void Present(glm::ivec2 drawable);
  /// This frame's record has the frame before's world (its interface may differ).
  bool SharesWorld() const { return !last_.world.empty() && record_.world == last_.world; }
  /// The frame, drawn into the window, ends: its record is kept for the next frame to compare
  /// with, and its picture too when it repeats the frame before's or when `alike` (it differs
  /// from it in a few places only, so that the next one may well be patched).
  void Drawn(glm::ivec2 drawable, bool alike);
  /// The frame's picture is made of something no record holds (a world drawn anew): the next frame
  /// cannot be this one again.
  void Forget();

  /// A picture is kept (for tests and the overlay).
  bool Holds() const { return pictureKept_; }

 private:
  void Release();
  const TextureCopy* copy_ = nullptr;
  unsigned framebuffer_ = 0, color_ = 0;
  glm::ivec2 size_{0, 0};  // of the texture
  Record record_, last_;
  bool pictureKept_ = false;  // color_ holds the picture last_ records
  bool failed_ = false;
  bool es_ = false;
};

}  // namespace engine
