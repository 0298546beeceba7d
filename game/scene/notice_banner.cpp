/*
 * Builds a hidden text card and links it to a PlayerNotice, which is returned to the caller. The
 * component lives on a separate stretched holder, so hiding the card leaves the component's own
 * object active.
 */
#include "game/scene/notice_banner.h"

#include "game/flow/player_notice.h"
#include "game/scene/scene_kit.h"

PlayerNotice& BuildNoticeBanner(engine::Scene& scene, engine::SceneObject& panel) {
  using namespace scene_kit;
  engine::SceneObject& holder = Node(scene, "Notice", panel, {.stretch = true});
  auto& notice = holder.AddComponent<PlayerNotice>();
  // In the menu's gap between the level card and the shop buttons.
  engine::SceneObject& banner = Node(scene, "Notice Banner", holder,
                                     {.size = {1000, 170}, .anchored = true, .anchor = {0.5f, 0}, .anchoredPosition = {0, 820}});
  Card(banner, kCardWhite, 36);
  engine::SceneObject& caption = Node(scene, "Notice Text", banner, {.size = {920, 140}});
  engine::Label& label = Text(caption, "", 40, kInk);
  // Longer text breaks within the 920 width.
  label.wrap = true;
  banner.SetActive(false);
  notice.banner = &banner;
  notice.text = &label;
  return notice;
}
