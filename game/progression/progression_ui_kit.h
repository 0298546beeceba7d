/*
 * Builds styled widgets by putting interface components on freshly created scene objects. Node
 * makes the object with its rectangle and position, and the other helpers either add a component
 * to an object they are given or call Node first and then do so. Most return the component, so a
 * caller can go on configuring it or reach its object. Dimmer, Ribbon and CloseButton supply the
 * parts of a window around a card; the dimmer has to be made before the card, because later
 * siblings draw on top.
 */
#pragma once
// The house style shared by the progression builders (progression_ui.cpp, gift_ui.cpp): palette,
// rounded cards, bold outlined text, pill buttons, icons. Internal to the builders.
#include <algorithm>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <string_view>

#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/palette.h"

namespace progression_ui::kit {

// The house palette and its shade (game/ui/palette.h).
using namespace ::ui;

// The position is local to the parent, with z at 0, so moving a parent carries its whole piece
// along.
inline engine::SceneObject& Node(engine::Scene& scene, std::string name, engine::SceneObject& parent, glm::vec2 size,
                                 glm::vec2 at = {0, 0}) {
  engine::SceneObject& o = scene.CreateObject(std::move(name), &parent);
  o.AddComponent<engine::RectTransform>(engine::RectDef{.size = size});
  o.SetLocalPosition({at, 0});
  return o;
}

// Adds a panel to an object that already exists, taking its size from that object's rectangle.
// With the default border width of 0 the border colour has no visible effect.
inline engine::Panel& Card(engine::SceneObject& o, glm::vec4 color, float radius, bool shadow = true, float border = 0,
                           glm::vec4 borderColor = kWhite) {
  return o.AddComponent<engine::Panel>(engine::PanelDef{.color = color,
                                                        .cornerRadius = radius,
                                                        .borderColor = borderColor,
                                                        .borderWidth = border,
                                                        .shadow = shadow,
                                                        .shadowColor = {0.05f, 0.04f, 0.2f, 0.35f},
                                                        .shadowOffset = {0, -12},
                                                        .shadowBlur = 26});
}

// Wrapping and shrinking are both on, so fontSize is an upper limit: a long text breaks into lines
// and gets smaller to fit its rectangle.
inline engine::Label& Text(engine::SceneObject& o, std::string text, float fontSize, glm::vec4 color = kWhite,
                           float outline = 0, engine::TextAlign align = engine::TextAlign::Center) {
  return o.AddComponent<engine::Label>(engine::LabelDef{.text = std::move(text),
                                                        .fontSize = fontSize,
                                                        .color = color,
                                                        .align = align,
                                                        .outlineColor = kInk,
                                                        .outlineWidth = outline,
                                                        .bold = true,
                                                        .wrap = true,
                                                        .shrinkToFit = true});
}

inline engine::Label& TextNode(engine::Scene& scene, std::string name, engine::SceneObject& parent, glm::vec2 size,
                               glm::vec2 at, std::string text, float fontSize, glm::vec4 color = kWhite,
                               float outline = 0, engine::TextAlign align = engine::TextAlign::Center) {
  // Name and text are separate strings, so moving both in one expression is sound in whatever
  // order the arguments are evaluated.
  return Text(Node(scene, std::move(name), parent, size, at), std::move(text), fontSize, color, outline, align);
}

inline engine::Image& Icon(engine::Scene& scene, std::string name, engine::SceneObject& parent, glm::vec2 size,
                           glm::vec2 at, std::string_view sprite, glm::vec4 color = kWhite) {
  // The icon is not a raycast target, so a press on it reaches the button beneath, as with the
  // cross on the close button. The sprite keeps its proportions, which makes the size a box to fit
  // into.
  return Node(scene, std::move(name), parent, size, at)
      .AddComponent<engine::Image>(engine::ImageDef{
          .sprite = std::string(sprite), .color = color, .preserveAspect = true, .raycastTarget = false});
}

/// A pill button with a lighter top edge, a shadow in its own shade and a bold caption.
inline engine::Button& Pill(engine::Scene& scene, std::string name, engine::SceneObject& parent, glm::vec2 size,
                            glm::vec2 at, glm::vec4 color, std::string caption, float fontSize) {
  engine::SceneObject& o = Node(scene, std::move(name), parent, size, at);
  // Half the shorter side gives fully round ends: 75 for a 460 x 150 button, and a circle for a
  // square one. The shadow is a darker shade of the button's colour with little blur, so it reads
  // as a thick lower edge.
  o.AddComponent<engine::Panel>(engine::PanelDef{.color = color,
                                                 .cornerRadius = std::min(size.x, size.y) * 0.5f,
                                                 .borderColor = {1, 1, 1, 0.35f},
                                                 .borderWidth = 5,
                                                 .shadow = true,
                                                 .shadowColor = Shade(color, 0.5f) * glm::vec4(1, 1, 1, 0.9f),
                                                 .shadowOffset = {0, -12},
                                                 .shadowBlur = 8});
  auto& button = o.AddComponent<engine::Button>();
  // An empty caption makes no label, which lets CloseButton pass a font size of 0 and add an icon
  // instead. The label is inset by 20 at the sides and 8 above and below, and its outline grows
  // with the font: size 72 gives about 5.
  if (!caption.empty())
    TextNode(scene, "Caption", o, size - glm::vec2(40, 16), {0, 0}, std::move(caption), fontSize, kWhite,
             fontSize * 0.07f);
  return button;
}

/// A dimming layer much larger than any screen, swallowing presses behind a window card.
inline engine::SceneObject& Dimmer(engine::Scene& scene, engine::SceneObject& parent, float alpha = 0.6f) {
  // Reaches 2000 units from the parent's origin each way, so a centred parent covers the 1080 x
  // 1920 layout with at least 1040 to spare on every side.
  engine::SceneObject& o = Node(scene, "Dim", parent, {4000, 4000});
  o.AddComponent<engine::Panel>(engine::PanelDef{.color = {0.06f, 0.06f, 0.18f, alpha}});
  return o;
}

/// The coloured ribbon with the window's title across the top edge of a card.
inline void Ribbon(engine::Scene& scene, engine::SceneObject& card, glm::vec2 cardSize, std::string title,
                   glm::vec4 color) {
  // Centred on the card's top edge, so half its height lies on the card. For a card 1360 high it
  // spans y from 610 to 750, and content has to stay below 610.
  engine::SceneObject& ribbon = Node(scene, "Title", card, {cardSize.x * 0.78f, 140}, {0, cardSize.y * 0.5f});
  Card(ribbon, color, 70, true, 6, {1, 1, 1, 0.5f});
  TextNode(scene, "Caption", ribbon, {cardSize.x * 0.7f, 110}, {0, 4}, std::move(title), 78, kWhite, 6);
}

inline void CloseButton(engine::Scene& scene, engine::SceneObject& card, glm::vec2 cardSize,
                        std::function<void()> onClose) {
  // The centre is 30 units in from the top and right edges and the half size is 55, so the button
  // sticks out of the corner by 25 each way.
  engine::Button& close =
      Pill(scene, "Close", card, {110, 110}, {cardSize.x * 0.5f - 30, cardSize.y * 0.5f - 30}, kRed, "", 0);
  Icon(scene, "Cross", close.Object(), {56, 56}, {0, 0}, "builtin/cross");
  close.SetOnClick(std::move(onClose));
}

}  // namespace progression_ui::kit
