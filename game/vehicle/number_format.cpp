#include "game/vehicle/number_format.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kSignificant = 15;

struct Writer {
  std::span<char> out;
  size_t n = 0;
  void Put(char c) {
    if (n < out.size()) out[n++] = c;
  }
  void Put(std::string_view s) {
    for (char c : s) Put(c);
  }
};

}  // namespace

std::string_view FormatNumber(double value, std::string_view format, std::span<char> out) {
  Writer w{out};
  if (std::isnan(value)) {
    w.Put("NaN");
    return {out.data(), w.n};
  }
  if (std::isinf(value)) {
    w.Put(value < 0 ? "-Infinity" : "Infinity");
    return {out.data(), w.n};
  }

  // The format: required integer digits, and the required and largest number of decimals.
  int intZeros = 0, minDec = 0, maxDec = 0;
  bool afterPoint = false;
  for (char c : format) {
    if (c == '.') {
      afterPoint = true;
    } else if (c == '0' || c == '#') {
      if (!afterPoint) {
        if (c == '0') ++intZeros;
      } else {
        ++maxDec;
        if (c == '0') minDec = maxDec;
      }
    }
  }
  maxDec = std::min(maxDec, kSignificant);
  minDec = std::min(minDec, maxDec);

  // Decimal digits of |value| to 15 significant places: value = 0.d0 d1 d2 … x 10^point.
  char sci[32];
  std::snprintf(sci, sizeof sci, "%.*e", kSignificant - 1, std::fabs(value));
  std::array<char, kSignificant + 1> d{};
  int count = 0;
  const char* p = sci;
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') d[static_cast<size_t>(count++)] = *p;
  int point = (*p == 'e' ? std::atoi(p + 1) : 0) + 1;

  // Round half away from zero to maxDec decimals: keep digits [0, keep).
  const int keep = point + maxDec;
  if (keep < 0) {
    count = 0;
  } else if (keep < count) {
    const bool up = d[static_cast<size_t>(keep)] >= '5';
    count = keep;
    if (up) {
      int i = count - 1;
      while (i >= 0 && d[static_cast<size_t>(i)] == '9') d[static_cast<size_t>(i--)] = '0';
      if (i >= 0) {
        ++d[static_cast<size_t>(i)];
      } else {  // all nines (or nothing kept): the value grows a digit
        std::copy_backward(d.begin(), d.begin() + count, d.begin() + count + 1);
        d[0] = '1';
        ++count;
        ++point;
      }
    }
  }
  auto digit = [&](int i) { return i >= 0 && i < count ? d[static_cast<size_t>(i)] : '0'; };

  // Integer part without leading zeros, padded to the required digits.
  std::array<char, 48> intPart{};
  int intLen = 0;
  for (int i = 0; i < point && intLen < static_cast<int>(intPart.size()); ++i) {
    const char c = digit(i);
    if (intLen == 0 && c == '0') continue;
    intPart[static_cast<size_t>(intLen++)] = c;
  }
  // Decimals, trailing zeros dropped down to the required ones.
  std::array<char, kSignificant> frac{};
  int fracLen = maxDec;
  for (int i = 0; i < maxDec; ++i) frac[static_cast<size_t>(i)] = digit(point + i);
  while (fracLen > minDec && frac[static_cast<size_t>(fracLen - 1)] == '0') --fracLen;

  bool nonZero = false;
  for (int i = 0; i < intLen; ++i) nonZero |= intPart[static_cast<size_t>(i)] != '0';
  for (int i = 0; i < fracLen; ++i) nonZero |= frac[static_cast<size_t>(i)] != '0';
  if (value < 0 && nonZero) w.Put('-');
  for (int i = intLen; i < intZeros; ++i) w.Put('0');
  w.Put(std::string_view(intPart.data(), static_cast<size_t>(intLen)));
  if (fracLen > 0) {
    w.Put('.');
    w.Put(std::string_view(frac.data(), static_cast<size_t>(fracLen)));
  }
  return {out.data(), w.n};
}

std::string FormatNumber(double value, std::string_view format) {
  std::array<char, 64> buf{};
  return std::string(FormatNumber(value, format, buf));
}
