#pragma once
// GhostRun: one recorded race of the player's car, as the ghost replays it. Poses of the body and
// the two wheels a few times a second, the shapes the car had (and from when), and the level it
// was driven on. Plain data: recording and replaying live in GhostRecorder and GhostCar.
//
// The file ("ghosts/<level>.ghost" beside the save, little-endian):
//   "INKGHOST", u32 version, u32 payload bytes, u32 CRC-32 of the payload, then the payload:
//   u16 level name length + bytes, f32 duration,
//   u32 shape count, per shape: f32 time, u32 node count, node count × (f32 x, f32 y),
//   u32 sample count, per sample: f32 time, then body, wheel 1, wheel 2 as (f32 x, f32 y, f32 angle).
// A 40 s run at 10 samples a second is about 16 KB. Decoding refuses (with the reason) a file
// that is cut short, damaged, of another version, or recorded on another level.
//
// Units: world units, degrees about z (unwrapped: a wheel's angle keeps growing as it turns, so
// two samples a tenth of a second apart interpolate the right way round), race seconds from "GO!".
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/resources/content.h"

/// Position and angle of one part, world units and degrees (unwrapped).
struct GhostPart {
  glm::vec2 position{0};
  float angle = 0;
};

/// The car at one moment: body, first wheel, second wheel.
struct GhostPose {
  GhostPart body, wheel1, wheel2;
};

struct GhostSample {
  float time = 0;  ///< race seconds
  GhostPose pose;
};

/// A shape the car took at `time`: the spline nodes of the body in the body's own frame.
struct GhostShape {
  float time = 0;
  std::vector<glm::vec2> nodes;
};

struct GhostRun {
  static constexpr uint32_t kVersion = 1;
  /// Seconds between two recorded poses (10 a second).
  static constexpr double kInterval = 0.1;
  /// Limits a decoded file must keep (a two-hour run, a shape of the densest stroke).
  static constexpr uint32_t kMaxSamples = 72000;
  static constexpr uint32_t kMaxShapes = 4096;
  static constexpr uint32_t kMaxNodes = 4096;

  std::string level;   ///< the level's layout file ("level1.json")
  float duration = 0;  ///< race seconds from "GO!" to the finish
  std::vector<GhostShape> shapes;    ///< by time; the first is the shape at "GO!"
  std::vector<GhostSample> samples;  ///< by time, from 0 to `duration`

  /// The record file of a level's ghost ("ghosts/level1.ghost" for "level1.json").
  static std::string FileName(std::string_view level);

  std::string Encode() const;
  /// Reads a file's bytes; fails (the reason in the error) unless they are a whole, undamaged
  /// ghost of this version recorded on `level`.
  static engine::Result<GhostRun> Decode(std::string_view bytes, std::string_view level);

  /// The pose at race time `t` (clamped to the run), interpolated between the two samples around
  /// it. `cursor` is a sample index the caller keeps between calls: for times that only grow (a
  /// replay) each call costs a step or two, whatever the run's length.
  GhostPose PoseAt(double t, size_t& cursor) const;
  /// Index of the shape in use at race time `t` (0 before the first change).
  size_t ShapeAt(double t, size_t cursor = 0) const;
};
