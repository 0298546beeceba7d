#include "engine/store/sqlite_store.h"

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <system_error>

#include "engine/core/log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr int kTypeInt = 1;
constexpr int kTypeText = 2;

// WAL frames before SQLite folds the journal by itself. Checkpoint() runs at every scene load, so
// this is only a backstop against a journal that grows without bound when no scene ever reloads.
constexpr int kAutoCheckpointPages = 10000;
// The journal file keeps its blocks between races (writes into an allocated file are cheaper than
// growing one); past this size it is cut back when it starts over.
constexpr const char* kJournalLimit = "PRAGMA journal_size_limit = 4194304";
// The store's format number (SqliteStore::kFormatVersion). Writing it also serves as the commit that
// starts the journal over.
constexpr const char* kFormat = "PRAGMA user_version = 1";
static_assert(SqliteStore::kFormatVersion == 1, "kFormat writes the format number");

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS saved_state("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL,"
    " int_value INTEGER,"
    " text_value TEXT)";
constexpr const char* kGet = "SELECT type, int_value, text_value FROM saved_state WHERE key = ?1";
constexpr const char* kHas = "SELECT 1 FROM saved_state WHERE key = ?1";
constexpr const char* kSetInt =
    "INSERT OR REPLACE INTO saved_state(key, type, int_value, text_value) VALUES(?1, 1, ?2, NULL)";
constexpr const char* kSetText =
    "INSERT OR REPLACE INTO saved_state(key, type, int_value, text_value) VALUES(?1, 2, NULL, ?2)";
constexpr const char* kDelete = "DELETE FROM saved_state WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM saved_state";

enum class OpenResult { Ok, NotAStore, Failed };

bool IsDamage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Binds the key as parameter 1 and leaves the statement clean for its next use on scope exit.
class Use {
 public:
  Use(sqlite3_stmt* s, std::string_view key) : s_(s) { Text(1, key); }
  ~Use() {
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
  }
  Use(const Use&) = delete;
  Use& operator=(const Use&) = delete;

  // An empty view may have no data pointer, and a null pointer would bind SQL NULL, not "".
  void Text(int index, std::string_view t) {
    sqlite3_bind_text(s_, index, t.empty() ? "" : t.data(), static_cast<int>(t.size()), SQLITE_STATIC);
  }
  void Int(int index, int v) { sqlite3_bind_int64(s_, index, v); }
  int Step() { return sqlite3_step(s_); }
  sqlite3_stmt* Get() const { return s_; }

 private:
  sqlite3_stmt* s_;
};

std::string Timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

// Moves the file (and its journal files, which belong to it) out of the way; never deletes.
// Returns the new path of the main file, or empty when it could not be moved.
fs::path MoveAside(const fs::path& file, std::string& why) {
  const std::string base = file.string() + ".corrupt-" + Timestamp();
  fs::path target = base;
  std::error_code ec;
  for (int n = 2; fs::exists(target, ec) || fs::exists(target.string() + "-wal", ec); ++n)
    target = base + "-" + std::to_string(n);
  fs::rename(file, target, ec);
  if (ec) {
    why = ec.message();
    return {};
  }
  // SQLite finds a journal by its name next to the file, so "<target>-wal" still pairs with it.
  for (const char* side : {"-wal", "-shm"}) {
    const fs::path from = file.string() + side;
    if (fs::exists(from, ec)) fs::rename(from, target.string() + side, ec);
  }
  return target;
}

}  // namespace

// The file's format number, read through a read-only connection so that nothing is written (a
// read-write connection would fold the journal into the file when it closes). 0 when unreadable.
long long FormatVersion(const fs::path& file) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return 0;
  sqlite3* db = nullptr;
  long long version = 0;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(db, 2000);
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
      version = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
  }
  sqlite3_close(db);
  return version;
}

struct SqliteStore::Db {
  sqlite3* db = nullptr;
  sqlite3_stmt* get = nullptr;
  sqlite3_stmt* has = nullptr;
  sqlite3_stmt* setInt = nullptr;
  sqlite3_stmt* setText = nullptr;
  sqlite3_stmt* del = nullptr;
  sqlite3_stmt* delAll = nullptr;
  sqlite3_stmt* format = nullptr;
  // A failing disk fails every write; one line when it starts is enough.
  mutable bool failing = false;

  Db() = default;
  Db(const Db&) = delete;
  Db& operator=(const Db&) = delete;
  ~Db() {
    for (sqlite3_stmt* s : {get, has, setInt, setText, del, delAll, format}) sqlite3_finalize(s);
    sqlite3_close(db);
  }

  const char* Message() const { return db ? sqlite3_errmsg(db) : "out of memory"; }

  OpenResult Classify(int rc, std::string& why) const {
    why = Message();
    return IsDamage(rc) ? OpenResult::NotAStore : OpenResult::Failed;
  }

  // Runs a statement to its end; `firstText` receives the first column of the first row.
  int Run(const char* sql, std::string* firstText = nullptr) {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    if (rc != SQLITE_OK) return rc;
    bool first = true;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
      if (first && firstText) {
        const auto* t = sqlite3_column_text(s, 0);
        *firstText = t ? reinterpret_cast<const char*>(t) : "";
      }
      first = false;
    }
    sqlite3_finalize(s);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

  OpenResult Open(const std::string& path, std::string& why) {
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) {
      why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
      return OpenResult::Failed;
    }
    sqlite3_extended_result_codes(db, 1);
    // Another copy of the game may hold the file for a moment; that is not damage.
    sqlite3_busy_timeout(db, 2000);

    // The store is small: reading all of it now finds a damaged file at start-up, not mid-race.
    std::string check;
    if ((rc = Run("PRAGMA quick_check", &check)) != SQLITE_OK) return Classify(rc, why);
    if (check != "ok") {
      why = "integrity check: " + check;
      return OpenResult::NotAStore;
    }
    std::string mode;
    if ((rc = Run("PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK) return Classify(rc, why);
    if (mode != "wal" && path != ":memory:")
      Log::Warning("saved state: " + path + " runs without a write-ahead journal (" + mode + ")");
    if ((rc = Run("PRAGMA synchronous=NORMAL")) != SQLITE_OK) return Classify(rc, why);
    if ((rc = Run(kJournalLimit)) != SQLITE_OK) return Classify(rc, why);
    sqlite3_wal_autocheckpoint(db, kAutoCheckpointPages);
    if ((rc = Run(kSchema)) != SQLITE_OK) return Classify(rc, why);

    const std::pair<const char*, sqlite3_stmt**> statements[] = {{kGet, &get},         {kHas, &has},
                                                                 {kSetInt, &setInt},   {kSetText, &setText},
                                                                 {kDelete, &del},      {kDeleteAll, &delAll},
                                                                 {kFormat, &format}};
    for (const auto& [sql, out] : statements) {
      rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr);
      if (rc != SQLITE_OK) {
        // A saved_state table with other columns: some other file, not one of ours.
        why = Message();
        return (rc & 0xff) == SQLITE_ERROR || IsDamage(rc) ? OpenResult::NotAStore : OpenResult::Failed;
      }
    }
    if ((rc = StepOnce(format)) != SQLITE_DONE) return Classify(rc, why);
    return OpenResult::Ok;
  }

  static int StepOnce(sqlite3_stmt* s) {
    const int rc = sqlite3_step(s);
    sqlite3_reset(s);
    return rc;
  }

  void Report(const char* what, std::string_view key, int rc) const {
    if (rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW) {
      failing = false;
      return;
    }
    if (failing) return;
    failing = true;
    Log::Error(std::string("saved state: ") + what + " \"" + std::string(key) + "\" failed: " + Message());
  }
};

SqliteStore::SqliteStore(fs::path path, bool lockFolder) : path_(std::move(path)) {
  if (lockFolder) {
    std::error_code ec;
    if (path_.has_parent_path()) fs::create_directories(path_.parent_path(), ec);
    const fs::path lock = path_.parent_path() / "save.lock";
    lockFd_ = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // flock, not fcntl: the lock belongs to this open file, so a second store in the same process
    // is refused as a second process is, and the system drops it when the process dies.
    if (lockFd_ >= 0 && ::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
      if (errno == EWOULDBLOCK) inUse_ = true;
      ::close(lockFd_);
      lockFd_ = -1;
    }
    // A folder where no lock file can be made is one where no store can be kept either; Open()
    // finds that out and says so.
  }
  Open();
}

SqliteStore::~SqliteStore() {
  db_.reset();  // the file is closed before another copy may take the lock
  if (lockFd_ >= 0) ::close(lockFd_);
}

std::string SqliteStore::Notice() const {
  if (inUse_) return "Another copy of the game is using this save: progress made now will not be kept.";
  if (newerFormat_) return "This save is from a newer version of the game: it is left as it is, and progress made now will not be kept.";
  if (!persistent_) return "The save cannot be written: progress made now will not be kept.";
  return {};
}

fs::path SqliteStore::DefaultPath() {
  fs::path base;
  // The XDG rules say a relative value is to be ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute()) {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
      const passwd* pw = getpwuid(getuid());
      home = pw ? pw->pw_dir : nullptr;
    }
    base = home ? fs::path(home) / ".local" / "share" : fs::path(".local") / "share";
  }
  return base / "inkrace" / "save.db";
}

void SqliteStore::Open() {
  std::error_code ec;
  if (path_.has_parent_path()) fs::create_directories(path_.parent_path(), ec);

  std::string why;
  auto db = std::make_unique<Db>();
  OpenResult result = OpenResult::Failed;
  if (inUse_) {
    why = "another copy of the game holds " + (path_.parent_path() / "save.lock").string();
  } else if (ec) {
    why = "cannot create its folder: " + ec.message();
  } else if (const long long version = FormatVersion(path_); version > kFormatVersion) {
    // Before the first write (even choosing the journal mode is one): a newer game's file stays as it is.
    newerFormat_ = true;
    why = "its format " + std::to_string(version) + " is newer than this game's " + std::to_string(kFormatVersion) +
          "; the file is left untouched";
  } else {
    result = db->Open(path_.string(), why);
  }

  if (result == OpenResult::NotAStore) {
    db.reset();  // the connection lets go of the file before it moves
    std::string moveError;
    movedAside_ = MoveAside(path_, moveError);
    if (movedAside_.empty()) {
      why += "; could not move it aside: " + moveError;
      result = OpenResult::Failed;
    } else {
      Log::Error("saved state: " + path_.string() + " is not a readable store (" + why + "); moved it to " +
                 movedAside_.string() + " and started a fresh store");
      db = std::make_unique<Db>();
      result = db->Open(path_.string(), why);
    }
  }

  persistent_ = result == OpenResult::Ok;
  if (!persistent_) {
    // A save in use or from a newer game is no fault of this store: its owner says so, in its own
    // words (Notice()), and one line is enough.
    if (!inUse_ && !newerFormat_)
      Log::Error("saved state: cannot use " + path_.string() + " (" + why + "); progress made in this run will not be kept");
    db = std::make_unique<Db>();
    [[maybe_unused]] const OpenResult memory = db->Open(":memory:", why);
    assert(memory == OpenResult::Ok && "an in-memory SQLite database always opens");
  }
  db_ = std::move(db);
}

int SqliteStore::GetInt(std::string_view key) const {
  Use q(db_->get, key);
  const int rc = q.Step();
  db_->Report("reading", key, rc);
  if (rc != SQLITE_ROW || sqlite3_column_int(q.Get(), 0) != kTypeInt) return 0;
  // Only this store writes the file, but clamp anyway rather than wrap a value edited by hand.
  const sqlite3_int64 v = sqlite3_column_int64(q.Get(), 1);
  return static_cast<int>(std::clamp<sqlite3_int64>(v, INT_MIN, INT_MAX));
}

void SqliteStore::SetInt(std::string_view key, int value) {
  Use q(db_->setInt, key);
  q.Int(2, value);
  db_->Report("writing", key, q.Step());
}

std::string SqliteStore::GetText(std::string_view key) const {
  Use q(db_->get, key);
  const int rc = q.Step();
  db_->Report("reading", key, rc);
  if (rc != SQLITE_ROW || sqlite3_column_int(q.Get(), 0) != kTypeText) return {};
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(q.Get(), 2));
  const int bytes = sqlite3_column_bytes(q.Get(), 2);
  return text ? std::string(text, static_cast<size_t>(bytes)) : std::string();
}

void SqliteStore::SetText(std::string_view key, std::string_view value) {
  Use q(db_->setText, key);
  q.Text(2, value);
  db_->Report("writing", key, q.Step());
}

bool SqliteStore::HasKey(std::string_view key) const {
  Use q(db_->has, key);
  const int rc = q.Step();
  db_->Report("reading", key, rc);
  return rc == SQLITE_ROW;
}

void SqliteStore::DeleteKey(std::string_view key) {
  Use q(db_->del, key);
  db_->Report("deleting", key, q.Step());
}

void SqliteStore::DeleteAll() { db_->Report("deleting", "every key", Db::StepOnce(db_->delAll)); }

void SqliteStore::Checkpoint() {
  // Passive: folds what it can and never waits, should another copy of the game be reading.
  const int rc = sqlite3_wal_checkpoint_v2(db_->db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY) {
    Log::Warning("saved state: checkpoint of " + path_.string() + " failed: " + db_->Message());
    return;
  }
  // The first commit after a checkpoint starts the journal over and syncs its header, hundreds of
  // microseconds; a commit here pays for that now instead of the race's first write.
  db_->Report("writing", "the format number", Db::StepOnce(db_->format));
}

}  // namespace engine
