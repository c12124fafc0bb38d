#pragma once
// Haptic feedback: the one entry point for vibrating the phone. It does nothing while the vibration
// option is off. This desktop build has no vibration motor, so it keeps the patterns asked for.
#include <span>
#include <string>
#include <vector>

namespace eng {
class object;
}

// The patterns of the haptics library.
enum class haptic { success, light_impact, medium_impact, heavy_impact };
inline std::span<const char* const> enum_names(haptic) {
  static const char* n[] = {"success", "light_impact", "medium_impact", "heavy_impact"};
  return n;
}

class util {
 public:
  // Plays `pattern` when the vibration option is on; otherwise nothing.
  static void Vib(haptic pattern);
  // The vibration option: stored "option_vib" is 1 (default on).
  static bool option_vib();
  static void set_option_vib(bool on);
  // Every pattern played since the last clear, oldest first (at most 64 kept).
  static const std::vector<haptic>& played();
  static void clear_played();
  // Gives the object and everything below it the render layer named layerName (src/skins).
  static void setLayerAllChild(eng::object* o, const std::string& layerName);
};
