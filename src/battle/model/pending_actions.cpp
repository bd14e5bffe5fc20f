/*
 * Keeps at most one action per battler in an unordered-by-key list searched from the front, with
 * storing built on the same lookup as finding. Pointers returned by a lookup last only until an
 * entry is added or removed.
 */
#include "battle/model/pending_actions.hpp"

#include <algorithm>

namespace corvalen::battle {

BattleAction* PendingActions::find(const BattlerRef& battler) {
  const auto entry = std::ranges::find(entries_, battler, &std::pair<BattlerRef, BattleAction>::first);
  return entry == entries_.end() ? nullptr : &entry->second;
}

const BattleAction* PendingActions::find(const BattlerRef& battler) const {
  // Casting is harmless here because the other overload searches without changing anything.
  return const_cast<PendingActions*>(this)->find(battler);
}

void PendingActions::store(const BattlerRef& battler, BattleAction action) {
  if (BattleAction* held = find(battler)) {
    *held = std::move(action);
    return;
  }
  entries_.emplace_back(battler, std::move(action));
}

std::optional<BattleAction> PendingActions::remove(const BattlerRef& battler) {
  const auto entry = std::ranges::find(entries_, battler, &std::pair<BattlerRef, BattleAction>::first);
  if (entry == entries_.end()) return std::nullopt;
  // Moved out before the erase, which destroys or overwrites the entry.
  BattleAction taken = std::move(entry->second);
  entries_.erase(entry);
  return taken;
}

}  // namespace corvalen::battle
