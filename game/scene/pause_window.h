#pragma once
// PauseMenu: Escape (a phone's back button) or the pause button in the race panel stops the race
// and opens a window of rows: RESUME, RESTART, MENU. More rows are added with AddPauseRow (a
// caption, a colour, what the press does); the card grows to hold them.
//
// While paused the global time scale is 0 (physics, sequences and delayed calls stand still) and
// the player may not draw, so a press that lands on the pad under the window draws nothing;
// resuming gives both back as they were. RESTART reloads the scene and starts the same level
// again at once; MENU reloads it onto the menu (a race left is neither won nor lost).
//
// Needs: Admins::ads (the race flags and its panels) and the window built by BuildPauseWindow.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/copy_map.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"

class PauseMenu : public engine::Behaviour<PauseMenu> {
 public:
  engine::SceneObject* window = nullptr;  ///< the pop-up, hidden until a pause
  engine::SceneObject* button = nullptr;  ///< the pause button (shown only while a race can pause)
  engine::SceneObject* rows = nullptr;    ///< parent of the rows, top to bottom
  engine::SceneObject* card = nullptr;    ///< the window's card, sized to its rows
  /// True while something covers the game (an advert's page): Escape is then its, not the pause's.
  std::function<bool()> screenCovered;

  bool Paused() const { return paused_; }
  /// True while the race panel shows a race that is not over (the countdown included).
  bool CanPause() const;

  void Pause();
  void Resume();
  void Restart();
  void Menu();

  void Start() override;
  void FrameStep() override;
  bool CallOperation(std::string_view name) override;
  void RemapReferences(const engine::CopyMap& map) override;

 private:
  void Leave(bool startAgain);

  bool paused_ = false;
  double timeScale_ = 1;
  bool canDraw_ = true;
  bool checkedRestart_ = false;
};

/// Builds the pause button (in the race panel) and the window with its three rows, both hidden,
/// and adds the PauseMenu to `canvas`.
PauseMenu& BuildPauseWindow(engine::Scene& scene, engine::SceneObject& canvas, engine::SceneObject& racePanel);

/// Appends a row to the window: a pill button with `caption` that runs `onPress`.
engine::SceneObject& AddPauseRow(engine::Scene& scene, PauseMenu& menu, std::string name, std::string caption,
                                 glm::vec4 color, std::function<void()> onPress);
