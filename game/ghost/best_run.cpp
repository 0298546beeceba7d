/*
 * Ties the finish of a race to the level's stored records. Start reads the best time and, when
 * there is one, decodes the saved run and hands it to the ghost car. LateFrameStep polls the clock
 * and the outcome until both have settled, then handles that finish once. A won race submits its
 * time, and a new best stores the completed recording under the same file name that LoadGhost
 * reads.
 */
#include "game/ghost/best_run.h"

#include <cassert>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/store/record_files.h"
#include "engine/ui/label.h"
#include "game/ghost/ghost_car.h"
#include "game/ghost/ghost_recorder.h"
#include "game/ghost/ghost_settings.h"
#include "game/vehicle/number_format.h"
#include "game/vehicle/race_clock.h"

namespace {

void Write(engine::Label* label, const std::string& text) {
  if (label) label->SetText(text);
}

std::string Seconds(double s) {
  char buf[32];
  return std::string(RaceClock::Format(s, buf));
}

}  // namespace

void BestRun::Start() {
  assert(clock && recorder && ghost && levelOf && outcome && "BestRun needs its clock, recorder, ghost and hand-backs");
  engine::RecordFiles& files = GetRuntime().GetFiles();
  // Times() dereferences this pointer, so it is made even when the level has no name.
  times_ = std::make_shared<BestTimes>(files);
  level_ = levelOf ? levelOf() : std::string();
  recorder->SetLevel(level_);
  ghost->SetHidden(ghost_settings::Hidden(files));

  // An empty level name leaves best empty, which hides the pill and skips the ghost as well.
  const std::optional<double> best = level_.empty() ? std::nullopt : times_->Best(level_);
  if (menuBestPill) menuBestPill->SetActive(best.has_value());
  if (menuBest && best) menuBest->SetText("BEST " + Seconds(*best));
  if (newBestBadge) newBestBadge->SetActive(false);
  if (best) LoadGhost();
}

void BestRun::LoadGhost() {
  const std::string file = GhostRun::FileName(level_);
  const std::optional<std::string> bytes = GetRuntime().GetFiles().Read(file);
  if (!bytes) return;
  auto run = GhostRun::Decode(*bytes, level_);
  if (!run) {
    engine::Log::Warning("ghost \"" + file + "\": " + run.error + "; raced without a ghost");
    return;
  }
  ghost->Load(*run);
}

void BestRun::LateFrameStep() {
  if (handled_ || !clock || !clock->Finished()) return;
  const std::optional<bool> won = outcome ? outcome() : std::optional<bool>(false);
  // An undecided outcome leaves handled_ unset, so the next frame asks again; without a hand-back
  // the finish counts as a loss.
  if (!won) return;
  handled_ = true;
  const double time = clock->Seconds();
  Write(winTime, "TIME " + Seconds(time));
  Write(loseTime, "TIME " + Seconds(time));
  if (level_.empty() && winTime) {
    // A race that keeps no best (the tutorial) has nothing beside its time: it takes the row's middle.
    const glm::vec3 at = winTime->Object().LocalPosition();
    winTime->Object().SetLocalPosition({0, at.y, at.z});
  }
  if (level_.empty() || !*won) return;

  result_ = times_->Submit(level_, time);
  if (result_->newBest) {
    // A gain of 1.2 is written as "-1.2 s"; one that is not above zero leaves the number out.
    const double gain = result_->Gain();
    char buf[32];
    Write(winBest, gain > 0 ? "NEW BEST! -" + std::string(FormatNumber(gain, "0.0#", buf)) + " s" : "NEW BEST!");
    if (newBestBadge) newBestBadge->SetActive(true);
    if (recorder->Complete())
      ghostSaved_ = GetRuntime().GetFiles().Write(GhostRun::FileName(level_), recorder->Run().Encode());
  } else {
    Write(winBest, "BEST " + Seconds(result_->best));
  }
}

void BestRun::RemapReferences(const engine::CopyMap& map) {
  map(clock), map(recorder), map(ghost), map(menuBest), map(menuBestPill), map(winTime), map(winBest), map(newBestBadge), map(loseTime);
}
