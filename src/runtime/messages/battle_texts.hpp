// The one-line texts of the battle and of level and skill changes, built
// from the database vocabulary and from names and numbers. Each line is
// either a template whose "%" codes are filled in, or the names, numbers
// and term joined in a fixed order (with Japanese particles under Japanese
// word order); which one depends on the engine flags and two System
// options. No builder fails.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvalen::lcf {
struct Attribute;
struct Database;
struct Item;
struct Skill;
struct State;
}  // namespace corvalen::lcf

namespace corvalen::runtime {

struct TermContext {
  const lcf::Database& database;
  std::int32_t engine_flags = 0;
  // Set for games in the "shift_jis" or "932" encoding.
  bool japanese_order = false;
  bool maniac = false;
};

// The battle's name for the context its texts are built in.
using BattleMessageContext = TermContext;

// Whether the game's text encoding puts names and particles in Japanese
// order.
bool uses_japanese_word_order(std::string_view encoding_name);

// Templates with "%" codes (rather than a name joined to the term): the
// English 2000 release, or a 2003 game that asks for those strings by its
// System options.
bool template_style(const TermContext& context);

std::string format_damage_message(const TermContext& context, std::string_view target, bool target_is_actor,
                                  std::int32_t amount);
std::string format_no_damage_message(const TermContext& context, std::string_view target, bool target_is_actor);
std::string format_critical_hit_message(const TermContext& context, std::string_view subject,
                                        std::string_view target, bool target_is_actor);
std::string format_state_inflicted_message(const TermContext& context, std::string_view target,
                                           bool target_is_actor, const lcf::State& state);
std::string format_state_already_message(const TermContext& context, std::string_view target,
                                         const lcf::State& state);
std::string format_state_recovered_message(const TermContext& context, std::string_view target,
                                           const lcf::State& state);
// The target shows only for skills of type 0 or 4 and above with scope 0
// or 3; otherwise "???" stands in its place.
std::string format_skill_use_message(const TermContext& context, std::string_view user,
                                     std::optional<std::string_view> target, const lcf::Skill& skill,
                                     bool second_line);
std::string format_item_use_message(const TermContext& context, std::string_view user, const lcf::Item& item);
std::string format_hp_recovery_message(const TermContext& context, std::string_view target, std::int32_t amount,
                                       std::string_view points_word);
// Empty for a change of 0.
std::string format_parameter_change_message(const TermContext& context, std::string_view target,
                                            std::int32_t change, std::string_view parameter_word);
std::string format_resistance_change_message(const TermContext& context, std::string_view target,
                                             std::int32_t change, const lcf::Attribute& attribute);
std::string format_hp_absorbed_message(const TermContext& context, std::string_view subject,
                                       std::string_view target, bool target_is_actor, std::int32_t amount,
                                       std::string_view hp_word);
std::string format_exp_received_message(const TermContext& context, std::int32_t amount);
std::string format_gold_received_message(const TermContext& context, std::int32_t amount);
// "??? BAD ITEM ???" stands for a missing item.
std::string format_item_received_message(const TermContext& context, const lcf::Item* item);
std::string format_level_up_message(const TermContext& context, std::string_view actor, std::int32_t level);
std::string format_skill_learned_message(const TermContext& context, std::string_view actor,
                                         const lcf::Skill& skill);

}  // namespace corvalen::runtime
