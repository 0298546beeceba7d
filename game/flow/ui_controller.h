#pragma once
// UIController: a holder of interface references with an attempt counter. Reached as
// UIController::instance.
#include <vector>

#include "engine/core/copy_map.h"
#include "engine/core/scene_object.h"

class UIController : public engine::Behaviour<UIController> {
 public:
  /// The scene's controller, set when it wakes.
  static UIController* instance;

  std::vector<engine::SceneObject*> plus;   ///< kept for the editor; nothing reads it
  engine::SceneObject* gamePanel = nullptr;
  engine::SceneObject* drawPanel = nullptr;
  engine::SceneObject* mainPanel = nullptr;
  engine::SceneObject* tryAgain = nullptr;
  int attempt = 1;                          ///< TurnOnCross calls plus one; nothing reads it

  /// Control: counts an attempt.
  void TurnOnCross() { ++attempt; }

  void Wake() override { instance = this; }
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }
  bool CallOperation(std::string_view name) override;
  void RemapReferences(const engine::CopyMap& map) override;
};
