#pragma once
// Number read-outs in the game's custom formats: "0.#" for the air time ("2.5 Air Time"), "0" for
// the speedometer ("26MPH", and "0MPH" at rest). The formats follow the usual custom-format rules:
// '0' is a digit that is always written, '#' one that is written only when it is significant, one
// '.' separates the decimals. Rounding is half away from zero on the value's 15-significant-digit
// decimal form, so 0.05 gives "0.1" and 0.25 gives "0.3" although neither is exact in binary.
//
// Limits: no grouping, percent, exponent or literal characters; at most 15 decimals. Writes into a
// caller's buffer so a frame's read-out allocates nothing.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

/// Writes `value` in `format` ("0.#", "#", "0.00" …) into `out` and returns the written text
/// (cut short when `out` is too small; 32 characters always suffice). "#" of 0 is "" (no digit is
/// significant); "NaN" and "Infinity" for values that are not finite.
std::string_view FormatNumber(double value, std::string_view format, std::span<char> out);

/// The same, as a string (tests, load-time code).
std::string FormatNumber(double value, std::string_view format);
