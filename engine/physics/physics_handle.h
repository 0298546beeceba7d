#pragma once
// A pointer into the solver that a copied component must not share: copying it gives null.
// Components are copied field by field (templates, live copies), and a copy gets its own solver
// objects when it goes live.
namespace engine {

template <class T>
struct SolverHandle {
  T* ptr = nullptr;
  SolverHandle() = default;
  SolverHandle(const SolverHandle&) {}
  SolverHandle& operator=(const SolverHandle&) {
    ptr = nullptr;
    return *this;
  }
  explicit operator bool() const { return ptr != nullptr; }
};

/// Opaque solver objects (defined only inside engine/physics).
struct SolverBody;
struct SolverFixture;
struct SolverJoint;

}  // namespace engine
