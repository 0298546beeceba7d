#pragma once
// Sine, cosine and their inverses that give the same bits on every build. The C libraries of the
// desktop and of the browser round sinf, cosf and atan2f differently in the last bit, and a race is
// chaotic enough to grow one bit into a different finishing time; these are computed in plain
// IEEE double arithmetic (no fused multiply-add, no library calls but sqrt and floor, which are
// exact) and rounded once to float, so they are also within a unit in the last place of the true
// value. Box2D uses them too (engine/physics/box2d_trig.h).
//
// Everything that decides where a car goes uses these, not std::sin and friends.

namespace engine {

float Sin(float radians);
float Cos(float radians);
void SinCos(float radians, float& sine, float& cosine);
float Tan(float radians);
/// The angle of (x, y) in [-pi, pi], with the signed zeros and infinities of std::atan2.
float Atan2(float y, float x);
/// NaN outside [-1, 1], as std::asin and std::acos.
float Asin(float x);
float Acos(float x);

}  // namespace engine
