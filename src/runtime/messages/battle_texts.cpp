/*
 * Builds the text lines of a battle from the terms and messages in the game's database. A line
 * takes one of two forms: a template whose letter codes are filled with names and numbers, or
 * pieces joined in a fixed order with Japanese particles or plain spaces between them. For most
 * lines template_style makes that choice; the level-up and skill-learned lines test the engine
 * release directly. Nothing is kept between calls, so the result depends on the arguments and the
 * context alone.
 */
#include "runtime/messages/battle_texts.hpp"

#include <array>
#include <cstdlib>
#include <initializer_list>

#include <fmt/format.h>

#include "lcf/database/database.hpp"
#include "lcf/text/unicode.hpp"
#include "runtime/base/engine_rules.hpp"
#include "runtime/messages/term_codes.hpp"

namespace corvalen::runtime {

namespace {

namespace flags = engine_flags;

// The pieces are views, so temporaries such as number(amount) must live until the call returns.
// They do when written inside the call's braces; a list stored beforehand would be left dangling.
std::string join(std::initializer_list<std::string_view> pieces) {
  std::string out;
  for (const std::string_view piece : pieces) out += piece;
  return out;
}

// Takes 64 bits so that the magnitude of the lowest 32-bit change still fits.
std::string number(std::int64_t value) { return fmt::format("{}", value); }

const lcf::Terms& terms(const TermContext& context) { return context.database.terms; }

bool english_2000(const TermContext& context) {
  return has_engine_flags(context.engine_flags, flags::kRpg2000 | flags::kUpdatedRelease | flags::kEnglishRelease);
}

bool english_2003(const TermContext& context) {
  return has_engine_flags(context.engine_flags, flags::kRpg2003 | flags::kUpdatedRelease | flags::kEnglishRelease);
}

// The Maniac prefix of a joined line: the term and a space, when set.
std::string maniac_prefix(const TermContext& context, const std::string& term) {
  // The space belongs to the prefix, so an unset term leaves no stray blank at the start of the
  // line.
  return context.maniac && !term.empty() ? term + " " : std::string();
}

// Separates a number or name from the term after it. Elsewhere the two are joined directly, and
// any gap has to come from the term itself.
std::string_view english_2003_space(const TermContext& context) { return english_2003(context) ? " " : ""; }

// name, P1, word, P2, amount, Q, term: the joined form of recovery and
// parameter lines.
std::string join_points(const TermContext& context, std::string_view target, std::string_view word,
                        std::int64_t amount, std::string_view term) {
  // With "Ann", "HP", 30 and the term " restored", the plain order gives "Ann HP 30 restored". No
  // space is added before the term there, while the Japanese order puts one after the number.
  const bool j = context.japanese_order;
  return join({target, j ? "の" : " ", word, j ? "が " : " ", number(amount), j ? " " : "", term});
}

// The joined form shared by the lines of a name followed by its message.
std::string name_and_message(const TermContext& context, std::string_view target, const std::string& message) {
  // The joined form puts nothing between name and message, so a message that needs a space must
  // begin with it.
  if (template_style(context)) return fill_term_codes(message, {{'S', target}});
  return join({target, message});
}

}  // namespace

// Three cases choose templates: the English 2000 release, both engine flags together with the 2ke
// strings setting, and the 2003 flag alone with that setting and the 2k battle system setting. The
// English 2003 release does not qualify by itself.
bool template_style(const TermContext& context) {
  const lcf::System& system = context.database.system;
  const bool rpg2000 = has_engine_flags(context.engine_flags, flags::kRpg2000);
  const bool rpg2003 = has_engine_flags(context.engine_flags, flags::kRpg2003);
  return english_2000(context) || (rpg2000 && rpg2003 && system.corvalen_battle_use_rpg2ke_strings) ||
         (!rpg2000 && rpg2003 && system.corvalen_battle_use_rpg2ke_strings && system.cext_use_rpg2k_battle_system);
}

// Case is ignored, so "Shift_JIS" matches, but the rest of the name must be exactly one of these
// two; any other spelling gives false.
bool uses_japanese_word_order(std::string_view encoding_name) {
  const std::string name = lcf::ascii_lower(encoding_name);
  return name == "shift_jis" || name == "932";
}

std::string format_damage_message(const TermContext& context, std::string_view target, bool target_is_actor,
                                  std::int32_t amount) {
  const std::string& term = target_is_actor ? terms(context).actor_damaged : terms(context).enemy_damaged;
  if (template_style(context)) {
    return fill_term_codes(term, {{'S', target}, {'V', number(amount)}, {'U', terms(context).health_points}});
  }
  const bool j = context.japanese_order;
  // In Japanese order the particle depends on the side that is hit: an actor is the topic of the
  // line, an enemy the receiver of the damage.
  return join({target, j ? (target_is_actor ? "は " : "に ") : " ", number(amount), j ? " " : "", term});
}

std::string format_no_damage_message(const TermContext& context, std::string_view target, bool target_is_actor) {
  return name_and_message(context, target,
                          target_is_actor ? terms(context).actor_undamaged : terms(context).enemy_undamaged);
}

std::string format_critical_hit_message(const TermContext& context, std::string_view subject,
                                        std::string_view target, bool target_is_actor) {
  const std::string& term = target_is_actor ? terms(context).actor_critical : terms(context).enemy_critical;
  if (template_style(context)) return fill_term_codes(term, {{'S', subject}, {'O', target}});
  // The joined form is the bare term: neither the subject nor the target is named.
  return term;
}

std::string format_state_inflicted_message(const TermContext& context, std::string_view target,
                                           bool target_is_actor, const lcf::State& state) {
  // A state has separate messages for actors and enemies only when it is inflicted; the
  // already-present and recovered lines use one message for both.
  return name_and_message(context, target, target_is_actor ? state.message_actor : state.message_enemy);
}

std::string format_state_already_message(const TermContext& context, std::string_view target,
                                         const lcf::State& state) {
  return name_and_message(context, target, state.message_already);
}

std::string format_state_recovered_message(const TermContext& context, std::string_view target,
                                           const lcf::State& state) {
  return name_and_message(context, target, state.message_recovery);
}

std::string format_skill_use_message(const TermContext& context, std::string_view user,
                                     std::optional<std::string_view> target, const lcf::Skill& skill,
                                     bool second_line) {
  const std::string& message = second_line ? skill.using_message2 : skill.using_message1;
  if (template_style(context)) {
    const bool shows_target = (skill.type == 0 || skill.type >= 4) && (skill.scope == 0 || skill.scope == 3);
    const std::string_view object = shows_target && target ? *target : "???";
    return fill_term_codes(message, {{'S', user}, {'O', object}, {'U', skill.name}});
  }
  // The second line stands without the user's name, which the first line puts in front of its
  // message.
  return second_line ? message : join({user, message});
}

std::string format_item_use_message(const TermContext& context, std::string_view user, const lcf::Item& item) {
  // An item's own message takes precedence and is filled as a template in every style, even where
  // the other lines are joined.
  if (item.cext_using_message != lcf::kDefaultMessage) {
    return fill_term_codes(item.cext_using_message, {{'S', user}, {'O', item.name}});
  }
  if (template_style(context)) return fill_term_codes(terms(context).use_item, {{'S', user}, {'O', item.name}});
  return join({user, context.japanese_order ? "は" : " ", item.name, terms(context).use_item});
}

std::string format_hp_recovery_message(const TermContext& context, std::string_view target, std::int32_t amount,
                                       std::string_view points_word) {
  const std::string& term = terms(context).hp_recovery;
  // The word for the points comes from the caller, unlike the damage line, which takes
  // health_points from the terms.
  if (template_style(context)) return fill_term_codes(term, {{'S', target}, {'V', number(amount)}, {'U', points_word}});
  return join_points(context, target, points_word, amount, term);
}

std::string format_parameter_change_message(const TermContext& context, std::string_view target,
                                            std::int32_t change, std::string_view parameter_word) {
  // No change gives an empty string, so a caller must be ready for a line with no text.
  if (change == 0) return {};
  const std::string& term = change > 0 ? terms(context).parameter_increase : terms(context).parameter_decrease;
  // The sign has already picked the term, so the amount is shown without it: -5 prints 5. Widening
  // first matters for -2147483648, whose magnitude does not fit in 32 bits.
  const std::int64_t amount = std::llabs(std::int64_t{change});
  if (template_style(context)) return fill_term_codes(term, {{'S', target}, {'V', number(amount)}, {'U', parameter_word}});
  return join_points(context, target, parameter_word, amount, term);
}

std::string format_resistance_change_message(const TermContext& context, std::string_view target,
                                             std::int32_t change, const lcf::Attribute& attribute) {
  if (change == 0) return {};
  // Only the sign of the change is used; neither form shows how large it was.
  const std::string& term = change > 0 ? terms(context).resistance_increase : terms(context).resistance_decrease;
  if (template_style(context)) return fill_term_codes(term, {{'S', target}, {'O', attribute.name}});
  const bool j = context.japanese_order;
  return join({target, j ? "は" : " ", attribute.name, j ? " " : "", term});
}

std::string format_hp_absorbed_message(const TermContext& context, std::string_view subject,
                                       std::string_view target, bool target_is_actor, std::int32_t amount,
                                       std::string_view hp_word) {
  const std::string& term = target_is_actor ? terms(context).actor_hp_absorbed : terms(context).enemy_hp_absorbed;
  if (template_style(context)) {
    return fill_term_codes(term, {{'S', subject}, {'O', target}, {'V', number(amount)}, {'U', hp_word}});
  }
  const bool j = context.japanese_order;
  // The subject appears only in the template form; here the line is told from the target's side
  // alone.
  return join({target, j ? (target_is_actor ? "は" : "の") : " ", hp_word, j ? "を " : " ", number(amount),
               j ? " " : "", term});
}

std::string format_exp_received_message(const TermContext& context, std::int32_t amount) {
  const lcf::Terms& t = terms(context);
  if (template_style(context)) return fill_term_codes(t.exp_received, {{'V', number(amount)}, {'U', t.exp_short}});
  // With the prefix term "Gained" and amount 50, this starts "Gained 50", then has a space before
  // the term only on the English 2003 release.
  return join({maniac_prefix(context, t.maniac_exp_received_a), number(amount), english_2003_space(context),
               t.exp_received});
}

std::string format_gold_received_message(const TermContext& context, std::int32_t amount) {
  const lcf::Terms& t = terms(context);
  // The first gold term serves as the whole template here, and the second is not used. In the
  // joined form they enclose the amount: "Got", 100, "G" and "!" give "Got 100G!".
  if (template_style(context)) return fill_term_codes(t.gold_recieved_a, {{'V', number(amount)}, {'U', t.gold}});
  return join({t.gold_recieved_a, " ", number(amount), t.gold, t.gold_recieved_b});
}

std::string format_item_received_message(const TermContext& context, const lcf::Item* item) {
  const lcf::Terms& t = terms(context);
  // A null item still yields a line, with this placeholder as its name.
  const std::string_view name = item ? std::string_view(item->name) : "??? BAD ITEM ???";
  if (template_style(context)) return fill_term_codes(t.item_recieved, {{'S', name}});
  return join({maniac_prefix(context, t.maniac_item_received_a), name, english_2003_space(context), t.item_recieved});
}

std::string format_level_up_message(const TermContext& context, std::string_view actor, std::int32_t level) {
  const lcf::Terms& t = terms(context);
  // Comes before the other forms because this release has its own word order, with two spaces
  // before the level word: "Ann", "reached", "Level" and 5 give "Ann reached  Level 5". Under
  // Maniac the b term goes between the level word and the number, and the c term follows the
  // number directly.
  if (english_2003(context)) {
    const bool maniac = context.maniac;
    return join({maniac_prefix(context, t.maniac_level_up_a), actor, " ", t.level_up, "  ", t.level,
                 maniac && !t.maniac_level_up_b.empty() ? " " + t.maniac_level_up_b : std::string(), " ",
                 number(level), maniac ? std::string_view(t.maniac_level_up_c) : ""});
  }
  // Tests the release rather than template_style, so the 2ke strings setting does not affect this
  // line.
  if (english_2000(context)) return fill_term_codes(t.level_up, {{'S', actor}, {'V', number(level)}, {'U', t.level}});
  const bool j = context.japanese_order;
  return join({actor, j ? "は" : " ", t.level, " ", number(level), j ? " " : "", t.level_up});
}

std::string format_skill_learned_message(const TermContext& context, std::string_view actor,
                                         const lcf::Skill& skill) {
  const lcf::Terms& t = terms(context);
  if (english_2000(context)) return fill_term_codes(t.skill_learned, {{'S', actor}, {'O', skill.name}});
  // The actor is left out of the joined form, so the line starts with the skill, or with the
  // Maniac prefix when one is set.
  return join({maniac_prefix(context, t.maniac_skill_learned_a), skill.name, english_2003_space(context),
               t.skill_learned});
}

}  // namespace corvalen::runtime
