#pragma once
// SettingsWindow: the sound settings behind the gear button on the menu — sound effects on or
// off, music on or off, and a volume slider for each (greyed and held still while its sound is
// off; the level it keeps is heard again when switched back on). Every change is heard at once
// and kept in the settings file (game/core/sound_settings.h); a slider's value is written when
// the finger lets go, not on every frame of the drag. At wake it reads the file and sets the buses, so the
// player's choice holds from the first sound of every scene.
//
// Needs: the runtime's Audio, and the widgets below from BuildSettingsWindow. The haptics switch
// is not part of it and stays on the menu.
#include <filesystem>

#include "engine/core/scene_object.h"
#include "game/core/sound_settings.h"

namespace engine {
class Label;
class Panel;
class Slider;
}  // namespace engine

class SettingsWindow : public engine::Behaviour<SettingsWindow> {
 public:
  // --- wiring (BuildSettingsWindow) ------------------------------------------------------------
  engine::SceneObject* window = nullptr;  ///< the pop-up, hidden until the gear is pressed
  engine::Label* effectsState = nullptr;  ///< "ON" / "OFF" on the effects switch
  engine::Label* musicState = nullptr;
  engine::Panel* effectsSwitch = nullptr;  ///< the switches' pills, green when on
  engine::Panel* musicSwitch = nullptr;
  engine::Slider* effectsVolume = nullptr;
  engine::Slider* musicVolume = nullptr;
  /// Where the settings live; the assembly leaves the default.
  std::filesystem::path path = SoundSettings::DefaultPath();

  /// Control (gear button, close button): shows or hides the window.
  void Switch();
  /// Controls: the two switches.
  void ToggleEffects();
  void ToggleMusic();
  /// The sliders' hand-backs: a volume 0..1, kept once the finger lets go.
  void SetEffectsVolume(float volume);
  void SetMusicVolume(float volume);

  const SoundSettings& Settings() const { return settings_; }

  void Wake() override;
  void FrameStep() override;
  void RemapReferences(const engine::CopyMap& map) override;

 private:
  void Changed(bool saveNow);
  void Show();
  SoundSettings settings_;
  bool unsaved_ = false;
};

/// Builds the gear button at the top right of `menu` (left of the haptics switch) and the window
/// under `canvas`, and returns the component that runs them.
SettingsWindow& BuildSettingsWindow(engine::Scene& scene, engine::SceneObject& canvas, engine::SceneObject& menu);
