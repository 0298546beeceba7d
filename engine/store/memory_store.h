#pragma once
// A store that lives in memory only (tests, the headless runner's throwaway runs).
#include <map>
#include <string>
#include <variant>

#include "engine/store/store.h"

namespace engine {

class MemoryStore final : public Store {
 public:
  int GetInt(std::string_view key) const override;
  void SetInt(std::string_view key, int value) override;
  std::string GetText(std::string_view key) const override;
  void SetText(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) const override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override { values_.clear(); }
  using Values = std::map<std::string, std::variant<int, std::string>, std::less<>>;
  /// Every key with its value (tests compare whole stores).
  const Values& All() const { return values_; }

 private:
  Values values_;
};

}  // namespace engine
