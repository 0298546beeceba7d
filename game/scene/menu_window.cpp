#include "game/scene/menu_window.h"

#include <string>

#include "engine/fx/animation.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/poly_line.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_field.h"
#include "game/flow/admins.h"
#include "game/flow/page_system.h"
#include "game/progression/customize_system.h"
#include "game/progression/missions.h"
#include "game/progression/progression_ui.h"
#include "game/progression/shop_ui.h"
#include "engine/core/runtime.h"
#include "engine/resources/content.h"
#include "game/scene/scene_kit.h"
#include "game/scene/window_frame.h"

namespace level_windows {

using engine::Button;
using engine::Image;
using engine::ImageDef;
using engine::Label;
using engine::Panel;
using engine::PanelDef;
using engine::SceneObject;
using glm::vec2;
using glm::vec3;
using glm::vec4;
using namespace scene_kit;

Menu BuildMenu(engine::Scene& scene, SceneObject& canvas, Admins& admins) {
  Menu m{};
  SceneObject& panel = Full(scene, "Main Panel", canvas);
  m.panel = &panel;

  // Title.
  SceneObject& title = Node(scene, "Title", panel, {.size = {1000, 230}, .anchored = true, .anchor = {0.5f, 1},
                                                    .anchoredPosition = {0, -250}});
  Text(title, "InkRace", 200, kWhite, kInk, 11);
  auto bob = std::make_shared<engine::AnimationClip>();
  bob->name = "bob";
  bob->wrap = engine::ClipWrap::PingPong;
  bob->tracks.push_back({"", engine::TrackProperty::Scale, {{0, vec3(1)}, {1.1f, vec3(1.05f, 1.05f, 1)}}});
  m.idle.push_back(&title.AddComponent<engine::Animation>(engine::AnimationDef{.clips = {bob}, .playAutomatically = true}));
  SceneObject& tagline = Node(scene, "Tagline", panel, {.size = {900, 70}, .anchored = true, .anchor = {0.5f, 1},
                                                        .anchoredPosition = {0, -385}});
  Text(tagline, "draw it \xC2\xB7 race it", 58, kWhite, Shade(kInk, 0.9f) * vec4(1, 1, 1, 0.6f), 4);

  // The haptics switch in the top-right corner; the wallet's counter takes the top-left one.
  SceneObject& taptik = Node(scene, "Taptik Button", panel, {.size = {130, 130}, .anchored = true, .anchor = {1, 1},
                                                             .anchoredPosition = {-105, -95}});
  Card(taptik, kWhite, 65);
  taptik.AddComponent<Button>().Bind(admins, "TaptikSwitch");
  SceneObject& taptikIcon = Node(scene, "Icon", taptik, {.size = {96, 96}});
  m.taptikImage = &Icon(taptikIcon, kTaptikOn, kInk);

  // Name field.
  SceneObject& name = Node(scene, "Name", panel, {.size = {720, 124}, .anchored = true, .anchor = {0.5f, 1},
                                                  .anchoredPosition = {0, -520}});
  Card(name, kWhite, 62);
  Icon(Node(scene, "Pencil", name, {.size = {72, 72}}, {-295, 0}), kPencil, kOrange);
  SceneObject& field = Node(scene, "Input Field", name, {.size = {560, 104}}, {45, 0});
  Admins* a = &admins;
  m.inputField = &field.AddComponent<engine::TextField>(engine::TextFieldDef{
      .placeholder = "Your name",
      .maxLength = 16,
      .fontSize = 60,
      .textColor = kInk,
      .placeholderColor = {0.55f, 0.58f, 0.68f, 1},
      .backgroundColor = {1, 1, 1, 0},
      .caretColor = kOrange,
      .onEndEdit = [a](const std::string&) { a->SaveNick(); }});

  // Level card: "LEVEL n", and the room's five levels as dots between this level and the next.
  SceneObject& levelCard = Node(scene, "Level Card", panel, {.size = {960, 300}, .anchored = true, .anchor = {0.5f, 1},
                                                             .anchoredPosition = {0, -790}});
  Card(levelCard, kCardWhite, 60);
  m.lvl = &Text(Node(scene, "Lvl", levelCard, {.size = {640, 100}}, {0, 82}), "LEVEL 1", 84, kInk);
  SceneObject& bar = Node(scene, "Bar", levelCard, {.size = {600, 30}}, {0, -45});
  bar.AddComponent<Panel>(PanelDef{.color = Faded(kInk, 0.12f), .cornerRadius = 15});
  auto levelBubble = [&](const char* nm, float x, vec4 color, vec4 text) -> Label& {
    SceneObject& bubble = Node(scene, nm, levelCard, {.size = {136, 136}}, {x, -45});
    bubble.AddComponent<Panel>(PanelDef{.color = color,
                                        .cornerRadius = 68,
                                        .borderColor = {1, 1, 1, 0.9f},
                                        .borderWidth = 7,
                                        .shadow = true,
                                        .shadowColor = Shade(color, 0.4f) * vec4(1, 1, 1, 0.5f),
                                        .shadowOffset = {0, -6},
                                        .shadowBlur = 10});
    return Text(Node(scene, "Number", bubble, {.size = {110, 90}}), "1", 66, text, Shade(color, 0.5f),
                text == kWhite ? 3.0f : 0.0f);
  };
  m.currentLevel = &levelBubble("Current Level", -375, kGreen, kWhite);
  m.nextLevel = &levelBubble("Next Level", 375, {0.88f, 0.9f, 0.96f, 1}, kInk);
  for (int i = 0; i < 5; ++i) {
    const float x = -220 + 110 * static_cast<float>(i);
    SceneObject& slot = Node(scene, "Slot " + std::to_string(i), levelCard, {.size = {64, 64}}, {x, -45});
    slot.AddComponent<Panel>(PanelDef{.color = {0.86f, 0.88f, 0.94f, 1}, .cornerRadius = 32,
                                      .borderColor = {1, 1, 1, 1}, .borderWidth = 5});
    SceneObject& dot = Node(scene, "Dot " + std::to_string(i), levelCard, {.size = {58, 58}}, {x, -45});
    dot.AddComponent<Image>(ImageDef{.sprite = "builtin/circle", .color = kYellow, .preserveAspect = true,
                                     .raycastTarget = false});
    dot.SetActive(false);
    m.img.push_back(&dot);
  }

  // The chosen ready-made car, shown in the middle of the menu (none while the player draws): a
  // low card with the picture beside its name, in the gap between the level card's line about the
  // level and the three buttons.
  const vec2 previewSize{560, 170};
  SceneObject& previews = Node(scene, "Preset Previews", panel, {.size = previewSize}, {0, -185});
  const std::vector<std::string> presetNames = LoadPresetNames(scene.GetRuntime().GetContent());
  for (int k = 0; k <= 8; ++k) {
    SceneObject& p = Node(scene, "Preset " + std::to_string(k), previews, {.size = previewSize});
    if (k > 0) {
      Card(p, {1, 1, 1, 0.88f}, 50);
      // The shop's own picture of the preset, so the menu shows the car the player picked.
      Icon(Node(scene, "Car", p, {.size = {230, 168}}, {-140, 0}), "presets/preset_" + std::to_string(k));
      Text(Node(scene, "Caption", p, {.size = {260, 80}}, {125, 0}), k < static_cast<int>(presetNames.size()) && !presetNames[k].empty() ? presetNames[k] : "READY-MADE CAR " + std::to_string(k), 48,
           Shade(kInk, 1) * vec4(1, 1, 1, 0.85f));
      PopOnShow(p);
    }
    p.SetActive(false);
    m.carsPreset.push_back(&p);
  }

  // Shop, cars and missions, then the big start button.
  auto squareButton = [&](const char* nm, float x, vec4 color, const char* icon, const char* caption) -> Button& {
    Button& b = Pill(scene, nm, panel, {.size = {230, 230}, .anchored = true, .anchor = {0.5f, 0},
                                              .anchoredPosition = {x, 560}}, {}, color, "", 0);
    b.Object().GetComponent<Panel>()->cornerRadius = 60;
    SceneObject& iconObject = Node(scene, "Icon", b.Object(), {.size = {130, 130}}, {0, 22});
    Icon(iconObject, icon);
    Text(Node(scene, "Caption", b.Object(), {.size = {210, 56}}, {0, -78}), caption, 40, kWhite, Shade(color, 0.5f), 2.5f);
    return b;
  };
  squareButton("Shop Button", -330, kBlue, kShopIcon, "SHOP").Bind(admins, "ShopSwitch");
  Button& presetButton = squareButton("Preset Button", 0, kPurple, kCarIcon, "CARS");
  m.presetButton = &presetButton.Object();
  m.preset = presetButton.Object().FindChild("Icon")->GetComponent<Image>();
  Button& missionsButton = squareButton("Missions Button", 330, kGreen, kMissionsIcon, "MISSIONS");
  missionsButton.Bind(admins, "MissionsSwitch");
  m.missionsButton = &missionsButton.Object();

  Button& start = Pill(scene, "Start Button", panel, {.size = {660, 210}, .anchored = true, .anchor = {0.5f, 0},
                                                            .anchoredPosition = {0, 285}},
                             {}, kOrange, "START", 120);
  start.Bind(admins, "StartGame");
  auto pulse = std::make_shared<engine::AnimationClip>();
  pulse->name = "pulse";
  pulse->wrap = engine::ClipWrap::PingPong;
  pulse->tracks.push_back({"", engine::TrackProperty::Scale, {{0, vec3(1)}, {0.7f, vec3(1.06f, 1.06f, 1)}}});
  m.idle.push_back(&start.Object().AddComponent<engine::Animation>(engine::AnimationDef{.clips = {pulse}, .playAutomatically = true}));
  return m;
}

SceneObject& BuildShop(engine::Scene& scene, SceneObject& canvas, Admins& admins, CustomizeSystem& customize,
                       PageSystem*& pages) {
  SceneObject& panel = Full(scene, "Car Shop Panel", canvas);
  SceneObject& card = Window(scene, panel, {1000, 1500}, kBlue, "SHOP", -30);
  CloseButton(scene, card, {440, 730}).Bind(admins, "ShopSwitch");
  // The eighteen wheels, nine a page; the page system slides the second one in from the right.
  // The pages sit where the page system puts them ((0, 0) and 4000 to the right) under a holder
  // that sets them below the title, so the first open does not slide them into place.
  SceneObject& pageHolder = Node(scene, "Pages", card, {.size = {940, 1200}}, {0, -40});
  SceneObject& page1 = Node(scene, "Page1", pageHolder, {.size = {940, 1200}}, {0, 0});
  SceneObject& page2 = Node(scene, "Page2", pageHolder, {.size = {940, 1200}}, {4000, 0});
  BuildWheelPages(scene, page1, page2, customize);
  pages = &card.AddComponent<PageSystem>();
  pages->page1 = &page1;
  pages->page2 = &page2;
  pages->dotOn = "builtin/circle";
  pages->dotOff = "builtin/ring";
  for (int i = 0; i < 2; ++i) {
    SceneObject& dot = Node(scene, "Dot" + std::to_string(i + 1), card, {.size = {40, 40}},
                            {-35 + 70 * static_cast<float>(i), -700});
    Image& im = dot.AddComponent<Image>(ImageDef{.sprite = i == 0 ? pages->dotOn : pages->dotOff, .color = kInk,
                                                 .preserveAspect = true, .raycastTarget = false});
    (i == 0 ? pages->dot1 : pages->dot2) = &im;
  }
  // Under the pages' SPIN buttons and their shadows, over the page dots.
  Text(Node(scene, "Swipe", card, {.size = {600, 50}}, {0, -645}), "swipe to see more", 36, Faded(kInk, 0.5f));
  panel.SetActive(false);
  return panel;
}

// The ready-made cars: a window of their own (the shop's two pages hold the wheels), opened from the
// menu's cars button and closed back to the menu.
SceneObject& BuildCars(engine::Scene& scene, SceneObject& canvas, SceneObject& menu, CustomizeSystem& customize) {
  SceneObject& panel = Full(scene, "Cars Panel", canvas);
  SceneObject& card = Window(scene, panel, {1000, 1500}, kPurple, "CARS", -30);
  SceneObject* p = &panel;
  SceneObject* m = &menu;
  Button& close = CloseButton(scene, card, {440, 730});
  close.onClick = [p, m](Button&) {
    p->SetActive(false);
    m->SetActive(true);
  };
  BuildPresetGrid(scene, Node(scene, "Presets", card, {.size = {940, 1200}}, {0, -40}), customize);
  panel.SetActive(false);
  return panel;
}

// The missions window's content is the wallet helper's (progression_ui.h); the panel is ours so
// the game manager can switch it.
SceneObject& BuildMissions(engine::Scene& scene, SceneObject& canvas, Missions& missions, Admins& admins) {
  SceneObject& panel = Full(scene, "Missions Panel", canvas);
  progression_ui::BuildMissionsWindow(scene, panel, missions, [&admins] { admins.MissionsSwitch(); });
  panel.SetActive(false);
  return panel;
}

}  // namespace level_windows
