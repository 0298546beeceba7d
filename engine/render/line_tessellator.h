#pragma once
// Thick, smooth lines for the canvas (the player's stroke, arrows). A line is a chain of capsules,
// one quad per segment; the fragment shader keeps the pixels within `radius` of the segment, so
// joins and caps come out round and the edge is antialiased without extra geometry.
// Headless: the output is plain vertices the canvas batch copies.
#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

struct LineVertex {
  glm::vec2 position{0};  ///< pixels
  glm::vec2 local{0};     ///< position relative to the segment's start
  glm::vec2 segment{0};   ///< segment end minus start
  float radius = 0;       ///< half the line width, pixels
};

class LineTessellator {
 public:
  /// Appends four vertices per segment (indices 0-1-2, 0-2-3 of each quad) for a line of
  /// `width` pixels through `points`. Points closer than 0.01 px to the previous one are skipped;
  /// a single point draws a round dot; `fringe` pixels of margin leave room for the antialiased edge.
  static void Tessellate(std::span<const glm::vec2> points, float width, std::vector<LineVertex>& out,
                         float fringe = 1.5f);
  /// Replaces sharp polygon corners by a Catmull-Rom curve through the same points, pieces at most
  /// `maxPiece` pixels long (at most 8 per segment). The result passes through every input point.
  static void Smooth(std::span<const glm::vec2> points, float maxPiece, std::vector<glm::vec2>& out);
};

}  // namespace engine
