#pragma once
// Car: the vehicle controller on both racing cars (the player's, myCar true, and the opponent's).
//
// Every frame it sends its motor settings to the car's four hinge joints (two wheels, two gyros
// turning against them), measures the speed, shows the race progress against the level's finish,
// decides the finish, puts back a car that rolled behind x = -7, counts the player's air time and
// applies the water behaviour. It never steers: the car moves through its motors, pads and forces.
// Its contact handlers act on the track's tagged objects (pads, water, glass, coins, keys, gates,
// hazards, the chest, the track) and run the Nitro and Jump sequences.
//
// It tells the rest of the game what happened by pushing race events (game/core/race_events.h):
// finished, coin, key, booster, air tick, water, rating, respawn; it calls no game manager, no
// missions, wallet, chest or rating. At its finish it writes the race flags it is handed (`race`).
// Needs, handed over after assembly: `race` (the game manager's flags; set by Admins at its start),
// `finishPoint` and `respawn` (the level's finish and checkpoint return; set by LevelSystem when it
// builds the level). Until the finish point is known the car shows no progress and cannot finish.
// The component sits on the object carrying the car's main rigid body; the wheels carry a CarPart
// that hands their contacts over, so the car touches a thing while any of its parts does (one
// enter for the first part, one exit after the last, one stay per physics step).
#include <cstdint>
#include <functional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/copy_map.h"
#include "engine/core/scene_object.h"
#include "engine/time/sequence.h"
#include "game/core/race_events.h"
#include "game/core/race_flags.h"
#include "game/core/motor_settings.h"
#include "game/vehicle/motor_drive.h"

namespace engine {
class HingeJoint;
class Label;
class ParticleEffect;
class RigidBody;
class Slider;
}  // namespace engine

class Car : public engine::Behaviour<Car> {
 public:
  // --- constants ----------------------------------------------------------------------------------
  /// Dry-land target velocity of the opponent while "fakelevel" is 2 or less, degrees per second.
  static constexpr float kEarlyBotVelocity = -2500;
  /// Seconds in the air (strictly more) per air tick.
  static constexpr float kAirTick = 1;
  /// Seconds in the air (strictly more) before the air label is written.
  static constexpr float kAirLabelThreshold = 0.2f;
  /// Progress (strictly more) that counts as finished.
  static constexpr float kFinishProgress = 0.99f;
  /// Seconds from the player's finish to the win window (the game manager's Win delay).
  static constexpr float kWinDelay = 3.5f;
  /// A car with x below this is put back on its checkpoint.
  static constexpr float kRollbackX = -7;
  /// Upward impulse of the K development key and of a jump pad, newton-seconds.
  static constexpr float kJumpImpulse = 5200;
  /// Speed above which water drags quadratically, units per second.
  static constexpr float kWaterDragSpeed = 6;
  /// Continuous force of one boost push along the pad's right direction, newtons.
  static constexpr float kBoostForce = 24000;
  /// Pushes per boost pad entry, and the seconds before each.
  static constexpr int kBoostPushes = 7;
  static constexpr double kBoostInterval = 0.1;
  /// Seconds a jump pad stays blocked for this car after its impulse.
  static constexpr double kJumpBlock = 0.3;

  // --- fields, in editor order --------------------------------------------------------------------
  /// First engine: drives wheel1 and hyro1; while off the car's horizontal velocity is held at 0.
  bool oneEngine = false;
  /// Second engine: drives wheel2 and hyro2 (always set together with oneEngine).
  bool twoEngine = false;
  /// Shown when the player's car finishes.
  engine::SceneObject* winnerText = nullptr;
  /// True on the player's car.
  bool myCar = false;
  // Car UI
  /// Race progress of this car, range 0..1.
  engine::Slider* slider = nullptr;
  /// Speed read-out ("26MPH"); the opponent has none.
  engine::Label* carSpeed = nullptr;
  /// Air-time read-out ("2.5 Air Time").
  engine::Label* airTimeText = nullptr;
  // Car PS
  /// Boost effect.
  engine::ParticleEffect* ps1 = nullptr;
  /// The player's nitro effect, on while a boost pushes.
  engine::ParticleEffect* nitro = nullptr;
  /// Second boost effect.
  engine::ParticleEffect* ps2 = nullptr;
  /// Template of the "+1" popup made at a collected coin (kept inactive).
  engine::SceneObject* plusOne = nullptr;
  // Car engine
  /// Size score of the current shape: 100 + stroke points + intermediate nodes (water bands).
  float carFakeMass = 0;
  /// Wheel motor target of the next motor step, degrees per second; negative drives towards +x.
  float targetVelocity = -2500;
  /// Motor force (largest torque) of all four joints.
  float force = 0;
  /// Mass scale of both wheel joints (kept on the joints; the planar solver ignores it).
  float mass = 1;
  /// Connected mass scale of both wheel joints (as above).
  float connectedmass = 1;
  /// Dry-land target velocity, copied into targetVelocity after every frame out of water.
  float tVelocity = -2500;
  // Car details
  /// The car's main body.
  engine::RigidBody* body = nullptr;
  /// The wheel joints, at the ends of the shape.
  engine::HingeJoint* wheel1 = nullptr;
  engine::HingeJoint* wheel2 = nullptr;
  /// The gyro joints.
  engine::HingeJoint* hyro1 = nullptr;
  engine::HingeJoint* hyro2 = nullptr;
  // Speedometer
  /// Speed of the body, units per second, measured every frame.
  float vSpeedB = 0;
  /// Angular speed of the body, radians per second, measured every frame.
  float angular = 0;
  /// Splash played on entering water.
  engine::ParticleEffect* pWater = nullptr;
  /// Set by the stay-in-water contact; consumed and cleared by the next frame's step.
  bool water = false;

  // --- race wiring (not editor content) -----------------------------------------------------------
  /// The game manager's race flags: the player's finish clears canDraw, the opponent's sets lose
  /// and stopDrawBot. Nothing is written while absent.
  RaceFlags* race = nullptr;
  /// The level's finish point; progress runs from the start position (0) to its x (1).
  engine::SceneObject* finishPoint = nullptr;
  /// Puts this car back on its checkpoint (rollback behind x = -7, a "lose" hazard).
  std::function<void()> respawn;

  // --- read-outs (race summary, tests) ------------------------------------------------------------
  /// The player's car has left the track.
  bool InAir() const { return air; }
  /// Seconds in the air since the last air tick.
  float AirTime() const { return airTime; }
  /// Seconds in the air since the last landing.
  float AirT() const { return airT; }
  /// Race progress, 0 at the start position to 1 at the finish point (clamped); the slider shows it.
  float Progress() const { return progress_; }
  /// The race is still open for this car (cleared when the player's car finishes).
  bool Working() const { return work; }
  /// Push direction of the last boost pad entered.
  glm::vec3 BoostDirection() const { return dir; }
  /// True while this pad's Nitro or Jump sequence runs for this car.
  bool Running(const engine::SceneObject* pad) const;
  /// Some part of the car touches something solid (the track, a prop, the other car): it is on
  /// the ground, not in the air. Trigger volumes (water, coins, pads) do not count.
  bool OnGround() const;
  /// Air ticks and boost pads this car has reported in this scene.
  int AirTicks() const { return airTicks_; }
  int BoostersCounted() const { return boosters_; }
  /// Boost pushes and jump impulses applied in this scene.
  int BoostPushes() const { return pushes_; }
  int JumpImpulses() const { return jumps_; }

  // --- contacts from the car's parts (CarPart on the wheels; part 0 is the body) -----------------
  void PartContact(int part, bool trigger, int phase, const engine::ContactInfo& info);
  /// A part left the solver: its touches end without exits, as the physics reports it.
  void PartGone(int part);

  // --- engine hooks -------------------------------------------------------------------------------
  void Start() override;
  void FrameStep() override;
  void OnDisable() override;
  void OnTriggerEnter(const engine::ContactInfo& info) override { PartContact(0, true, 0, info); }
  void OnTriggerStay(const engine::ContactInfo& info) override { PartContact(0, true, 1, info); }
  void OnTriggerExit(const engine::ContactInfo& info) override { PartContact(0, true, 2, info); }
  void OnCollisionEnter(const engine::ContactInfo& info) override { PartContact(0, false, 0, info); }
  void OnCollisionStay(const engine::ContactInfo& info) override { PartContact(0, false, 1, info); }
  void OnCollisionExit(const engine::ContactInfo& info) override { PartContact(0, false, 2, info); }
  void RemapReferences(const engine::CopyMap& map) override;

  Car();
  Car(const Car& other);

 private:
  // What the whole car does on a contact (after the parts are merged).
  void TriggerEnter(engine::SceneObject& other);
  void TriggerStay(engine::SceneObject& other);
  void CollisionEnter(engine::SceneObject& other);
  void CollisionStay(engine::SceneObject& other);
  void CollisionExit(engine::SceneObject& other);
  void TakeStartPosition();
  void WaterStep();
  void Report(RaceEventKind kind, glm::vec3 position, std::string_view text = {});
  void Respawn();

  engine::Sequence Nitro(engine::SceneObject* pad);
  engine::Sequence Jump(engine::SceneObject* pad);
  void RemoveBoost(const engine::SceneObject* pad);

  MotorDrive motors_;
  engine::SceneObject* car = nullptr;
  float startPos = 0;
  glm::vec3 dir{0};
  bool work = true;
  bool air = false;
  float airTime = 0;
  float airT = 0;
  std::vector<engine::SceneObject*> boost;
  // Coin popups made from `plusOne`, reused once they switched themselves off: a coin costs no
  // copy of the template after the first few.
  std::vector<engine::SceneObject*> popups_;

  // Merged contacts: which parts touch `other` (bit per part), and the last step a stay went out.
  struct Touch {
    engine::SceneObject* other;
    bool trigger;
    uint32_t parts;
    uint64_t stayStep;
  };
  std::vector<Touch> touches_;
  bool haveStart_ = false;
  bool finishReported_ = false;
  float progress_ = 0;
  int airTicks_ = 0;
  int boosters_ = 0;
  int pushes_ = 0;
  int jumps_ = 0;
  char speedText_[32] = {};
  char airText_[40] = {};
};
