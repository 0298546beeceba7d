/*
 * Checks keyframe playback on scene objects by running whole frames and reading back the poses.
 * OpenClip builds one clip with position, rotation, active and scale tracks, Chest puts it on a
 * small hierarchy inside a test runtime, and the tests call Play, step the runtime at sixty frames
 * a second and compare transforms with values worked out from the keys. The last test builds its
 * own scene with a camera and follows a looping clip in and out of the culler's count of dozing
 * animations.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/log.h"
#include "engine/fx/animation.h"
#include "engine/fx/animation_culler.h"
#include "engine/fx/camera.h"
#include "support/test_runtime.h"

namespace {

using engine::AnimationClip;
using engine::ClipWrap;
using engine::Keyframe;
using engine::TrackProperty;

// A chest: its lid rises and turns over one second, and a sparkle child switches on halfway.
std::shared_ptr<AnimationClip> OpenClip(ClipWrap wrap = ClipWrap::Once) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = "Open";
  clip->wrap = wrap;
  // Paths start at the object holding the Animation: an empty path is that object itself and
  // "Lid/Sparkle" goes two levels down. "Missing/Part" matches nothing in Chest, so playing this
  // clip also checks that an unresolved track does no harm to the others. An Active track carries
  // its flag in x, 0 for off and 1 for on.
  clip->tracks = {
      {.path = "Lid", .property = TrackProperty::Position, .keys = {{0, {0, 0, 0}}, {1, {0, 2, 0}}}},
      {.path = "Lid", .property = TrackProperty::EulerAngles, .keys = {{0, {0, 0, 0}}, {0.5f, {0, 0, 90}}}},
      {.path = "Lid/Sparkle", .property = TrackProperty::Active, .keys = {{0, {0, 0, 0}}, {0.5f, {1, 0, 0}}}},
      {.path = "", .property = TrackProperty::Scale, .keys = {{0, {1, 1, 1}}, {1, {3, 3, 3}}}},
      {.path = "Missing/Part", .property = TrackProperty::Position, .keys = {{0, {9, 9, 9}}}},
  };
  return clip;
}

// The object names must match the clip's track paths, because that is how the tracks reach the lid
// and the sparkle.
struct Chest {
  explicit Chest(ClipWrap wrap = ClipWrap::Once, bool automatic = false)
      : rt([this, wrap, automatic](engine::Scene& s) {
          root = &s.CreateObject("Chest");
          lid = &s.CreateObject("Lid", root);
          sparkle = &s.CreateObject("Sparkle", lid);
          anim = &root->AddComponent<engine::Animation>(
              engine::AnimationDef{.clips = {OpenClip(wrap)}, .playAutomatically = automatic});
        }) {}
  engine::SceneObject *root = nullptr, *lid = nullptr, *sparkle = nullptr;
  engine::Animation* anim = nullptr;
  // Stays below the pointers: members are initialized in declaration order, and building the
  // runtime runs the callback that fills them in. Declared earlier, it would have its results
  // wiped by their nullptr initializers.
  testing_support::TestRuntime rt;
};

TEST(AnimationTrack, InterpolatesBetweenKeysAndHoldsBeyondThem) {
  const engine::AnimationTrack t{.keys = {{0, {0, 0, 0}}, {1, {10, 0, 0}}, {3, {10, 20, 0}}}};
  struct Case {
    float time;
    glm::vec3 value;
  };
  // The spans between keys are unequal, so time 2 is halfway through the second one: y = 20 * (2 -
  // 1) / (3 - 1) = 10. Times -1 and 5 lie outside the keys and take the nearest key's value.
  const Case cases[] = {{-1, {0, 0, 0}}, {0.25f, {2.5f, 0, 0}}, {1, {10, 0, 0}}, {2, {10, 10, 0}}, {5, {10, 20, 0}}};
  for (const Case& c : cases) {
    const glm::vec3 v = t.Evaluate(c.time);
    EXPECT_NEAR(v.x, c.value.x, 1e-5f) << c.time;
    EXPECT_NEAR(v.y, c.value.y, 1e-5f) << c.time;
  }
  const engine::AnimationTrack flag{.property = TrackProperty::Active, .keys = {{0, {1, 0, 0}}, {1, {0, 0, 0}}}};
  // A blend would give 0.01 here. The earlier key's 1 holds until the next key's time, and that
  // time itself already counts as the new value.
  EXPECT_EQ(flag.Evaluate(0.99f).x, 1.0f) << "the active flag steps, it does not blend";
  EXPECT_EQ(flag.Evaluate(1.0f).x, 0.0f);
}

TEST(Animation, PlaysMidKeysThenHoldsTheEndOfAOnceClip) {
  Chest c;
  EXPECT_FLOAT_EQ(c.anim->Find()->Length(), 1.0f);
  ASSERT_TRUE(c.anim->Play("Open"));
  EXPECT_FALSE(c.sparkle->ActiveSelf()) << "Play poses the start at once";
  c.rt.Run(15);  // 0.25 s
  // A quarter of the way to 2 is 0.5. The turn ends at 0.5 s, so it is already halfway to 90
  // degrees, and the scale is 1 + 2 * 0.25 = 1.5.
  EXPECT_NEAR(c.lid->LocalPosition().y, 0.5f, 1e-4f);
  EXPECT_NEAR(c.lid->LocalEulerAngles().z, 45.0f, 1e-2f);
  EXPECT_NEAR(c.root->LocalScale().x, 1.5f, 1e-4f);
  EXPECT_FALSE(c.sparkle->ActiveSelf());
  c.rt.Run(15);  // 0.5 s
  EXPECT_TRUE(c.sparkle->ActiveSelf());
  EXPECT_TRUE(c.anim->IsPlaying("Open"));
  c.rt.Run(40);  // past the end
  // 70 frames are about 1.17 s, past the 1 s length, so playback has ended by itself while the
  // last keys stay posed.
  EXPECT_FALSE(c.anim->IsPlaying());
  EXPECT_NEAR(c.lid->LocalPosition().y, 2.0f, 1e-5f);
  EXPECT_NEAR(c.root->LocalScale().x, 3.0f, 1e-5f);
}

TEST(Animation, PlayRestartsFromTheStart) {
  Chest c;
  c.anim->Play();
  c.rt.Run(45);
  ASSERT_TRUE(c.sparkle->ActiveSelf());
  // The clip stands at 0.75 s with the sparkle on. No frame runs before the next two checks, so
  // Play itself has to pose time zero.
  c.anim->Play();
  EXPECT_NEAR(c.lid->LocalPosition().y, 0.0f, 1e-6f);
  EXPECT_FALSE(c.sparkle->ActiveSelf());
  c.rt.Run(1);  // the frame of a Play from outside counts from zero
  EXPECT_NEAR(c.anim->Time(), 1.0f / 60.0f, 1e-5f);
}

TEST(Animation, LoopAndPingPongWrap) {
  Chest loop(ClipWrap::Loop);
  loop.anim->Play();
  loop.rt.Run(75);  // 1.25 s
  EXPECT_TRUE(loop.anim->IsPlaying());
  // 1.25 s wraps to 0.25 s in a 1 s loop, which puts the lid at 2 * 0.25 = 0.5. The ping-pong
  // below has turned back at 1 s and stands at 0.75 s, hence 1.5.
  EXPECT_NEAR(loop.lid->LocalPosition().y, 0.5f, 1e-3f);

  Chest pong(ClipWrap::PingPong);
  pong.anim->Play();
  pong.rt.Run(75);
  EXPECT_NEAR(pong.lid->LocalPosition().y, 1.5f, 1e-3f);
}

TEST(Animation, AutomaticClipRestartsEachTimeTheObjectIsShown) {
  Chest c(ClipWrap::Once, /*automatic=*/true);
  EXPECT_TRUE(c.anim->IsPlaying());
  c.rt.Run(90);
  ASSERT_FALSE(c.anim->IsPlaying());
  // Again no frame runs between the switch and the checks: the restart and its first pose come
  // from the activation alone.
  c.root->SetActive(false);
  c.root->SetActive(true);
  EXPECT_TRUE(c.anim->IsPlaying());
  EXPECT_NEAR(c.lid->LocalPosition().y, 0.0f, 1e-6f);
}

TEST(Animation, UnknownClipIsReportedAndCopiesShareClipsButNotPlayback) {
  Chest c;
  engine::LogCapture log;
  EXPECT_FALSE(c.anim->Play("Close"));
  EXPECT_TRUE(log.Contains("no clip 'Close'"));
  c.anim->Play();
  auto& copy = c.rt.Scene().Instantiate(*c.root);
  auto* copied = copy.GetComponent<engine::Animation>();
  // The source is playing when it is copied, yet the copy starts idle until its own Play.
  EXPECT_FALSE(copied->IsPlaying());
  EXPECT_EQ(copied->clips[0], c.anim->clips[0]);
  copied->Play();
  c.rt.Run(30);
  EXPECT_NEAR(copy.FindChild("Lid")->LocalPosition().y, 1.0f, 1e-3f) << "a copy poses its own subtree";
}

// A spinning prop far from the camera: a loop with a cull distance stands still and leaves the
// frame steps; it is posed again, where an always-posed twin is, in the frame the camera comes
// near or it is moved near. A Once clip far away still reaches its last pose.
TEST(Animation, AFarLoopDozesAndWakesPosedWhereItWouldBe) {
  engine::SceneObject *eye = nullptr, *farRoot = nullptr, *farLid = nullptr, *twinLid = nullptr, *onceLid = nullptr;
  engine::Animation *far = nullptr, *twin = nullptr, *once = nullptr;
  testing_support::TestRuntime rt([&](engine::Scene& s) {
    eye = &s.CreateObject("Camera");
    eye->AddComponent<engine::Camera>();
    const auto chest = [&s](glm::vec3 at, engine::ClipWrap wrap, float cull, engine::SceneObject*& root,
                            engine::SceneObject*& lid) -> engine::Animation& {
      root = &s.CreateObject("Chest");
      root->SetPosition(at);
      lid = &s.CreateObject("Lid", root);
      s.CreateObject("Sparkle", lid);
      return root->AddComponent<engine::Animation>(
          engine::AnimationDef{.clips = {OpenClip(wrap)}, .playAutomatically = true, .cullDistance = cull});
    };
    engine::SceneObject *twinRoot = nullptr, *onceRoot = nullptr;
    // All three stand 500 units out. The twin's cull distance of 0 means it is posed however far
    // away it is, which makes it the reference for where the dozing loop should be.
    far = &chest({500, 0, 0}, ClipWrap::Loop, 80, farRoot, farLid);
    twin = &chest({500, 0, 0}, ClipWrap::Loop, 0, twinRoot, twinLid);
    once = &chest({500, 0, 0}, ClipWrap::Once, 80, onceRoot, onceLid);
  });
  auto& culler = rt.Scene().System<engine::AnimationCuller>();
  rt.Run(33);  // 0.55 s
  EXPECT_EQ(culler.Dozing(), 1u) << "the loop dozes, the Once clip is stepped on";
  EXPECT_NEAR(farLid->LocalPosition().y, 0.0f, 1e-6f) << "nothing is posed far away";
  EXPECT_NEAR(far->Time(), twin->Time(), 1e-4f) << "its time runs on";

  eye->SetPosition({430, 0, 0});  // 70 units off
  rt.Run(1);
  EXPECT_EQ(culler.Dozing(), 0u);
  EXPECT_NEAR(farLid->LocalPosition().y, twinLid->LocalPosition().y, 1e-4f);
  // 34 frames put the twin's lid at about 1.13, so the match above is not just two lids resting at
  // zero.
  EXPECT_GT(twinLid->LocalPosition().y, 1.0f);

  eye->SetPosition({0, 0, 0});
  // With the 34 frames before, this makes 64, about 1.07 s: the Once clip has ended and both loops
  // are in their second round.
  rt.Run(30);  // past the Once clip's end
  ASSERT_EQ(culler.Dozing(), 1u);
  // Here the object moves and the camera stays, so waking has to notice either one. Only local lid
  // heights are compared, so the twin can stay at 500.
  farRoot->SetPosition({60, 0, 0});  // moved near while dozing
  rt.Run(1);
  EXPECT_EQ(culler.Dozing(), 0u);
  EXPECT_NEAR(farLid->LocalPosition().y, twinLid->LocalPosition().y, 1e-4f);
  EXPECT_NEAR(onceLid->LocalPosition().y, 2.0f, 1e-5f) << "a Once clip's last pose is due wherever it is";

  farRoot->SetPosition({500, 0, 0});
  rt.Run(1);
  ASSERT_EQ(culler.Dozing(), 1u);
  // No frame follows: the count has to drop during SetActive, not at the next step.
  farRoot->SetActive(false);
  EXPECT_EQ(culler.Dozing(), 0u) << "switched off, it leaves the list";
}

}  // namespace
