/*
 * Checks that resources are read and written by name under one root folder, that names leading out
 * of it are refused, and that failures come back as text. The fixture builds a small tree on disk,
 * points a Content at it and removes it afterwards. The JsonText tests need no disk: they hand
 * strings straight to ParseJsonText and look at its flag, its output and its message.
 */
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/resources/content.h"
#include "engine/resources/json_text.h"

namespace {

namespace fs = std::filesystem;

class ContentRoot : public ::testing::Test {
 protected:
  // The process id keeps test processes running at the same time out of each other's folders.
  // root_ has to be declared before content_, because members are initialised in declaration order
  // and content_ is built from root_.
  ContentRoot() : root_(fs::temp_directory_path() / ("inkrace-content-" + std::to_string(::getpid()))), content_(root_) {
    fs::remove_all(root_);
    fs::create_directories(root_ / "strokes");
    std::ofstream(root_ / "strokes" / "good.json") << R"({"points": [[1, 2], [3, 4]]})";
    std::ofstream(root_ / "strokes" / "bad.json") << "{\"points\": [[1, 2], }";
    // concat adds to the last path component without a separator, so with process id 42 this file
    // is inkrace-content-42-secret, beside the root and not in it.
    std::ofstream(fs::path(root_).concat("-secret")) << "outside";
  }
  ~ContentRoot() override {
    // The error_code overloads keep a failed removal from throwing, which would end the program
    // from inside a destructor.
    std::error_code ec;
    fs::remove_all(root_, ec);
    fs::remove(fs::path(root_).concat("-secret"), ec);
  }
  fs::path root_;
  engine::Content content_;
};

TEST_F(ContentRoot, ReadsTextAndJsonByName) {
  EXPECT_TRUE(content_.Exists("strokes/good.json"));
  auto json = content_.ReadJson("strokes/good.json");
  ASSERT_TRUE(json) << json.error;
  EXPECT_EQ((*json)["points"][1][0], 3);
  auto text = content_.ReadText("strokes/good.json");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->front(), '{');
}

TEST_F(ContentRoot, RefusesNamesThatLeaveTheRoot) {
  // This file exists, so a refusal can't be mistaken for a missing file. Its full path also begins
  // with the root's own text, so a check that compared bare string prefixes would let it through.
  const std::string outside = "../" + root_.filename().string() + "-secret";
  for (const std::string& name :
       {outside, std::string("strokes/../../x"), std::string("/etc/passwd"), std::string(""), std::string("..")}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(content_.PathOf(name).has_value());
    EXPECT_FALSE(content_.Exists(name));
    auto r = content_.ReadText(name);
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find("\"" + name + "\""), std::string::npos) << r.error;
    EXPECT_FALSE(content_.WriteText(name, "x").empty());
  }
  EXPECT_FALSE(fs::exists(root_.parent_path() / "x"));
}

TEST_F(ContentRoot, ErrorsNameTheResourceAndTheFault) {
  auto missing = content_.ReadJson("strokes/none.json");
  EXPECT_FALSE(missing);
  EXPECT_NE(missing.error.find("\"strokes/none.json\""), std::string::npos) << missing.error;
  EXPECT_NE(missing.error.find("not found"), std::string::npos) << missing.error;

  auto bad = content_.ReadJson("strokes/bad.json");
  EXPECT_FALSE(bad);
  EXPECT_NE(bad.error.find("\"strokes/bad.json\""), std::string::npos) << bad.error;
  EXPECT_NE(bad.error.find("bad JSON at byte"), std::string::npos) << bad.error;

  // A folder is not a resource.
  auto folder = content_.ReadText("strokes");
  EXPECT_FALSE(folder);
  EXPECT_NE(folder.error.find("\"strokes\""), std::string::npos) << folder.error;
}

TEST_F(ContentRoot, WritesCompactJsonThatReadsBack) {
  const nlohmann::json record = {{"name", "Player1"}, {"points", {{0.5, -1}, {2, 3}}}};
  const std::string compact = engine::Content::ToCompactJson(record);
  EXPECT_EQ(compact.find(' '), std::string::npos);
  EXPECT_EQ(content_.WriteText("saved/new/7.json", compact), "");  // folders made on the way
  auto back = content_.ReadJson("saved/new/7.json");
  ASSERT_TRUE(back) << back.error;
  EXPECT_EQ(*back, record);
  EXPECT_FALSE(fs::exists(root_ / "saved/new/7.json.tmp"));
}

}  // namespace

// Every fault of a JSON text comes back as one message naming where it is; nothing throws.
TEST(JsonText, FaultsNameTheFieldAndNothingEscapes) {
  // Byte positions count from 1: in {"a":[1,2,}} the stray brace is byte 11, and two elements are
  // complete by then, so the fault is placed at a[2].
  struct Case {
    std::string text;
    const char* fault;
  } cases[] = {
      {R"({"pieces":[{"nodes":[[0,0],[1e400,2]]}]})", "field \"pieces[0].nodes[1][0]\": number out of range (1e400)"},
      {R"({"start":{"x":-1e309}})", "field \"start.x\": number out of range (-1e309)"},
      {"1e999", "value: number out of range"},
      {R"({"a":[1,2,}})", "bad JSON at byte 11 (field \"a[2]\")"},
      {R"({"a":1)", "bad JSON at byte"},
      {std::string(200, '[') + std::string(200, ']'), "nested deeper than 64 levels"},
      {std::string(engine::kMaxJsonBytes + 1, ' '), "larger than 16 MiB"},
  };
  for (const Case& c : cases) {
    nlohmann::json out;
    std::string error;
    // Starts as true so that a call that throws before assigning also fails the next check.
    bool ok = true;
    EXPECT_NO_THROW(ok = engine::ParseJsonText(c.text, out, error));
    EXPECT_FALSE(ok) << c.fault;
    EXPECT_NE(error.find(c.fault), std::string::npos) << error;
  }
}

TEST(JsonText, ReadsWhatTheLibraryReads) {
  const char* text = R"({"b":[1,-2,3.5,true,null,"x",{"c":[]}],"a":{"k":1,"k":2},"u":18446744073709551615})";
  nlohmann::json out;
  std::string error;
  ASSERT_TRUE(engine::ParseJsonText(text, out, error)) << error;
  EXPECT_EQ(out, nlohmann::json::parse(text));
  EXPECT_EQ(out["a"]["k"], 2);  // a repeated key keeps its last value
}
