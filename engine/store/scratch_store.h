#pragma once
// A scratch store over the saved state: it reads what the saved store holds, but every write
// (and every delete) stays in memory and is dropped with the scratch store. A scene that must
// leave the saved state exactly as it found it (a race replayed from the level select) runs on one.
//
// Needs the base store to outlive it; never writes to the base.
#include <map>
#include <optional>
#include <string>
#include <variant>

#include "engine/store/store.h"

namespace engine {

class ScratchStore final : public Store {
 public:
  explicit ScratchStore(const Store& base) : base_(base) {}
  int GetInt(std::string_view key) const override;
  void SetInt(std::string_view key, int value) override;
  std::string GetText(std::string_view key) const override;
  void SetText(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) const override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;

 private:
  // A key written here (a value) or deleted here (nullopt).
  using Entry = std::optional<std::variant<int, std::string>>;
  const Entry* Own(std::string_view key) const;
  const Store& base_;
  std::map<std::string, Entry, std::less<>> own_;
  bool cleared_ = false;  // DeleteAll: the base no longer shows through
};

}  // namespace engine
