#pragma once
// The house palette: the one set of colours every window, card, pill, caption and counter of the
// game is drawn in (the menu, race panel, result windows, shop, gift, missions and adverts), and
// the shade their outlines and shadows take. Plain values; no engine, no game.
#include <glm/vec4.hpp>

namespace ui {

/// Dark ink for text, outlines and shadows.
inline constexpr glm::vec4 kInk{0.13f, 0.16f, 0.36f, 1};
inline constexpr glm::vec4 kWhite{1, 1, 1, 1};
/// The menu's cards: white, a little see-through.
inline constexpr glm::vec4 kCardWhite{1, 1, 1, 0.96f};
/// The progression windows' warm card.
inline constexpr glm::vec4 kCream{1.0f, 0.97f, 0.91f, 1};
inline constexpr glm::vec4 kSky{0.55f, 0.80f, 1.0f, 1};
inline constexpr glm::vec4 kOrange{0.99f, 0.47f, 0.20f, 1};
inline constexpr glm::vec4 kGreen{0.27f, 0.78f, 0.42f, 1};
inline constexpr glm::vec4 kYellow{1.0f, 0.80f, 0.16f, 1};
inline constexpr glm::vec4 kBlue{0.22f, 0.56f, 0.96f, 1};
inline constexpr glm::vec4 kPurple{0.60f, 0.36f, 0.92f, 1};
inline constexpr glm::vec4 kRed{0.93f, 0.27f, 0.30f, 1};

/// `c` at opacity `alpha` (0..1): the quieter texts and tracks drawn in a house colour.
inline constexpr glm::vec4 Faded(glm::vec4 c, float alpha) { return {c.r, c.g, c.b, alpha}; }

/// A darker shade of `c` (each channel times `k`, alpha kept) for outlines and shadows.
inline glm::vec4 Shade(glm::vec4 c, float k = 0.55f) { return {c.r * k, c.g * k, c.b * k, c.a}; }

}  // namespace ui
