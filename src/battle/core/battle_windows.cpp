// The windows the core owns: the party command window, the help, item,
// skill and event message windows it creates, and the order in which all
// battle windows update and draw.
#include <algorithm>

#include "battle/core/battle_core.hpp"
#include "gfx/window/window_skin.hpp"
#include "lcf/database/database.hpp"
#include "runtime/battle/game_troop.hpp"
#include "scenes/windows/system_sound.hpp"

namespace corvalen::battle {
namespace {

// These two values must match kItemWindow and kSkillWindow in player_actions.cpp: once a target
// phase follows, action_from_selection finds them in previous_phase and reads the matching window.
constexpr std::uint8_t kItemWindowPhase = 5;
constexpr std::uint8_t kSkillWindowPhase = 6;

std::string party_command_text(PartyCommandKind kind, const lcf::Terms& terms) {
  switch (kind) {
    case PartyCommandKind::Fight: return terms.battle_fight;
    case PartyCommandKind::Auto: return terms.battle_auto;
    case PartyCommandKind::Escape: return terms.battle_escape;
    case PartyCommandKind::Win: return "Win";
    case PartyCommandKind::Lose: return "Lose";
  }
  // Reached only by a value outside the enum; build_party_command_window lets none through.
  return {};
}

template <typename W>
void update_if(std::optional<W>& window, const runtime::GameParts& game) {
  // create_windows makes no actor command, enemy target or status window, so these can still be
  // empty here.
  if (window) window->update(game);
}

template <typename W>
void draw_if(std::optional<W>& window, gfx::Bitmap& frame) {
  if (window) gfx::draw_window_skin(*window, frame);
}

}  // namespace

BattleArea battle_area(const runtime::GameParts& game) {
  // Centres the area: a screen 426 wide gives x = (426 - 320) / 2 = 53, and one of 320 x 240 gives
  // 0, 0.
  return {(game.screen_width - 320) / 2, (game.screen_height - 240) / 2};
}

// A row is not a troop index: when member 1 of three no longer exists, rows 0 and 1 stand for
// members 0 and 2. Take the battler from this list by its row.
std::vector<BattlerRef> existing_enemies(const runtime::GameParts& game) {
  std::vector<BattlerRef> members;
  for (std::size_t index = 0; index < game.troop.enemies.size(); ++index) {
    if (battler_exists(BattlerRef::enemy(index), game)) members.push_back(BattlerRef::enemy(index));
  }
  return members;
}

std::vector<std::string> enemy_target_names(const runtime::GameParts& game) {
  std::vector<std::string> names;
  // resolve is used without a check because existing_enemies has just kept only battlers that
  // exist. Both lists share one order, so a name's row also finds its battler.
  for (const BattlerRef& member : existing_enemies(game))
    names.emplace_back(resolve(member, game)->name(game.database));
  return names;
}

// Fills party_command_kinds and the window's rows in step, so that entry i is the command of row
// i. update_common calls this again when the commands change; the window is then replaced whole,
// and its cursor and flags start afresh.
void BattleCore::build_party_command_window(const runtime::GameParts& game) {
  party_command_kinds.clear();
  // Values 1 to 4 are taken as they are; 0 and anything out of range, such as 9, become Fight.
  for (const std::int16_t value : game.database.system.corvalen_battle_options)
    party_command_kinds.push_back(value >= 1 && value <= 4 ? static_cast<PartyCommandKind>(value)
                                                           : PartyCommandKind::Fight);
  if (party_command_kinds.empty())
    party_command_kinds = {PartyCommandKind::Fight, PartyCommandKind::Auto, PartyCommandKind::Escape};
  std::vector<std::string> texts;
  for (const PartyCommandKind kind : party_command_kinds)
    texts.push_back(party_command_text(kind, game.database.terms));
  const BattleArea area = battle_area(game);
  party_command_window = scenes::CommandWindow::make(game, std::move(texts), kCommandWidth, -1);
  party_command_window->x = area.x;
  party_command_window->y = area.y + kBandTop;
  // Set after make, so the window fills the band however many rows it has.
  party_command_window->height = kBandHeight;
}

void BattleCore::create_windows(const runtime::GameParts& game) {
  const BattleArea area = battle_area(game);
  build_party_command_window(game);
  help_window = scenes::HelpWindow::with_system_graphic(game, area.x, area.y, 320, 32);
  help_window->visible = false;
  item_window = scenes::ItemListWindow::make(game, area.x, area.y + kBandTop, 320, kBandHeight);
  item_window->refresh(game);
  // -1 means no row is selected, which an empty list needs. The skill list gets its cursor in
  // open_skill_list, once its actor is known.
  item_window->index = item_window->item_count > 0 ? 0 : -1;
  skill_window = scenes::SkillListWindow::make(game, area.x, area.y + kBandTop, 320, kBandHeight);
  skill_window->visible = false;
  message_window = scenes::MessageWindow::make(game, area.x, area.y + kBandTop, 320, kBandHeight);
}

void BattleCore::update_windows(const runtime::GameParts& game) {
  update_if(party_command_window, game);
  // The frame's common step refreshes the status window after this: a
  // redraw now would be wiped.
  if (status_window) status_window->update(game, false);
  update_if(actor_command_window, game);
  update_if(help_window, game);
  update_if(item_window, game);
  update_if(skill_window, game);
  update_if(enemy_target_window, game);
  if (!message_window) return;
  message_window->update(game);
  // Checked after the window's update, so the flag can drop in the same frame the window closes.
  // It stays set while a message is visible or still pending.
  if (!message_window->visible && !game.message.is_pending()) game.message.active = false;
}

void BattleCore::open_skill_list(std::int32_t actor_id, std::int32_t subset, const runtime::GameParts& game) {
  scenes::play_system_se(game, scenes::kDecisionSe);
  // The actor and the filter are set before refresh, so that the list is rebuilt for them and the
  // cursor check below sees the new item_count.
  skill_window->actor_id = actor_id;
  skill_window->skill_type_filter = subset;
  skill_window->refresh(game);
  // Nothing else places the list's cursor, and an index naming no skill
  // would leave every choice buzzing: it starts on the first skill.
  if (skill_window->index < 0 || skill_window->index >= skill_window->item_count)
    skill_window->index = skill_window->item_count > 0 ? 0 : -1;
  change_phase(kSkillWindowPhase);
}

void BattleCore::open_item_list(std::int32_t actor_id, const runtime::GameParts& game) {
  scenes::play_system_se(game, scenes::kDecisionSe);
  item_window->has_actor = true;
  item_window->actor_id = actor_id;
  item_window->refresh(game);
  change_phase(kItemWindowPhase);
}

void BattleCore::hide_windows() {
  // Pointers to the optionals, so that the windows themselves change and not copies.
  for (auto* window : {&party_command_window, &actor_command_window, &enemy_target_window}) {
    if (*window) {
      (*window)->visible = false;
      (*window)->active = false;
    }
  }
  if (item_window) {
    item_window->visible = false;
    item_window->active = false;
  }
  if (skill_window) {
    skill_window->visible = false;
    skill_window->active = false;
  }
  if (help_window) {
    help_window->visible = false;
    help_window->active = false;
  }
  // The status window keeps its visibility, and message_window is not touched at all.
  if (status_window) status_window->active = false;
}

// Later windows cover earlier ones. The item and skill lists span the full 320 pixels of the
// bottom band, so they must come after the status and party command windows that lie there.
// message_window is not drawn here.
void BattleCore::draw_windows(gfx::Bitmap& frame) {
  draw_if(status_window, frame);
  draw_if(party_command_window, frame);
  draw_if(actor_command_window, frame);
  draw_if(help_window, frame);
  draw_if(item_window, frame);
  draw_if(skill_window, frame);
  draw_if(enemy_target_window, frame);
}

}  // namespace corvalen::battle
