#pragma once
// RaceFlags: the few flags that say where a race stands, as one small state.
//
// Owned by the game manager (Admins derives from it, so the names stay `Admins::ads->canDraw` and
// so on); the drawing, the opponent and the cars are handed a pointer to it by the scene assembly
// and read it (the cars write only what their finish decides). Plain data: no engine, no game.

struct RaceFlags {
  /// The race is running: set when the countdown ends, cleared by the race end.
  bool _start = false;
  /// The player may draw; cleared when the player's car finishes.
  bool canDraw = true;
  /// A first stroke was made: releases the countdown.
  bool alredyDraw = false;
  /// A win was registered in this scene (only set, never cleared; a reload resets it).
  bool win = false;
  /// The opponent finished first (set by the opponent's car every frame it stands past the finish).
  bool lose = false;
  /// Set together with `lose`; nothing reads it.
  bool stopDrawBot = false;
};
