#pragma once
// The saved-state store on disk: one SQLite file in WAL mode, every write its own committed
// transaction (synchronous=NORMAL: a crash may lose the last writes, never corrupt the file).
//
// Owns the connection and its prepared statements; needs a writable folder. Keys and values are
// always bound as parameters. The journal is folded into the file only in Checkpoint() (the runtime
// calls it at each scene load), so no write in the middle of a race pays for it.
//
// A file that is not a readable store is moved aside as "<name>.corrupt-<timestamp>" (never
// deleted), one log line says so, and a fresh store starts in its place. When the folder or file
// cannot be used at all, the store keeps working in memory for this run and says so in the log.
//
// One copy of the game per save: with `lockFolder` the store takes an exclusive lock on
// "save.lock" in its folder for as long as it lives (released by the system even on a crash). A
// second copy finds the lock taken, leaves the file alone and runs in memory (InUse()), so two
// copies never overwrite each other's wallet. A file whose format number is newer than this
// build's is left untouched too (NewerFormat()): an older game must not restamp or rewrite it.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/store/store.h"

namespace engine {

class SqliteStore final : public Store {
 public:
  /// The format number this build writes (SQLite's user_version).
  static constexpr int kFormatVersion = 1;

  /// Opens or creates the store at `path`, creating its folder; `lockFolder` takes the folder's
  /// lock first (the game and the runner's --save do; tests that reopen a file do not).
  explicit SqliteStore(std::filesystem::path path, bool lockFolder = false);
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  /// $XDG_DATA_HOME/inkrace/save.db, or ~/.local/share/inkrace/save.db when that is unset.
  static std::filesystem::path DefaultPath();

  /// Where the store lives (also when it fell back to memory).
  const std::filesystem::path& Path() const { return path_; }
  /// False when the file could not be used and values last only for this run.
  bool Persistent() const { return persistent_; }
  /// Where an unreadable file found at open was moved; empty when none was.
  const std::filesystem::path& MovedAside() const { return movedAside_; }
  /// Another copy of the game holds the folder's lock; the file was not opened. This and
  /// NewerFormat() are not logged: the owner tells the player (Notice()).
  bool InUse() const { return inUse_; }
  /// The file's format number is newer than kFormatVersion; it was left untouched.
  bool NewerFormat() const { return newerFormat_; }
  std::string Notice() const override;

  int GetInt(std::string_view key) const override;
  void SetInt(std::string_view key, int value) override;
  std::string GetText(std::string_view key) const override;
  void SetText(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) const override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  /// Folds the write-ahead journal into the file and empties it (milliseconds; call between races).
  void Checkpoint() override;

 private:
  struct Db;
  void Open();
  std::filesystem::path path_;
  std::filesystem::path movedAside_;
  bool persistent_ = false;
  bool inUse_ = false;
  bool newerFormat_ = false;
  int lockFd_ = -1;
  std::unique_ptr<Db> db_;
};

}  // namespace engine
