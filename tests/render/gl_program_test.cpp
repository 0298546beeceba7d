// Linked programs kept between starts as the driver's binaries: a program built once is loaded,
// not compiled, and draws the same; a kept file the driver cannot take (cut short, spoilt, made
// from other sources) is compiled again and replaced. Opens a hidden GL context through SDL's
// offscreen driver (Mesa's software rasteriser).
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "engine/platform/window.h"
#include "engine/render/gl_program.h"
#include "support/offscreen_gl.h"

namespace {

namespace fs = std::filesystem;

// The whole viewport in one triangle, filled with uColor.
const char* kVertex = R"(
void main() {
  vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
  gl_Position = vec4(p, 0.0, 1.0);
}
)";
const char* kFragment = R"(
uniform vec4 uColor;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = uColor; }
)";
const char* kOtherFragment = R"(
uniform vec4 uColor;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = uColor.bgra; }
)";

class ProgramCache : public testing::Test {
 protected:
  void SetUp() override {
    const std::string err = testing_support::OpenOffscreenSoftwareWindow(window_, "program cache", 8, 8);
    ASSERT_EQ(err, "") << "no GL context through SDL's offscreen driver";
    dir_ = fs::path(testing::TempDir()) / ("programs-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    engine::GlProgram::SetCacheDirectory(dir_);
    glGenVertexArrays(1, &vao_);
  }
  void TearDown() override {
    engine::GlProgram::SetCacheDirectory({});
    glDeleteVertexArrays(1, &vao_);
    fs::remove_all(dir_);
  }

  bool Build(engine::GlProgram& p, const char* fragment = kFragment) {
    return p.Build("fill", kVertex, fragment, window_.IsEs());
  }

  // The pixel `p` fills the window with at uColor = (0.2, 0.6, 1, 1).
  std::array<unsigned char, 4> Fill(const engine::GlProgram& p) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, 8, 8);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    p.Use();
    glUniform4f(p.Uniform("uColor"), 0.2f, 0.6f, 1, 1);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    std::array<unsigned char, 4> px{};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(4, 4, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return px;
  }

  std::vector<fs::path> Kept() const {
    std::vector<fs::path> files;
    if (fs::exists(dir_))
      for (const auto& e : fs::directory_iterator(dir_)) files.push_back(e.path());
    return files;
  }

  engine::Window window_;
  fs::path dir_;
  GLuint vao_ = 0;
};

constexpr std::array<unsigned char, 4> kFilled = {51, 153, 255, 255};

TEST_F(ProgramCache, AProgramBuiltOnceIsLoadedAfterAndDrawsTheSame) {
  engine::GlProgram first;
  ASSERT_TRUE(Build(first));
  EXPECT_FALSE(first.Loaded());
  ASSERT_EQ(Kept().size(), 1u);
  EXPECT_EQ(Fill(first), kFilled);

  engine::GlProgram again;
  ASSERT_TRUE(Build(again));
  EXPECT_TRUE(again.Loaded());
  EXPECT_EQ(Fill(again), kFilled);

  // Other sources are compiled, and kept beside the first.
  engine::GlProgram other;
  ASSERT_TRUE(Build(other, kOtherFragment));
  EXPECT_FALSE(other.Loaded());
  EXPECT_EQ(Kept().size(), 2u);
  EXPECT_EQ(Fill(other), (std::array<unsigned char, 4>{255, 153, 51, 255}));

  // Without a directory nothing is kept or loaded.
  engine::GlProgram::SetCacheDirectory({});
  engine::GlProgram plain;
  ASSERT_TRUE(Build(plain));
  EXPECT_FALSE(plain.Loaded());
}

TEST_F(ProgramCache, AKeptFileTheDriverCannotTakeIsCompiledAgainAndReplaced) {
  const struct {
    const char* what;
    std::function<void(std::string&)> spoil;
  } cases[] = {
      {"cut short", [](std::string& b) { b.resize(b.size() / 2); }},
      {"empty", [](std::string& b) { b.clear(); }},
      {"its binary spoilt", [](std::string& b) {
         for (size_t i = b.size() - 64; i < b.size(); ++i) b[i] = static_cast<char>(0xA5);
       }},
      {"made from other sources", [](std::string& b) { b[b.find("fragColor = uColor")] = 'F'; }},
  };
  for (const auto& c : cases) {
    fs::remove_all(dir_);
    {
      engine::GlProgram made;
      ASSERT_TRUE(Build(made)) << c.what;
    }
    ASSERT_EQ(Kept().size(), 1u) << c.what;
    const fs::path file = Kept()[0];
    std::string bytes;
    {
      std::ifstream in(file, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    c.spoil(bytes);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;

    engine::GlProgram rebuilt;
    ASSERT_TRUE(Build(rebuilt)) << c.what;
    EXPECT_FALSE(rebuilt.Loaded()) << c.what;
    EXPECT_EQ(Fill(rebuilt), kFilled) << c.what;
    engine::GlProgram next;
    ASSERT_TRUE(Build(next)) << c.what;
    EXPECT_TRUE(next.Loaded()) << c.what << ": the file is made again";
  }
}

}  // namespace
