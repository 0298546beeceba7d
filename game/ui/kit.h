#pragma once
// The interface kit: the one set of canvas builders every screen of the game is made of (the
// menu, race panel, result windows, shop, gift, missions, settings, pause and adverts). A node, a
// card, a caption, a pill button, an icon, a dimmer and the window frame each look the same
// wherever they appear: rounded shapes, soft shadows, bold outlined text, the house palette.
//
// Needs: the engine's scene and interface modules. Everything here runs while a scene is being
// assembled, never in a steady frame. Sizes and positions are canvas units of the 1080 x 1920
// reference layout.
#include <functional>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/scene.h"
#include "engine/fx/animation.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/palette.h"

namespace ui {

// --- node ----------------------------------------------------------------------------------------
/// A canvas object with a rectangle under `parent`; `at` is its local position (ignored when the
/// rectangle is anchored or stretched).
engine::SceneObject& Node(engine::Scene& scene, std::string name, engine::SceneObject& parent,
                          const engine::RectDef& rect, glm::vec2 at = {0, 0});
/// A node of `size` centred at `at`.
engine::SceneObject& Node(engine::Scene& scene, std::string name, engine::SceneObject& parent, glm::vec2 size,
                          glm::vec2 at = {0, 0});
/// A node that fills `parent` (a window's panel).
engine::SceneObject& Full(engine::Scene& scene, std::string name, engine::SceneObject& parent);

// --- card ----------------------------------------------------------------------------------------
/// A rounded card with the house's soft shadow and an optional border inside its edge.
engine::Panel& Card(engine::SceneObject& object, glm::vec4 color, float radius, bool shadow = true,
                    float border = 0, glm::vec4 borderColor = kWhite);

// --- text ----------------------------------------------------------------------------------------
/// How a caption is drawn. Captions shrink to fit their rectangle.
struct TextStyle {
  glm::vec4 color = kWhite;
  /// Outline around every glyph; width in canvas units, 0 for none.
  glm::vec4 outline{0, 0, 0, 0};
  float outlineWidth = 0;
  engine::TextAlign align = engine::TextAlign::Center;
  /// Breaks lines at spaces to fit the width (one line otherwise: a long text shrinks).
  bool wrap = false;
  /// Captions are bold; running text (a paragraph in a window) is not.
  bool bold = true;
};
/// Text filling the object's rectangle.
engine::Label& Text(engine::SceneObject& object, std::string text, float fontSize, const TextStyle& style = {});
/// The same in `color`, outlined in `outline` `outlineWidth` wide.
engine::Label& Text(engine::SceneObject& object, std::string text, float fontSize, glm::vec4 color,
                    glm::vec4 outline = {0, 0, 0, 0}, float outlineWidth = 0);
/// A node of `size` at `at` holding text.
engine::Label& TextNode(engine::Scene& scene, std::string name, engine::SceneObject& parent, glm::vec2 size,
                        glm::vec2 at, std::string text, float fontSize, const TextStyle& style = {});

// --- pill ----------------------------------------------------------------------------------------
/// A pill (or, when nearly square, round) button: a light edge, a shadow in its own darker shade
/// and a white caption outlined in that shade (no caption when `caption` is empty).
engine::Button& Pill(engine::Scene& scene, std::string name, engine::SceneObject& parent, const engine::RectDef& rect,
                     glm::vec2 at, glm::vec4 color, std::string caption, float fontSize);
engine::Button& Pill(engine::Scene& scene, std::string name, engine::SceneObject& parent, glm::vec2 size, glm::vec2 at,
                     glm::vec4 color, std::string caption, float fontSize);

// --- icon ----------------------------------------------------------------------------------------
/// A sprite kept in proportion and tinted by `color`, letting presses through.
engine::Image& Icon(engine::SceneObject& object, std::string_view sprite, glm::vec4 color = kWhite);
/// A node of `size` at `at` showing a sprite.
engine::Image& Icon(engine::Scene& scene, std::string name, engine::SceneObject& parent, glm::vec2 size, glm::vec2 at,
                    std::string_view sprite, glm::vec4 color = kWhite);

// --- dimmer and window frame ---------------------------------------------------------------------
/// The default darkness of the dimmer behind a window.
inline constexpr float kDimAlpha = 0.55f;
/// A layer far larger than any screen that darkens what is behind a window and swallows presses.
engine::SceneObject& Dimmer(engine::Scene& scene, engine::SceneObject& parent, float alpha = kDimAlpha);

/// The frame every window shares.
struct WindowDef {
  /// The card's size in canvas units and the height of its centre.
  glm::vec2 size{900, 900};
  float y = 0;
  /// The ribbon's colour and the title on it.
  glm::vec4 ribbon = kBlue;
  std::string title;
  /// Opaque: the race's big prompts would show through a see-through card.
  glm::vec4 card = kWhite;
  /// How dark the dimmer behind it is.
  float dim = kDimAlpha;
};
/// The ribbon that carries a window's title: a pill `width` wide centred at `at` under `parent`
/// (object "Ribbon", whose "Title" holds the title).
engine::SceneObject& Ribbon(engine::Scene& scene, engine::SceneObject& parent, glm::vec2 at, float width,
                            glm::vec4 color, std::string title);
/// Under `panel`: a dimmer, a card (object "Card") and across its top edge the ribbon (object
/// "Ribbon", whose "Title" holds the title). Returns the card.
engine::SceneObject& Window(engine::Scene& scene, engine::SceneObject& panel, const WindowDef& def);
engine::SceneObject& Window(engine::Scene& scene, engine::SceneObject& panel, glm::vec2 size, glm::vec4 ribbon,
                            std::string title, float y = 0);
/// The round cross named "Close" at `at` on a window's card (red unless closing costs nothing
/// worth a warning colour).
engine::Button& CloseButton(engine::Scene& scene, engine::SceneObject& card, glm::vec2 at, glm::vec4 color = kRed);
/// Where the close button sits on a card of `cardSize`: its top-right corner, clear of the ribbon.
glm::vec2 CloseButtonAt(glm::vec2 cardSize);

// --- motion --------------------------------------------------------------------------------------
/// A scale pop-in clip: from 0.3 through `peak` to 1 in a third of a second.
/// Seconds a pop takes: from a third of the size past it and back (PopClip, PopOnShow).
inline constexpr float kPopTime = 0.32f;
engine::AnimationClipPtr PopClip(std::string name, float peak = 1.15f);
/// `o` pops in whenever it is shown.
void PopOnShow(engine::SceneObject& o);

}  // namespace ui
