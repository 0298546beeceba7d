#include "game/progression/gift_ui.h"

#include <string>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/progression/gift_system.h"
#include "game/progression/progression_ui.h"
#include "game/ui/kit.h"

namespace progression_ui {

using namespace ::ui;

engine::SceneObject& BuildGiftWindow(engine::Scene& scene, engine::SceneObject& parent, GiftSystem& gift) {
  if (gift.prizes.empty()) gift.prizes = {1};
  gift.key = std::string(kKeySprite);
  gift.noKey = std::string(kNoKeySprite);
  gift.white = std::string(kOpenChestSprite);

  engine::SceneObject& window = Node(scene, "GiftWindow", parent, {1080, 1920});
  // Opaque: the chests open over the win window, whose card would show through and clash.
  Dimmer(scene, window, 1.0f);
  Icon(scene, "Rays", window, {1500, 1500}, {0, 120}, "builtin/glow", {0.55f, 0.45f, 1.0f, 0.55f});
  // Clear of the wallet's counter in the top-left corner, where the chests' coins land.
  Ribbon(scene, window, {0, 690}, 860, kPurple, "OPEN THE CHESTS!");

  // The money prize: a tag with the amount over a coin, copied into an opened chest.
  engine::SceneObject& tag = Node(scene, "PrizeTemplate", window, {210, 96}, {0, -30});
  Card(tag, kWhite, 45, true, 5, kYellow);
  TextNode(scene, "Amount", tag, {120, 70}, {28, 2}, "0", 56, {.color = kOrange});
  Icon(scene, "Coin", tag, {80, 80}, {-58, 0}, kCoinSprite);
  tag.SetActive(false);
  gift.prize = &tag;

  gift.buttons.clear();
  const glm::vec2 cell{290, 260};
  for (int i = 0; i < GiftSystem::kChests; ++i) {
    const glm::vec2 at{(i % 3 - 1) * 320.0f, 370 - (i / 3) * 300.0f};
    engine::SceneObject& chest = Node(scene, "Chest" + std::to_string(i), window, cell, at);
    auto& image = chest.AddComponent<engine::Image>(
        engine::ImageDef{.sprite = std::string(kChestSprite), .preserveAspect = true});
    auto& button = chest.AddComponent<engine::Button>();
    button.disabledTint = {1, 1, 1, 1};  // an opened chest keeps its full colours
    button.SetOnClick([i] {
      if (GiftSystem::instance) GiftSystem::instance->PrizeSelect(i);
    });
    gift.buttons.push_back(&image);
  }

  // While keys remain: the three slots. Out of keys: three more for a video.
  engine::SceneObject& keysShown = Node(scene, "Keys", window, {560, 160}, {0, -610});
  Card(keysShown, {0.13f, 0.12f, 0.30f, 0.85f}, 80, true, 5, {1, 1, 1, 0.3f});
  gift.keys.clear();
  for (int i = 0; i < GiftSystem::kMaxKeys; ++i)
    gift.keys.push_back(
        &Icon(scene, "Key" + std::to_string(i), keysShown, {140, 140}, {(i - 1) * 165.0f, 0}, kNoKeySprite));
  gift.keysButon = &keysShown;

  engine::Button& video = Pill(scene, "VideoOffer", window, {640, 170}, {0, -610}, kGreen, "", 0);
  engine::SceneObject& play = Node(scene, "Play", video.Object(), {110, 110}, {-220, 0});
  Card(play, kWhite, 55, false);
  engine::Image& triangle = Icon(scene, "Triangle", play, {60, 60}, {5, 0}, "builtin/triangle", kGreen);
  triangle.Object().SetLocalEulerAngles({0, 0, -90});  // a play sign
  TextNode(scene, "Caption", video.Object(), {280, 110}, {20, 0}, "GET +3", 66, {.outline = kInk, .outlineWidth = 5, .wrap = true});
  Icon(scene, "Key", video.Object(), {120, 120}, {230, 0}, kKeySprite);
  video.SetOnClick([] {
    if (GiftSystem::instance) GiftSystem::instance->KeysReset();
  });
  video.Object().SetActive(false);
  gift.adButton = &video.Object();

  // The way out once the keys are spent: the video is a choice, never a wall.
  engine::Button& close = CloseButton(scene, window, {450, 830});
  close.SetOnClick([] {
    if (GiftSystem::instance) GiftSystem::instance->Close();
  });
  close.Object().SetActive(false);
  gift.closeButton = &close.Object();

  window.SetActive(false);
  gift.giftWindow = &window;
  return window;
}

engine::SceneObject& BuildMenuKeys(engine::Scene& scene, engine::SceneObject& parent, GiftSystem& gift, glm::vec2 at) {
  engine::SceneObject& row = Node(scene, "MenuKeys", parent, {330, 110}, at);
  Card(row, {0.13f, 0.12f, 0.30f, 0.6f}, 55, false);
  gift.keysMenu.clear();
  for (int i = 0; i < GiftSystem::kMaxKeys; ++i)
    gift.keysMenu.push_back(
        &Icon(scene, "Key" + std::to_string(i), row, {96, 96}, {(i - 1) * 100.0f, 0}, kNoKeySprite));
  return row;
}

}  // namespace progression_ui
