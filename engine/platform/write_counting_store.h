#pragma once
// A store in front of another that counts the writes made through it, so the platform can tell
// when the saved state changed (the browser build copies the save folder to IndexedDB then).
// Reads and writes go straight through; the inner store is owned by the caller.
#include <cstdint>

#include "engine/store/store.h"

namespace engine {

class WriteCountingStore final : public Store {
 public:
  explicit WriteCountingStore(Store& inner) : inner_(inner) {}

  /// Writes (sets, deletes) since construction.
  uint64_t Writes() const { return writes_; }

  int GetInt(std::string_view key) const override { return inner_.GetInt(key); }
  void SetInt(std::string_view key, int value) override { ++writes_, inner_.SetInt(key, value); }
  std::string GetText(std::string_view key) const override { return inner_.GetText(key); }
  void SetText(std::string_view key, std::string_view value) override { ++writes_, inner_.SetText(key, value); }
  bool HasKey(std::string_view key) const override { return inner_.HasKey(key); }
  void DeleteKey(std::string_view key) override { ++writes_, inner_.DeleteKey(key); }
  void DeleteAll() override { ++writes_, inner_.DeleteAll(); }
  void Checkpoint() override { inner_.Checkpoint(); }

 private:
  Store& inner_;
  uint64_t writes_ = 0;
};

}  // namespace engine
