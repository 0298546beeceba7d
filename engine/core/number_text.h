#pragma once
// Reals to and from text without the locale: the shortest text that reads back to the same float,
// and a whole-text parse. std::to_chars and std::from_chars do this where the C++ library has
// them for reals; the browser build's library (libc++ 13) has them for integers only, so there a
// printf/strtod form gives the same results.
#include <string>
#include <string_view>

namespace engine {

/// Appends the shortest decimal text that reads back to exactly `v` ("0.1", "-34.875", "1e-05").
/// Not-a-number and infinities are the caller's to avoid.
void AppendShortestReal(std::string& out, float v);

/// Parses all of `text` as a real ("12", "-0.5", "1e-2", "inf"); false when anything is left over,
/// including leading spaces or a '+'. `out` is unchanged on failure.
bool ParseReal(std::string_view text, double& out);

}  // namespace engine

namespace engine::number_text_fallback {
// The printf/strtod forms, compiled everywhere so the desktop tests hold them to the charconv ones.
void AppendShortestReal(std::string& out, float v);
bool ParseReal(std::string_view text, double& out);
}  // namespace engine::number_text_fallback
