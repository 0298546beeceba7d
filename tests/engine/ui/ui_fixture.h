#pragma once
// A headless scene with one canvas and helpers to drive the pointer and keyboard frame by frame.
#include <functional>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "support/test_runtime.h"

namespace ui_test {

class UiFixture {
 public:
  explicit UiFixture(std::function<void(engine::Scene&, engine::SceneObject& canvas)> build = {},
                     glm::vec2 window = {540, 960})
      : rt_([this, build, window](engine::Scene& s) {
          s.GetRuntime().GetInput().SetScreenSize(window);
          canvasObject = &s.CreateObject("Canvas");
          canvas = &canvasObject->AddComponent<engine::Canvas>();
          if (build) build(s, *canvasObject);
        }) {}

  engine::Runtime& Runtime() { return rt_.Runtime(); }
  engine::Input& Input() { return rt_.Runtime().GetInput(); }
  engine::Scene& Scene() { return rt_.Scene(); }

  /// One frame whose events are fed by `feed`.
  void Frame(const std::function<void(engine::Input&)>& feed = {}) {
    Input().BeginFrame();
    if (feed) feed(Input());
    rt_.Runtime().Frame(1.0 / 60.0);
  }
  void Press(glm::vec2 p) { Frame([&](engine::Input& in) { in.FeedPointerDown(p); }); }
  void Release(glm::vec2 p) { Frame([&](engine::Input& in) { in.FeedPointerUp(p); }); }
  void Tap(glm::vec2 p) {
    Press(p);
    Release(p);
  }

  // Declared before rt_: the scene assembly fills them in while rt_ is being built.
  engine::SceneObject* canvasObject = nullptr;
  engine::Canvas* canvas = nullptr;

 private:
  testing_support::TestRuntime rt_;
};

/// An object under `parent` with a rectangle of `size` at local `position`.
inline engine::SceneObject& Box(engine::Scene& s, engine::SceneObject& parent, const char* name, glm::vec2 position,
                                glm::vec2 size) {
  auto& o = s.CreateObject(name, &parent);
  o.SetLocalPosition({position, 0});
  o.AddComponent<engine::RectTransform>(engine::RectDef{.size = size});
  return o;
}

/// A button that counts its clicks into `*clicks`.
inline engine::Button& CountingButton(engine::SceneObject& o, int* clicks) {
  return o.AddComponent<engine::Button>(engine::ButtonDef{.onClick = [clicks](engine::Button&) { ++*clicks; }});
}

}  // namespace ui_test
