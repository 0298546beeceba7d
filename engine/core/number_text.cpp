#include "engine/core/number_text.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace engine {

namespace number_text_fallback {

void AppendShortestReal(std::string& out, float v) {
  // The fewest significant digits that read back to the same float, written the way to_chars
  // writes them: plain or with an exponent, whichever is shorter, plain on a tie.
  char sci[48];
  int digits = 1;
  for (; digits < 9; ++digits) {
    std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(v));
    if (std::strtof(sci, nullptr) == v) break;
  }
  const int n = std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(v));
  const int exponent = std::atoi(std::strchr(sci, 'e') + 1);
  char fixed[64];
  const int decimals = digits - 1 - exponent > 0 ? digits - 1 - exponent : 0;
  const int m = std::snprintf(fixed, sizeof fixed, "%.*f", decimals, static_cast<double>(v));
  if (m <= n) out.append(fixed, static_cast<size_t>(m));
  else out.append(sci, static_cast<size_t>(n));
}

bool ParseReal(std::string_view text, double& out) {
  if (text.empty()) return false;
  // strtod also takes what from_chars refuses: leading spaces, a '+', hexadecimal.
  const char c = text.front();
  if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v' || c == '+') return false;
  if (text.find_first_of("xX") != std::string_view::npos) return false;
  const std::string copy(text);
  char* end = nullptr;
  const double v = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size()) return false;
  out = v;
  return true;
}

}  // namespace number_text_fallback

void AppendShortestReal(std::string& out, float v) {
#if defined(__cpp_lib_to_chars)
  char buf[48];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  (void)ec;
  out.append(buf, end);
#else
  number_text_fallback::AppendShortestReal(out, v);
#endif
}

bool ParseReal(std::string_view text, double& out) {
#if defined(__cpp_lib_to_chars)
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  double v = 0;
  const auto r = std::from_chars(text.data(), end, v);
  if (r.ec != std::errc() || r.ptr != end) return false;
  out = v;
  return true;
#else
  return number_text_fallback::ParseReal(text, out);
#endif
}

}  // namespace engine
