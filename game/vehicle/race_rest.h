#pragma once
// RaceRest: once a race's result is on screen, the cars behind it come to rest for good, so the
// world stays one still picture until the scene reloads (the renderer then keeps it instead of
// drawing it again every frame).
//
// A car whose engines are off (parked by the finish's chest, or never started) is held where it
// is once it stands on the ground and has slowed to a crawl, or once it has stood on the ground
// kSettleTime seconds after its engines were seen off however it still rocks or slides. A car in
// the air is held only once it has been truly still for kStillTime (a world without gravity, a car
// floating in water): a falling car passes through a crawl at the top of its arc within a frame,
// so it is never frozen in mid-air, and lands first. Holding makes every rigid body of the car
// kinematic at zero velocity, and its looping effects (the preset's streak) stop emitting, their
// particles left to fade. A car still driving (a rival on its way to the line) drives on until it
// parks; one not yet in the scene waits for it. Nothing is moved: a held car stays exactly where
// it stopped.
#include <vector>

class Car;

class RaceRest {
 public:
  /// Speed of the body (units per second) and its turn (radians per second) counted as at rest.
  static constexpr float kCrawl = 0.05f;
  /// Seconds with the engines off after which a car on the ground is held however it still moves.
  static constexpr double kSettleTime = 1.5;
  /// Seconds at a crawl after which a car off the ground is held (it is not falling).
  static constexpr double kStillTime = 0.25;

  /// From now on the cars come to rest (null ones are skipped). A second call changes nothing.
  void Begin(const std::vector<Car*>& cars);
  /// One frame of `dt` seconds: parked cars that have settled are held; once all are, the crown
  /// (Crown::instance) stops spinning.
  void Step(double dt);
  bool Began() const { return began_; }
  /// True once `car` is held.
  bool Held(const Car* car) const;

 private:
  struct Entry {
    Car* car;
    double parkedFor = 0;
    double stillFor = 0;
    bool held = false;
  };
  static void Hold(Car& car);
  std::vector<Entry> cars_;
  bool began_ = false;
};
