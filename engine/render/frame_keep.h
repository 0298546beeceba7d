#pragma once
// The last picture of a screen at rest, kept in a texture of the window's size. Each frame of a
// still world writes down what its picture is made from (which world image, then the canvas's
// whole draw stream, as bytes); when that is byte for byte what the frame before was made from,
// and that frame's picture was kept, the frame is one plain copy of the kept picture instead of
// the world's stretch and the whole interface. A picture is kept (copied out of the window) only
// when a frame repeats the one before it: a screen on the move never pays for the copy, and one
// that comes to rest is kept from its second still frame on.
// Needs a current GL context; GL 3.3 core and ES 3.0 have what it uses.
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/gl_program.h"

namespace engine {

class FrameKeep {
 public:
  FrameKeep() = default;
  ~FrameKeep();
  FrameKeep(const FrameKeep&) = delete;
  FrameKeep& operator=(const FrameKeep&) = delete;

  /// Builds the copying shader. False when GL refused it (logged; nothing is ever kept then).
  bool Init(bool es);

  /// Starts this frame's record (emptied) and returns it, to be filled with everything the
  /// window's picture is drawn from.
  std::vector<uint8_t>& Begin();
  /// This frame's record is the frame before's and that frame's picture is kept (at this size).
  bool Same(glm::ivec2 drawable) const;
  /// Copies the kept picture over the window (framebuffer 0) 1:1, for a frame that is Same.
  void Present(glm::ivec2 drawable);
  /// The frame, drawn into the window, ends: its record is kept for the next frame to compare
  /// with, and its picture too when it repeats the frame before's.
  void Drawn(glm::ivec2 drawable);
  /// The frame's picture is made of something no record holds (a world drawn anew): the next frame
  /// cannot be this one again.
  void Forget();

  /// A picture is kept (for tests and the overlay).
  bool Holds() const { return pictureKept_; }

 private:
  void Release();
  GlProgram copy_;
  unsigned vao_ = 0, framebuffer_ = 0, color_ = 0;
  glm::ivec2 size_{0, 0};  // of the texture
  std::vector<uint8_t> record_, last_;
  bool pictureKept_ = false;  // color_ holds the picture last_ records
  bool failed_ = false;
};

}  // namespace engine
