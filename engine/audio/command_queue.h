#pragma once
// A fixed-capacity single-producer single-consumer ring of trivially copyable items, lock-free:
// the main thread pushes, the audio callback pops. Neither side allocates, locks or waits; a push
// into a full ring fails and the caller drops the item (and counts it).
#include <array>
#include <atomic>
#include <cstddef>
#include <type_traits>

namespace engine {

template <class T, size_t Capacity>
class SpscQueue {
  static_assert(std::is_trivially_copyable_v<T>, "items cross threads by copy");
  static_assert((Capacity & (Capacity - 1)) == 0, "capacity must be a power of two");

 public:
  /// Producer side. False when the ring is full.
  bool Push(const T& item) {
    const size_t head = head_.load(std::memory_order_relaxed);
    if (head - tail_.load(std::memory_order_acquire) >= Capacity) return false;
    items_[head & (Capacity - 1)] = item;
    head_.store(head + 1, std::memory_order_release);
    return true;
  }
  /// Consumer side. False when the ring is empty.
  bool Pop(T& item) {
    const size_t tail = tail_.load(std::memory_order_relaxed);
    if (tail == head_.load(std::memory_order_acquire)) return false;
    item = items_[tail & (Capacity - 1)];
    tail_.store(tail + 1, std::memory_order_release);
    return true;
  }
  size_t SizeApprox() const { return head_.load(std::memory_order_acquire) - tail_.load(std::memory_order_acquire); }

 private:
  std::array<T, Capacity> items_{};
  alignas(64) std::atomic<size_t> head_{0};
  alignas(64) std::atomic<size_t> tail_{0};
};

}  // namespace engine
