#pragma once
// Economy: the wallet. Owns the balance (saved under "money" at every change, so a reload never
// loses money, even with coins still in the air) and the money counter on the canvas with its
// pulse when a flying coin lands.
//
// Needs: the saved-state store; a text label and the counter object, filled by the scene
// assembly (either may be missing: the balance is then kept and saved, just not shown).
// Limits: one wallet per scene; amounts are not checked (a caller that charges checks GetMoney()
// first).
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/copy_map.h"
#include "game/core/race_events.h"

namespace engine {
class Label;
class SceneObject;
}  // namespace engine

class Economy : public engine::Behaviour<Economy> {
 public:
  /// The scene's wallet, set when the component wakes; nullptr when there is none.
  static Economy* instance;

  // --- editor content ---------------------------------------------------------------------------
  engine::Label* money = nullptr;         ///< the counter's number, plain decimal
  engine::SceneObject* moneyGO = nullptr;  ///< the counter that pulses (its local scale)

  // --- state ------------------------------------------------------------------------------------
  glm::vec3 startScale{1};  ///< the counter's local scale at rest, taken before the first frame
  int moneyCount = 0;       ///< the balance; saved under "money"

  /// Amount added per frame while the M key is held (development shortcut).
  static constexpr int kDevMoneyPerFrame = 10;
  /// Scale added to each axis of the counter per landed coin.
  static constexpr float kPulse = 0.3f;
  /// Rate (per second) at which the counter eases back to its rest scale.
  static constexpr float kPulseReturnRate = 7.0f;

  /// Adds `count` (negative charges), saves the balance and shows it.
  void PlusMoney(int count);
  /// Adds `count` and saves it, leaving the counter's number as it is: coin bursts credit at once
  /// and let their first landing coin show the new balance.
  void PlusMoneyDontUpdate(int count);
  /// A coin landed: the counter jumps up by kPulse in scale and shows the current balance.
  void AnimateMoney();
  /// The balance.
  int GetMoney() const { return moneyCount; }

  void Wake() override;
  void Start() override;
  void FrameStep() override;
  /// Reads the race events: a coin the player's car collected adds 1.
  void LateFrameStep() override;
  void OnDestroy() override;
  bool CallOperation(std::string_view name) override;
  void RemapReferences(const engine::CopyMap& map) override;

 private:
  RaceEvents::Cursor events_;
  void Save();
  void ShowBalance();
};

inline Economy* Economy::instance = nullptr;
