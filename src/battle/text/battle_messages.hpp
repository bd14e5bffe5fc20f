// The words the battle says about actions: the announcement of an action
// (a sentence in the 2000 layout, a short label in the 2003 one), the line
// of a miss, and the sentences and labels they are made of. Sentences are
// phrased in template or concatenation style (`runtime::template_style`);
// "default_term" and "default_message" select the built-in text or the
// next fallback. No builder fails: what cannot be said is an empty text.
#pragma once

#include <cstdint>
#include <string>

#include "battle/model/battler_ref.hpp"
#include "runtime/state/game_parts.hpp"

namespace corvalen::lcf {
struct Item;
struct Skill;
}  // namespace corvalen::lcf

namespace corvalen::battle {

struct BattleAction;

// Line `line` of the action's announcement; empty when it has none.
std::string battle_action_message(const BattleAction& action, std::int32_t line, const runtime::GameParts& game);
// What is said when the action misses its current target; empty when it
// has none.
std::string battle_miss_message(const BattleAction& action, const runtime::GameParts& game);

// Sentences of the 2000 layout about the source.
std::string attack_message(const BattlerRef& source, const runtime::GameParts& game);
std::string defend_message(const BattlerRef& source, const runtime::GameParts& game);
std::string observe_message(const BattlerRef& source, const runtime::GameParts& game);
std::string charge_message(const BattlerRef& source, const runtime::GameParts& game);
std::string self_destruct_message(const BattlerRef& source, const runtime::GameParts& game);
std::string enemy_escape_message(const BattlerRef& source, const runtime::GameParts& game);

// Labels of the 2003 layout.
std::string double_attack_label(const BattlerRef& source, const runtime::GameParts& game);
std::string defend_label(const BattlerRef& source, const runtime::GameParts& game);
std::string observe_label(const BattlerRef& source, const runtime::GameParts& game);
std::string charge_label(const BattlerRef& source, const runtime::GameParts& game);
std::string self_destruct_label(const BattlerRef& source, const runtime::GameParts& game);
std::string escape_label(const BattlerRef& source, const runtime::GameParts& game);
// The target shows for "%O" only for a skill of type 0 or 4 and above on
// one enemy, the user or one ally; otherwise "???".
std::string skill_label(const BattlerRef& source, const BattlerRef& target, const lcf::Skill& skill,
                        const runtime::GameParts& game);
std::string item_label(const BattlerRef& source, const lcf::Item& item, const runtime::GameParts& game);

// The skill's first or second using message, and an item's use line.
std::string skill_use_message(const BattlerRef& source, const BattlerRef& target, const lcf::Skill& skill,
                              const runtime::GameParts& game);
std::string skill_use_message_second(const BattlerRef& source, const BattlerRef& target, const lcf::Skill& skill,
                                     const runtime::GameParts& game);
std::string item_use_message(const BattlerRef& source, const lcf::Item& item, const runtime::GameParts& game);

// A term said about a name: the term's "%S" filled in template style, the
// name followed directly by the term otherwise.
std::string phrase_with_name(const std::string& term, std::string_view name, const runtime::GameParts& game);

}  // namespace corvalen::battle
