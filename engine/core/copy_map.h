#pragma once
// The map from originals to copies built while a subtree is copied. Components use it in
// RemapReferences(): a reference into the copied subtree is pointed at the copy; a reference to
// anything outside is left as it was.
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace engine {

class SceneObject;
class Component;

class CopyMap {
 public:
  void AddObject(const SceneObject* from, SceneObject* to) { objects_[from] = to; }
  void AddComponent(const Component* from, Component* to) { components_[from] = to; }

  SceneObject* Map(SceneObject* p) const {
    auto it = objects_.find(p);
    return it == objects_.end() ? p : it->second;
  }
  Component* Map(Component* p) const {
    auto it = components_.find(p);
    return it == components_.end() ? p : it->second;
  }

  /// Remaps a pointer field in place: scene objects and any component type.
  void operator()(SceneObject*& p) const { p = Map(p); }
  template <class T>
  void operator()(T*& p) const
    requires std::is_base_of_v<Component, T>
  {
    if (p) p = static_cast<T*>(Map(static_cast<Component*>(p)));
  }
  template <class T>
  void operator()(std::vector<T*>& v) const {
    for (auto& p : v) (*this)(p);
  }

 private:
  std::unordered_map<const SceneObject*, SceneObject*> objects_;
  std::unordered_map<const Component*, Component*> components_;
};

}  // namespace engine
