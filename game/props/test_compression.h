#pragma once
// TestCompression: a component with empty steps and no behaviour; content may carry it.
#include "engine/core/scene_object.h"

class TestCompression : public engine::Behaviour<TestCompression> {
 public:
  void Start() override {}
  void FrameStep() override {}
};
