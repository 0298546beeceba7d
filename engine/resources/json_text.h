#pragma once
// JSON text to a record without exceptions escaping. nlohmann-json reports a number beyond a
// double's range ("1e400") as out_of_range rather than a parse error; this reader turns every fault
// into one message naming the field where it happened ("field \"nodes[3][0]\": number out of range").
//
// Limits: text past kMaxJsonBytes and nesting deeper than kMaxJsonDepth are refused (content files
// are kilobytes and a few levels deep; anything more is a damaged or hostile file).
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

inline constexpr size_t kMaxJsonBytes = 16u << 20;
inline constexpr int kMaxJsonDepth = 64;

/// The parsed record, or an error without a source prefix: "bad JSON at byte N (field \"…\"): …"
/// or "field \"…\": number out of range (…)". Returns false on error.
bool ParseJsonText(std::string_view text, nlohmann::json& out, std::string& error);

}  // namespace engine
