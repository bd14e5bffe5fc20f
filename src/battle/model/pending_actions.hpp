// The action each battler will perform next, keyed by battler identity.
// A battle holds a handful of battlers, so a short list serves.
#pragma once

#include <utility>
#include <vector>

#include "battle/model/battler_ref.hpp"
#include "battle/rules/battle_action.hpp"

namespace corvalen::battle {

class PendingActions {
 public:
  BattleAction* find(const BattlerRef& battler);
  const BattleAction* find(const BattlerRef& battler) const;
  bool contains(const BattlerRef& battler) const { return find(battler) != nullptr; }
  // Replaces the battler's action when it has one.
  void store(const BattlerRef& battler, BattleAction action);
  // The battler's action taken out, or none.
  std::optional<BattleAction> remove(const BattlerRef& battler);
  void clear() { entries_.clear(); }
  std::size_t size() const { return entries_.size(); }

 private:
  std::vector<std::pair<BattlerRef, BattleAction>> entries_;
};

}  // namespace corvalen::battle
