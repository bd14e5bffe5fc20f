// The teleport targets (at most one per map id, sorted by id) and the
// escape target, which map one to one onto the save's target records.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "lcf/save/save_actor.hpp"

namespace corvalen::runtime {

// id: the map id of a teleport target, 0 for the escape target.
using TeleportTarget = lcf::SaveTarget;

class GameTargets {
 public:
  // Replaces the target of `map_id`, or adds one, keeping the list sorted.
  void set_teleport_target(std::int32_t map_id, std::int32_t x, std::int32_t y, bool switch_on,
                           std::int32_t switch_id);
  void remove_teleport_target(std::int32_t map_id);
  void set_escape_target(std::int32_t map_id, std::int32_t x, std::int32_t y, bool switch_on,
                         std::int32_t switch_id);

  const std::vector<TeleportTarget>& teleport_targets() const { return teleport_; }
  const TeleportTarget& escape_target() const { return escape_; }

  void clear();
  // The escape target first, then the teleport targets.
  std::vector<lcf::SaveTarget> to_save() const;
  // Entries with id 0 become the escape target (the last one wins), the
  // others teleport targets, sorted stably by id.
  void load_save(std::span<const lcf::SaveTarget> saved);

 private:
  std::vector<TeleportTarget> teleport_;
  TeleportTarget escape_;
};

}  // namespace corvalen::runtime
