#include "game/scene/level_scene.h"

#include <cmath>
#include <memory>
#include <optional>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/fx/animation.h"
#include "engine/fx/background_gradient.h"
#include "engine/fx/camera.h"
#include "engine/fx/light.h"
#include "engine/fx/particle_effect.h"
#include "engine/geometry/spline.h"
#include "engine/resources/content.h"
#include "engine/store/store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/poly_line.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite_library.h"
#include "engine/ui/text_field.h"
#include "game/core/saved_keys.h"
#include "game/drawing/drawing.h"
#include "game/opponent/bot_rig.h"
#include "game/drawing/drawing_rig.h"
#include "game/drawing/perfect_system.h"
#include "game/flow/admins.h"
#include "game/flow/level_data.h"
#include "game/flow/level_info.h"
#include "game/flow/level_system.h"
#include "game/flow/page_system.h"
#include "game/flow/room_s.h"
#include "game/flow/ui_controller.h"
#include "game/opponent/bot.h"
#include "game/opponent/save_load.h"
#include "game/progression/customize_system.h"
#include "game/progression/economy.h"
#include "game/progression/gift_system.h"
#include "game/progression/gift_ui.h"
#include "game/progression/missions.h"
#include "game/progression/progression_ui.h"
#include "game/progression/shop_ui.h"
#include "game/progression/unlocked_system.h"
#include "game/flow/level_select_race.h"
#include "game/scene/best_run_views.h"
#include "game/scene/level_select_page.h"
#include "game/scene/crown_look.h"
#include "game/scene/wiring_name_echo.h"
#include "game/services/ads_ui.h"
#include "game/services/my_ads_manager.h"
#include "game/vehicle/camera_follow.h"
#include "game/vehicle/car_rig.h"
#include "game/vehicle/crown.h"
#include "game/scene/finish_area.h"
#include "game/scene/progression_hand_backs.h"
#include "game/scene/level_builder.h"
#include "game/props/setting_system.h"
#include "game/scene/notice_banner.h"
#include "game/scene/rival_view.h"
#include "game/scene/room_decor.h"
#include "game/scene/scene_kit.h"
#include "game/scene/settings_window.h"
#include "game/scene/stuck_prompt.h"
#include "game/scene/sound_director.h"
#include "game/scene/wiring_promo_view.h"
#include "game/scene/wiring_wallet_view.h"
#include "game/vehicle/car.h"

namespace {

using engine::Button;
using engine::Image;
using engine::ImageDef;
using engine::Label;
using engine::Panel;
using engine::PanelDef;
using engine::RectDef;
using engine::SceneObject;
using glm::vec2;
using glm::vec3;
using glm::vec4;
using namespace scene_kit;

// Sprites of our own (tools/make_sprites.py writes them under content/sprites/ui/).
constexpr const char* kTaptikOn = "ui/taptik_on";
constexpr const char* kTaptikOff = "ui/taptik_off";
constexpr const char* kCarIcon = "ui/car";
constexpr const char* kHavePreset = "ui/car_ok";
constexpr const char* kShopIcon = "ui/shop";
constexpr const char* kMissionsIcon = "ui/missions";
constexpr const char* kPencil = "ui/pencil";
constexpr const char* kCoin = "ui/coin";

// The drawing box in zone-local units, and how large one such unit is on the canvas.
constexpr vec2 kDrawBox{120, 94};
constexpr float kZoneScale = 7.5f;  // 900 x 705 canvas units

// Where the camera sits relative to the player's start: ahead so the road in front shows, and low
// enough that the car rides in the band between the progress card and the drawing pad's top, at
// about two thirds of the screen's height. The canvas fits its 1080 x 1920 layout into any window
// and the lens's field of view is vertical, so that band sits at the same heights in portrait and
// landscape, and lower still on phones taller than 9:16 (race_view_test checks the sizes).
constexpr vec3 kCameraOffset{3.0f, -6.5f, -40.0f};
constexpr vec3 kCarDrop{0, 3.5f, 0};

// The ready-made car shapes the previews show (zone-local units), one per preset index 1..8.
std::vector<vec2> PresetStroke(int preset) {
  std::vector<vec2> p;
  const int n = 24;
  for (int i = 0; i <= n; ++i) {
    const float t = static_cast<float>(i) / n, x = -50 + 100 * t, s = t * 3.14159265f;
    float y = 0;
    switch (preset) {
      case 1: y = 6 * std::sin(s); break;                              // a plank
      case 2: y = 34 * std::sin(s); break;                             // an arch
      case 3: y = 12 * std::abs(std::fmod(t * 4, 2.0f) - 1) * 2 - 6; break;  // a zigzag
      case 4: y = 20 * std::sin(s) + 10 * std::sin(3 * s); break;      // a crown
      case 5: y = 30 * t; break;                                       // a wedge
      case 6: y = 26 * std::sin(s) * (1 - 0.5f * t); break;            // a shark fin
      case 7: y = 10 * std::sin(4 * s); break;                         // a wave
      default: y = 28 * (1 - std::abs(2 * t - 1)); break;              // a tent
    }
    p.push_back({x, y});
  }
  return p;
}

// A miniature car: the stroke and two wheels at its ends.
void CarPicture(engine::Scene& scene, SceneObject& parent, int preset, float scale, vec4 color) {
  SceneObject& pic = Node(scene, "Car", parent, {.size = kDrawBox});
  pic.SetLocalScale(scale);
  const auto stroke = PresetStroke(preset);
  pic.AddComponent<engine::PolyLine>(engine::PolyLineDef{.width = 7, .color = color}).SetPoints(stroke);
  for (vec2 end : {stroke.front(), stroke.back()}) {
    SceneObject& wheel = Node(scene, "Wheel", pic, {.size = {26, 26}}, end);
    Icon(wheel, "builtin/circle", {0.12f, 0.12f, 0.15f, 1});
    SceneObject& hub = Node(scene, "Hub", wheel, {.size = {12, 12}});
    Icon(hub, "builtin/circle", {0.92f, 0.92f, 0.95f, 1});
  }
}

SceneObject& Full(engine::Scene& scene, std::string name, SceneObject& parent) {
  return Node(scene, std::move(name), parent, {.stretch = true});
}

// The window frame every pop-up shares: a dimmed screen, a white card, a coloured ribbon title.
SceneObject& Window(engine::Scene& scene, SceneObject& panel, vec2 size, vec4 ribbon, std::string title, float y = 0) {
  Dimmer(scene, panel);
  SceneObject& card = Node(scene, "Card", panel, {.size = size}, {0, y});
  // Opaque, unlike the menu's cards: the race's big prompts would show through a pop-up's card.
  Card(card, {1, 1, 1, 1}, 70);
  SceneObject& band = Node(scene, "Ribbon", card, {.size = {size.x - 120, 170}}, {0, size.y * 0.5f});
  band.AddComponent<Panel>(PanelDef{.color = ribbon,
                                    .cornerRadius = 85,
                                    .borderColor = {1, 1, 1, 0.5f},
                                    .borderWidth = 6,
                                    .shadow = true,
                                    .shadowColor = Shade(ribbon, 0.4f) * vec4(1, 1, 1, 0.7f),
                                    .shadowOffset = {0, -10},
                                    .shadowBlur = 12});
  SceneObject& caption = Node(scene, "Title", band, {.size = {size.x - 200, 140}});
  Text(caption, std::move(title), 96, kWhite, Shade(ribbon, 0.45f), 5);
  return card;
}

engine::AnimationClipPtr PopClip(std::string name, float peak = 1.15f) {
  auto clip = std::make_shared<engine::AnimationClip>();
  clip->name = std::move(name);
  clip->tracks.push_back({"", engine::TrackProperty::Scale, {{0, vec3(0.3f)}, {0.18f, vec3(peak)}, {0.32f, vec3(1)}}});
  return clip;
}

void PopOnShow(SceneObject& o) {
  o.AddComponent<engine::Animation>(engine::AnimationDef{.clips = {PopClip("show")}, .playAutomatically = true});
}

struct Menu {
  SceneObject* panel;
  Image* taptikImage;
  engine::TextField* inputField;
  Label* currentLevel;
  Label* nextLevel;
  Label* lvl;
  std::vector<SceneObject*> img;
  Image* preset;
  std::vector<SceneObject*> carsPreset;
  SceneObject* presetButton;
  SceneObject* missionsButton;
};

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
  title.AddComponent<engine::Animation>(engine::AnimationDef{.clips = {bob}, .playAutomatically = true});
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
  bar.AddComponent<Panel>(PanelDef{.color = {0.13f, 0.16f, 0.36f, 0.12f}, .cornerRadius = 15});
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

  // The chosen ready-made car, shown in the middle of the menu (none while the player draws).
  SceneObject& previews = Node(scene, "Preset Previews", panel, {.size = {600, 360}}, {0, -60});
  for (int k = 0; k <= 8; ++k) {
    SceneObject& p = Node(scene, "Preset " + std::to_string(k), previews, {.size = {600, 360}});
    if (k > 0) {
      Card(p, {1, 1, 1, 0.88f}, 60);
      // The shop's own picture of the preset, so the menu shows the car the player picked.
      Icon(Node(scene, "Car", p, {.size = {420, 308}}, {0, 25}), "presets/preset_" + std::to_string(k));
      Text(Node(scene, "Caption", p, {.size = {500, 70}}, {0, -135}), "READY-MADE CAR " + std::to_string(k), 44,
           Shade(kInk, 1) * vec4(1, 1, 1, 0.75f));
      PopOnShow(p);
    }
    p.SetActive(false);
    m.carsPreset.push_back(&p);
  }

  // Shop, cars and missions, then the big start button.
  auto squareButton = [&](const char* nm, float x, vec4 color, const char* icon, const char* caption) -> Button& {
    Button& b = PillButton(scene, nm, panel, {.size = {230, 230}, .anchored = true, .anchor = {0.5f, 0},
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

  Button& start = PillButton(scene, "Start Button", panel, {.size = {660, 210}, .anchored = true, .anchor = {0.5f, 0},
                                                            .anchoredPosition = {0, 285}},
                             {}, kOrange, "START", 120);
  start.Bind(admins, "StartGame");
  auto pulse = std::make_shared<engine::AnimationClip>();
  pulse->name = "pulse";
  pulse->wrap = engine::ClipWrap::PingPong;
  pulse->tracks.push_back({"", engine::TrackProperty::Scale, {{0, vec3(1)}, {0.7f, vec3(1.06f, 1.06f, 1)}}});
  start.Object().AddComponent<engine::Animation>(engine::AnimationDef{.clips = {pulse}, .playAutomatically = true});
  return m;
}

struct Search {
  SceneObject* panel;
  std::vector<Image*> points;
  Image* flag;
  Label* myName;
  Label* botName;
};

Search BuildSearch(engine::Scene& scene, SceneObject& canvas) {
  Search s{};
  SceneObject& panel = Full(scene, "Search Panel", canvas);
  s.panel = &panel;
  Dimmer(scene, panel, 0.5f);
  SceneObject& card = Node(scene, "Card", panel, {.size = {960, 960}}, {0, 60});
  card.AddComponent<Panel>(PanelDef{.color = {0.17f, 0.21f, 0.46f, 0.97f},
                                    .cornerRadius = 80,
                                    .borderColor = {1, 1, 1, 0.25f},
                                    .borderWidth = 6,
                                    .shadow = true,
                                    .shadowColor = {0.02f, 0.03f, 0.1f, 0.5f},
                                    .shadowOffset = {0, -18},
                                    .shadowBlur = 40});
  Text(Node(scene, "Title", card, {.size = {860, 110}}, {0, 360}), "FINDING A RIVAL", 80, kWhite, kInk, 4);

  auto side = [&](const char* nm, float x, vec4 color, const char* glyph) -> SceneObject& {
    SceneObject& avatar = Node(scene, nm, card, {.size = {300, 210}}, {x, 110});
    avatar.AddComponent<Panel>(PanelDef{.color = color,
                                        .cornerRadius = 36,
                                        .borderColor = {1, 1, 1, 0.95f},
                                        .borderWidth = 8,
                                        .shadow = true,
                                        .shadowColor = {0, 0, 0, 0.35f},
                                        .shadowOffset = {0, -10},
                                        .shadowBlur = 16});
    Text(Node(scene, "Glyph", avatar, {.size = {260, 150}}), glyph, 96, kWhite, Shade(color, 0.5f), 4);
    return avatar;
  };
  side("Me", -240, kBlue, "YOU");
  SceneObject& rival = side("Rival", 240, kRed, "");
  for (int i = 0; i < 3; ++i) {
    SceneObject& dot = Node(scene, "Point " + std::to_string(i), rival, {.size = {46, 46}},
                            {-70 + 70 * static_cast<float>(i), 0});
    s.points.push_back(&dot.AddComponent<Image>(ImageDef{.sprite = "builtin/circle", .preserveAspect = true,
                                                          .raycastTarget = false}));
  }
  SceneObject& flag = Node(scene, "Flag", rival, {.size = {284, 194}});
  s.flag = &flag.AddComponent<Image>(ImageDef{.sprite = "builtin/flag/0", .raycastTarget = false});
  PopOnShow(flag);
  flag.SetActive(false);

  Text(Node(scene, "Vs", card, {.size = {200, 150}}, {0, 110}), "VS", 120, kYellow, Shade(kOrange, 0.6f), 6);
  s.myName = &Text(Node(scene, "My Name", card, {.size = {420, 80}}, {-240, -60}), "Player", 54, kWhite);
  s.botName = &Text(Node(scene, "Bot Name", card, {.size = {420, 80}}, {240, -60}), "...", 54, kWhite);
  SceneObject& hint = Node(scene, "Hint", card, {.size = {820, 150}}, {0, -280});
  hint.AddComponent<Panel>(PanelDef{.color = {1, 1, 1, 0.1f}, .cornerRadius = 40});
  Icon(Node(scene, "Pencil", hint, {.size = {80, 80}}, {-320, 0}), kPencil, kYellow);
  Text(Node(scene, "Text", hint, {.size = {600, 80}}, {40, 0}), "Get ready to draw your car!", 48, {1, 1, 1, 0.9f});
  panel.SetActive(false);
  return s;
}

struct Race {
  SceneObject* panel;
  Label* timer;
  Image* startText;
  Label* nickNameBot;
  Image* flag2;
  SceneObject* drawPanel;
  engine::Slider* mySlider;
  engine::Slider* botSlider;
};

Race BuildRace(engine::Scene& scene, SceneObject& canvas) {
  Race r{};
  SceneObject& panel = Full(scene, "Game Panel", canvas);
  r.panel = &panel;

  // Progress of both cars along the track.
  SceneObject& top = Node(scene, "Progress Card", panel, {.size = {1010, 240}, .anchored = true, .anchor = {0.5f, 1},
                                                          .anchoredPosition = {0, -150}});
  Card(top, kCardWhite, 56);
  auto row = [&](const char* nm, float y, vec4 fill) -> engine::Slider& {
    SceneObject& s = Node(scene, nm, top, {.size = {600, 40}}, {165, y});
    auto& slider = s.AddComponent<engine::Slider>(engine::SliderDef{.backgroundColor = {0.13f, 0.16f, 0.36f, 0.12f},
                                                                    .fillColor = fill,
                                                                    .cornerRadius = 20,
                                                                    .handleScale = 1.6f,
                                                                    .handleColor = kWhite});
    Icon(Node(scene, "Goal", s, {.size = {60, 60}}, {335, 0}), "builtin/flag/11");
    return slider;
  };
  r.mySlider = &row("My Slider", 48, kBlue);
  r.botSlider = &row("Bot Slider", -48, kRed);
  Text(Node(scene, "You", top, {.size = {220, 70}}, {-340, 48}), "YOU", 56, kBlue);
  SceneObject& flag2 = Node(scene, "Flag2", top, {.size = {84, 56}}, {-420, -48});
  r.flag2 = &flag2.AddComponent<Image>(ImageDef{.sprite = "builtin/flag/0", .raycastTarget = false});
  SceneObject& nick = Node(scene, "Nick Name Bot", top, {.size = {190, 64}}, {-270, -48});
  r.nickNameBot = &nick.AddComponent<Label>(engine::LabelDef{.text = "Rival", .fontSize = 44, .color = kRed,
                                                             .align = engine::TextAlign::Left, .bold = true,
                                                             .shrinkToFit = true});

  // "Draw!" and the countdown digits (the game manager scales them), then the GO! burst.
  SceneObject& timer = Node(scene, "Timer", panel, {.size = {300, 80}}, {0, 330});
  r.timer = &Text(timer, "Draw!", 56, kWhite, kInk, 3.5f);
  timer.SetLocalScale(3);
  timer.SetActive(false);
  SceneObject& go = Node(scene, "Start Text", panel, {.size = {480, 480}}, {0, 330});
  r.startText = &go.AddComponent<Image>(ImageDef{.sprite = "builtin/star", .color = kYellow, .preserveAspect = true,
                                                  .raycastTarget = false});
  Text(Node(scene, "Go", go, {.size = {300, 170}}, {0, -10}), "GO!", 150, kWhite, Shade(kOrange, 0.7f), 8);
  auto goClip = std::make_shared<engine::AnimationClip>();
  goClip->name = "go";
  goClip->tracks.push_back({"", engine::TrackProperty::Scale,
                            {{0, vec3(0.2f)}, {0.2f, vec3(1.2f)}, {0.35f, vec3(1)}, {0.9f, vec3(1)}, {1.1f, vec3(0)}}});
  goClip->tracks.push_back({"", engine::TrackProperty::EulerAngles, {{0, vec3(0, 0, -25)}, {0.35f, vec3(0)}}});
  goClip->tracks.push_back({"", engine::TrackProperty::Active, {{0, vec3(1)}, {1.1f, vec3(0)}}});
  go.AddComponent<engine::Animation>(engine::AnimationDef{.clips = {goClip}, .playAutomatically = true});
  go.SetActive(false);

  // The drawing zone: scaled so that one local unit is one unit of the drawing box; clear of the
  // advert banner along the bottom edge.
  SceneObject& zone = Node(scene, "Draw Panel", panel, {.size = kDrawBox, .anchored = true, .anchor = {0.5f, 0},
                                                        .anchoredPosition = {0, 540}});
  zone.SetLocalScale(kZoneScale);
  // The pad, the hint, the ink and the probe are the drawing rig's (BuildDrawingRig, at assembly).
  r.drawPanel = &zone;
  panel.SetActive(false);
  return r;
}

SceneObject& BuildWin(engine::Scene& scene, SceneObject& canvas, UnlockedSystem& unlocked) {
  SceneObject& panel = Full(scene, "Win Panel", canvas);
  SceneObject& card = Window(scene, panel, {900, 980}, kOrange, "YOU WIN!");
  PopOnShow(card);
  const struct { float x, y, size; } stars[] = {{-230, 250, 170}, {0, 290, 230}, {230, 250, 170}};
  for (const auto& s : stars) {
    SceneObject& star = Node(scene, "Star", card, {.size = {s.size, s.size}}, {s.x, s.y});
    Icon(star, "builtin/star", kYellow);
  }
  SceneObject& reward = Node(scene, "Reward", card, {.size = {420, 130}}, {0, 40});
  reward.AddComponent<Panel>(PanelDef{.color = {1.0f, 0.95f, 0.8f, 1}, .cornerRadius = 65});
  Icon(Node(scene, "Coin", reward, {.size = {96, 96}}, {-120, 0}), kCoin);
  Text(Node(scene, "Amount", reward, {.size = {220, 100}}, {50, 0}), "+40", 84, {0.85f, 0.5f, 0.05f, 1});
  Text(Node(scene, "Line", card, {.size = {760, 70}}, {0, -110}), "Your drawing beat the rival!", 48,
       {0.13f, 0.16f, 0.36f, 0.8f});
  BuildWinClaims(scene, card, unlocked);
  panel.SetActive(false);
  return panel;
}

SceneObject& BuildLose(engine::Scene& scene, SceneObject& canvas, Admins& admins) {
  SceneObject& panel = Full(scene, "Lose Panel", canvas);
  SceneObject& card = Window(scene, panel, {900, 900}, kRed, "SO CLOSE!");
  PopOnShow(card);
  SceneObject& heart = Node(scene, "Heart", card, {.size = {260, 260}}, {0, 170});
  Icon(heart, "builtin/heart", {0.93f, 0.4f, 0.45f, 1});
  Text(Node(scene, "Line", card, {.size = {760, 140}}, {0, -60}), "The rival crossed the line first.\nDraw a faster car!",
       50, {0.13f, 0.16f, 0.36f, 0.85f})
      .wrap = true;
  Button& retry = PillButton(scene, "Try Again", card, {.size = {580, 180}}, {0, -290}, kOrange, "TRY AGAIN", 88);
  retry.Bind(admins, "ReloadScene");
  panel.SetActive(false);
  return panel;
}

SceneObject& BuildUnlock(engine::Scene& scene, SceneObject& canvas, Admins& admins, UnlockedSystem& unlocked) {
  SceneObject& panel = Full(scene, "Unlock Panel", canvas);
  SceneObject& card = Window(scene, panel, {900, 980}, kPurple, "NEW ITEM!");
  PopOnShow(card);
  Icon(Node(scene, "Shine", card, {.size = {620, 620}}, {0, 150}), "builtin/glow", {1, 0.85f, 0.3f, 0.8f});
  BuildMilestoneItem(scene, card, unlocked);
  Text(Node(scene, "Line", card, {.size = {760, 70}}, {0, -90}), "A reward for your progress!", 50,
       {0.13f, 0.16f, 0.36f, 0.85f});
  PillButton(scene, "Great", card, {.size = {560, 180}}, {0, -320}, kGreen, "GREAT!", 90).Bind(admins, "ReloadAfterUnlcok");
  panel.SetActive(false);
  return panel;
}

struct Learn {
  SceneObject* panel;
  SceneObject* huge;
  SceneObject* small;
  SceneObject* done;
};

Learn BuildLearn(engine::Scene& scene, SceneObject& canvas) {
  Learn l{};
  SceneObject& panel = Full(scene, "Learn Panel", canvas);
  l.panel = &panel;
  SceneObject& card = Node(scene, "Card", panel, {.size = {940, 250}, .anchored = true, .anchor = {0.5f, 1},
                                                  .anchoredPosition = {0, -430}});
  Card(card, kCardWhite, 60);
  PopOnShow(card);
  auto step = [&](const char* nm, const char* text, int preset, float scale) -> SceneObject& {
    SceneObject& s = Node(scene, nm, card, {.size = {900, 230}});
    SceneObject& pic = Node(scene, "Picture", s, {.size = {240, 190}}, {-320, 0});
    pic.AddComponent<Panel>(PanelDef{.color = {0.9f, 0.93f, 1, 1}, .cornerRadius = 40});
    CarPicture(scene, pic, preset, scale, kInk);
    Text(Node(scene, "Text", s, {.size = {520, 120}}, {110, 0}), text, 64, kInk);
    return s;
  };
  l.huge = &step("Huge", "DRAW A BIG CAR!", 2, 1.8f);
  l.small = &step("Small", "NOW DRAW A SMALL ONE!", 1, 0.9f);
  l.small->SetActive(false);
  SceneObject& done = Node(scene, "Done", card, {.size = {150, 150}}, {400, 95});
  done.AddComponent<Panel>(PanelDef{.color = kGreen, .cornerRadius = 75, .borderColor = kWhite, .borderWidth = 8,
                                    .shadow = true, .shadowColor = {0, 0.3f, 0.1f, 0.4f}});
  Icon(Node(scene, "Check", done, {.size = {100, 100}}), "builtin/check");
  done.AddComponent<engine::Animation>(engine::AnimationDef{.clips = {PopClip("show", 1.35f)}, .playAutomatically = true});
  done.SetActive(false);
  l.done = &done;
  panel.SetActive(false);
  return l;
}

SceneObject& CloseButton(engine::Scene& scene, SceneObject& card, vec2 at, Admins& admins, const char* op) {
  Button& close = PillButton(scene, "Close", card, {.size = {120, 120}}, at, kRed, "", 0);
  Icon(Node(scene, "Cross", close.Object(), {.size = {64, 64}}), "builtin/cross");
  close.Bind(admins, op);
  return close.Object();
}

SceneObject& BuildShop(engine::Scene& scene, SceneObject& canvas, Admins& admins, CustomizeSystem& customize,
                       PageSystem*& pages) {
  SceneObject& panel = Full(scene, "Car Shop Panel", canvas);
  SceneObject& card = Window(scene, panel, {1000, 1500}, kBlue, "SHOP", -30);
  CloseButton(scene, card, {440, 730}, admins, "ShopSwitch");
  // The eighteen wheels, nine a page; the page system slides the second one in from the right.
  SceneObject& page1 = Node(scene, "Page1", card, {.size = {940, 1200}}, {0, -40});
  SceneObject& page2 = Node(scene, "Page2", card, {.size = {940, 1200}}, {4000, -40});
  BuildWheelPages(scene, page1, page2, customize);
  pages = &card.AddComponent<PageSystem>();
  pages->page1 = &page1;
  pages->page2 = &page2;
  pages->dotOn = "builtin/circle";
  pages->dotOff = "builtin/ring";
  for (int i = 0; i < 2; ++i) {
    SceneObject& dot = Node(scene, "Dot" + std::to_string(i + 1), card, {.size = {40, 40}},
                            {-35 + 70 * static_cast<float>(i), -680});
    Image& im = dot.AddComponent<Image>(ImageDef{.sprite = i == 0 ? pages->dotOn : pages->dotOff, .color = kInk,
                                                 .preserveAspect = true, .raycastTarget = false});
    (i == 0 ? pages->dot1 : pages->dot2) = &im;
  }
  Text(Node(scene, "Swipe", card, {.size = {600, 50}}, {0, -625}), "swipe to see more", 36, {0.13f, 0.16f, 0.36f, 0.5f});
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
  Button& close = PillButton(scene, "Close", card, {.size = {120, 120}}, {440, 730}, kRed, "", 0);
  Icon(Node(scene, "Cross", close.Object(), {.size = {64, 64}}), "builtin/cross");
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

LevelLook CurrentLook() {
  LevelLook look;
  if (RoomS* rooms = RoomS::instance; rooms && !rooms->roomInfos.empty()) {
    const size_t id = static_cast<size_t>(std::max(0, rooms->roomID)) % rooms->roomInfos.size();
    look.ground = rooms->roomInfos[id].ground;
    look.underside = rooms->roomInfos[id].underside;
  }
  return look;
}

}  // namespace

std::vector<std::string> LoadNickNames(const engine::Scene& scene) {
  std::vector<std::string> names;
  const char* file = "names/nicknames.json";
  auto json = scene.GetRuntime().GetContent().ReadJson(file);
  if (!json) {
    engine::Log::Error(json.error);
    return names;
  }
  auto it = json->find("names");
  if (!json->is_object() || it == json->end() || !it->is_array()) {
    engine::Log::Error(std::string("nicknames \"") + file + "\": field \"names\": expected a list of names");
    return names;
  }
  for (size_t i = 0; i < it->size(); ++i) {
    if (!(*it)[i].is_string()) {
      engine::Log::Error(std::string("nicknames \"") + file + "\": field \"names[" + std::to_string(i) + "]\": expected text");
      return {};
    }
    names.push_back((*it)[i].get<std::string>());
  }
  // The opponent's name is drawn from this list at every race.
  if (names.empty()) engine::Log::Error(std::string("nicknames \"") + file + "\": field \"names\": holds no name");
  return names;
}

void AssembleLevelScene(engine::Scene& scene) {
  scene.BeginAssembly();
  // A race from the level select runs on a scratch store positioned at its level.
  const std::optional<int> levelSelectRace = level_select_race::Prepare(scene.GetRuntime());
  // Lanes, track, props and debris; the car rigs use the same lane layers.
  const scene_kit::Layers layers = scene_kit::SetUpLayers(scene);

  // --- world: camera, light, sky -----------------------------------------------------------------
  SceneObject& cameraObject = scene.CreateObject("Main Camera");
  cameraObject.SetLocalPosition(kCameraOffset + kCarDrop);
  auto& camera = cameraObject.AddComponent<engine::Camera>(engine::CameraDef{.fieldOfView = 60, .nearClip = 0.5f,
                                                                             .farClip = 400});
  SceneObject& sun = scene.CreateObject("Sun");
  sun.SetLocalRotation(glm::quatLookAtLH(glm::normalize(vec3(0.45f, -0.7f, 0.55f)), vec3(0, 1, 0)));
  sun.AddComponent<engine::Light>(engine::LightDef{.color = {1.0f, 0.97f, 0.9f}, .intensity = 0.95f,
                                                   .ambientColor = {0.42f, 0.45f, 0.52f}});
  SceneObject& sky = scene.CreateObject("Background");
  auto& gradient = sky.AddComponent<engine::BackgroundGradient>();

  // --- rooms -------------------------------------------------------------------------------------
  SceneObject& templates = scene.CreateObject("Templates");
  templates.SetActive(false);
  auto& roomS = scene.CreateObject("Rooms").AddComponent<RoomS>();
  roomS.gradientBackground = &gradient;
  if (auto rooms = RoomInfo::LoadList(scene.GetRuntime().GetContent())) {
    roomS.roomInfos = std::move(*rooms);
    for (RoomInfo& room : roomS.roomInfos) {
      room.props = BuildPropsTemplate(scene, templates, room.propsKind);
      room.backPrefab = BuildBackTemplate(scene, templates, room.backKind);
    }
  } else {
    engine::Log::Error(rooms.error);
  }

  // --- cars and crown ----------------------------------------------------------------------------
  // Both cars wait inactive until the race set-up; the level system puts them on the start.
  CarRig myRig = BuildCarRig(scene, {.myCar = true, .position = kCarDrop, .bodyColor = {0.13f, 0.16f, 0.36f, 1}});
  // The rival's body in its own colour and a little see-through, so the two cars sharing one side
  // view never read as one.
  CarRig botRig = BuildCarRig(scene, {.myCar = false, .position = kCarDrop + vec3(0, 0, 2),
                                      .bodyColor = {0.80f, 0.14f, 0.22f, 0.62f}, .progressColor = kRed});
  myRig.root->SetActive(false);
  botRig.root->SetActive(false);
  Car& my = *myRig.car;
  Car& bot = *botRig.car;
  // The opponent builds its shapes from the stored strokes, in its own lane.
  BotRig botParts = AttachBot(scene, botRig);
  SceneObject& crown = BuildCrown(scene, kCarDrop);
  // The drawing and the opponent bring anchors of their own when they set up.
  crown.GetComponent<Crown>()->crownPosMy = myRig.crownPos;
  crown.GetComponent<Crown>()->crownPosBot = botRig.crownPos;

  // --- systems -----------------------------------------------------------------------------------
  SceneObject& systems = scene.CreateObject("Systems");
  // The wallet first: missions and chests credit it from their first frame.
  auto& economy = systems.AddComponent<Economy>();
  auto& missionsSystem = systems.AddComponent<Missions>();
  missionsSystem.missions = progression_ui::DefaultMissions();
  auto& gift = systems.AddComponent<GiftSystem>();
  // The process-wide local service (INKRACE_ADS=none switches its adverts off).
  auto& adsManager = systems.AddComponent<MyAdsManager>();
  auto& customize = systems.AddComponent<CustomizeSystem>();
  BuildWheelSkinTemplates(scene, customize, CarRigDef{}.wheelRadius);
  customize.firstWheel = myRig.wheelHolder1;
  customize.secondWheel = myRig.wheelHolder2;
  customize.firsWheelBot = botRig.wheelHolder1;
  customize.secondWheelBot = botRig.wheelHolder2;
  auto& perfect = systems.AddComponent<PerfectSystem>();
  // Stored strokes: the opponent's shapes and the presets the player's car can take.
  auto& strokes = systems.AddComponent<SaveLoad>();
  auto& drawing = scene.CreateObject("Drawing").AddComponent<Drawing>();
  drawing.loadPreset = [&strokes](int preset) { return strokes.LoadPresets(preset); };
  drawing.SetEnabled(false);
  botParts.bot->drawing = &drawing;

  auto& levelSystem = scene.CreateObject("Level System").AddComponent<LevelSystem>();
  levelSystem.my = &my.Object();
  levelSystem.bot = &bot.Object();
  levelSystem.drawing = &drawing;
  SceneObject* myObject = &my.Object();
  SceneObject* botObject = &bot.Object();
  SceneObject* cameraPtr = &cameraObject;
  SceneObject* crownPtr = &crown;
  levelSystem.buildLevel = [=](engine::Scene& s, const LevelData& data) -> SceneObject* {
    SceneObject& root = BuildLevel(s, data, CurrentLook());
    const vec3 start = vec3(data.start, 0) + kCarDrop;
    myObject->SetPosition(start);
    botObject->SetPosition(start + vec3(0, 0, 2));
    cameraPtr->SetPosition(start + kCameraOffset);
    crownPtr->SetPosition(start);
    AddFinish(s, root);
    return &root;
  };
  // After the level system, whose start lays the track nodes the decoration stands on.
  scene.CreateObject("Setting").AddComponent<SettingSystem>().roomBackPrefab = []() -> SceneObject* {
    RoomS* rooms = RoomS::instance;
    if (!rooms || rooms->roomInfos.empty()) return nullptr;
    return rooms->roomInfos[static_cast<size_t>(std::max(0, rooms->roomID)) % rooms->roomInfos.size()].backPrefab;
  };
  // Started after the level system, so it keeps the offset the level start gives car and camera.
  cameraObject.AddComponent<CameraFollow>().targetPos = myObject;
  // After the level system too: the level index it reads at its start decides the prize and the
  // fivefold claim. After the shop, whose start rebuilds what is owned.
  auto& unlocked = scene.CreateObject("Unlocks").AddComponent<UnlockedSystem>();
  unlocked.LoadContent(scene.GetRuntime().GetContent());

  // --- canvas ------------------------------------------------------------------------------------
  SceneObject& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<engine::Canvas>();
  auto& admins = scene.CreateObject("Admins").AddComponent<Admins>();

  Menu menu = BuildMenu(scene, canvas, admins);
  // The privacy and consent screen, next to the haptics switch.
  SceneObject& privacy = Node(scene, "Privacy Button", *menu.panel,
                              {.size = {110, 110}, .anchored = true, .anchor = {1, 1}, .anchoredPosition = {-250, -95}});
  Card(privacy, kWhite, 55);
  privacy.AddComponent<Button>().Bind(adsManager, "PrivacyPolicy");
  Text(Node(scene, "Info", privacy, {.size = {80, 80}}), "i", 66, kInk);
  Race race = BuildRace(scene, canvas);
  // The drawing pad in the race panel's zone (already in stroke units), and the player's car rig
  // as the body the strokes become.
  const DrawingRig pad = BuildDrawingRig(scene, *race.drawPanel,
                                         {.zoneScale = 1, .ratingParent = race.panel, .ratingPosition = {0, 540},
                                          .perfectSystem = &perfect});
  pad.ApplyTo(drawing);
  // A car that goes nowhere gets "Draw again!" over the pad, then a way back to its checkpoint.
  WireStuckPrompt(scene, {.drawing = &drawing, .zone = pad.zone, .hint = pad.learn, .racePanel = race.panel});
  drawing.tracklayer = engine::LayerBit(layers.track) | engine::LayerBit(layers.props);  // the pits are props
  drawing.body = myRig.root;
  drawing.rbs = myRig.rbs;
  drawing.meshGen = myRig.meshGen;
  drawing.mySpline = myRig.meshGen->GetComponent<engine::Spline>();
  // New nodes are copies of one of the rig's own, kept aside so the shape's retirement never
  // touches it.
  drawing.collider = &scene.Instantiate(*myRig.nodes.front(), &templates);
  drawing.wheel1 = myRig.wheel1;
  drawing.wheel2 = myRig.wheel2;
  drawing.hyro1 = myRig.hyro1;
  drawing.hyro2 = myRig.hyro2;
  drawing.ps1 = &myRig.ps1->Object();
  drawing.ps2 = &myRig.ps2->Object();
  Search search = BuildSearch(scene, canvas);
  Learn learn = BuildLearn(scene, canvas);
  SceneObject& win = BuildWin(scene, canvas, unlocked);
  SceneObject& prizeWindow = BuildPrizeWindow(scene, canvas, unlocked);
  SceneObject& lose = BuildLose(scene, canvas, admins);
  const BestRunParts bestRun =
      AttachBestRun(scene, myRig, {.race = race.panel, .levelCard = menu.panel->FindDescendant("Level Card"),
                                   .winCard = win.FindChild("Card"), .loseCard = lose.FindChild("Card")});
  SceneObject& unlock = BuildUnlock(scene, canvas, admins, unlocked);
  PageSystem* pages = nullptr;
  SceneObject& shop = BuildShop(scene, canvas, admins, customize, pages);
  SceneObject& cars = BuildCars(scene, canvas, *menu.panel, customize);
  SceneObject& missions = BuildMissions(scene, canvas, missionsSystem, admins);
  progression_ui::BuildMissionsWarning(scene, *menu.missionsButton, missionsSystem);
  // Keys between the wallet and the haptics switch; the chests open over the win window.
  progression_ui::BuildMenuKeys(scene, *menu.panel, gift, {0, 865});
  SceneObject& giftWindow = progression_ui::BuildGiftWindow(scene, canvas, gift);
  // The wallet's counter sits over every window so the coins of a payout are seen landing in it.
  const auto counter = progression_ui::BuildMoneyCounter(scene, canvas, economy, &missionsSystem, {0, 1}, {210, -95});
  auto& walletView = canvas.AddComponent<WalletView>();
  walletView.counter = counter.counter;
  walletView.racePanel = race.panel;
  walletView.windows = {&win, &prizeWindow, &unlock, &giftWindow};
  walletView.raceTop = race.panel->FindChild("Progress Card");
  // What keeps this run from being an ordinary one (a save not kept, a level that did not load),
  // on the menu, where the player looks before a race.
  BuildNoticeBanner(scene, *menu.panel);

  // Beside the drawing zone, the chosen ready-made car in one press (the T key does the same);
  // shown only with a car chosen, which the menu may change up to the start.
  Button& usePreset = PillButton(scene, "Use My Car", *race.panel,
                                 {.size = {320, 100}, .anchored = true, .anchor = {0.5f, 0},
                                  .anchoredPosition = {300, 1000}},
                                 {}, kPurple, "USE MY CAR", 44);
  usePreset.Bind(drawing, "DrawPreset");
  usePreset.Object().SetActive(false);
  // The player's car puts on the chosen wheels as the race starts (choosing in the shop does not
  // change the car), once: every copy stays on the holder.
  menu.panel->FindDescendant("Start Button")->GetComponent<Button>()->onClick =
      [shop = &customize, usePreset = &usePreset.Object(), dressed = false](Button& start) mutable {
        usePreset->SetActive(start.GetRuntime().GetStore().GetInt(keys::kPreset) != 0);
        if (dressed) return;
        shop->SpawnWheel();
        dressed = true;
      };

  BuildLevelSelect(scene, {.canvas = &canvas, .menu = menu.panel,
                           .startButton = menu.panel->FindDescendant("Start Button")->GetComponent<Button>(),
                           .winPanel = &win, .winCard = win.FindChild("Card"), .loseCard = lose.FindChild("Card"),
                           .ghost = bestRun.ghost, .raceLevel = levelSelectRace});

  // The cars button opens the ready-made cars in place of the menu.
  SceneObject* carsPanel = &cars;
  SceneObject* menuPanel = menu.panel;
  menu.presetButton->GetComponent<Button>()->onClick = [carsPanel, menuPanel](Button&) {
    carsPanel->SetActive(true);
    menuPanel->SetActive(false);
  };

  // --- the game manager --------------------------------------------------------------------------
  admins.taptikImage = menu.taptikImage;
  admins.taptikOn = kTaptikOn;
  admins.taptikOff = kTaptikOff;
  admins.flag = search.flag;
  admins.flag2 = race.flag2;
  admins.learnPanel = learn.panel;
  admins.done = learn.done;
  admins.huge = learn.huge;
  admins.small = learn.small;
  admins.preset = menu.preset;
  admins.carsPreset = menu.carsPreset;
  admins.havePreset = kHavePreset;
  admins.unlockedSystem = &unlocked;
  ConnectProgression({.admins = &admins, .levels = &levelSystem, .unlocked = &unlocked, .gift = &gift, .shop = &customize});
  admins.inputField = menu.inputField;
  admins.myName = search.myName;
  admins.botName = search.botName;
  admins.currentLevel = menu.currentLevel;
  admins.nextLevel = menu.nextLevel;
  admins.timer = race.timer;
  admins.startText = race.startText;
  admins.nickNameBot = race.nickNameBot;
  // The name over the rival's car repeats the one the search gave the race panel.
  auto& echo = canvas.AddComponent<NameEcho>();
  echo.source = race.nickNameBot;
  echo.target = botParts.nickLabel;
  WireRivalView(scene, canvas, {.camera = &camera, .player = &my.Object(), .rival = &bot.Object(),
                                .nick = botParts.nickLabel, .racePanel = race.panel, .below = race.drawPanel,
                                .above = race.panel->FindChild("Progress Card")});
  admins.mainPanel = menu.panel;
  admins.unlockPanel = &unlock;
  admins.searchPanel = search.panel;
  admins.gamePanel = race.panel;
  admins.winPanel = &win;
  admins.losePanel = &lose;
  admins.drawPanel = race.drawPanel;
  admins.carShopPanel = &shop;
  admins.missionsPanel = &missions;
  admins.points = search.points;
  admins.nickNames = LoadNickNames(scene);
  admins.point = "builtin/star";
  admins.img = menu.img;
  admins.lvl = menu.lvl;
  for (int i = 0; i < engine::SpriteLibrary::kFlagCount; ++i) admins.flags.push_back("builtin/flag/" + std::to_string(i));
  admins.chosee = menu.carsPreset.front()->Parent();
  admins.my = &my;
  admins.bot = &bot;
  // The race panel shows both cars' progress and the player's read-outs.
  my.slider = race.mySlider;
  bot.slider = race.botSlider;
  for (SceneObject* w : {&my.carSpeed->Object(), &my.airTimeText->Object(), my.winnerText}) w->SetParent(race.panel, false);

  // Kept for its instance; nothing reads its references, so none is filled.
  scene.CreateObject("UI Controller").AddComponent<UIController>();

  // The adverts cover everything but the coins, which land after a video's reward.
  AdsScreen& adsScreen = BuildAdsScreen(scene, canvas);
  // The tile goes to the free strip left of the preset preview, and only the bare menu shows it.
  if (auto* rect = adsScreen.crossPromo->GetComponent<engine::RectTransform>()) rect->anchoredPosition = {110, -130};
  auto& promoView = canvas.AddComponent<PromoView>();
  promoView.menu = menu.panel;
  promoView.covers = {&missions, &shop, &cars};
  BuildSettingsWindow(scene, canvas, *menu.panel);
  // Last child of the canvas: flying coins draw over every window.
  progression_ui::BuildCoinTemplate(scene, canvas, missionsSystem);
  (void)camera;
  (void)learn;

  // Last, so its late step hears everything the frame did.
  scene.CreateObject("Sound").AddComponent<SoundDirector>().drawing = &drawing;

  scene.EndAssembly();
}
