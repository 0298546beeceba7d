#pragma once
// The saved-state store: integers and texts by key. Everything that outlives a scene lives here.
//
// Semantics the game relies on: an absent integer reads 0 (an absent text reads ""); HasKey tells an
// absent key from a stored 0; DeleteAll empties the store; every write is visible to the next read
// and is committed at once, so the game never flushes.
#include <string>
#include <string_view>

namespace engine {

class Store {
 public:
  virtual ~Store() = default;
  /// The stored integer, or 0 when the key is absent or holds a text.
  virtual int GetInt(std::string_view key) const = 0;
  virtual void SetInt(std::string_view key, int value) = 0;
  /// The stored text, or "" when the key is absent or holds an integer.
  virtual std::string GetText(std::string_view key) const = 0;
  virtual void SetText(std::string_view key, std::string_view value) = 0;
  virtual bool HasKey(std::string_view key) const = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;
  /// A quiet moment (a scene reload): the store may fold its journal now rather than mid-race.
  virtual void Checkpoint() {}
  /// One line for the player when this run's progress will not be kept (the save is in use by
  /// another copy of the game, written by a newer version, or cannot be used); empty otherwise.
  virtual std::string Notice() const { return {}; }
};

}  // namespace engine
