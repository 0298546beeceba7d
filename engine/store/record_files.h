#pragma once
// Record files: small files of the game's own beside the save (best times, recorded runs,
// settings that are not saved-state keys), read whole and replaced whole.
//
// Owns nothing of the game; a name is a relative path of plain parts ("ghosts/level1.ghost"):
// no absolute path, no "..", no empty part, so a name taken from content or a file can never
// reach outside the folder. A write is crash-safe: the bytes go to a temporary file that is
// flushed to disk and then renamed over the old one, so a crash leaves the old file or the new
// one, never half of either. Failures log one line and return false; nothing throws.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class RecordFiles {
 public:
  virtual ~RecordFiles() = default;
  /// The file's bytes, or nothing when it is absent, unreadable or the name is not allowed.
  virtual std::optional<std::string> Read(std::string_view name) const = 0;
  /// Replaces the file with `bytes` atomically (creating folders). False on failure.
  virtual bool Write(std::string_view name, std::string_view bytes) = 0;
  /// Moves a damaged file aside as "<name>.corrupt" so a new one can take its place. False when
  /// there was nothing to move.
  virtual bool MoveAside(std::string_view name) = 0;

  /// True for a relative name of plain parts (letters, digits, '_', '-', '.'; no "." or "..").
  static bool AllowedName(std::string_view name);
};

/// Record files in a folder on disk.
class DiskRecordFiles final : public RecordFiles {
 public:
  explicit DiskRecordFiles(std::filesystem::path folder) : folder_(std::move(folder)) {}
  const std::filesystem::path& Folder() const { return folder_; }
  std::optional<std::string> Read(std::string_view name) const override;
  bool Write(std::string_view name, std::string_view bytes) override;
  bool MoveAside(std::string_view name) override;

 private:
  std::filesystem::path folder_;
};

/// Record files that last as long as the object (tests, runs that keep nothing).
class MemoryRecordFiles final : public RecordFiles {
 public:
  std::optional<std::string> Read(std::string_view name) const override;
  bool Write(std::string_view name, std::string_view bytes) override;
  bool MoveAside(std::string_view name) override;
  /// Every file by name (tests look at what was written).
  const std::map<std::string, std::string, std::less<>>& Files() const { return files_; }

 private:
  std::map<std::string, std::string, std::less<>> files_;
};

}  // namespace engine
