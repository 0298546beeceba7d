/*
 * Builds the two hidden widgets that help a stuck player and hands them to a new StuckHelp. That
 * component sits on an object of its own, so hiding the prompt or the button does not switch it
 * off.
 */
#include "game/scene/stuck_prompt.h"

#include <cassert>
#include <memory>

#include "engine/fx/animation.h"
#include "game/drawing/stuck_help.h"
#include "game/flow/level_info.h"
#include "game/flow/level_system.h"
#include "game/scene/scene_kit.h"

StuckHelp& WireStuckPrompt(engine::Scene& scene, const StuckPromptDef& def) {
  using namespace scene_kit;
  // Both are dereferenced below, so the caller must supply them. The hint may be null, and then
  // hintWords is null as well.
  assert(def.zone && def.racePanel);
  // In the zone's own units (the box is 120 x 94): where the hint's words stand.
  engine::SceneObject& prompt = Node(scene, "Draw Again", *def.zone, {.size = {110, 18}}, {0, 27});
  Text(prompt, "Draw again!", 15, kYellow, Shade(kOrange, 0.5f), 1.4f);
  auto pulse = std::make_shared<engine::AnimationClip>();
  pulse->name = "pulse";
  pulse->wrap = engine::ClipWrap::PingPong;
  // Grows to 1.18 in 0.45 seconds and, by ping-pong, shrinks back, so one full beat takes 0.9
  // seconds.
  pulse->tracks.push_back({"", engine::TrackProperty::Scale, {{0, glm::vec3(1)}, {0.45f, glm::vec3(1.18f, 1.18f, 1)}}});
  prompt.AddComponent<engine::Animation>(engine::AnimationDef{.clips = {pulse}, .playAutomatically = true});
  prompt.SetActive(false);

  auto& help = scene.CreateObject("Stuck Help").AddComponent<StuckHelp>();
  engine::Button& back = Pill(scene, "Back To Checkpoint", *def.racePanel,
                                    {.size = {380, 100}, .anchored = true, .anchor = {0.5f, 0},
                                     .anchoredPosition = {-280, 1000}},
                                    {}, kBlue, "BACK TO CHECKPOINT", 34);
  // The method is bound by its name as text, so renaming it means changing this string too.
  back.Bind(help, "BackToCheckpoint");
  back.Object().SetActive(false);

  help.drawing = def.drawing;
  help.prompt = &prompt;
  help.hint = def.hint;
  help.hintWords = def.hint ? def.hint->FindChild("Words") : nullptr;
  help.button = &back.Object();
  // Looks the level up at each call instead of capturing it here, and does nothing while there is
  // no level.
  help.respawn = [] {
    if (LevelSystem* levels = LevelSystem::instance; levels && levels->li) levels->li->Respawn();
  };
  return help;
}
