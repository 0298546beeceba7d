/*
 * Turns a recorded run into file bytes and back, and looks up poses and shapes by race time.
 * Encode writes the payload first and then puts a header with its size and checksum before it.
 * Decode checks the header, then the payload's checksum, then each field, and returns a run only
 * when all of it holds. The lookups rely on what Decode enforces: finite times that never run
 * backwards. Writer and Reader must handle the fields in the same order.
 */
#include "game/ghost/ghost_run.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>

namespace {

constexpr char kMagic[8] = {'I', 'N', 'K', 'G', 'H', 'O', 'S', 'T'};
constexpr size_t kHeader = 8 + 4 + 4 + 4;

// CRC-32 (the reflected 0xEDB88320 polynomial every zip and PNG uses).
uint32_t Crc32(std::string_view bytes) {
  // Built on the first call and kept; entry i is the CRC remainder of the single byte i, so the
  // loop below takes a whole byte per step.
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char b : bytes) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

class Writer {
 public:
  void U16(uint16_t v) { Bytes(&v, 2); }
  void U32(uint32_t v) { Bytes(&v, 4); }
  void F32(float v) { Bytes(&v, 4); }
  void Text(std::string_view s) { out.append(s); }
  void Part(const GhostPart& p) {
    F32(p.position.x);
    F32(p.position.y);
    F32(p.angle);
  }
  std::string out;

 private:
  // The game runs on little-endian machines only (x86-64, ARM phones, WebAssembly).
  void Bytes(const void* p, size_t n) { out.append(static_cast<const char*>(p), n); }
};

class Reader {
 public:
  explicit Reader(std::string_view bytes) : in_(bytes) {}
  bool U16(uint16_t& v) { return Bytes(&v, 2); }
  bool U32(uint32_t& v) { return Bytes(&v, 4); }
  // Refusing NaN and infinity here matters to Decode: a NaN time would pass its "earlier than the
  // last" tests, since every comparison with NaN is false.
  bool F32(float& v) { return Bytes(&v, 4) && std::isfinite(v); }
  bool Text(size_t n, std::string& s) {
    // at_ never passes the end, so the subtraction cannot wrap, whereas at_ + n could for a huge
    // n.
    if (in_.size() - at_ < n) return false;
    s.assign(in_.substr(at_, n));
    at_ += n;
    return true;
  }
  bool Part(GhostPart& p) { return F32(p.position.x) && F32(p.position.y) && F32(p.angle); }
  bool AtEnd() const { return at_ == in_.size(); }
  size_t Left() const { return in_.size() - at_; }

 private:
  bool Bytes(void* p, size_t n) {
    if (in_.size() - at_ < n) return false;
    std::memcpy(p, in_.data() + at_, n);
    at_ += n;
    return true;
  }
  // Only a view: the bytes given to the constructor must outlive the reader.
  std::string_view in_;
  size_t at_ = 0;
};

// A plain blend is enough for the angles because they are unwrapped: halfway from 350 to 370
// degrees is 360, not a turn back through 180.
GhostPart Mix(const GhostPart& a, const GhostPart& b, float k) {
  return {a.position + (b.position - a.position) * k, a.angle + (b.angle - a.angle) * k};
}

}  // namespace

std::string GhostRun::FileName(std::string_view level) {
  std::string stem(level);
  // "level1.json" becomes "level1"; a bare ".json" is too short to be cut and ends up as "_json".
  if (stem.size() > 5 && stem.compare(stem.size() - 5, 5, ".json") == 0) stem.resize(stem.size() - 5);
  // Only plain names make a file; anything else would be refused by the record files anyway.
  for (char& c : stem)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') c = '_';
  // Two level names can fold onto one file, as "a b" and "a_b" do; the full name in the payload
  // lets Decode tell them apart.
  return "ghosts/" + stem + ".ghost";
}

std::string GhostRun::Encode() const {
  Writer p;
  // The length and the text are cut at the same 65535 bytes, so the reader stays in step even with
  // an overlong name.
  p.U16(static_cast<uint16_t>(std::min<size_t>(level.size(), 0xFFFF)));
  p.Text(std::string_view(level).substr(0, 0xFFFF));
  p.F32(duration);
  p.U32(static_cast<uint32_t>(shapes.size()));
  for (const GhostShape& s : shapes) {
    p.F32(s.time);
    p.U32(static_cast<uint32_t>(s.nodes.size()));
    for (glm::vec2 n : s.nodes) {
      p.F32(n.x);
      p.F32(n.y);
    }
  }
  p.U32(static_cast<uint32_t>(samples.size()));
  for (const GhostSample& s : samples) {
    p.F32(s.time);
    p.Part(s.pose.body);
    p.Part(s.pose.wheel1);
    p.Part(s.pose.wheel2);
  }
  Writer file;
  file.Text(std::string_view(kMagic, 8));
  file.U32(kVersion);
  file.U32(static_cast<uint32_t>(p.out.size()));
  file.U32(Crc32(p.out));
  file.Text(p.out);
  // A member of a local is not moved implicitly on return, so without std::move the whole file
  // would be copied.
  return std::move(file.out);
}

engine::Result<GhostRun> GhostRun::Decode(std::string_view bytes, std::string_view level) {
  using R = engine::Result<GhostRun>;
  // The size test comes first: it keeps memcmp inside the bytes and guarantees the 12 header bytes
  // read next, whose results are therefore not checked.
  if (bytes.size() < kHeader || std::memcmp(bytes.data(), kMagic, 8) != 0) return R::Failure("not a ghost file");
  Reader head(bytes.substr(8, 12));
  uint32_t version = 0, size = 0, crc = 0;
  head.U32(version), head.U32(size), head.U32(crc);
  // Tested before size and checksum, so a file of another version is reported as that and not as
  // damaged.
  if (version != kVersion)
    return R::Failure("version " + std::to_string(version) + ", this game reads version " + std::to_string(kVersion));
  const std::string_view payload = bytes.substr(kHeader);
  if (payload.size() != size)
    return R::Failure(payload.size() < size ? "cut short" : "longer than its header says");
  if (Crc32(payload) != crc) return R::Failure("damaged (checksum mismatch)");

  GhostRun run;
  Reader in(payload);
  uint16_t nameLength = 0;
  if (!in.U16(nameLength) || !in.Text(nameLength, run.level)) return R::Failure("damaged level name");
  if (run.level != level) return R::Failure("recorded on \"" + run.level + "\", not on \"" + std::string(level) + "\"");
  if (!in.F32(run.duration) || run.duration <= 0) return R::Failure("damaged duration");

  uint32_t shapeCount = 0;
  // Counts are bounded before the resize, so a bad one cannot ask for a huge allocation.
  if (!in.U32(shapeCount) || shapeCount == 0 || shapeCount > kMaxShapes) return R::Failure("damaged shape count");
  run.shapes.resize(shapeCount);
  float lastTime = 0;
  for (GhostShape& s : run.shapes) {
    uint32_t nodes = 0;
    // Each node takes 8 bytes. The kMaxNodes test precedes the product, which then stays at 32768
    // or less.
    if (!in.F32(s.time) || s.time < lastTime || !in.U32(nodes) || nodes < 2 || nodes > kMaxNodes ||
        in.Left() < nodes * 8u)
      return R::Failure("damaged shape");
    lastTime = s.time;
    s.nodes.resize(nodes);
    for (glm::vec2& n : s.nodes)
      if (!in.F32(n.x) || !in.F32(n.y)) return R::Failure("damaged shape node");
  }

  uint32_t sampleCount = 0;
  // A sample is 40 bytes: a 4-byte time and three parts of 12. Samples end the payload, so the
  // bytes left must match exactly; 72000 samples make 2880000, well within 32 bits.
  if (!in.U32(sampleCount) || sampleCount < 2 || sampleCount > kMaxSamples || in.Left() != sampleCount * 40u)
    return R::Failure("damaged sample count");
  run.samples.resize(sampleCount);
  lastTime = 0;
  for (GhostSample& s : run.samples) {
    if (!in.F32(s.time) || s.time < lastTime || !in.Part(s.pose.body) || !in.Part(s.pose.wheel1) ||
        !in.Part(s.pose.wheel2))
      return R::Failure("damaged sample");
    lastTime = s.time;
  }
  if (!in.AtEnd()) return R::Failure("trailing bytes");
  return R::Success(std::move(run));
}

GhostPose GhostRun::PoseAt(double t, size_t& cursor) const {
  if (samples.empty()) return {};
  const size_t n = samples.size();
  // The caller's cursor may come from a longer run, so it is brought into range before it is used
  // as an index.
  if (cursor >= n) cursor = n - 1;
  // Back up for a time earlier than the cursor (a new race, a test), then walk forwards.
  while (cursor > 0 && samples[cursor].time > t) --cursor;
  while (cursor + 1 < n && samples[cursor + 1].time <= t) ++cursor;
  const GhostSample& a = samples[cursor];
  // Times before the first sample or from the last one on get that sample's pose unchanged, which
  // is how the run is clamped.
  if (cursor + 1 >= n || t <= a.time) return a.pose;
  const GhostSample& b = samples[cursor + 1];
  const double span = b.time - a.time;
  // After the walk t lies between the two samples: with samples at 1.0 and 1.5, t = 1.25 gives k =
  // 0.5.
  const float k = span > 0 ? static_cast<float>((t - a.time) / span) : 0.0f;
  return {Mix(a.pose.body, b.pose.body, k), Mix(a.pose.wheel1, b.pose.wheel1, k), Mix(a.pose.wheel2, b.pose.wheel2, k)};
}

// Shapes switch without blending: with shapes at 0 and 4.5, t = 4.4 gives 0 and t = 4.5 gives 1.
// The cursor is only a starting point; the caller keeps the returned index for the next call.
size_t GhostRun::ShapeAt(double t, size_t cursor) const {
  if (shapes.empty()) return 0;
  if (cursor >= shapes.size()) cursor = shapes.size() - 1;
  while (cursor > 0 && shapes[cursor].time > t) --cursor;
  while (cursor + 1 < shapes.size() && shapes[cursor + 1].time <= t) ++cursor;
  return cursor;
}
