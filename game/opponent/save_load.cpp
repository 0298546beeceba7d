/*
 * Turns numbered JSON files into strokes and writes new ones. Both loaders only pick a resource
 * name and share LoadResource, which reports each failure as an empty optional. Save goes past the
 * content root straight to the disk: it searches for a free number, creates the file exclusively
 * and removes it if writing breaks off. The search moves carID and path together, so both end at
 * the last number tried.
 */
#include "game/opponent/save_load.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/resources/content.h"

namespace fs = std::filesystem;

void SaveLoad::Wake() { instance = this; }

void SaveLoad::Start() { SetPathFromCarID(); }

// Clears the pointer only while it is still this one, so a store that woke later stays reachable.
void SaveLoad::OnDestroy() {
  if (instance == this) instance = nullptr;
}

std::string SaveLoad::StrokeResource(int carID) { return "strokes/" + std::to_string(carID) + ".json"; }

std::string SaveLoad::PresetResource(int carID) { return "strokes/" + std::to_string(carID) + "p.json"; }

std::optional<CarPos> SaveLoad::Load(int carID) const { return LoadResource(StrokeResource(carID)); }

std::optional<CarPos> SaveLoad::LoadPresets(int carID) const { return LoadResource(PresetResource(carID)); }

std::optional<CarPos> SaveLoad::LoadResource(const std::string& name) const {
  auto json = GetRuntime().GetContent().ReadJson(name);
  if (!json) {
    engine::Log::Warning("SaveLoad: " + json.error);
    return std::nullopt;
  }
  auto shape = CarPos::FromJson(*json, name);
  if (!shape) {
    engine::Log::Warning("SaveLoad: " + shape.error);
    return std::nullopt;
  }
  // The opponent reads the first and last point unchecked, so an empty stroke is no car at all.
  if (shape->pos.empty()) {
    engine::Log::Warning("SaveLoad: stroke \"" + name + "\": no points");
    return std::nullopt;
  }
  return std::move(*shape.value);
}

void SaveLoad::SetPathFromCarID() { path = (fs::path(strokesFolder) / (std::to_string(carID) + ".json")).string(); }

bool SaveLoad::Save(const CarPos& shape) {
  if (shape.pos.empty()) {
    engine::Log::Warning("SaveLoad: not saving a stroke with no points");
    return false;
  }
  const std::string text = shape.ToJson();
  std::error_code ec;
  // The error is not tested here: without the folder, the open below fails and logs.
  fs::create_directories(strokesFolder, ec);

  SetPathFromCarID();
  for (;;) {
    // exists follows links and calls a dangling one absent, yet O_EXCL refuses it with EEXIST;
    // without is_symlink the retry would spin on the same number. With 1.json to 11.json present
    // and carID 1, the search stops at 12.
    while (fs::exists(path, ec) || fs::is_symlink(path, ec)) {
      // Tested before the increment, which would overflow a signed int.
      if (carID == std::numeric_limits<int>::max()) {
        engine::Log::Error("SaveLoad: no free stroke number left in " + strokesFolder);
        return false;
      }
      ++carID;
      SetPathFromCarID();
    }
    // O_EXCL: a file that appeared since the check above is skipped, never replaced.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) {
      engine::Log::Error("SaveLoad: cannot create " + path + ": " + std::strerror(errno));
      return false;
    }
    size_t written = 0;
    // write may take only part of the text, so each pass resumes after the bytes already written;
    // an interrupted call is repeated.
    while (written < text.size()) {
      const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      written += static_cast<size_t>(n);
    }
    // Taken first, since close and remove can change errno.
    const int writeErrno = errno;
    const bool closed = ::close(fd) == 0;
    if (written != text.size() || !closed) {
      // A half-written stroke would fail every later load; take it away again.
      fs::remove(path, ec);
      engine::Log::Error("SaveLoad: cannot write " + path + ": " + std::strerror(writeErrno));
      return false;
    }
    engine::Log::Info("Saved");
    return true;
  }
}
