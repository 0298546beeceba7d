#pragma once
// Every key of the saved-state store, in one place. Numbered items are a fixed prefix followed
// directly by the number in decimal ("wh3", "pr1", "mis0", "mislev2", "rew1"); level-progress unlock
// items use the bare decimal index ("0", "1", …).
#include <string>
#include <string_view>

namespace keys {

inline constexpr std::string_view kName = "name";            ///< text: the player's display name
inline constexpr std::string_view kFakeLevel = "fakelevel";  ///< level number shown, from 1, never wraps
inline constexpr std::string_view kLevel = "level";          ///< index of the level template; wraps
inline constexpr std::string_view kFakeRoom = "fakeRoom";    ///< 0..4: position within the room
inline constexpr std::string_view kRooms = "rooms";          ///< index of the room (theme)
inline constexpr std::string_view kLearn = "learn";          ///< presence: the tutorial was won
inline constexpr std::string_view kTaptik = "taptik";        ///< haptics switch: 2 on, 1 off
inline constexpr std::string_view kPreset = "preset";        ///< selected car preset, 0 = none
inline constexpr std::string_view kNickId = "nickID";        ///< block counter of opponent names
inline constexpr std::string_view kMoney = "money";          ///< the wallet
inline constexpr std::string_view kKeys = "keys";            ///< 0..3 keys towards the gift chest
inline constexpr std::string_view kOpenId = "openID";        ///< index into the gift prize list
inline constexpr std::string_view kWheel = "wheel";          ///< selected wheel skin
inline constexpr std::string_view kTriggers = "triggers";    ///< claimed mission rewards
inline constexpr std::string_view kMainReward = "mainReward";  ///< 1: main reward window pending

inline constexpr std::string_view kWheelOwnedPrefix = "wh";      ///< "wh" i, i = 0..17: 1 = owned
inline constexpr std::string_view kPresetOwnedPrefix = "pr";     ///< "pr" i, i = 1..8: 1 = owned
inline constexpr std::string_view kMissionCountPrefix = "mis";   ///< "mis" n: progress of mission n
inline constexpr std::string_view kMissionLevelPrefix = "mislev";  ///< "mislev" n: level of mission n
inline constexpr std::string_view kMissionRewardPrefix = "rew";  ///< "rew" n: unclaimed reward

/// A numbered key: prefix directly followed by the decimal number.
inline std::string Numbered(std::string_view prefix, int n) { return std::string(prefix) + std::to_string(n); }
/// The key of level-progress unlock item p: its bare decimal index.
inline std::string UnlockItem(int p) { return std::to_string(p); }

}  // namespace keys
