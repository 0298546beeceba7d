/*
 * Assembles the shop pages, the win window's claim buttons, the prize window and the milestone
 * picture out of kit widgets. The builders store pointers to the new widgets in the
 * CustomizeSystem or UnlockedSystem they are given, and the buttons call back into that same
 * system through a captured raw pointer, so the system has to outlive its buttons. Per-wheel and
 * per-preset lists are indexed by id, with the slot loops filling what was first set to null.
 * UnlockedSystem::Start later switches the claim buttons and fills the prize window, so those
 * builders need to have run before it.
 */
#include "game/progression/shop_ui.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/resources/content.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/rect_transform.h"
#include "game/progression/customize_system.h"
#include "game/progression/unlocked_system.h"
#include "game/progression/wheel_looks.h"
#include "game/ui/kit.h"

using engine::Button;
using engine::Image;
using engine::ImageDef;
using engine::Label;
using engine::LabelDef;
using engine::Panel;
using engine::PanelDef;
using engine::SceneObject;
using glm::vec2;
using glm::vec4;
// The house's interface kit and palette (game/ui/).
using namespace ::ui;

namespace {

constexpr const char* kCoin = "progression/coin";

// The price tag of a roulette: a coin and the amount, to the right of the caption.
void CoinTag(engine::Scene& scene, SceneObject& button, int amount, float x) {
  // The tag is 170 wide, so at x = 180 on a 620-wide pill it covers 95 to 265 and stays inside the
  // right edge at 310.
  SceneObject& tag = Node(scene, "Price", button, {170, 70}, {x, 0});
  // Not a raycast target, so a press on the price backing is left to the button beneath.
  tag.AddComponent<Panel>(PanelDef{.color = {0, 0, 0, 0.18f}, .cornerRadius = 35, .raycastTarget = false});
  Icon(Node(scene, "Coin", tag, {52, 52}, {-48, 0}), kCoin);
  Text(Node(scene, "Amount", tag, {100, 56}, {22, 0}), std::to_string(amount), 44, kWhite);
}

}  // namespace

// Slots sit 270 apart around the page's middle column: x is -270, 0 or 270 and y is 320, 50 or
// -220. Wheel 13 is page 1, k = 4, which lands at (0, 50) on the second page.
void BuildWheelPages(engine::Scene& scene, SceneObject& page1, SceneObject& page2, CustomizeSystem& c) {
  c.spriteUnknown = "shop/cell_unknown";
  c.spriteChose = "shop/cell_chose";
  // Sized up front because the loop below writes by wheel id instead of appending; this also drops
  // pointers left from an earlier build.
  c.buttons.assign(CustomizeSystem::kWheelCount, nullptr);
  c.choseBgs.assign(CustomizeSystem::kWheelCount, nullptr);
  c.images.assign(CustomizeSystem::kWheelCount, nullptr);
  // Filled by push_back in page order, so index 0 is the first page's roulette button and index 1
  // the second's; without the clear a rebuild would shift them.
  c.spinButtons.clear();
  CustomizeSystem* shop = &c;
  for (int page = 0; page < 2; ++page) {
    SceneObject& root = page == 0 ? page1 : page2;
    Text(Node(scene, "Heading", root, {800, 80}, {0, 520}), page == 0 ? "WHEELS" : "WHEELS II", 64, kInk);
    for (int k = 0; k < CustomizeSystem::kWheelsPerPage; ++k) {
      const int id = page * CustomizeSystem::kWheelsPerPage + k;
      const vec2 at{(static_cast<float>(k % 3) - 1) * 270, 320 - static_cast<float>(k / 3) * 270};
      SceneObject& slot = Node(scene, "Wheel Slot " + std::to_string(id), root, {240, 240}, at);
      // Back to front: the roulette cell (a "?" while locked), the wheel button over it once
      // owned, the selection frame over both.
      c.images[id] = &Icon(Node(scene, "Cell", slot, {240, 240}), c.spriteUnknown);
      SceneObject& wheel = Node(scene, "Wheel Button", slot, {240, 240});
      wheel.AddComponent<Panel>(PanelDef{.color = {0.93f, 0.95f, 1, 1}, .cornerRadius = 40});
      Image& pic = wheel.AddComponent<Image>(ImageDef{.sprite = WheelSprite(id), .preserveAspect = true});
      wheel.GetComponent<engine::RectTransform>()->size = {240, 240};
      // The id is captured by value, since each slot's handler has to keep its own number after
      // the loop moves on.
      wheel.AddComponent<Button>().SetOnClick([shop, id] { shop->SelectWheel(id); });
      // Starts hidden, leaving the unknown cell visible until the wheel is shown as owned.
      wheel.SetActive(false);
      // Despite its name the list holds the button's Image, not the Button; UnlockedSystem::Start
      // reads the sprite from here for the prize window.
      c.buttons[id] = &pic;
      SceneObject& frame = Node(scene, "Frame", slot, {250, 250});
      c.choseBgs[id] = &Icon(frame, "shop/frame");
      frame.SetActive(false);
    }
    // Up from the foot of the page so that its shadow clears the window's "swipe to see more".
    Button& spin = Pill(scene, "Spin", root, {620, 170}, {0, -460}, page == 0 ? kOrange : kPurple, "SPIN", 70);
    // Moves the caption left to make room for the coin tag. Relies on Pill naming its text child
    // "Caption"; the result is used without a null check.
    spin.Object().FindChild("Caption")->SetLocalPosition({-90, 0, 0});
    CoinTag(scene, spin.Object(), CustomizeSystem::kSpinPrice, 180);
    spin.disabledTint = {1, 1, 1, 0.45f};  // faded on the white card while it cannot spin
    c.spinButtons.push_back(&spin);
    // The two pages draw through different shop methods, so the handler is chosen per page.
    if (page == 0)
      spin.SetOnClick([shop] { shop->UnlockRandom(); });
    else
      spin.SetOnClick([shop] { shop->UnlockRandom2ndPage(); });
  }
}

std::vector<std::string> LoadPresetNames(const engine::Content& content) {
  // One entry per preset whatever the file holds, so callers can index the result by preset id.
  std::vector<std::string> names(CustomizeSystem::kPresetCount);
  names[0] = "DRAW IT";
  if (auto json = content.ReadJson("strokes/presets.json");
      json && json->contains("presets") && (*json)["presets"].is_array()) {
    for (const auto& p : (*json)["presets"]) {
      // An entry without a "preset" number gets -1 and is skipped. Index 0 is refused too, so the
      // file cannot replace "DRAW IT"; when an id appears twice, the later name wins.
      const int id = p.value("preset", -1);
      // The type is tested on the raw JSON value first, because asking value() for a string when
      // the field holds a number would throw.
      if (id > 0 && id < CustomizeSystem::kPresetCount && p.value("name", nlohmann::json()).is_string())
        names[id] = p.value("name", std::string());
    }
  } else {
    // Reached alike when the file cannot be read, when "presets" is absent and when it is not a
    // list; the grid is still built, with only slot 0 named.
    engine::Log::Warning("shop: strokes/presets.json: no \"presets\" list; the cars go unnamed");
  }
  return names;
}

void BuildPresetGrid(engine::Scene& scene, SceneObject& parent, CustomizeSystem& c) {
  c.sprite = "shop/cell_preset";
  // BuildWheelPages sets the same sprite; this covers a shop whose preset grid is built first or
  // alone.
  if (c.spriteChose.empty()) c.spriteChose = "shop/cell_chose";
  const std::vector<std::string> names = LoadPresetNames(scene.GetRuntime().GetContent());
  c.carImages.assign(CustomizeSystem::kPresetCount, nullptr);
  c.imagesPresets.assign(CustomizeSystem::kPresetCount, nullptr);
  c.choseBgsPresets.assign(CustomizeSystem::kPresetCount, nullptr);
  c.textPresets.assign(CustomizeSystem::kPresetCount, nullptr);
  CustomizeSystem* shop = &c;
  Text(Node(scene, "Heading", parent, {800, 80}, {0, 520}), "READY-MADE CARS", 64, kInk);
  for (int id = 0; id < CustomizeSystem::kPresetCount; ++id) {
    // Columns are 300 apart and rows 270: preset 5 has column 2 and row 1, so it lands at (300,
    // 60).
    const vec2 at{(static_cast<float>(id % 3) - 1) * 300, 330 - static_cast<float>(id / 3) * 270};
    SceneObject& slot = Node(scene, "Preset Slot " + std::to_string(id), parent, {280, 250}, at);
    Image& cell = slot.AddComponent<Image>(ImageDef{.sprite = c.sprite});
    c.imagesPresets[id] = &cell;
    // The button sits on the slot itself, so the whole cell selects the preset, whether locked or
    // not; SelectPreset has to deal with both.
    slot.AddComponent<Button>().SetOnClick([shop, id] { shop->SelectPreset(id); });
    c.carImages[id] = &Icon(Node(scene, "Car", slot, {250, 170}, {0, 25}), "presets/preset_" + std::to_string(id));
    Text(Node(scene, "Name", slot, {250, 46}, {0, -90}), names[id], 36, kInk);
    // A locked car: a "LOCKED" badge over its name, the picture veiled under a padlock. The badge
    // carries the label the shop hides on unlock, so veil and padlock go with it; the veil leaves
    // the cell's edge clear for the roulette's flashing.
    SceneObject& lock = Node(scene, "Locked", slot, {250, 50}, {0, -90});
    if (id > 0) {
      lock.AddComponent<Panel>(PanelDef{.color = kInk, .cornerRadius = 25, .raycastTarget = false});
      c.textPresets[id] = &Text(lock, "LOCKED", 32, kWhite);
      // Placed relative to the badge: -90 + 115 = 25, the car picture's own height in the slot,
      // and the size matches the picture's 250 x 170. Moving the badge or the picture means
      // changing this offset.
      SceneObject& veil = Node(scene, "Veil", lock, {250, 170}, {0, 115});
      veil.AddComponent<Panel>(PanelDef{.color = {0.93f, 0.95f, 1, 0.6f}, .cornerRadius = 30, .raycastTarget = false});
      Icon(Node(scene, "Lock", veil, {80, 80}), "shop/lock");
    } else {
      // Preset 0 gets a label but no badge, veil or padlock, so textPresets has a label at every
      // index.
      c.textPresets[id] = &Text(lock, "", 32, kWhite);
    }
    SceneObject& frame = Node(scene, "Frame", slot, {290, 260});
    // Slightly larger than the 280 x 250 cell and created last, over everything in it; it ignores
    // raycasts so that it does not take the slot's presses while shown.
    c.choseBgsPresets[id] = &frame.AddComponent<Image>(ImageDef{.sprite = "shop/frame", .raycastTarget = false});
    frame.SetActive(false);
  }
  // Carries no coin tag and is not added to spinButtons, which lists the wheel roulettes alone.
  Button& spin = Pill(scene, "Free Spin", parent, {620, 170}, {0, -490}, kGreen, "FREE SPIN", 70);
  spin.SetOnClick([shop] { shop->UnlockRandomPreset(); });
}

void BuildWheelSkinTemplates(engine::Scene& scene, CustomizeSystem& c, float radius) {
  SceneObject& holder = scene.CreateObject("Wheel Skins");
  // Switched off before the skins are built under it, so the templates never become active in the
  // scene.
  holder.SetActive(false);
  c.wheels = BuildWheelSkins(scene, holder, LoadWheelLooks(scene.GetRuntime().GetContent()), radius);
}

void BuildWinClaims(engine::Scene& scene, SceneObject& winCard, UnlockedSystem& u) {
  UnlockedSystem* unlocked = &u;
  // Shared shape of the two video buttons. Both are placed at (0, -250), one on top of the other,
  // so no more than one of them should be active at a time.
  auto video = [&](const char* name, const char* text, vec4 color) -> Button& {
    Button& b = Pill(scene, name, winCard, {620, 180}, {0, -250}, color, text, 80);
    b.Object().FindChild("Caption")->SetLocalPosition({50, 0, 0});
    SceneObject& badge = Node(scene, "Video", b.Object(), {110, 110}, {-220, 0});
    badge.AddComponent<Panel>(PanelDef{.color = {1, 1, 1, 0.95f}, .cornerRadius = 30, .raycastTarget = false});
    Image& play = Icon(Node(scene, "Play", badge, {60, 60}, {5, 0}), "builtin/triangle");
    play.color = color;
    // A quarter turn makes the built-in triangle serve as a play mark.
    play.Object().SetLocalEulerAngles({0, 0, -90});
    return b;
  };
  Button& x2 = video("Claim X2", "CLAIM x2", kGreen);
  // Uses onClick, which hands over the pressed Button, because the claim needs its object: the
  // coin burst starts at its position and a prize level then hides it.
  x2.onClick = [unlocked](Button& b) { unlocked->ClaimX2(&b.Object()); };
  Button& x5 = video("Claim X5", "CLAIM x5", kPurple);
  x5.onClick = [unlocked](Button& b) { unlocked->ClaimX5(&b.Object()); };
  // The doubled claim is the default; UnlockedSystem::Start swaps the two on the levels listed in
  // x5Levels.
  x5.Object().SetActive(false);
  SceneObject& plain = Node(scene, "No Thanks", winCard, {460, 90}, {0, -410});
  Text(plain, "No, thanks", 52, Shade(kInk, 1)).color.a = 0.6f;
  // This node has no panel or image, so the label itself must catch the press for the Button to
  // work.
  plain.GetComponent<Label>()->raycastTarget = true;
  plain.AddComponent<Button>().onClick = [unlocked](Button& b) { unlocked->NoThanks(&b.Object()); };
  u.x2Claim = &x2.Object();
  u.x5Claim = &x5.Object();
  // The plain payout is the one VideoClaim hides after a rewarded video.
  u.claim = &plain;
}

SceneObject& BuildPrizeWindow(engine::Scene& scene, SceneObject& canvas, UnlockedSystem& u) {
  SceneObject& window = Full(scene, "Prize Window", canvas);
  // Over the win window, whose card would show through a see-through one.
  SceneObject& card = Window(scene, window, {900, 1000}, kBlue, "NEW PRIZE!");
  Icon(Node(scene, "Shine", card, {640, 640}, {0, 120}), "builtin/glow").color = {1, 0.85f, 0.3f, 0.8f};
  SceneObject& pic = Node(scene, "Prize", card, {300, 300}, {0, 120});
  // Has no picture yet; UnlockedSystem::Start copies one in once a prize is drawn.
  u.prize = &Icon(pic, "");
  // Enlarges by scale, not by size, because ShowPicture later sets the size to the sprite's native
  // one and the 1.4 still applies on top.
  pic.SetLocalScale(1.4f);
  // Placeholder wording; Start replaces it with a line saying where the prize is picked.
  u.prizeLine = &Text(Node(scene, "Line", card, {760, 70}, {0, -150}), "Yours to keep.", 46, Shade(kInk, 1));
  UnlockedSystem* unlocked = &u;
  Pill(scene, "Take It", card, {560, 180}, {0, -330}, kGreen, "TAKE IT", 90).SetOnClick([unlocked] {
    unlocked->UnlockReward();
  });
  u.openWindow = &window;
  // Hidden until UnlockedSystem::OpenWindow shows it, after the payout on a prize level.
  window.SetActive(false);
  return window;
}

void BuildMilestoneItem(engine::Scene& scene, SceneObject& parent, UnlockedSystem& u) {
  SceneObject& item = Node(scene, "Milestone Item", parent, {360, 360}, {0, 150});
  // The cup is a starting picture; CheckIn swaps the sprite for that of the item that is due.
  u.img = &Icon(item, "items/bronze_cup");
}
