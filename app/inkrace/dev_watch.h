#pragma once
// Development only: a component that tells a driving script (the end-to-end test under Xvfb) what
// the game shows, one line on stdout per change, in X11 window pixels (origin top-left):
//   dev: start X Y                  the menu's start button is on screen, at its centre
//   dev: draw-zone X Y S            "Draw!" shows; the drawing box's origin is at (X, Y) and one
//                                   box unit is S pixels (box y runs up, window y down)
//   dev: race                       the motors switched on
//   dev: window win | window loss   a result window opened
//   dev: saved level L fakelevel F money M
//                                   the saved level counters and wallet, after the start line
//                                   and after the result window's line
//   dev: frame N                    every 30 logic frames (half a second of game time): the
//                                   game's frame count, which runs on across reloads
// It reads the scene and never changes it.
#include "engine/core/scene.h"

namespace inkrace_app {

/// Adds the watch to a freshly assembled level scene.
void AddDevWatch(engine::Scene& scene);

}  // namespace inkrace_app
