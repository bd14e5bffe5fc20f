/*
 * Lists an actor's skills and answers which one is selected, whether it can be used and what its
 * help text is. The caller sets actor_id and, if wanted, skill_type_filter, then calls refresh,
 * which rebuilds the id list and draws each entry. Selection and help read that stored list, while
 * is_enabled looks at the actor's current skills, so the two can differ until the next refresh.
 */
#include "scenes/windows/skill_list.hpp"

#include <algorithm>

#include "lcf/database/database.hpp"
#include "lcf/database/terms.hpp"
#include "runtime/actors/game_actor.hpp"
#include "runtime/base/engine_rules.hpp"
#include "runtime/battler_records/find_record.hpp"
#include "scenes/windows/actor_texts.hpp"

namespace corvalen::scenes {

SkillListWindow SkillListWindow::make(const runtime::GameParts& game, std::int32_t x, std::int32_t y, std::int32_t width,
                                      std::int32_t height) {
  SkillListWindow w;
  // This assignment replaces the whole base part, so the column count has to be set after it.
  static_cast<SelectableWindow&>(w) = SelectableWindow::with_system_graphic(game, x, y, width, height);
  w.columns = 2;
  return w;
}

void SkillListWindow::refresh(const runtime::GameParts& game) {
  skills.clear();
  if (const runtime::GameActor* actor = find_actor(game, actor_id)) {
    // The filter needs all three: a battle, a nonzero type and an engine other than 2000.
    // Otherwise the full list is shown.
    const bool filtered = game.in_battle && skill_type_filter != 0 &&
                          !runtime::has_engine_flags(game.engine_flags, runtime::engine_flags::kRpg2000);
    for (const std::int16_t id : actor->saved.skills) {
      const lcf::Skill* skill = runtime::find_record(game.database.skills, id);
      // Without the filter, an id that has no database record is still listed; with it, such an id
      // is dropped because its type is unknown.
      if (!filtered || (skill && skill->type == skill_type_filter)) skills.push_back(id);
    }
  }
  // An actor without matching skills, or no actor, still yields one entry, so item_count is at
  // least 1. draw_item leaves that entry blank.
  if (skills.empty()) skills.push_back(0);
  item_count = static_cast<std::int32_t>(skills.size());
  size_contents(game, false, "skill");
  for (std::int32_t i = 0; i < item_count; ++i) draw_item(game, i);
}

void SkillListWindow::draw_item(const runtime::GameParts& game, std::int32_t i) {
  const Place place = entry_place(i);
  const std::int32_t id = skills[static_cast<std::size_t>(i)];
  if (id <= 0) return;
  const runtime::GameActor* actor = find_actor(game, actor_id);
  const std::int32_t colour = is_enabled(game, id) ? 0 : 3;
  // The cost comes from the actor rather than straight from the skill record.
  const std::int32_t cost =
      actor ? actor->skill_sp_cost(id, game.database, game.engine_limits, game.engine_flags) : 0;
  draw_count(game, place, lcf::term_or_default(game.database.terms.cext_skill_cost_separator, "-"), cost, colour);
  if (const lcf::Skill* skill = runtime::find_record(game.database.skills, id))
    draw_text(game, place.x, place.y, colour, skill->name);
}

bool SkillListWindow::is_enabled(const runtime::GameParts& game, std::int32_t skill_id) const {
  const runtime::GameActor* actor = find_actor(game, actor_id);
  return actor && std::ranges::count(actor->saved.skills, skill_id) > 0 &&
         actor->can_use_skill(skill_id, game.database, game.engine_limits, game.engine_flags);
}

const lcf::Skill* SkillListWindow::selected_skill(const runtime::GameParts& game) const {
  // Covers both a missing cursor and one left beyond a list that has since become shorter.
  if (index < 0 || static_cast<std::size_t>(index) >= skills.size()) return nullptr;
  return runtime::find_record(game.database.skills, skills[static_cast<std::size_t>(index)]);
}

void SkillListWindow::update_help(const runtime::GameParts& game, HelpWindow& help) const {
  const lcf::Skill* skill = selected_skill(game);
  // With no skill selected the help is set to empty text, so the previous description does not
  // linger.
  help.set_text(game, skill ? std::string_view(skill->description) : std::string_view());
}

}  // namespace corvalen::scenes
