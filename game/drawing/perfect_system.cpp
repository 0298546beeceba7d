/*
 * Picks a praise text for each new shape's size score and pops labels up from a ring that is
 * reused in turn. RewardForDrawing and the race events read in LateFrameStep both write to the
 * label at id through SetText; Show then replays that label's pop-up and moves id on. Start must
 * have built the ring first, or no text appears.
 */
#include "game/drawing/perfect_system.h"

#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/ui/label.h"

namespace {

// The tutorial asks for a big car (step 0) and then a small one (step 1).
constexpr int kBigCar = 0;
constexpr int kSmallCar = 1;

}  // namespace

std::string_view PerfectSystem::RatingText(float m) {
  if (m < 120) return "Little Car";
  if (m < 130) return "Nice!";
  if (m < 140) return "WOW!";
  if (m < 160) return "HUGE Car";
  return "FANTASTIC!";
}

void PerfectSystem::Start() {
  if (!perfect) return;
  anims.clear();
  anims.reserve(kRingSize);
  anims.push_back(perfect);
  engine::SceneObject& source = perfect->Object();
  for (int i = 1; i < kRingSize; ++i) {
    engine::SceneObject& copy = GetScene().Instantiate(source, source.Parent());
    anims.push_back(copy.GetComponent<engine::Label>());
  }
}

void PerfectSystem::FrameStep() { time += static_cast<float>(GetRuntime().GetClock().DeltaTime()); }

void PerfectSystem::RewardForDrawing(float m) {
  // The tutorial hears of small and big cars in the same order as the texts are written.
  if (m < 120) {
    if (tutorialStep) tutorialStep(kSmallCar);
    SetText(RatingText(m));
  } else if (m < 130) {
    SetText(RatingText(m));
  } else if (m < 140) {
    SetText(RatingText(m));
    if (tutorialStep) tutorialStep(kBigCar);
  } else {
    if (tutorialStep) tutorialStep(kBigCar);
    SetText(RatingText(m));
  }
  // time starts at 0, and id moves on only in Show. A rating held back therefore stays written on
  // the same label until the next text overwrites it.
  if (time > kShowInterval || timeStop) {
    Show();
    time = 0;
  }
}

void PerfectSystem::LateFrameStep() {
  GetScene().System<RaceEvents>().Drain(events_, [this](const RaceEvent& e) {
    if (!e.myCar) return;
    if (e.kind == RaceEventKind::Water) Water();
    else if (e.kind == RaceEventKind::Rating) Perfect(e.text);
  });
}

// Ignores the interval and leaves time alone, so a free text does not delay the next rating.
void PerfectSystem::Perfect(std::string_view text) {
  SetText(text);
  Show();
}

void PerfectSystem::SetText(std::string_view text) {
  if (id >= 0 && id < static_cast<int>(anims.size()) && anims[id]) anims[id]->SetText(text);
}

void PerfectSystem::Show() {
  if (anims.empty()) return;
  if (id >= 0 && id < static_cast<int>(anims.size()) && anims[id]) {
    engine::SceneObject& label = anims[id]->Object();
    label.SetActive(false);  // off and on again restarts its pop-up
    label.SetActive(true);
  }
  // Wraps from 10 back to 0, so the label used longest ago comes next.
  id = id + 1 >= kRingSize ? 0 : id + 1;
}

void PerfectSystem::RemapReferences(const engine::CopyMap& map) {
  map(perfect);
  map(anims);
}
