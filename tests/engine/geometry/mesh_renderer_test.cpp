// A renderer's own material: a fade set on it shows on that renderer only, and copies of the
// renderer (templates copied at run time) never share the copy they were made from.
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/geometry/mesh_renderer.h"
#include "support/test_runtime.h"

namespace {

TEST(MeshRendererMaterial, OwnMaterialFadesOneRendererAndNotTheOnesSharingIt) {
  testing_support::TestRuntime rt;
  auto shared = std::make_shared<engine::Material>();
  shared->color = {1, 0, 0, 1};
  shared->SetFloat("_Transparency", 1);
  auto& a = rt.Scene().CreateObject("A").AddComponent<engine::MeshRenderer>();
  auto& b = rt.Scene().CreateObject("B").AddComponent<engine::MeshRenderer>();
  a.material = b.material = shared;
  EXPECT_FALSE(a.HasOwnMaterial());

  a.OwnMaterial().SetFloat("_Transparency", 0.25f);
  EXPECT_TRUE(a.HasOwnMaterial());
  EXPECT_NE(a.material, shared);
  EXPECT_EQ(a.material->color, shared->color);  // a copy, not a fresh default
  EXPECT_FLOAT_EQ(a.material->GetFloat("_Transparency"), 0.25f);
  EXPECT_FLOAT_EQ(b.material->GetFloat("_Transparency"), 1);

  // Asking again keeps the same copy; a renderer copied from `a` asks for one of its own.
  engine::Material* own = a.material.get();
  EXPECT_EQ(&a.OwnMaterial(), own);
  auto& copy = *rt.Scene().Instantiate(a.Object()).GetComponent<engine::MeshRenderer>();
  EXPECT_FALSE(copy.HasOwnMaterial());
  copy.OwnMaterial().SetFloat("_Transparency", 0.5f);
  EXPECT_FLOAT_EQ(a.material->GetFloat("_Transparency"), 0.25f);

  // A material assigned later is shared again until asked for; no material gives a default one.
  a.material = shared;
  EXPECT_FALSE(a.HasOwnMaterial());
  EXPECT_NE(&a.OwnMaterial(), shared.get());
  auto& bare = rt.Scene().CreateObject("C").AddComponent<engine::MeshRenderer>();
  bare.OwnMaterial().SetFloat("_Transparency", 0.1f);
  EXPECT_TRUE(bare.material);
}

}  // namespace
