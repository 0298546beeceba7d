#pragma once
// NodeQueue: the first-in first-out pool of idle collider nodes of one car.
//
// A ring over a vector, so a race of redraws that never needs more nodes than an earlier shape
// never allocates (std::deque would hand blocks back and take new ones as the queue walks along).
// Nodes are never owned here: they stay children of the car's node parent and are only listed.
#include <cstddef>
#include <vector>

namespace engine {
class SceneObject;
}

class NodeQueue {
 public:
  /// Makes room for `count` nodes without growing later.
  void Reserve(size_t count) {
    if (count > ring_.size()) Grow(count);
  }
  /// Appends a node at the back.
  void Enqueue(engine::SceneObject* node) {
    if (size_ == ring_.size()) Grow(ring_.empty() ? 64 : ring_.size() * 2);
    ring_[(head_ + size_) % ring_.size()] = node;
    ++size_;
  }
  /// Takes the node at the front; nullptr when empty.
  engine::SceneObject* Dequeue() {
    if (size_ == 0) return nullptr;
    engine::SceneObject* node = ring_[head_];
    head_ = (head_ + 1) % ring_.size();
    --size_;
    return node;
  }
  /// Linear search: callers ask only for nodes that may be idle, never for every node.
  bool Contains(const engine::SceneObject* node) const {
    for (size_t i = 0; i < size_; ++i)
      if (ring_[(head_ + i) % ring_.size()] == node) return true;
    return false;
  }
  /// The i-th node from the front (0 = next out).
  engine::SceneObject* At(size_t i) const { return ring_[(head_ + i) % ring_.size()]; }
  size_t Size() const { return size_; }
  bool Empty() const { return size_ == 0; }
  size_t Capacity() const { return ring_.size(); }
  void Clear() {
    head_ = 0;
    size_ = 0;
  }

 private:
  void Grow(size_t capacity) {
    std::vector<engine::SceneObject*> next(capacity, nullptr);
    for (size_t i = 0; i < size_; ++i) next[i] = At(i);
    ring_.swap(next);
    head_ = 0;
  }
  std::vector<engine::SceneObject*> ring_;
  size_t head_ = 0;
  size_t size_ = 0;
};
