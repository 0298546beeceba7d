#pragma once
// The ghost's one setting, whether it is hidden, kept in a record file of its own beside the save
// ("ghost.json": {"format": "inkrace-ghost-settings", "version": 1, "hidden": false}) so that no
// saved-state key changes. An absent or unreadable file means the ghost shows.
namespace engine {
class RecordFiles;
}

namespace ghost_settings {

inline constexpr const char* kFile = "ghost.json";

/// The stored choice; false (shown) when there is none.
bool Hidden(const engine::RecordFiles& files);
/// Stores the choice (crash-safe); false when the file could not be written.
bool SetHidden(engine::RecordFiles& files, bool hidden);

}  // namespace ghost_settings
