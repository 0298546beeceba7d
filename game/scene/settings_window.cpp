/*
 * Keeps one set of sound settings in step with the audio buses, the widgets and the settings file.
 * Each control edits settings_ and goes through Changed, which applies the new state, redraws the
 * widgets through Show, and either saves at once or leaves unsaved_ set for FrameStep.
 * BuildSettingsWindow creates the widgets, stores their pointers in the component and ties clicks
 * and slider moves to its methods.
 */
#include "game/scene/settings_window.h"

#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/ui/panel.h"
#include "engine/ui/slider.h"
#include "game/ui/kit.h"

namespace {

// What is switched off: the pill and its slider's fill.
constexpr glm::vec4 kOffGrey{0.62f, 0.62f, 0.70f, 1};
// A volume slider's bare track.
constexpr glm::vec4 kTrack{0.87f, 0.88f, 0.95f, 1};

}  // namespace

void SettingsWindow::Wake() {
  settings_ = SoundSettings::Load(path);
  settings_.Apply(GetRuntime().GetAudio());
  Show();
}

void SettingsWindow::FrameStep() {
  // While a drag lasts, each new value only sets unsaved_, so the first step with the pointer up
  // writes the last value once. A volume changed with no pointer held is written on the next step.
  if (unsaved_ && !GetRuntime().GetInput().PointerHeld()) {
    settings_.Save(path);
    unsaved_ = false;
  }
}

void SettingsWindow::Switch() {
  // The window is a different object from the one carrying this component, so hiding it does not
  // stop FrameStep from writing a pending volume.
  if (window) window->SetActive(!window->ActiveSelf());
}

void SettingsWindow::ToggleEffects() {
  settings_.effects = !settings_.effects;
  Changed(true);
}

void SettingsWindow::ToggleMusic() {
  settings_.music = !settings_.music;
  Changed(true);
}

void SettingsWindow::SetEffectsVolume(float volume) {
  // Out-of-range input is pinned to the nearer end: 1.2 is stored as 1 and -0.1 as 0.
  settings_.effectsVolume = std::clamp(volume, 0.0f, 1.0f);
  Changed(false);
}

void SettingsWindow::SetMusicVolume(float volume) {
  settings_.musicVolume = std::clamp(volume, 0.0f, 1.0f);
  Changed(false);
}

void SettingsWindow::Changed(bool saveNow) {
  settings_.Apply(GetRuntime().GetAudio());
  Show();
  if (saveNow) {
    settings_.Save(path);
    // Save writes the whole of settings_, a slider value still waiting included, so nothing is
    // left for FrameStep to do.
    unsaved_ = false;
  } else {
    unsaved_ = true;
  }
}

// Redraws both rows from settings_ alone. Null widgets are skipped, so it may run before the
// wiring is complete.
void SettingsWindow::Show() {
  using namespace ::ui;
  const auto showSwitch = [](engine::Label* state, engine::Panel* pill, bool on) {
    if (state) state->SetText(on ? "ON" : "OFF");
    if (pill) {
      pill->color = on ? kGreen : kOffGrey;
      // The multiply touches only the alpha, so the shadow keeps the hue of the pill's current
      // colour and must be set after it.
      pill->shadowColor = Shade(pill->color, 0.5f) * glm::vec4(1, 1, 1, 0.9f);
    }
  };
  // A bus switched off greys its slider and holds it still: the level it keeps is heard again as it
  // was once the switch is back on.
  const auto showVolume = [](engine::Slider* slider, float volume, bool on) {
    if (!slider) return;
    slider->SetValue(volume);
    slider->interactable = on;
    slider->fillColor = on ? kBlue : kOffGrey;
    // Only the alpha drops when off: kTrack's 1 becomes 0.6.
    slider->backgroundColor = on ? kTrack : kTrack * glm::vec4(1, 1, 1, 0.6f);
    slider->handleColor = on ? kWhite : glm::vec4(0.85f, 0.85f, 0.89f, 1);
  };
  showSwitch(effectsState, effectsSwitch, settings_.effects);
  showSwitch(musicState, musicSwitch, settings_.music);
  showVolume(effectsVolume, settings_.effectsVolume, settings_.effects);
  showVolume(musicVolume, settings_.musicVolume, settings_.music);
}

void SettingsWindow::RemapReferences(const engine::CopyMap& map) {
  // Lists each widget pointer the component holds; a new one needs its entry here too. settings_,
  // path and unsaved_ are plain values and need none.
  map(window), map(effectsState), map(musicState), map(effectsSwitch), map(musicSwitch);
  map(effectsVolume), map(musicVolume);
}

SettingsWindow& BuildSettingsWindow(engine::Scene& scene, engine::SceneObject& canvas, engine::SceneObject& menu) {
  using namespace ::ui;
  auto& settings = scene.CreateObject("Settings").AddComponent<SettingsWindow>();

  // The gear, a white round button like the haptics switch beside it.
  engine::SceneObject& gear = Node(scene, "Settings Button", menu,
                                   {.size = {130, 130}, .anchored = true, .anchor = {1, 1}, .anchoredPosition = {-255, -95}});
  Card(gear, kWhite, 65);
  gear.AddComponent<engine::Button>().SetOnClick([&settings] { settings.Switch(); });
  Icon(scene, "Icon", gear, {96, 96}, {0, 0}, "ui/gear", kInk);

  engine::SceneObject& window = Full(scene, "Settings Panel", canvas);
  const glm::vec2 size{900, 820};
  engine::SceneObject& card =
      Window(scene, window, {.size = size, .y = -40, .ribbon = kBlue, .title = "SETTINGS", .card = kCream});
  CloseButton(scene, card, CloseButtonAt(size)).SetOnClick([&settings] { settings.Switch(); });

  // One row per bus: its name, an on/off pill, and the volume slider under them.
  struct Row {
    // The state, pill and slider fields point at the component's own pointer members, so the loop
    // below can fill those members in as it creates the widgets.
    const char* caption;
    float y;
    engine::Label** state;
    engine::Panel** pill;
    engine::Slider** slider;
    void (SettingsWindow::*toggle)();
    void (SettingsWindow::*volume)(float);
  };
  const Row rows[] = {
      {"Sound effects", 150, &settings.effectsState, &settings.effectsSwitch, &settings.effectsVolume,
       &SettingsWindow::ToggleEffects, &SettingsWindow::SetEffectsVolume},
      {"Music", -190, &settings.musicState, &settings.musicSwitch, &settings.musicVolume, &SettingsWindow::ToggleMusic,
       &SettingsWindow::SetMusicVolume},
  };
  // A row's y is its middle: the caption and pill stand 60 above it and the slider 80 below. For y
  // = 150 that gives 210 and 70.
  for (const Row& r : rows) {
    TextNode(scene, std::string(r.caption) + " Caption", card, {440, 90}, {-170, r.y + 60}, r.caption, 60, {.color = kInk, .align = engine::TextAlign::Left, .wrap = true});
    engine::Button& toggle = Pill(scene, std::string(r.caption) + " Switch", card, {230, 110}, {250, r.y + 60}, kGreen, "", 0);
    *r.pill = toggle.Object().GetComponent<engine::Panel>();
    *r.state = &TextNode(scene, "State", toggle.Object(), {190, 80}, {0, 0}, "ON", 56, {.outline = kInk, .outlineWidth = 4});
    // The method pointer is copied into the closure because rows is a local array, gone by the
    // time of a click. The component is held by reference and has to outlive the button.
    toggle.SetOnClick([&settings, f = r.toggle] { (settings.*f)(); });
    // The slider's corner radius of 28 is half this bar's height of 56, which rounds its ends
    // fully; change the two together.
    engine::SceneObject& bar = Node(scene, std::string(r.caption) + " Volume", card, {700, 56}, {0, r.y - 80});
    *r.slider = &bar.AddComponent<engine::Slider>(engine::SliderDef{
        .interactable = true,
        .backgroundColor = kTrack,
        .fillColor = kBlue,
        .cornerRadius = 28,
        .handleScale = 1.5f,
        .handleColor = kWhite,
        .onValueChanged = [&settings, f = r.volume](float v) { (settings.*f)(v); }});
  }
  settings.window = &window;
  window.SetActive(false);
  return settings;
}
