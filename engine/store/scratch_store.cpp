/*
 * Layers its own map over a base store. Lookups try Own first; a null pointer from it means the
 * key was not touched here, and the base answers unless DeleteAll has cut it off.
 */
#include "engine/store/scratch_store.h"

namespace engine {

const ScratchStore::Entry* ScratchStore::Own(std::string_view key) const {
  auto it = own_.find(key);
  return it == own_.end() ? nullptr : &it->second;
}

int ScratchStore::GetInt(std::string_view key) const {
  if (const Entry* e = Own(key)) {
    // A deleted key or one of the other type gives 0 without asking the base.
    const int* v = *e ? std::get_if<int>(&**e) : nullptr;
    return v ? *v : 0;
  }
  return cleared_ ? 0 : base_.GetInt(key);
}

void ScratchStore::SetInt(std::string_view key, int value) { own_.insert_or_assign(std::string(key), Entry(value)); }

std::string ScratchStore::GetText(std::string_view key) const {
  if (const Entry* e = Own(key)) {
    const std::string* v = *e ? std::get_if<std::string>(&**e) : nullptr;
    return v ? *v : std::string();
  }
  return cleared_ ? std::string() : base_.GetText(key);
}

void ScratchStore::SetText(std::string_view key, std::string_view value) {
  own_.insert_or_assign(std::string(key), Entry(std::string(value)));
}

bool ScratchStore::HasKey(std::string_view key) const {
  if (const Entry* e = Own(key)) return e->has_value();
  return !cleared_ && base_.HasKey(key);
}

// Records the deletion as an empty entry, since erasing the key would let the base's value show
// again.
void ScratchStore::DeleteKey(std::string_view key) { own_.insert_or_assign(std::string(key), Entry()); }

void ScratchStore::DeleteAll() {
  own_.clear();
  cleared_ = true;
}

}  // namespace engine
