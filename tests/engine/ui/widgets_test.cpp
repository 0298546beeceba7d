/*
 * Exercises the interface widgets from outside, through their public calls. Value rules such as
 * clamping and version counting are tested on widgets built directly, without a scene. Pointer
 * behaviour needs a laid-out canvas, so that test runs frames through UiFixture. The sprite tests
 * write a small content folder to disk, then check name lookup and, through a Runtime assembled
 * around the same folder, the size an image takes from its sprite.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/resources/content.h"
#include "engine/store/memory_store.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/poly_line.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite_library.h"
#include "ui_fixture.h"

namespace {

// With no range given, the slider runs from 0 to 1, so the initial 3 reads back as 1.
TEST(Slider, ValueStaysInsideTheRange) {
  engine::Slider s(engine::SliderDef{.value = 3});
  EXPECT_EQ(s.Value(), 1.0f);
  s.SetValue(-0.5f);
  EXPECT_EQ(s.Value(), 0.0f);
  s.SetValue(0.25f);
  EXPECT_FLOAT_EQ(s.NormalizedValue(), 0.25f);
  s.minValue = 10, s.maxValue = 20;  // a range changed later still clamps what is read back
  EXPECT_EQ(s.Value(), 10.0f);
  // (15 - 10) / (20 - 10) gives 0.5.
  s.SetValue(15);
  EXPECT_FLOAT_EQ(s.NormalizedValue(), 0.5f);
  // Both ends are now 10. An empty range must give 0, not the result of dividing by zero.
  s.maxValue = 10;
  EXPECT_EQ(s.NormalizedValue(), 0.0f);
}

// The slider definition leaves interactable unset, which means off, so the test has to switch it
// on before any press counts.
TEST(Slider, OnlyAnInteractableSliderFollowsThePointer) {
  engine::Slider* slider = nullptr;
  std::vector<float> changes;
  ui_test::UiFixture ui([&](engine::Scene& s, engine::SceneObject& c) {
    auto& o = ui_test::Box(s, c, "bar", {0, 0}, {400, 40});  // window x 170..370
    slider = &o.AddComponent<engine::Slider>(engine::SliderDef{.onValueChanged = [&](float v) { changes.push_back(v); }});
  });
  // This is the middle of the bar and would give 0.5 if the slider were listening.
  ui.Tap({270, 480});
  EXPECT_EQ(slider->Value(), 0.0f);
  slider->interactable = true;
  // The bar is 200 window pixels wide, so (220 - 170) / 200 = 0.25.
  ui.Press({220, 480});
  EXPECT_FLOAT_EQ(slider->Value(), 0.25f);
  // The pointer leaves the bar downwards as well as sideways; the held slider still follows it and
  // stops at its maximum.
  ui.Frame([](engine::Input& in) { in.FeedPointerMove({500, 700}); });  // dragging past the end
  EXPECT_FLOAT_EQ(slider->Value(), 1.0f);
  ui.Release({500, 700});
  // Neither the ignored tap nor the release reports a change, only the press and the drag do.
  EXPECT_EQ(changes, (std::vector<float>{0.25f, 1.0f}));
}

// The version goes up by one for each SetPoints call, including the one that empties the line, and
// a copy starts with the version of its source.
TEST(PolyLine, PointsAreReplacedAsAWhole) {
  engine::PolyLine line(engine::PolyLineDef{.reservePoints = 8});
  const glm::vec2 stroke[] = {{0, 0}, {3, 4}, {6, 0}};
  const uint64_t v0 = line.Version();
  line.SetPoints(stroke);
  ASSERT_EQ(line.PointCount(), 3u);
  EXPECT_EQ(line.Points()[1], glm::vec2(3, 4));
  const glm::vec2* storage = line.Points().data();
  line.SetPoints(std::span<const glm::vec2>(stroke, 1));
  EXPECT_EQ(line.PointCount(), 1u);
  EXPECT_EQ(line.Points().data(), storage) << "strokes within the reserve reuse their storage";
  line.SetPoints({});
  EXPECT_EQ(line.PointCount(), 0u);
  EXPECT_EQ(line.Version(), v0 + 3);
  engine::PolyLine copy(line);
  EXPECT_EQ(copy.Version(), line.Version());
}

TEST(Label, VersionMovesOnlyWhenTheTextChanges) {
  engine::Label label(engine::LabelDef{.text = "3"});
  const uint64_t v = label.Version();
  label.SetText("3");
  EXPECT_EQ(label.Version(), v);
  label.SetText("Draw!");
  EXPECT_EQ(label.Text(), "Draw!");
  EXPECT_GT(label.Version(), v);
}

// Gives each test a fresh content folder with one readable sprite and one broken one. The process
// id in its name keeps test processes running at the same time out of each other's files.
class SpriteContent : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() / ("inkrace_sprites_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root_ / "sprites" / "wheels");
    // Signature and IHDR chunk of a 64 x 32 PNG: all the size reader needs.
    const unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                 0,    0,   0,   64,  0,    0,    0,    32,  8, 6, 0, 0,  0,   0,   0,   0};
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a test reads it.
    std::ofstream(root_ / "sprites" / "wheels" / "w3.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png), sizeof png);
    std::ofstream(root_ / "sprites" / "broken.png") << "not a png";
  }
  void TearDown() override { std::filesystem::remove_all(root_); }
  std::filesystem::path root_;
};

TEST_F(SpriteContent, NamesResolveToBuiltinsOrPngSizes) {
  engine::Content content(root_);
  using engine::SpriteLibrary;
  EXPECT_TRUE(SpriteLibrary::IsKnownBuiltin("builtin/circle"));
  EXPECT_TRUE(SpriteLibrary::IsKnownBuiltin("builtin/flag/0"));
  // Flag numbers stop at 11, and the whole suffix has to be a number, so "1x" fails too.
  EXPECT_FALSE(SpriteLibrary::IsKnownBuiltin("builtin/flag/12"));
  EXPECT_FALSE(SpriteLibrary::IsKnownBuiltin("builtin/flag/1x"));
  EXPECT_FALSE(SpriteLibrary::IsKnownBuiltin("builtin/teapot"));
  EXPECT_EQ(SpriteLibrary::FlagIndex("builtin/flag/11"), 11);

  auto flag = SpriteLibrary::Find(content, "builtin/flag/3");
  ASSERT_TRUE(flag);
  EXPECT_TRUE(flag->builtin);
  EXPECT_EQ(flag->nativeSize, SpriteLibrary::kFlagSize);

  auto wheel = SpriteLibrary::Find(content, "wheels/w3");
  ASSERT_TRUE(wheel);
  EXPECT_FALSE(wheel->builtin);
  EXPECT_EQ(wheel->nativeSize, glm::vec2(64, 32));
  EXPECT_EQ(wheel->file, root_ / "sprites" / "wheels" / "w3.png");

  // Capture starts after the successful lookups, so the four lines counted below belong to the
  // four failures, one each.
  engine::LogCapture log;
  EXPECT_FALSE(SpriteLibrary::Find(content, "broken"));
  EXPECT_FALSE(SpriteLibrary::Find(content, "absent"));
  EXPECT_FALSE(SpriteLibrary::Find(content, "../../etc/passwd"));
  EXPECT_FALSE(SpriteLibrary::Find(content, "builtin/teapot"));
  EXPECT_EQ(log.Lines().size(), 4u);
}

TEST_F(SpriteContent, ImageTakesItsSpritesNativeSize) {
  engine::MemoryStore store;
  engine::Content content(root_);
  engine::Runtime runtime({.store = &store, .content = &content});
  engine::Image* image = nullptr;
  runtime.SetAssembly([&](engine::Scene& s) {
    image = &s.CreateObject("prize").AddComponent<engine::Image>(engine::ImageDef{.sprite = "wheels/w3"});
  });
  runtime.LoadScene();
  image->SetNativeSize();
  // The assembly adds only the Image, yet a RectTransform must be there to receive the size.
  auto* rect = image->Object().GetComponent<engine::RectTransform>();
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->size, glm::vec2(64, 32));

  engine::LogCapture log;
  image->sprite = "absent";
  image->SetNativeSize();
  EXPECT_EQ(rect->size, glm::vec2(64, 32)) << "an unknown sprite leaves the size alone";
  EXPECT_FALSE(log.Lines().empty());
}

}  // namespace
