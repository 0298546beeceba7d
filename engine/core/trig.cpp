#include "engine/core/trig.h"

#include <cmath>
#include <cstdint>
#include <cstring>

// The build compiles this with -ffp-contract=off (CMakeLists.txt): a fused multiply-add would round
// differently on a machine that has one.

namespace engine {
namespace {

// pi/2 in three pieces: the first two have 27 significant bits, so k * piece is exact for k < 2^26
// and x - k * kHalfPi1 is exact for the floats reduced here; the third is the rest, rounded.
constexpr double kHalfPi1 = 0x1.921fb54p+0;
constexpr double kHalfPi2 = 0x1.10b461p-30;
constexpr double kHalfPi3 = 0x1.a62633145c06ep-58;
constexpr double kHalfPi = 0x1.921fb54442d18p+0;
constexpr double kPi = 0x1.921fb54442d18p+1;
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
// Below this the three-piece reduction is exact enough; above it the bits of 2/pi are used.
constexpr float kSmallReduction = 0x1p+25f;

// The first 384 bits of 2/pi after the binary point, 32 to a word.
constexpr uint32_t kTwoOverPiBits[] = {0xA2F9836E, 0x4E441529, 0xFC2757D1, 0xF534DDC0, 0xDB629599, 0x3C439041,
                                       0xFE5163AB, 0xDEBBC561, 0xB7246E3A, 0x424DD2E0, 0x06492EEA, 0x09D1921C};

// 32 bits of 2/pi starting at bit `first` (bit 1 is the first after the point).
uint32_t TwoOverPiWord(int first) {
  const int word = (first - 1) / 32, shift = (first - 1) % 32;
  const uint32_t high = kTwoOverPiBits[word];
  return shift == 0 ? high : (high << shift) | (kTwoOverPiBits[word + 1] >> (32 - shift));
}

struct Reduced {
  double r;     // in about [-pi/4, pi/4]
  unsigned n;   // the quadrant: x = r + n * pi/2 (mod 2 pi)
};

// x is finite and |x| >= kSmallReduction, so x = m * 2^e with an integer m < 2^24 and e >= 2.
// x * 2/pi mod 4 needs only the bits of 2/pi from e - 1 on: the earlier ones give multiples of 4.
Reduced ReduceLarge(float x) {
  uint32_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  const uint64_t m = (bits & 0x7FFFFFu) | 0x800000u;
  const int e = static_cast<int>((bits >> 23) & 0xFF) - 127 - 23;
  const int first = e - 1;
  // m * (96 bits of 2/pi) in 32-bit limbs; the product over 2^94 is x * 2/pi mod 4.
  const uint64_t w0 = TwoOverPiWord(first), w1 = TwoOverPiWord(first + 32), w2 = TwoOverPiWord(first + 64);
  const uint64_t p2 = m * w2;
  const uint64_t p1 = m * w1 + (p2 >> 32);
  const uint64_t p0 = m * w0 + (p1 >> 32);
  const uint64_t limb0 = p2 & 0xFFFFFFFFu, limb1 = p1 & 0xFFFFFFFFu, limb2 = p0 & 0xFFFFFFFFu;
  unsigned n = static_cast<unsigned>(limb2 >> 30) & 3u;
  double f = std::ldexp(static_cast<double>(((limb2 & 0x3FFFFFFFu) << 32) | limb1), -62) +
             std::ldexp(static_cast<double>(limb0), -94);
  if (f >= 0.5) {
    f -= 1.0;
    n = (n + 1) & 3u;
  }
  if (bits >> 31) return {-f * kHalfPi, (4u - n) & 3u};
  return {f * kHalfPi, n};
}

Reduced Reduce(float x) {
  const double d = x;
  if (std::fabs(d) <= 0x1.921fb6p-1) return {d, 0};  // |x| <= pi/4
  if (std::fabs(x) < kSmallReduction) {
    const double k = std::floor(d * kTwoOverPi + 0.5);
    const double r = ((d - k * kHalfPi1) - k * kHalfPi2) - k * kHalfPi3;
    const auto q = static_cast<int64_t>(k);
    return {r, static_cast<unsigned>(q & 3)};
  }
  return ReduceLarge(x);
}

// Taylor series on |r| <= pi/4 (a little more after rounding k): the first dropped term is below
// 3e-14 of the result, far under a float's half unit.
double SinPoly(double r) {
  if (r == 0) return r;  // keeps the sign of a zero
  const double z = r * r;
  return r + r * z *
                 (-1.0 / 6 + z * (1.0 / 120 +
                                  z * (-1.0 / 5040 + z * (1.0 / 362880 + z * (-1.0 / 39916800 + z * (1.0 / 6227020800))))));
}

double CosPoly(double r) {
  const double z = r * r;
  return 1.0 + z * (-1.0 / 2 + z * (1.0 / 24 + z * (-1.0 / 720 + z * (1.0 / 40320 +
                                                                     z * (-1.0 / 3628800 + z * (1.0 / 479001600 +
                                                                                                z * (-1.0 / 87178291200)))))));
}

void SinCosDouble(float x, double& s, double& c) {
  if (!std::isfinite(x)) {
    s = c = static_cast<double>(x) - static_cast<double>(x);  // NaN
    return;
  }
  const Reduced red = Reduce(x);
  const double sr = SinPoly(red.r), cr = CosPoly(red.r);
  switch (red.n) {
    case 0: s = sr; c = cr; break;
    case 1: s = cr; c = -sr; break;
    case 2: s = -sr; c = -cr; break;
    default: s = -cr; c = sr; break;
  }
}

// atan(k/8) for k = 0..8.
constexpr double kAtanEighths[] = {0.0,
                                   0x1.fd5ba9aac2f6ep-4,
                                   0x1.f5b75f92c80ddp-3,
                                   0x1.6f61941e4def1p-2,
                                   0x1.dac670561bb4fp-2,
                                   0x1.1e00babdefeb4p-1,
                                   0x1.4978fa3269ee1p-1,
                                   0x1.700a7c5784634p-1,
                                   0x1.921fb54442d18p-1};

// atan(t) for t in [0, 1]: atan(t) = atan(c) + atan((t - c) / (1 + c t)) with c the nearest eighth,
// which leaves |u| <= 1/16 for the series (its first dropped term is below 1e-18).
double AtanUnit(double t) {
  const int k = static_cast<int>(t * 8 + 0.5);
  const double c = k / 8.0;
  const double u = (t - c) / (1.0 + c * t);
  const double z = u * u;
  const double series =
      u - u * z * (1.0 / 3 - z * (1.0 / 5 - z * (1.0 / 7 - z * (1.0 / 9 - z * (1.0 / 11 - z * (1.0 / 13))))));
  return kAtanEighths[k] + series;
}

// Both finite and (x, y) != (0, 0) handled by the caller for zeros; here only finite, nonzero ones.
double Atan2Double(double y, double x) {
  const double ay = std::fabs(y), ax = std::fabs(x);
  double a = ay <= ax ? AtanUnit(ay / ax) : kHalfPi - AtanUnit(ax / ay);
  if (x < 0) a = kPi - a;
  return std::signbit(y) ? -a : a;
}

}  // namespace

void SinCos(float radians, float& sine, float& cosine) {
  double s, c;
  SinCosDouble(radians, s, c);
  sine = static_cast<float>(s);
  cosine = static_cast<float>(c);
}

float Sin(float radians) {
  float s, c;
  SinCos(radians, s, c);
  return s;
}

float Cos(float radians) {
  float s, c;
  SinCos(radians, s, c);
  return c;
}

float Tan(float radians) {
  double s, c;
  SinCosDouble(radians, s, c);
  return static_cast<float>(s / c);
}

float Atan2(float y, float x) {
  if (std::isnan(x) || std::isnan(y)) return x + y;
  const float piSigned = std::copysign(static_cast<float>(kPi), y);
  if (y == 0) return std::signbit(x) ? piSigned : y;  // +-0 or +-pi, as the sign of the zero says
  if (std::isinf(x) || std::isinf(y)) {
    double a;
    if (std::isinf(x) && std::isinf(y))
      a = x > 0 ? kPi / 4 : 3 * kPi / 4;
    else if (std::isinf(y))
      a = kHalfPi;
    else
      a = x > 0 ? 0.0 : kPi;
    return static_cast<float>(std::signbit(y) ? -a : a);
  }
  if (x == 0) return std::copysign(static_cast<float>(kHalfPi), y);
  return static_cast<float>(Atan2Double(y, x));
}

float Asin(float x) {
  const double d = x;
  if (!(std::fabs(d) <= 1)) return (d - d) / (d - d);  // NaN
  if (d == 0) return x;                                 // keeps -0
  const double other = std::sqrt((1 - d) * (1 + d));
  return static_cast<float>(other == 0 ? std::copysign(kHalfPi, d) : Atan2Double(d, other));
}

float Acos(float x) {
  const double d = x;
  if (!(std::fabs(d) <= 1)) return (d - d) / (d - d);  // NaN
  if (d == 0) return static_cast<float>(kHalfPi);
  const double other = std::sqrt((1 - d) * (1 + d));
  if (other == 0) return d > 0 ? 0.0f : static_cast<float>(kPi);
  return static_cast<float>(Atan2Double(other, d));
}

}  // namespace engine
