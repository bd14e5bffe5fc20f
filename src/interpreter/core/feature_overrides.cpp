/*
 * Decides whether a patch feature is on for one interpreter, asking its override flags first and
 * the game's own setting through the bridge only when they leave the question open.
 */
#include "interpreter/core/feature_overrides.hpp"

#include "interpreter/bridge/runtime_bridge.hpp"
#include "lcf/database/database.hpp"

namespace corvalen::interpreter {

std::optional<bool> FeatureOverrides::decide(PatchFeature feature) const {
  if (!get(Flag::conf_override_active)) return std::nullopt;
  // The pairs follow the four leading flags, one per feature in order.
  const auto on = 4 + 2 * static_cast<std::size_t>(feature);
  // Maniac has the value 2, so its pair sits at 8 and 9. On is tested first and wins if both are
  // set. The order of PatchFeature must therefore match the saved flags.
  if (flags[on]) return true;
  if (flags[on + 1]) return false;
  return std::nullopt;
}

bool FeatureOverrides::enabled(PatchFeature feature, RuntimeBridge& bridge) const {
  if (const auto decided = decide(feature)) return *decided;
  switch (feature) {
    case PatchFeature::Destiny: return bridge.destiny_setting();
    case PatchFeature::DynRpg: return bridge.dynrpg_setting();
    case PatchFeature::Maniac: return bridge.is_maniac_enabled();
    case PatchFeature::CommonThisEvent: return bridge.common_this_setting();
    case PatchFeature::UnlockPics: return bridge.pic_unlock_setting();
    case PatchFeature::KeyPatch: return bridge.key_patch_setting();
    case PatchFeature::Rpg2k3Commands: return bridge.has_rpg2k3_commands();
    // The one setting read from the database rather than through a query of its own.
    case PatchFeature::UseRpg2kBattleSystem: return bridge.database().system.cext_use_rpg2k_battle_system;
  }
  return false;
}

}  // namespace corvalen::interpreter
