/*
 * Builds three overlays of the level scene: the search for a rival, the display during the race
 * and the tutorial card. Each function creates its panel under the canvas, fills it, switches it
 * off and returns a struct of pointers to the parts that change later. The scene holds the
 * objects, so those pointers are good only as long as the scene keeps them. Showing a panel and
 * updating its names, flags and sliders is left to the users of the structs.
 */
#include "game/scene/race_panel.h"

#include <string>

#include "engine/fx/animation.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/poly_line.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "game/scene/rival_row.h"
#include "game/scene/scene_kit.h"
#include "game/scene/window_frame.h"

namespace level_windows {

using engine::Image;
using engine::ImageDef;
using engine::Label;
using engine::Panel;
using engine::PanelDef;
using engine::SceneObject;
using glm::vec3;
using glm::vec4;
using namespace scene_kit;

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

  // Makes one badge for either side of the "VS". The dark outline of its lettering is a shade of
  // the badge's own colour, so a new colour needs no second change.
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
  // Has no lettering, because the three dots and later the flag take its middle.
  SceneObject& rival = side("Rival", 240, kRed, "");
  for (int i = 0; i < 3; ++i) {
    // The dots stand at x = -70, 0 and 70, and s.points keeps them in that order from left to
    // right.
    SceneObject& dot = Node(scene, "Point " + std::to_string(i), rival, {.size = {46, 46}},
                            {-70 + 70 * static_cast<float>(i), 0});
    s.points.push_back(&dot.AddComponent<Image>(ImageDef{.sprite = "builtin/circle", .preserveAspect = true,
                                                          .raycastTarget = false}));
  }
  // Leaves 8 units free on every side of the 300 by 210 badge, which is exactly the width of its
  // border, so the flag fills the badge without covering the frame.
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

Race BuildRace(engine::Scene& scene, SceneObject& canvas) {
  Race r{};
  SceneObject& panel = Full(scene, "Game Panel", canvas);
  r.panel = &panel;

  // Progress of both cars along the track.
  SceneObject& top = Node(scene, "Progress Card", panel, {.size = {1010, 240}, .anchored = true, .anchor = {0.5f, 1},
                                                          .anchoredPosition = {0, -150}});
  Card(top, kCardWhite, 56);
  // The rival's line: flag, name and bar, or "SOLO RUN" on a level raced alone (RivalRow).
  SceneObject& rivalLine = Node(scene, "Rival Line", top, {.size = {1010, 240}});
  rivalLine.AddComponent<RivalRow>();
  SceneObject& rival = Node(scene, RivalRow::kRivalChild, rivalLine, {.size = {1010, 240}});
  // The bar is 560 wide around x = 145, so it ends at 425. The goal flag sits at 145 + 310 = 455
  // and is 60 wide, so it starts right at the bar's end and stops at 485, inside the card's half
  // width of 505.
  auto row = [&](SceneObject& parent, const char* nm, float y, vec4 fill) -> engine::Slider& {
    SceneObject& s = Node(scene, nm, parent, {.size = {560, 40}}, {145, y});
    auto& slider = s.AddComponent<engine::Slider>(engine::SliderDef{.backgroundColor = Faded(kInk, 0.12f),
                                                                    .fillColor = fill,
                                                                    .cornerRadius = 20,
                                                                    .handleScale = 1.6f,
                                                                    .handleColor = kWhite});
    Icon(Node(scene, "Goal", s, {.size = {60, 60}}, {310, 0}), "builtin/flag/11");
    return slider;
  };
  r.mySlider = &row(top, "My Slider", 48, kBlue);
  r.botSlider = &row(rival, "Bot Slider", -48, kRed);
  Text(Node(scene, "You", top, {.size = {220, 70}}, {-340, 48}), "YOU", 56, kBlue);
  SceneObject& flag2 = Node(scene, "Flag2", rival, {.size = {84, 56}}, {-420, -48});
  r.flag2 = &flag2.AddComponent<Image>(ImageDef{.sprite = "builtin/flag/0", .raycastTarget = false});
  SceneObject& solo = Node(scene, RivalRow::kSoloChild, rivalLine, {.size = {900, 64}}, {0, -48});
  Text(solo, "SOLO RUN: just reach the flag!", 44, Faded(kInk, 0.7f));
  solo.SetActive(false);
  // Spans x = -365 to -175, between the small flag ending at -378 and the bar starting at -135.
  // Long names shrink to stay in that gap instead of running into the bar.
  SceneObject& nick = Node(scene, "Nick Name Bot", rival, {.size = {190, 64}}, {-270, -48});
  r.nickNameBot = &nick.AddComponent<Label>(engine::LabelDef{.text = "Rival", .fontSize = 44, .color = kRed,
                                                             .align = engine::TextAlign::Left, .bold = true,
                                                             .shrinkToFit = true});

  // "Draw!" and the countdown digits (the game manager scales them), then the GO! burst.
  SceneObject& timer = Node(scene, "Timer", panel, {.size = {300, 80}}, {0, 330});
  r.timer = &Text(timer, "Draw!", 56, kWhite, kInk, 3.5f);
  // Enlarges the text and its outline together: size 56 shows as 168 until the scale is changed.
  timer.SetLocalScale(3);
  timer.SetActive(false);
  SceneObject& go = Node(scene, "Start Text", panel, {.size = {480, 480}}, {0, 330});
  r.startText = &go.AddComponent<Image>(ImageDef{.sprite = "builtin/star", .color = kYellow, .preserveAspect = true,
                                                  .raycastTarget = false});
  Text(Node(scene, "Go", go, {.size = {300, 170}}, {0, -10}), "GO!", 150, kWhite, Shade(kOrange, 0.7f), 8);
  auto goClip = std::make_shared<engine::AnimationClip>();
  goClip->name = "go";
  // The star swells to 1.2 times its size by 0.2 s, settles at 1 by 0.35 s, holds until 0.9 s and
  // has shrunk to nothing at 1.1 s. The turn below ends at 0.35 s too, so the star stands straight
  // while it is read.
  goClip->tracks.push_back({"", engine::TrackProperty::Scale,
                            {{0, vec3(0.2f)}, {0.2f, vec3(1.2f)}, {0.35f, vec3(1)}, {0.9f, vec3(1)}, {1.1f, vec3(0)}}});
  goClip->tracks.push_back({"", engine::TrackProperty::EulerAngles, {{0, vec3(0, 0, -25)}, {0.35f, vec3(0)}}});
  // Switches the star off at the moment its scale reaches zero, so nobody has to hide it
  // afterwards. If the scale track is made longer, this key has to move with it or the end is cut
  // off.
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

Learn BuildLearn(engine::Scene& scene, SceneObject& canvas) {
  Learn l{};
  SceneObject& panel = Full(scene, "Learn Panel", canvas);
  l.panel = &panel;
  // The tutorial race has no rival: its card takes the progress card's place (same size, drawn over
  // it), clear of the speed, the pause button and the clock under it, and of the praise below.
  SceneObject& card = Node(scene, "Card", panel, {.size = {1010, 240}, .anchored = true, .anchor = {0.5f, 1},
                                                  .anchoredPosition = {0, -150}});
  Card(card, kCardWhite, 60);
  PopOnShow(card);
  // Both steps fill the same place on the card, so just one may be active at a time. The picture
  // spans x = -440 to -200 and the words -150 to 370, which ends just short of the tick, whose
  // left edge is at 450 - 75 = 375.
  auto step = [&](const char* nm, const char* text, int preset, float scale) -> SceneObject& {
    SceneObject& s = Node(scene, nm, card, {.size = {900, 230}});
    SceneObject& pic = Node(scene, "Picture", s, {.size = {240, 190}}, {-320, 0});
    pic.AddComponent<Panel>(PanelDef{.color = {0.9f, 0.93f, 1, 1}, .cornerRadius = 40});
    CarPicture(scene, pic, preset, scale, kInk);
    Text(Node(scene, "Text", s, {.size = {520, 120}}, {110, 0}), text, 64, kInk);
    return s;
  };
  // The pictures back up the words: the first car is drawn at twice the scale of the second, 1.8
  // against 0.9.
  l.huge = &step("Huge", "DRAW A BIG CAR!", 2, 1.8f);
  l.small = &step("Small", "NOW DRAW A SMALL ONE!", 1, 0.9f);
  // The tutorial opens on the big car, so the second step waits switched off.
  l.small->SetActive(false);
  // The tick: on the card's top right corner, beside the words and inside the screen.
  SceneObject& done = Node(scene, "Done", card, {.size = {150, 150}}, {450, 70});
  // A corner radius of 75 is half the side of 150, which makes the panel a full circle; resize the
  // two together.
  done.AddComponent<Panel>(PanelDef{.color = kGreen, .cornerRadius = 75, .borderColor = kWhite, .borderWidth = 8,
                                    .shadow = true, .shadowColor = {0, 0.3f, 0.1f, 0.4f}});
  Icon(Node(scene, "Check", done, {.size = {100, 100}}), "builtin/check");
  done.AddComponent<engine::Animation>(engine::AnimationDef{.clips = {PopClip("show", 1.35f)}, .playAutomatically = true});
  // Off until the step is done. The clip plays automatically, so the tick pops when it is switched
  // on and not while the scene is being built.
  done.SetActive(false);
  l.done = &done;
  panel.SetActive(false);
  return l;
}

}  // namespace level_windows
