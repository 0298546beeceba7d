// Record files beside the save and the scratch store: what the game's best times, ghosts and
// level-select races rely on.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/resources/content.h"
#include "engine/store/memory_store.h"
#include "engine/store/record_files.h"
#include "engine/store/scratch_store.h"

namespace {

namespace fs = std::filesystem;

// Gives a test its own directory and deletes it with its contents when the object goes out of
// scope. mkdtemp rewrites the trailing XXXXXX in place, so the pattern has to be a writable
// string. The error_code overload of remove_all keeps a failed cleanup from throwing out of the
// destructor.
struct Folder {
  Folder() {
    std::string pattern = (fs::temp_directory_path() / "inkrace-records-XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  fs::path path;
};

TEST(RecordFiles, OnlyPlainRelativeNamesAreAllowed) {
  for (const char* ok : {"best_times.json", "ghosts/level1.ghost", "a-b.c_d"}) EXPECT_TRUE(engine::RecordFiles::AllowedName(ok)) << ok;
  // Refused here are the empty name, an absolute path, parent steps at the start and in the
  // middle, empty segments, a dot segment, and a space, a backslash and non-ASCII bytes.
  for (const char* bad : {"", "/etc/passwd", "../save.db", "ghosts/../../x", "a//b", "a/", "./a", "a b", "a\\b", "\xC3\xA9"})
    EXPECT_FALSE(engine::RecordFiles::AllowedName(bad)) << bad;
}

TEST(RecordFiles, DiskFilesAreReplacedWholeAndNeverLeaveATemporaryBehind) {
  Folder dir;
  engine::DiskRecordFiles files(dir.path);
  EXPECT_FALSE(files.Read("ghosts/level1.ghost"));
  // The length is explicit because the text holds a NUL: 5 + 1 + 5 = 11 bytes, where a bare
  // literal would end after "first". It is also longer than the 6 bytes written next, so a
  // leftover tail would show in the read.
  ASSERT_TRUE(files.Write("ghosts/level1.ghost", std::string("first\0bytes", 11)));
  ASSERT_TRUE(files.Write("ghosts/level1.ghost", "second"));
  EXPECT_EQ(files.Read("ghosts/level1.ghost"), "second");
  EXPECT_FALSE(fs::exists(dir.path / "ghosts/level1.ghost.tmp"));
  // A name that would leave the folder is refused on both sides, with a log line.
  engine::LogCapture log;
  EXPECT_FALSE(files.Write("../outside", "x"));
  EXPECT_FALSE(files.Read("../outside"));
  EXPECT_FALSE(fs::exists(dir.path.parent_path() / "outside"));
  EXPECT_TRUE(log.Contains("not allowed"));
}

TEST(RecordFiles, ADamagedFileIsMovedAsideNotDeleted) {
  Folder dir;
  engine::DiskRecordFiles disk(dir.path);
  engine::MemoryRecordFiles memory;
  // Going through the base interface holds the in-memory files to the same move-aside rule as
  // those on disk.
  for (engine::RecordFiles* files : {static_cast<engine::RecordFiles*>(&disk), static_cast<engine::RecordFiles*>(&memory)}) {
    ASSERT_TRUE(files->Write("best_times.json", "{broken"));
    EXPECT_TRUE(files->MoveAside("best_times.json"));
    EXPECT_FALSE(files->Read("best_times.json"));
    EXPECT_EQ(files->Read("best_times.json.corrupt"), "{broken");
    EXPECT_FALSE(files->MoveAside("best_times.json")) << "nothing left to move";
  }
}

TEST(ScratchStore, ReadsTheSavedStateAndNeverWritesIt) {
  engine::MemoryStore saved;
  saved.SetInt("level", 3);
  saved.SetText("name", "Ada");
  saved.SetInt("money", 10);
  // Snapshot for the last check, which shows that none of the scratch writes and deletes below
  // reached the saved store.
  const engine::MemoryStore::Values before = saved.All();

  engine::ScratchStore scratch(saved);
  EXPECT_EQ(scratch.GetInt("level"), 3);
  EXPECT_EQ(scratch.GetText("name"), "Ada");
  scratch.SetInt("level", 7);
  scratch.SetText("money", "lots");  // a text over an integer of the saved state
  scratch.DeleteKey("name");
  scratch.SetInt("fresh", 1);
  EXPECT_EQ(scratch.GetInt("level"), 7);
  // The scratch text hides the saved integer, so this reads 0 for the wrong type and does not fall
  // through to the saved 10.
  EXPECT_EQ(scratch.GetInt("money"), 0);
  EXPECT_EQ(scratch.GetText("money"), "lots");
  EXPECT_FALSE(scratch.HasKey("name"));
  EXPECT_EQ(scratch.GetText("name"), "");
  EXPECT_TRUE(scratch.HasKey("fresh"));
  // Has to hide the saved keys too, not just drop the scratch writes: otherwise level would read 3
  // again instead of 0.
  scratch.DeleteAll();
  EXPECT_FALSE(scratch.HasKey("level"));
  EXPECT_EQ(scratch.GetInt("level"), 0);
  scratch.SetInt("level", 1);
  EXPECT_EQ(scratch.GetInt("level"), 1);
  EXPECT_EQ(saved.All(), before);
}

TEST(Runtime, AScratchStoreLastsOneSceneAndTheSessionSurvivesReloads) {
  engine::MemoryStore saved;
  engine::Content content(INKRACE_SOURCE_CONTENT);
  engine::Runtime rt({.store = &saved, .content = &content});
  bool scratch = false;
  // Runs on each LoadScene and captures the flag by reference, so flipping the flag takes effect
  // at the next load.
  rt.SetAssembly([&](engine::Scene& scene) {
    if (scratch) scene.GetRuntime().UseScratchStore();
  });
  rt.LoadScene();
  rt.GetStore().SetInt("money", 5);
  EXPECT_EQ(saved.GetInt("money"), 5);

  scratch = true;
  // Set before the reload, so the check at the end covers two scene loads, one of them onto the
  // scratch store.
  rt.GetSession().SetInt("ask", 2);
  rt.LoadScene();
  ASSERT_TRUE(rt.OnScratchStore());
  rt.GetStore().SetInt("money", 99);
  EXPECT_EQ(rt.GetStore().GetInt("money"), 99);
  EXPECT_EQ(saved.GetInt("money"), 5);
  EXPECT_EQ(&rt.GetSavedStore(), &saved);

  scratch = false;
  rt.LoadScene();
  EXPECT_FALSE(rt.OnScratchStore());
  EXPECT_EQ(rt.GetStore().GetInt("money"), 5) << "the scratch writes went with their scene";
  EXPECT_EQ(rt.GetSession().GetInt("ask"), 2);
  EXPECT_FALSE(saved.HasKey("ask")) << "session values are never saved";
}

}  // namespace
