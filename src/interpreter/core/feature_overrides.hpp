// An interpreter's own overrides of the game's patch settings (set by
// CExt_SetInterpreterFlag). While the active flag is set, a feature whose
// on or off flag is set is enabled exactly when its on flag is; otherwise
// the game's setting decides.
#pragma once

#include <cstdint>
#include <optional>

#include "lcf/save/save_event_exec.hpp"

namespace corvalen::interpreter {

class RuntimeBridge;

enum class PatchFeature : std::uint8_t {
  Destiny,
  DynRpg,
  Maniac,
  CommonThisEvent,
  UnlockPics,
  KeyPatch,
  Rpg2k3Commands,
  UseRpg2kBattleSystem,
};

struct FeatureOverrides {
  using Flag = lcf::SaveEventExecStateRuntimeFlag;

  // In the saved order: active, three reserved, then an on/off pair per
  // feature.
  lcf::SaveEventExecStateRuntimeFlags flags{};

  bool get(Flag flag) const { return flags[static_cast<std::size_t>(flag)]; }
  void set(Flag flag, bool value) { flags[static_cast<std::size_t>(flag)] = value; }

  // The override's decision, or none when the game's setting decides.
  std::optional<bool> decide(PatchFeature feature) const;

  // The feature test every handler applies: the override, else the
  // bridge's setting query.
  bool enabled(PatchFeature feature, RuntimeBridge& bridge) const;

  friend bool operator==(const FeatureOverrides&, const FeatureOverrides&) = default;
};

}  // namespace corvalen::interpreter
