#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/store/memory_store.h"
#include "engine/store/sqlite_store.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards.
class TempDir {
 public:
  TempDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("inkrace-") + info->test_suite_name() + "-" + info->name() + "-" +
                       std::to_string(::getpid());
    for (char& c : name)
      if (c == '/') c = '_';
    path_ = fs::temp_directory_path() / name;
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<fs::path> CorruptCopies(const fs::path& dir) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string n = e.path().filename().string();
    if (n.rfind("save.db.corrupt-", 0) == 0 && n.find("-wal") == std::string::npos &&
        n.find("-shm") == std::string::npos)
      out.push_back(e.path());
  }
  return out;
}

struct MemoryMaker {
  std::unique_ptr<engine::Store> Make(const fs::path&) { return std::make_unique<engine::MemoryStore>(); }
};
struct SqliteMaker {
  std::unique_ptr<engine::Store> Make(const fs::path& dir) {
    return std::make_unique<engine::SqliteStore>(dir / "save.db");
  }
};

template <class Maker>
class StoreSemantics : public ::testing::Test {
 protected:
  StoreSemantics() : store_(Maker().Make(dir_.Path())) {}
  TempDir dir_;
  std::unique_ptr<engine::Store> store_;
};

using Makers = ::testing::Types<MemoryMaker, SqliteMaker>;
class MakerNames {
 public:
  template <class T>
  static std::string GetName(int) {
    return std::is_same_v<T, MemoryMaker> ? "Memory" : "Sqlite";
  }
};
TYPED_TEST_SUITE(StoreSemantics, Makers, MakerNames);

TYPED_TEST(StoreSemantics, AbsentReadsZeroAndHasKeyTellsItFromAStoredZero) {
  engine::Store& s = *this->store_;
  EXPECT_EQ(s.GetInt("level"), 0);
  EXPECT_FALSE(s.HasKey("level"));
  EXPECT_EQ(s.GetText("name"), "");

  s.SetInt("learn", 0);
  EXPECT_TRUE(s.HasKey("learn"));
  EXPECT_EQ(s.GetInt("learn"), 0);

  s.SetInt("money", 1250);
  s.SetInt("money", -3);  // overwrite, negative values kept
  EXPECT_EQ(s.GetInt("money"), -3);
  s.SetInt("big", 2147483647);
  EXPECT_EQ(s.GetInt("big"), 2147483647);

  s.DeleteKey("learn");
  EXPECT_FALSE(s.HasKey("learn"));
  EXPECT_EQ(s.GetInt("money"), -3);
}

TYPED_TEST(StoreSemantics, TextAndIntegerKeepTheirTypes) {
  engine::Store& s = *this->store_;
  s.SetText("name", "Player4711");
  EXPECT_EQ(s.GetText("name"), "Player4711");
  EXPECT_EQ(s.GetInt("name"), 0);  // a text is not an integer

  s.SetInt("name", 7);  // a write replaces the value and its type
  EXPECT_EQ(s.GetInt("name"), 7);
  EXPECT_EQ(s.GetText("name"), "");

  s.SetText("empty", "");
  EXPECT_TRUE(s.HasKey("empty"));
  EXPECT_EQ(s.GetText("empty"), "");

  // Keys and texts are data, whatever they hold.
  const std::string odd = "it's \"quoted\"; DROP TABLE saved_state; --";
  s.SetText(odd, "Zoë ✓");
  EXPECT_EQ(s.GetText(odd), "Zoë ✓");
  s.SetInt("", 5);
  EXPECT_EQ(s.GetInt(""), 5);
  EXPECT_EQ(s.GetText("name"), "");
  EXPECT_EQ(s.GetInt("name"), 7);
}

TYPED_TEST(StoreSemantics, DeleteAllEmptiesTheStore) {
  engine::Store& s = *this->store_;
  s.SetText("name", "x");
  s.SetInt("level", 4);
  s.SetInt("0", 1);
  s.DeleteAll();
  for (const char* k : {"name", "level", "0"}) EXPECT_FALSE(s.HasKey(k)) << k;
  EXPECT_EQ(s.GetInt("level"), 0);
  s.SetInt("level", 1);  // still usable afterwards
  EXPECT_EQ(s.GetInt("level"), 1);
}

TEST(SqliteStore, ValuesSurviveAReopenAndACheckpoint) {
  TempDir dir;
  const fs::path file = dir.Path() / "nested" / "inkrace" / "save.db";  // folders are created
  {
    engine::SqliteStore s(file);
    EXPECT_TRUE(s.Persistent());
    s.SetText("name", "Player253");
    s.SetInt("fakelevel", 6);
    s.SetInt("gone", 1);
    s.DeleteKey("gone");
    s.Checkpoint();
    s.SetInt("money", 90);  // after the checkpoint: only in the journal until close
  }
  engine::SqliteStore s(file);
  EXPECT_TRUE(s.MovedAside().empty());
  EXPECT_EQ(s.GetText("name"), "Player253");
  EXPECT_EQ(s.GetInt("fakelevel"), 6);
  EXPECT_EQ(s.GetInt("money"), 90);
  EXPECT_FALSE(s.HasKey("gone"));
}

TEST(SqliteStore, WritesAreCommittedAtOnceForAnotherReader) {
  TempDir dir;
  const fs::path file = dir.Path() / "save.db";
  engine::SqliteStore writer(file);
  writer.SetInt("keys", 2);
  // A second connection sees the write without any flush or close.
  engine::SqliteStore reader(file);
  EXPECT_EQ(reader.GetInt("keys"), 2);
  EXPECT_TRUE(fs::exists(dir.Path() / "save.db-wal"));
}

TEST(SqliteStore, AnUnreadableFileIsMovedAsideUntouchedAndAFreshStoreStarts) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  // A valid header over a torn body: the first page of a real store, then garbage.
  std::string torn;
  {
    TempDir dir;
    {
      engine::SqliteStore s(dir.Path() / "save.db");
      const std::string filler(200, 'x');
      for (int i = 0; i < 400; ++i) s.SetText(std::to_string(i), filler);
    }
    torn = ReadFile(dir.Path() / "save.db");
    ASSERT_GT(torn.size(), 8192u);
    for (size_t i = 4096; i < torn.size(); ++i) torn[i] = static_cast<char>(i * 31);
  }
  const std::vector<Case> cases = {
      {"text", "this is not a saved state, just text\n"},
      {"torn", torn},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const fs::path file = dir.Path() / "save.db";
    { std::ofstream(file, std::ios::binary) << c.bytes; }

    engine::LogCapture log;
    {
      engine::SqliteStore s(file);
      EXPECT_TRUE(s.Persistent());
      ASSERT_FALSE(s.MovedAside().empty());
      EXPECT_EQ(s.GetInt("level"), 0);
      s.SetInt("level", 3);
    }
    const auto copies = CorruptCopies(dir.Path());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadFile(copies[0]), c.bytes);  // kept byte for byte
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("not a readable store"), std::string::npos) << log.Lines()[0];
    EXPECT_NE(log.Lines()[0].find(copies[0].string()), std::string::npos) << log.Lines()[0];

    engine::SqliteStore again(file);  // the fresh store is a good one
    EXPECT_TRUE(again.MovedAside().empty());
    EXPECT_EQ(again.GetInt("level"), 3);
  }
}

TEST(SqliteStore, AStoreThatCannotBeOpenedKeepsWorkingInMemory) {
  TempDir dir;
  const fs::path file = dir.Path() / "save.db";
  fs::create_directories(file);  // a folder where the file should be
  engine::LogCapture log;
  engine::SqliteStore s(file);
  EXPECT_FALSE(s.Persistent());
  EXPECT_TRUE(s.MovedAside().empty());  // nothing of the player's was touched
  EXPECT_TRUE(fs::is_directory(file));
  EXPECT_TRUE(log.Contains("will not be kept"));
  s.SetInt("money", 5);
  EXPECT_EQ(s.GetInt("money"), 5);
}

TEST(SqliteStore, DefaultPathFollowsXdgDataHome) {
  struct Env {
    const char* name;
    std::string old;
    bool had;
    explicit Env(const char* n) : name(n), had(std::getenv(n) != nullptr) {
      if (had) old = std::getenv(n);
    }
    ~Env() {
      if (had) ::setenv(name, old.c_str(), 1);
      else ::unsetenv(name);
    }
  } xdg("XDG_DATA_HOME"), home("HOME");

  ::setenv("HOME", "/home/racer", 1);
  ::setenv("XDG_DATA_HOME", "/data/xdg", 1);
  EXPECT_EQ(engine::SqliteStore::DefaultPath(), fs::path("/data/xdg/inkrace/save.db"));
  ::unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(engine::SqliteStore::DefaultPath(), fs::path("/home/racer/.local/share/inkrace/save.db"));
  ::setenv("XDG_DATA_HOME", "relative/dir", 1);  // ignored, as the XDG rules say
  EXPECT_EQ(engine::SqliteStore::DefaultPath(), fs::path("/home/racer/.local/share/inkrace/save.db"));
}

}  // namespace

namespace {

// A save written by a newer game: no byte of it (nor of its journal) changes, and the store says so.
TEST(SqliteStore, ANewerFormatIsLeftUntouchedAndNotKept) {
  TempDir dir;
  const fs::path file = dir.Path() / "save.db";
  {
    engine::SqliteStore s(file);
    s.SetInt("money", 40);
  }
  {
    // What a newer build would stamp.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    const std::string sql = "PRAGMA user_version = " + std::to_string(engine::SqliteStore::kFormatVersion + 1);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  }
  const std::string before = ReadFile(file);
  {
    engine::SqliteStore s(file, /*lockFolder=*/true);
    EXPECT_TRUE(s.NewerFormat());
    EXPECT_FALSE(s.Persistent());
    EXPECT_NE(s.Notice().find("newer version"), std::string::npos) << s.Notice();
    s.SetInt("money", 41);
    s.Checkpoint();
    EXPECT_EQ(s.GetInt("money"), 41);  // the run goes on, in memory
  }
  EXPECT_EQ(ReadFile(file), before);
  // Reading a journalled file may leave an empty journal beside it; nothing is ever written to it.
  std::error_code ec;
  EXPECT_EQ(fs::exists(dir.Path() / "save.db-wal") ? fs::file_size(dir.Path() / "save.db-wal", ec) : 0u, 0u);
  EXPECT_TRUE(CorruptCopies(dir.Path()).empty());
}

// Two processes on one save folder: while one holds the store the other is refused, and no
// increment made through a store that got the lock is ever lost, however the two interleave.
TEST(SqliteStore, TwoProcessesOnOneSaveNeverLoseAnIncrement) {
  TempDir dir;
  const fs::path file = dir.Path() / "save.db";
  {
    engine::SqliteStore holder(file, true);
    ASSERT_TRUE(holder.Persistent());
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      engine::LogCapture log;
      engine::SqliteStore second(file, true);
      second.SetInt("money", 999);  // in memory only
      _exit(second.InUse() && !second.Persistent() && second.Notice().find("Another copy") != std::string::npos &&
                    log.Lines().empty()
                ? 0
                : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the second copy was not refused";
    EXPECT_EQ(holder.GetInt("money"), 0);
  }

  // Each process opens the save, adds 1 to the wallet as the game does (read, add, write) and
  // closes it, until it has done so kIncrements times; a refused open adds nothing and it tries
  // again a moment later. Both run at once, so their opens interleave every which way.
  constexpr int kIncrements = 60;
  int refused[2] = {0, 0};
  int pipes[2][2];
  pid_t kids[2];
  for (int k = 0; k < 2; ++k) {
    ASSERT_EQ(pipe(pipes[k]), 0);
    kids[k] = fork();
    ASSERT_GE(kids[k], 0);
    if (kids[k] == 0) {
      engine::LogCapture quiet;
      int done = 0, misses = 0;
      for (int attempt = 0; done < kIncrements && attempt < 200000; ++attempt) {
        engine::SqliteStore s(file, true);
        if (!s.Persistent()) {
          ++misses;
          usleep(100);
          continue;
        }
        s.SetInt("money", s.GetInt("money") + 1);
        ++done;
      }
      const int report[2] = {done, misses};
      _exit(write(pipes[k][1], report, sizeof report) == static_cast<ssize_t>(sizeof report) ? 0 : 1);
    }
  }
  int total = 0;
  for (int k = 0; k < 2; ++k) {
    int report[2] = {0, 0};
    ASSERT_EQ(read(pipes[k][0], report, sizeof report), static_cast<ssize_t>(sizeof report));
    waitpid(kids[k], nullptr, 0);
    EXPECT_EQ(report[0], kIncrements) << "process " << k;
    refused[k] = report[1];
    total += report[0];
  }
  engine::SqliteStore s(file, true);
  EXPECT_EQ(s.GetInt("money"), total);
  EXPECT_GT(refused[0] + refused[1], 0) << "the two never met; the test proved nothing";
}

}  // namespace
