/*
 * Keeps numbers and texts in one map, so a key has one value of one type at a time. Reading an
 * absent key, or one of the other type, gives 0 or an empty string; HasKey tells a stored 0 from
 * no entry.
 */
#include "engine/store/memory_store.h"

namespace engine {

int MemoryStore::GetInt(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return 0;
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : 0;
}

// Replaces a text as well: after SetText("a", "x"), SetInt("a", 3) makes GetText("a") empty.
void MemoryStore::SetInt(std::string_view key, int value) {
  auto it = values_.find(key);
  if (it == values_.end()) values_.emplace(std::string(key), value);
  else it->second = value;
}

std::string MemoryStore::GetText(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return {};
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : std::string();
}

void MemoryStore::SetText(std::string_view key, std::string_view value) {
  auto it = values_.find(key);
  if (it == values_.end()) values_.emplace(std::string(key), std::string(value));
  else it->second = std::string(value);
}

bool MemoryStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void MemoryStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
}

}  // namespace engine
