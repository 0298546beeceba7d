/*
 * Turns level JSON into a checked LevelData, and the list file into a LevelIndex. LevelData::Load
 * reads the file and hands it to Parse, which walks the fields in a fixed order and stops at the
 * first one that breaks a rule. Parse pulls values out through one Reader, whose helpers return
 * false or null and leave the message in its error string; Parse then wraps that string in a
 * failed Result. A level is returned only once the whole file has passed, so callers never see a
 * half-filled one.
 */
#include "game/flow/level_data.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

using Json = nlohmann::json;

// Holds the file name by reference, so that string must outlive the reader; Parse builds one from
// its own parameter.
struct Reader {
  const std::string& file;
  std::string error;

  // Returns false so that a check can fail and report in one return statement. Only the first
  // message is kept: if start and finish are both missing, the error names start.
  bool Fail(const std::string& field, const std::string& why) {
    if (error.empty()) error = "level \"" + file + "\": field \"" + field + "\": " + why;
    return false;
  }
  // The finite check runs after narrowing to float, so 1e39, a valid JSON number, is refused
  // because it becomes infinite. On failure out may already be overwritten.
  bool Number(const Json& j, const std::string& field, float& out) {
    if (!j.is_number()) return Fail(field, "expected a number");
    out = j.get<float>();
    if (!std::isfinite(out)) return Fail(field, "not a finite number");
    return true;
  }
  // Both ends are allowed: with limits 0 and 1000, the values 0 and 1000 pass.
  bool Within(const Json& j, const std::string& field, float low, float high, float& out) {
    if (!Number(j, field, out)) return false;
    if (out < low || out > high) return Fail(field, "must lie within " + Text(low) + " .. " + Text(high));
    return true;
  }
  bool Coordinate(const Json& j, const std::string& field, float& out) {
    return Within(j, field, -LevelData::kMaxCoordinate, LevelData::kMaxCoordinate, out);
  }
  // %g drops trailing zeros, so a limit reads as 1000 and not 1000.000000.
  static std::string Text(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
  }
  // Accepts [x, y] or an object with x and y. Other keys in the object are ignored, which lets
  // Parse pass a whole level object here. A bad x stops the check before y is read.
  bool Point(const Json& j, const std::string& field, glm::vec2& out) {
    if (j.is_array()) {
      if (j.size() != 2) return Fail(field, "expected [x, y]");
      return Coordinate(j[0], field + "[0]", out.x) && Coordinate(j[1], field + "[1]", out.y);
    }
    if (!j.is_object() || !j.contains("x") || !j.contains("y")) return Fail(field, "expected {\"x\": …, \"y\": …}");
    return Coordinate(j["x"], field + ".x", out.x) && Coordinate(j["y"], field + ".y", out.y);
  }
  // The pointer refers into j and is valid only as long as j is. An absent optional key gives null
  // with no error, so the caller keeps its default; a key present with the value null is still
  // returned and then fails the caller's type check. If j is not an object, the key counts as
  // missing.
  const Json* Member(const Json& j, const std::string& key, const std::string& field, bool required = true) {
    if (j.is_object() && j.contains(key)) return &j[key];
    if (required) Fail(field.empty() ? key : field + "." + key, "missing");
    return nullptr;
  }
};

}  // namespace

engine::Result<LevelData> LevelData::Parse(const Json& json, const std::string& file) {
  using R = engine::Result<LevelData>;
  Reader r{file, {}};
  LevelData level;
  level.file = file;
  if (!json.is_object()) return R::Failure("level \"" + file + "\": expected a JSON object");
  // A missing or non-text name leaves the field empty, and BuildLevelSkeleton then titles the root
  // with the file name.
  if (auto* n = r.Member(json, "name", "", false); n && n->is_string()) level.name = n->get<std::string>();
  if (auto* n = r.Member(json, "idea", "", false)) {
    if (!n->is_string()) return R::Failure("level \"" + file + "\": field \"idea\": expected text");
    level.idea = n->get<std::string>();
  }

  const Json* start = r.Member(json, "start", "");
  const Json* finish = r.Member(json, "finish", "");
  if (!start || !finish || !r.Point(*start, "start", level.start) || !r.Point(*finish, "finish", level.finish))
    return R::Failure(r.error);
  if (level.start.x < -7.0f) return R::Failure("level \"" + file + "\": field \"start.x\": must be -7 or more");
  if (level.finish.x <= level.start.x)
    return R::Failure("level \"" + file + "\": field \"finish.x\": must lie beyond start.x");

  const Json* pieces = r.Member(json, "pieces", "");
  if (!pieces) return R::Failure(r.error);
  if (!pieces->is_array() || pieces->empty()) return R::Failure("level \"" + file + "\": field \"pieces\": expected a non-empty list");
  for (size_t i = 0; i < pieces->size(); ++i) {
    const std::string f = "pieces[" + std::to_string(i) + "]";
    const Json& pj = (*pieces)[i];
    LevelPiece piece;
    if (auto* tag = r.Member(pj, "tag", f, false)) {
      if (!tag->is_string()) return R::Failure("level \"" + file + "\": field \"" + f + ".tag\": expected text");
      piece.tag = tag->get<std::string>();
    }
    if (auto* th = r.Member(pj, "thickness", f, false)) {
      if (!r.Number(*th, f + ".thickness", piece.thickness)) return R::Failure(r.error);
      // Zero is excluded here, which Within could not express because its limits are inclusive.
      // Without the key, the piece keeps its default of 8.
      if (piece.thickness <= 0 || piece.thickness > kMaxThickness)
        return R::Failure("level \"" + file + "\": field \"" + f + ".thickness\": must be above 0 and at most " +
                          Reader::Text(kMaxThickness));
    }
    const Json* nodes = r.Member(pj, "nodes", f);
    if (!nodes) return R::Failure(r.error);
    if (!nodes->is_array() || nodes->size() < 2)
      return R::Failure("level \"" + file + "\": field \"" + f + ".nodes\": expected at least two [x, y] nodes");
    for (size_t k = 0; k < nodes->size(); ++k) {
      glm::vec2 p;
      const std::string nf = f + ".nodes[" + std::to_string(k) + "]";
      if (!r.Point((*nodes)[k], nf, p)) return R::Failure(r.error);
      // Straight up is a wall and fine; back to the left would fold the track over itself.
      if (!piece.nodes.empty() && p.x < piece.nodes.back().x)
        return R::Failure("level \"" + file + "\": field \"" + nf + "\": runs right to left (x " + Reader::Text(p.x) +
                          " after " + Reader::Text(piece.nodes.back().x) + ")");
      piece.nodes.push_back(p);
    }
    level.pieces.push_back(std::move(piece));
  }
  // A finish past the end of every piece is one no car can reach.
  float trackEnd = level.pieces.front().nodes.back().x;
  // Node x never decreases within a piece, so the last node is its rightmost. Pieces may be listed
  // in any order, hence the maximum: ends at 40, 90 and 70 give 90, and a finish at exactly 90
  // passes.
  for (const LevelPiece& p : level.pieces) trackEnd = std::max(trackEnd, p.nodes.back().x);
  if (level.finish.x > trackEnd)
    return R::Failure("level \"" + file + "\": field \"finish.x\": lies beyond the end of the track (x " +
                      Reader::Text(trackEnd) + ")");

  const Json* cps = r.Member(json, "checkpoints", "");
  if (!cps) return R::Failure(r.error);
  if (!cps->is_array() || cps->empty())
    return R::Failure("level \"" + file + "\": field \"checkpoints\": expected at least one checkpoint");
  for (size_t i = 0; i < cps->size(); ++i) {
    glm::vec2 p;
    if (!r.Point((*cps)[i], "checkpoints[" + std::to_string(i) + "]", p)) return R::Failure(r.error);
    // File order is kept, because LevelInfo has the cars pass the checkpoints one after another in
    // this order.
    level.checkpoints.push_back(p);
  }

  if (const Json* objs = r.Member(json, "objects", "", false)) {
    if (!objs->is_array()) return R::Failure("level \"" + file + "\": field \"objects\": expected a list");
    for (size_t i = 0; i < objs->size(); ++i) {
      const std::string f = "objects[" + std::to_string(i) + "]";
      const Json& oj = (*objs)[i];
      LevelObject o;
      const Json* kind = r.Member(oj, "kind", f);
      if (!kind) return R::Failure(r.error);
      if (!kind->is_string() || kind->get<std::string>().empty())
        return R::Failure("level \"" + file + "\": field \"" + f + ".kind\": expected a tag");
      o.kind = kind->get<std::string>();
      // x and y sit beside kind in the same entry, so a fault reads as objects[2].x. An entry
      // written as an array has already failed for want of a kind.
      if (!r.Point(oj, f, o.position)) return R::Failure(r.error);
      // Angle, w and h are optional, and an absent one stays 0; for the size, that means the
      // kind's default.
      if (auto* a = r.Member(oj, "angle", f, false); a && !r.Within(*a, f + ".angle", -kMaxAngle, kMaxAngle, o.angle))
        return R::Failure(r.error);
      if (auto* w = r.Member(oj, "w", f, false); w && !r.Within(*w, f + ".w", 0, kMaxObjectSize, o.size.x))
        return R::Failure(r.error);
      if (auto* h = r.Member(oj, "h", f, false); h && !r.Within(*h, f + ".h", 0, kMaxObjectSize, o.size.y))
        return R::Failure(r.error);
      // This error string is separate from the reader's, so it is the one returned.
      if (std::string error; !ParsePropParams(oj, o.kind, file, f, o.props, error)) return R::Failure(error);
      level.objects.push_back(std::move(o));
    }
  }
  return R::Success(std::move(level));
}

// The name is relative to levels/, and messages from Parse show it without that folder.
engine::Result<LevelData> LevelData::Load(const engine::Content& content, const std::string& name) {
  auto json = content.ReadJson("levels/" + name);
  if (!json) return engine::Result<LevelData>::Failure(json.error);
  return Parse(*json, name);
}

// Checks only the shape of the list. The files it names are not opened here, so a bad entry
// surfaces later, in LevelData::Load.
engine::Result<LevelIndex> LevelIndex::Load(const engine::Content& content) {
  using R = engine::Result<LevelIndex>;
  auto json = content.ReadJson("levels/index.json");
  if (!json) return R::Failure(json.error);
  LevelIndex index;
  const Json& j = *json;
  // The order of the tests matters: indexing a const JSON value by a key it lacks is undefined, so
  // contains must come first.
  if (!j.is_object() || !j.contains("tutorial") || !j["tutorial"].is_string())
    return R::Failure("level list \"levels/index.json\": field \"tutorial\": expected a file name");
  index.tutorial = j["tutorial"].get<std::string>();
  if (!j.contains("levels") || !j["levels"].is_array() || j["levels"].empty())
    return R::Failure("level list \"levels/index.json\": field \"levels\": expected a non-empty list");
  for (size_t i = 0; i < j["levels"].size(); ++i) {
    if (!j["levels"][i].is_string())
      return R::Failure("level list \"levels/index.json\": field \"levels[" + std::to_string(i) + "]\": expected a file name");
    index.levels.push_back(j["levels"][i].get<std::string>());
  }
  return R::Success(std::move(index));
}
