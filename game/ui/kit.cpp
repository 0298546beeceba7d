/*
 * Builds the game's interface out of scene objects and engine components. Builders that create an
 * object go through the first Node, which gives it a rectangle and a place under its parent; Card,
 * Text and the first Icon instead dress an object that already exists. Larger pieces are put
 * together from these: a window is a dimmer, a card and a ribbon, and a close button is a pill
 * with an icon. The references returned belong to the scene, so callers use them to wire up or
 * extend what was built.
 */
#include "game/ui/kit.h"

#include <algorithm>
#include <memory>

#include <glm/vec3.hpp>

namespace ui {

using engine::Panel;
using engine::PanelDef;
using engine::SceneObject;
using glm::vec2;
using glm::vec3;
using glm::vec4;

SceneObject& Node(engine::Scene& scene, std::string name, SceneObject& parent, const engine::RectDef& rect, vec2 at) {
  SceneObject& o = scene.CreateObject(std::move(name), &parent);
  o.AddComponent<engine::RectTransform>(rect);
  o.SetLocalPosition({at, 0});
  return o;
}

SceneObject& Node(engine::Scene& scene, std::string name, SceneObject& parent, vec2 size, vec2 at) {
  return Node(scene, std::move(name), parent, engine::RectDef{.size = size}, at);
}

SceneObject& Full(engine::Scene& scene, std::string name, SceneObject& parent) {
  return Node(scene, std::move(name), parent, engine::RectDef{.stretch = true});
}

// The border and shadow values are filled in either way; `shadow` alone switches the shadow on.
// Heights grow upward, so the offset of -14 drops it below the card.
Panel& Card(SceneObject& object, vec4 color, float radius, bool shadow, float border, vec4 borderColor) {
  return object.AddComponent<Panel>(PanelDef{.color = color,
                                             .cornerRadius = radius,
                                             .borderColor = borderColor,
                                             .borderWidth = border,
                                             .shadow = shadow,
                                             .shadowColor = {0.05f, 0.07f, 0.2f, 0.32f},
                                             .shadowOffset = {0, -14},
                                             .shadowBlur = 34});
}

// With shrinkToFit set, `fontSize` is the largest size the text takes, not a promise: a long
// string comes out smaller.
engine::Label& Text(SceneObject& object, std::string text, float fontSize, const TextStyle& style) {
  return object.AddComponent<engine::Label>(engine::LabelDef{.text = std::move(text),
                                                             .fontSize = fontSize,
                                                             .color = style.color,
                                                             .align = style.align,
                                                             .outlineColor = style.outline,
                                                             .outlineWidth = style.outlineWidth,
                                                             .bold = style.bold,
                                                             .wrap = style.wrap,
                                                             .shrinkToFit = true});
}

engine::Label& Text(SceneObject& object, std::string text, float fontSize, vec4 color, vec4 outline,
                    float outlineWidth) {
  // Alignment, weight and wrapping stay at the TextStyle defaults: centred, bold and on one line.
  return Text(object, std::move(text), fontSize, TextStyle{.color = color, .outline = outline, .outlineWidth = outlineWidth});
}

engine::Label& TextNode(engine::Scene& scene, std::string name, SceneObject& parent, vec2 size, vec2 at,
                        std::string text, float fontSize, const TextStyle& style) {
  return Text(Node(scene, std::move(name), parent, size, at), std::move(text), fontSize, style);
}

engine::Button& Pill(engine::Scene& scene, std::string name, SceneObject& parent, const engine::RectDef& rect, vec2 at,
                     vec4 color, std::string caption, float fontSize) {
  SceneObject& o = Node(scene, std::move(name), parent, rect, at);
  // Half the shorter side rounds the ends fully: 300 x 120 gives a radius of 60, and 120 x 120 a
  // circle. This reads `rect.size` as given, not the rectangle after layout, so a stretched rect
  // still needs a meaningful size.
  o.AddComponent<Panel>(PanelDef{.color = color,
                                 .cornerRadius = std::min(rect.size.x, rect.size.y) * 0.5f,
                                 .borderColor = {1, 1, 1, 0.35f},
                                 .borderWidth = 5,
                                 .shadow = true,
                                 .shadowColor = Shade(color, 0.45f) * vec4(1, 1, 1, 0.8f),
                                 .shadowOffset = {0, -12},
                                 .shadowBlur = 10});
  auto& button = o.AddComponent<engine::Button>();
  if (!caption.empty()) {
    // Leaves 15 units free at each side and 5 above and below, so the caption shrinks before it
    // reaches the rounded ends.
    SceneObject& label = Node(scene, "Caption", o, rect.size - vec2(30, 10));
    // The outline grows with the lettering: a font size of 50 gets one 3 units wide.
    Text(label, std::move(caption), fontSize, kWhite, Shade(color, 0.5f), fontSize * 0.06f);
  }
  return button;
}

engine::Button& Pill(engine::Scene& scene, std::string name, SceneObject& parent, vec2 size, vec2 at, vec4 color,
                     std::string caption, float fontSize) {
  return Pill(scene, std::move(name), parent, engine::RectDef{.size = size}, at, color, std::move(caption), fontSize);
}

engine::Image& Icon(SceneObject& object, std::string_view sprite, vec4 color) {
  // Presses must pass through, or an icon laid over a button, like the cross in CloseButton, would
  // take them from it.
  return object.AddComponent<engine::Image>(
      engine::ImageDef{.sprite = std::string(sprite), .color = color, .preserveAspect = true, .raycastTarget = false});
}

engine::Image& Icon(engine::Scene& scene, std::string name, SceneObject& parent, vec2 size, vec2 at,
                    std::string_view sprite, vec4 color) {
  return Icon(Node(scene, std::move(name), parent, size, at), sprite, color);
}

SceneObject& Dimmer(engine::Scene& scene, SceneObject& parent, float alpha) {
  // The margin carries the layer past its parent's edges, so a screen of other proportions than
  // the reference shows no undimmed strip.
  SceneObject& o = Node(scene, "Dim", parent, engine::RectDef{.stretch = true, .stretchMargin = {400, 400}});
  o.AddComponent<Panel>(PanelDef{.color = {0.06f, 0.07f, 0.18f, alpha}});
  return o;
}

SceneObject& Ribbon(engine::Scene& scene, SceneObject& parent, vec2 at, float width, vec4 color, std::string title) {
  SceneObject& band = Node(scene, "Ribbon", parent, {width, 170}, at);
  // The radius of 85 is half the band's height of 170; change one with the other or the ends stop
  // being round.
  band.AddComponent<Panel>(PanelDef{.color = color,
                                    .cornerRadius = 85,
                                    .borderColor = {1, 1, 1, 0.5f},
                                    .borderWidth = 6,
                                    .shadow = true,
                                    .shadowColor = Shade(color, 0.4f) * vec4(1, 1, 1, 0.7f),
                                    .shadowOffset = {0, -10},
                                    .shadowBlur = 12});
  // The title has 40 units free at each side, and a longer one shrinks to stay inside.
  Text(Node(scene, "Title", band, {width - 80, 140}), std::move(title), 96, kWhite, Shade(color, 0.45f), 5);
  return band;
}

SceneObject& Window(engine::Scene& scene, SceneObject& panel, const WindowDef& def) {
  // Made before the card so that it lies behind it; both are children of `panel`, and hiding that
  // hides the whole window.
  Dimmer(scene, panel, def.dim);
  SceneObject& card = Node(scene, "Card", panel, def.size, {0, def.y});
  Card(card, def.card, 70);
  // Centred on the card's top edge, so half the band stands above it. A 900 x 900 card gets a
  // ribbon 780 wide at height 450.
  Ribbon(scene, card, {0, def.size.y * 0.5f}, def.size.x - 120, def.ribbon, def.title);
  return card;
}

SceneObject& Window(engine::Scene& scene, SceneObject& panel, vec2 size, vec4 ribbon, std::string title, float y) {
  // The card colour and the dimming keep their WindowDef defaults; a window that needs others
  // takes the full definition.
  return Window(scene, panel, WindowDef{.size = size, .y = y, .ribbon = ribbon, .title = std::move(title)});
}

engine::Button& CloseButton(engine::Scene& scene, SceneObject& card, vec2 at, vec4 color) {
  // The empty caption makes Pill skip its text node, so the font size of 0 is never used.
  engine::Button& close = Pill(scene, "Close", card, {120, 120}, at, color, "", 0);
  Icon(scene, "Cross", close.Object(), {64, 64}, {0, 0}, "builtin/cross");
  return close;
}

// Measured from the card's centre: a 900 x 900 card gives (390, 430). The 120-unit button then
// ends flush with the card's right edge and rises 40 above its top.
vec2 CloseButtonAt(vec2 cardSize) { return cardSize * 0.5f - vec2(60, 20); }

engine::AnimationClipPtr PopClip(std::string name, float peak) {
  auto clip = std::make_shared<engine::AnimationClip>();
  clip->name = std::move(name);
  // The peak comes at 0.18 s and leaves 0.14 s to settle, so kPopTime must stay above 0.18 for the
  // keys to remain in order. The last key is a scale of 1, whatever scale the object had before.
  clip->tracks.push_back({"", engine::TrackProperty::Scale, {{0, vec3(0.3f)}, {0.18f, vec3(peak)}, {kPopTime, vec3(1)}}});
  return clip;
}

void PopOnShow(SceneObject& o) {
  // Each call builds a clip of its own, so no two objects share one.
  o.AddComponent<engine::Animation>(engine::AnimationDef{.clips = {PopClip("show")}, .playAutomatically = true});
}

}  // namespace ui
