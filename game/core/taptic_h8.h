#pragma once
// Haptics facade. Phones with a haptic engine would buzz here; this platform has none, so every
// call does nothing and IsSupport() says so. Callers call it directly; the menu's haptics switch
// (saved as "taptik") is stored and shown but not consulted.

enum class ImpactFeedbackH8 { Light, Midium, Heavy };
enum class NotificationFeedbackH8 { Success, Warning, Error };

class TapticH8 {
 public:
  static void Impact(ImpactFeedbackH8) {}
  static void Notification(NotificationFeedbackH8) {}
  static void Selection() {}
  /// False: no haptic engine on this platform.
  static bool IsSupport() { return false; }
};
