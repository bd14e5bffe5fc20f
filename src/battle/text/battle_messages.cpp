/*
 * Builds the text lines that announce a battle action or report a miss. battle_action_message
 * picks the wording by the action's kind and payload, then by layout: the 2000 layout gets full
 * sentences, the other gets short labels, some of them only for troop members. Sentences depend
 * further on the template style, which decides whether names fill codes inside the term or are
 * simply put in front of it. An empty string means that the action has nothing to say on that
 * line. Nothing is kept between calls; all wording comes from the database, with built-in label
 * texts as a fallback.
 */
#include "battle/text/battle_messages.hpp"

#include <array>
#include <optional>
#include <string_view>

#include "battle/rules/battle_action.hpp"
#include "battle/rules/battle_formulas.hpp"
#include "battle/rules/battler_info.hpp"
#include "battle/rules/record_kinds.hpp"
#include "lcf/database/database.hpp"
#include "runtime/battler_records/find_record.hpp"
#include "runtime/messages/term_codes.hpp"
#include "runtime/state/message_context.hpp"

namespace corvalen::battle {
namespace {

bool template_style(const runtime::GameParts& game) { return runtime::template_style(game.term_context()); }

const lcf::Terms& terms(const runtime::GameParts& game) { return game.database.terms; }

std::string sentence(const std::string& term, const BattlerRef& source, const runtime::GameParts& game) {
  return phrase_with_name(term, battler_name(source, game), game);
}

// The built-in text stands in for "default_term"; else the term with the
// source's name, whatever the style.
std::string label(const std::string& term, std::string_view builtin, const BattlerRef& source,
                  const runtime::GameParts& game) {
  if (term == lcf::kDefaultTerm) return std::string(builtin);
  return runtime::fill_term_codes(term, {{'S', battler_name(source, game)}});
}

// A skill's target as "%O" names it.
std::string_view skill_object(const BattlerRef& target, const lcf::Skill& skill, const runtime::GameParts& game) {
  const bool shows = !target.is_none() && (skill.type == 0 || skill.type >= 4) &&
                     (skill.scope == skill_scope::kOneEnemy || skill.scope == skill_scope::kUser ||
                      skill.scope == skill_scope::kOneAlly);
  return shows ? battler_name(target, game) : std::string_view("???");
}

std::string use_line(const BattlerRef& source, const BattlerRef& target, const lcf::Skill& skill, bool second,
                     const runtime::GameParts& game) {
  // Left unset when there is no target, so the formatter can tell that case from a target whose
  // name is empty.
  std::optional<std::string_view> target_name;
  if (!target.is_none()) target_name = battler_name(target, game);
  return runtime::format_skill_use_message(game.term_context(), battler_name(source, game), target_name, skill,
                                           second);
}

// The one target chosen for the action, or none.
BattlerRef single_target(const BattleAction& action) {
  // The count alone is not enough: front() on an empty list is undefined. An action aimed at three
  // enemies yields none, so no single enemy is named for the group.
  return action.chosen_count == 1 && !action.targets.empty() ? action.targets.front() : BattlerRef::none();
}

std::string skill_announcement(const BattleAction& action, const lcf::Skill& skill, std::int32_t line,
                               const runtime::GameParts& game) {
  const BattlerRef target = single_target(action);
  if (!uses_2000_layout(game)) return line == 0 ? skill_label(action.source, target, skill, game) : std::string();
  if (line == 0)
    return skill.using_message1.empty() ? skill_use_message_second(action.source, target, skill, game)
                                        : skill_use_message(action.source, target, skill, game);
  if (line == 1 && !skill.using_message2.empty()) return skill_use_message_second(action.source, target, skill, game);
  return {};
}

std::string item_announcement(const BattleAction& action, const lcf::Item& item, const runtime::GameParts& game) {
  return uses_2000_layout(game) ? item_use_message(action.source, item, game) : item_label(action.source, item, game);
}

using Builder = std::string (*)(const BattlerRef&, const runtime::GameParts&);

// A one-line action: a sentence in the 2000 layout, else a label that only
// troop members get.
std::string simple_announcement(const BattleAction& action, Builder message, Builder label_of,
                                 const runtime::GameParts& game) {
  // The builder comes in two versions with the same signature, so first_line can pass both as
  // pointers. When an actor defends in the label layout, neither is called and the text is empty.
  if (uses_2000_layout(game)) return message(action.source, game);
  return action.source.is_enemy() ? label_of(action.source, game) : std::string();
}

std::string transform_announcement(const BattleAction& action, const runtime::GameParts& game) {
  const auto* payload = action.payload_as<TransformPayload>();
  // A transformation has no label version, so outside the 2000 layout it is never announced. A
  // missing payload or an unknown enemy id also gives an empty string.
  if (!uses_2000_layout(game) || payload == nullptr) return {};
  const lcf::Enemy* enemy = runtime::find_record(game.database.enemies, payload->enemy_id);
  if (enemy == nullptr) return {};
  const std::string_view name = battler_name(action.source, game);
  // Only the template style can name the new form, through its O code. The plain style shows the
  // source's name and the term alone.
  if (template_style(game))
    return runtime::fill_term_codes(terms(game).enemy_transform, {{'S', name}, {'O', enemy->name}});
  return std::string(name) + terms(game).enemy_transform;
}

// Covers the actions with at most one line. Skills never get here, because battle_action_message
// deals with them first; any kind not listed gives an empty string.
std::string first_line(const BattleAction& action, const runtime::GameParts& game) {
  switch (action.kind) {
    case BattleActionKind::Attack: {
      if (uses_2000_layout(game)) return attack_message(action.source, game);
      const auto* attack = action.payload_as<AttackPayload>();
      // In the label layout a normal attack stays silent. Only a troop member whose attack repeats
      // exactly twice gets a label.
      return action.source.is_enemy() && attack != nullptr && attack->repeat == 2
                 ? double_attack_label(action.source, game)
                 : std::string();
    }
    case BattleActionKind::Item:
      if (const auto* item = action.payload_as<ItemPayload>()) return item_announcement(action, item->item, game);
      return {};
    case BattleActionKind::Defend: return simple_announcement(action, defend_message, defend_label, game);
    case BattleActionKind::Observe: return simple_announcement(action, observe_message, observe_label, game);
    case BattleActionKind::Charge: return simple_announcement(action, charge_message, charge_label, game);
    case BattleActionKind::SelfDestruct:
      return simple_announcement(action, self_destruct_message, self_destruct_label, game);
    case BattleActionKind::Escape: return simple_announcement(action, enemy_escape_message, escape_label, game);
    case BattleActionKind::Transform: return transform_announcement(action, game);
    default: return {};
  }
}

}  // namespace

// With templates, "%S defends" and the name Slime give "Slime defends". Otherwise the term is
// appended to the name with no space added, so it has to bring its own, as in " defends".
std::string phrase_with_name(const std::string& term, std::string_view name, const runtime::GameParts& game) {
  if (template_style(game)) return runtime::fill_term_codes(term, {{'S', name}});
  std::string text(name);
  return text += term;
}

std::string battle_action_message(const BattleAction& action, std::int32_t line, const runtime::GameParts& game) {
  if (action.kind == BattleActionKind::Skill) {
    const auto* payload = action.payload_as<SkillPayload>();
    if (payload == nullptr) return {};
    // An item cast without the skill's own messages is announced as the item.
    if (payload->item && payload->item->using_message == 0)
      return line == 0 ? item_announcement(action, *payload->item, game) : std::string();
    return skill_announcement(action, payload->skill, line, game);
  }
  return line == 0 ? first_line(action, game) : std::string();
}

// Needs a current target, since the text is about the battler who was missed; without one it is
// empty. Every kind but a skill uses the dodge term.
std::string battle_miss_message(const BattleAction& action, const runtime::GameParts& game) {
  if (!action.has_current()) return {};
  // Stands in for the term when a skill's failure number is out of range. In the plain style the
  // line is then just the target's name.
  static const std::string kNoTerm;
  const lcf::Terms& t = terms(game);
  const std::string* term = &t.dodge;
  if (const auto* payload = action.payload_as<SkillPayload>(); payload && action.kind == BattleActionKind::Skill) {
    const std::array<const std::string*, 4> by_failure = {&t.skill_failure_a, &t.skill_failure_b,
                                                          &t.skill_failure_c, &t.dodge};
    const std::int32_t failure = payload->skill.failure_message;
    // Numbers 0 to 2 pick the three failure terms and 3 the same dodge term as an attack, so 1
    // gives skill_failure_b. The range test must come before the cast, or -1 would turn into a
    // huge index.
    term = failure >= 0 && failure < 4 ? by_failure[static_cast<std::size_t>(failure)] : &kNoTerm;
  }
  const std::string_view target = battler_name(action.current_target(), game);
  // Here S is the acting battler and O the one missed. The plain style below starts with the
  // target's name, unlike the action sentences, which start with the source.
  if (template_style(game)) return runtime::fill_term_codes(*term, {{'S', battler_name(action.source, game)}, {'O', target}});
  std::string text(target);
  return text += *term;
}

// This and the five sentence builders after it differ only in the term they read. Except for this
// one, first_line passes them as pointers, so their signatures must stay equal to Builder.
std::string attack_message(const BattlerRef& source, const runtime::GameParts& game) {
  return sentence(terms(game).attacking, source, game);
}
std::string defend_message(const BattlerRef& source, const runtime::GameParts& game) {
  return sentence(terms(game).defending, source, game);
}
std::string observe_message(const BattlerRef& source, const runtime::GameParts& game) {
  return sentence(terms(game).observing, source, game);
}
std::string charge_message(const BattlerRef& source, const runtime::GameParts& game) {
  return sentence(terms(game).focus, source, game);
}
std::string self_destruct_message(const BattlerRef& source, const runtime::GameParts& game) {
  return sentence(terms(game).autodestruction, source, game);
}
std::string enemy_escape_message(const BattlerRef& source, const runtime::GameParts& game) {
  return sentence(terms(game).enemy_escape, source, game);
}

// The label builders share one rule: a term still set to the default marker gives the English text
// without a name, while a custom term such as "%S strikes twice" has the source's name filled in.
std::string double_attack_label(const BattlerRef& source, const runtime::GameParts& game) {
  return label(terms(game).corvalen_battle2k3_double_attack, "Double Attack", source, game);
}
std::string defend_label(const BattlerRef& source, const runtime::GameParts& game) {
  return label(terms(game).corvalen_battle2k3_defend, "Defend", source, game);
}
std::string observe_label(const BattlerRef& source, const runtime::GameParts& game) {
  return label(terms(game).corvalen_battle2k3_observe, "Observe", source, game);
}
std::string charge_label(const BattlerRef& source, const runtime::GameParts& game) {
  return label(terms(game).corvalen_battle2k3_charge, "Charge Up", source, game);
}
std::string self_destruct_label(const BattlerRef& source, const runtime::GameParts& game) {
  return label(terms(game).corvalen_battle2k3_selfdestruct, "Self-Destruct", source, game);
}
std::string escape_label(const BattlerRef& source, const runtime::GameParts& game) {
  return label(terms(game).corvalen_battle2k3_escape, "Escape", source, game);
}

std::string skill_label(const BattlerRef& source, const BattlerRef& target, const lcf::Skill& skill,
                        const runtime::GameParts& game) {
  // The text is looked up in steps: the skill's own message, then the game-wide term if that
  // message is the default marker, then the bare skill name if the result is the default term.
  // With "%S casts %U on %O", the skill Fire and a single named target, it can read "Slime casts
  // Fire on Alex".
  const std::string* template_text = &skill.corvalen_battle2k3_message;
  if (*template_text == lcf::kDefaultMessage) template_text = &terms(game).corvalen_battle2k3_skill;
  if (*template_text == lcf::kDefaultTerm) return skill.name;
  return runtime::fill_term_codes(*template_text,
              {{'S', battler_name(source, game)}, {'O', skill_object(target, skill, game)}, {'U', skill.name}});
}

std::string item_label(const BattlerRef& source, const lcf::Item& item, const runtime::GameParts& game) {
  // Follows the same steps as skill_label, but O stands for the item here, not for a target, and
  // there is no U code. A template written for skills therefore does not carry over.
  const std::string* template_text = &item.cext_using_message;
  if (*template_text == lcf::kDefaultMessage) template_text = &terms(game).corvalen_battle2k3_item;
  if (*template_text == lcf::kDefaultTerm) return item.name;
  return runtime::fill_term_codes(*template_text, {{'S', battler_name(source, game)}, {'O', item.name}});
}

// Formats the skill's first message; its twin below asks for the second. Neither checks whether
// that message is empty, which skill_announcement does before choosing between them.
std::string skill_use_message(const BattlerRef& source, const BattlerRef& target, const lcf::Skill& skill,
                              const runtime::GameParts& game) {
  return use_line(source, target, skill, false, game);
}

std::string skill_use_message_second(const BattlerRef& source, const BattlerRef& target, const lcf::Skill& skill,
                                     const runtime::GameParts& game) {
  return use_line(source, target, skill, true, game);
}

// Takes no target, so the line is built from the user and the item alone, however many battlers
// the item is used on.
std::string item_use_message(const BattlerRef& source, const lcf::Item& item, const runtime::GameParts& game) {
  return runtime::format_item_use_message(game.term_context(), battler_name(source, game), item);
}

}  // namespace corvalen::battle
