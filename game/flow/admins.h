#pragma once
// Admins: the game manager, one per level scene, reached as Admins::ads.
//
// Owns the menu and in-race panels, the race flags the drawing, opponent and vehicle components
// read and write (RaceFlags: _start, canDraw, alredyDraw, win, lose, stopDrawBot; it hands them,
// with the cars, to the cars, the drawing and the opponent at its start), the menu restore at scene
// start, the start sequence (opponent search, "Draw!", the 3-2-1 countdown, motors on), the
// two-step drawing tutorial of the very first race, the race end, the saved level and room
// counters and the scene reload through which every new level, retry and next level begins.
//
// Needs: the saved-state store (game/core/saved_keys.h), LevelSystem::instance for the race set-up,
// and the progression components it hands over to (Missions, GiftSystem, UnlockedSystem).
// Every widget and panel field is filled by the scene assembly; a missing one is skipped.
// Delayed calls by name: "ReloadScene" and "WindowOn" (and every control below, for buttons).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/copy_map.h"
#include "engine/core/scene_object.h"
#include "engine/time/sequence.h"
#include "game/core/race_events.h"
#include "game/core/race_flags.h"
#include "game/vehicle/race_rest.h"

namespace engine {
class Animation;
class Image;
class Label;
class TextField;
}  // namespace engine

class Car;
class UnlockedSystem;

class Admins : public engine::Behaviour<Admins>, public RaceFlags {
 public:
  /// The scene's game manager, set when it wakes; nullptr outside a level scene.
  static Admins* ads;

  // --- editor content (filled by the scene assembly) -----------------------------------------
  engine::Image* taptikImage = nullptr;   ///< haptics switch button: taptikOn or taptikOff
  engine::Image* flag = nullptr;          ///< opponent's flag on the search screen
  engine::Image* flag2 = nullptr;         ///< second display of the same flag
  engine::SceneObject* learnPanel = nullptr;  ///< tutorial panel, shown 1.3 s into a tutorial race
  engine::SceneObject* done = nullptr;    ///< tick shown when a tutorial step is met
  engine::SceneObject* huge = nullptr;    ///< tutorial step 1 prompt (draw a big car)
  engine::SceneObject* small = nullptr;   ///< tutorial step 2 prompt (draw a small car)
  engine::Image* preset = nullptr;        ///< preset button; shows havePreset once one is chosen
  std::vector<engine::SceneObject*> carsPreset;  ///< menu previews by preset index; 0 never shown
  std::string havePreset;                 ///< sprite: preset-selected look of `preset`
  std::string taptikOn, taptikOff;        ///< sprites: the two looks of the haptics switch
  UnlockedSystem* unlockedSystem = nullptr;  ///< level-progress unlocks, asked before every reload
  engine::TextField* inputField = nullptr;   ///< the player's name in the menu
  engine::Label* myName = nullptr;        ///< player name on the search screen
  engine::Label* botName = nullptr;       ///< opponent name on the search screen
  engine::Label* currentLevel = nullptr;  ///< level number at the left of the menu's progress bar
  engine::Label* nextLevel = nullptr;     ///< level number at its right
  engine::Label* timer = nullptr;         ///< "Draw!" prompt and countdown digits
  engine::Image* startText = nullptr;     ///< start banner shown when the countdown ends
  engine::Label* nickNameBot = nullptr;   ///< opponent name shown during the race
  engine::SceneObject* mainPanel = nullptr;    ///< the menu
  engine::SceneObject* unlockPanel = nullptr;  ///< level-progress unlock window
  engine::SceneObject* searchPanel = nullptr;  ///< opponent search screen
  engine::SceneObject* gamePanel = nullptr;    ///< in-race interface
  engine::SceneObject* winPanel = nullptr;     ///< win window
  engine::SceneObject* losePanel = nullptr;    ///< loss window
  engine::SceneObject* drawPanel = nullptr;    ///< the drawing zone
  engine::SceneObject* carShopPanel = nullptr;   ///< shop window
  engine::SceneObject* missionsPanel = nullptr;  ///< missions window
  std::vector<engine::Image*> points;     ///< the search animation's dots (0, 1, 2 animated)
  bool followMaket = false;               ///< kept for the editor; nothing reads it
  std::vector<std::string> nickNames;     ///< opponent nicknames; element 0 is never used
  std::string point;                      ///< sprite marking the current room dot
  std::vector<engine::SceneObject*> img;  ///< room progress dots, one per level of a room (>= 5)
  engine::Label* lvl = nullptr;           ///< "LEVEL n" caption
  std::vector<std::string> flags;         ///< sprites of opponent flags; 0 is the favoured one
  engine::SceneObject* chosee = nullptr;  ///< kept for the editor; nothing reads it
  Car* my = nullptr;                      ///< the player's vehicle controller
  Car* bot = nullptr;                     ///< the opponent's vehicle controller

  // --- race flags: _start, canDraw, alredyDraw, win, lose, stopDrawBot come from RaceFlags ------
  bool taptic = true;        ///< haptics switch (stored and shown only)

  // --- state -----------------------------------------------------------------------------------
  engine::SceneObject* last = nullptr;  ///< the current room dot (it pulses)
  /// The menu's idle animations (the title's bob, the start button's pulse).
  std::vector<engine::Animation*> menuAnimations;
  /// True while a window or an advert's page is over the menu (set by the scene assembly): the
  /// idle animations and the room dot's pulse then rest where they are, and go on from there
  /// when the menu is in front again. Absent: they never rest.
  std::function<bool()> menuCovered;

  // --- start and tutorial ----------------------------------------------------------------------
  /// Control: runs the start sequence (tutorial while "learn" is absent), then a light haptic.
  void StartGame();
  /// Tutorial step check: 0 for a big drawing (step 1), 1 for a small one (step 2).
  void LearnDraw(int draw);
  /// Stores the chosen preset (0 = none, the player draws) and shows its menu preview.
  void Selected(int id);
  /// Control: does nothing.
  void OnChose(engine::SceneObject* chose);
  /// Control: toggles the haptics switch ("taptik" 2 on, 1 off).
  void TaptikSwitch();
  /// Control: a light haptic.
  void TaptikButton();
  /// Control: stores the name field's text as "name".
  void SaveNick();
  /// Control: opens or closes the shop window (the menu shows while it is closed).
  void ShopSwitch();
  /// Control: opens or closes the missions window.
  void MissionsSwitch();
  /// Unit vector from `playerPos` towards `targetPos`; the zero vector when they coincide.
  static glm::vec3 Direction(glm::vec3 playerPos, glm::vec3 targetPos);

  // --- race end and level advance --------------------------------------------------------------
  /// Ends the race: the loss window when `lose`, else (once per scene) the win window after
  /// `delayTime` seconds of game time, with the level counters advanced.
  void Win(float delayTime);
  /// The player's car over the line (or the S key): drawing ends and the drawing zone goes, then
  /// Win(delayTime).
  void FinishRace(float delayTime);
  /// Advances the saved counters (the first call in a fresh store only records the tutorial win).
  void NextLevel();
  /// Control: steps "level" and "fakelevel" back and reloads.
  void PrevLvl();
  /// Reloads the scene at time scale 1, unless a milestone item is due (its window opens instead).
  void ReloadScene();
  /// Control: closes the unlock window, then the gift window (3 keys) or a reload.
  void ReloadAfterUnlcok();
  /// The unlock window when a milestone item is due, else the gift window.
  void WindowOn();
  /// Control: plain payout (8 coins, 40 money) from `button`, which is switched off; 2 s later a
  /// reload, or the gift window with 3 keys.
  void ReloadSceneDelay(engine::SceneObject* button);
  /// The gift window with 3 keys, else a reload, at once.
  void ReloadSceneDelay();
  /// As ReloadSceneDelay(button) with 5 · mult coins and 40 · mult money.
  void ReloadSceneDelayX(engine::SceneObject* button, int mult);
  /// Reloads after `time` seconds of game time.
  void ReloadDelay(int time);
  /// Control, during the race only: time scale 1 when true, 0.2 when false.
  void SlowMotion(bool slowMo);
  /// Control: deletes every saved key, then reloads.
  void ClearPrefs();

  // --- engine hooks ----------------------------------------------------------------------------
  void Wake() override;
  void Start() override;
  void FrameStep() override;
  /// Reads the race events: the player's finish ends the race (Win), as it happened this frame.
  void LateFrameStep() override;
  void OnDestroy() override;
  bool CallOperation(std::string_view name) override;
  /// The cars' coming to rest behind the result window (begun when it shows).
  const RaceRest& Rest() const { return rest_; }
  void RemapReferences(const engine::CopyMap& map) override;

 private:
  engine::Sequence startGame(bool learn);
  engine::Sequence nextMission(int id);
  engine::Sequence delayWin(float time);
  void PayOut(engine::SceneObject* button, int coins, int money);
  // The race flags, the cars and the tutorial check go to the cars, the drawing, the opponent and
  // the rating of this scene.
  void HandOverRace();

  RaceEvents::Cursor events_;
  RaceRest rest_;
  double dotTime_ = 0;  // seconds the room dot has pulsed
  bool menuResting_ = false;
};
