#pragma once
// The race's own screens: the opponent search, the race panel (both cars' progress, the prompts,
// the drawing zone) and the drawing tutorial's card. Builders for the scene assembly only.
#include <vector>

#include "engine/core/scene.h"

namespace engine {
class Image;
class Label;
class Slider;
}  // namespace engine

namespace level_windows {

using engine::Image;
using engine::Label;
using engine::SceneObject;

struct Search {
  SceneObject* panel;
  std::vector<Image*> points;
  Image* flag;
  Label* myName;
  Label* botName;
};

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

struct Learn {
  SceneObject* panel;
  SceneObject* huge;
  SceneObject* small;
  SceneObject* done;
};

/// The opponent search screen.
Search BuildSearch(engine::Scene& scene, SceneObject& canvas);
/// The race panel: both progress bars, the prompts, the opponent's name and the drawing zone.
Race BuildRace(engine::Scene& scene, SceneObject& canvas);
/// The drawing tutorial's card with its two steps and the tick.
Learn BuildLearn(engine::Scene& scene, SceneObject& canvas);

}  // namespace level_windows
