#pragma once
// Testing only (screenshots under Xvfb): --dev-open NAME walks the first scene to one of the
// game's windows on fixed frames, pressing the same buttons and calling the same operations a
// player's presses and the development keys reach. It changes no rule of the game. Every walk but
// gift's has done its last step by frame kDevOpenLastStep; a roulette started there flashes for
// at least 0.6 s more, a rewarded video plays 5 s.
//   win       start, then the S key's finish (no drawing zone, the race screen under the win
//             window)
//   video     the win window, then its doubled claim: the rewarded-video overlay
//   gift      the win window's plain payout with 3 keys (--dev-keys 3): the gift window, where
//             the chests 0, 4 and 8 are opened by frame kDevOpenLastStep + 140
//   shop      the shop's first page, its roulette spinning (needs 500: --dev-money)
//   shop2     the shop's second page, its roulette spinning (needs 500: --dev-money)
//   cars      the ready-made cars, the free roulette spinning
//   missions  the missions window
//   privacy   the privacy and consent screen
//   race      ready-made car 2 unlocked and chosen, then start: the race's drawing screen
//   drive     the same, and the chosen car put on once "Draw!" shows: the race drives on
//   pause     as drive, then the pause button on frame 400: the pause window over the race
//   stuck     start, then a straight line built as the car at "Draw!" (frame 160): a stuck car
//   unlock    the level shown as 3 won and paid out: the milestone's unlock window (frame 200)
#include <string_view>

#include "engine/core/scene.h"

namespace inkrace_app {

/// The frame by which every walk has taken its last step.
inline constexpr int kDevOpenLastStep = 100;

/// True for a NAME --dev-open knows.
bool IsDevOpenName(std::string_view name);
/// The known names, separated by '|', for the usage line.
std::string_view DevOpenNames();
/// Adds the walk to `name` to a scene before its assembly (it steps before the game's objects).
void AddDevOpen(engine::Scene& scene, std::string_view name);

}  // namespace inkrace_app
