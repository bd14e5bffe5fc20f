// The 2003 battle's frame: the start that places the battlers and fills
// the first gauges, the frame loop with the world step, the damage numbers
// events ask for, the gauges and the readiness of battlers, drawing and
// what the scene publishes.
#include "battle/scenes/rpg2k3/rpg2k3_battle_scene.hpp"

#include <algorithm>
#include <utility>

#include "battle/field/battle_spriteset.hpp"
#include "battle/field/damage_number.hpp"
#include "battle/scenes/common/scene_support.hpp"
#include "gfx/window/window_skin.hpp"
#include "interpreter/state_bridge/game_state_bridge.hpp"
#include "runtime/battle/atb_gauge.hpp"
#include "runtime/battler_records/state_list.hpp"
#include "runtime/state/game_state.hpp"

namespace corvalen::battle {
namespace {

namespace actions = runtime::scene_actions;
using runtime::InputButton;

constexpr std::int32_t kSmallBand = 68;
constexpr std::int32_t kSmallLine = 14;
// The gauge that both sides start with when there is no special condition and no first strike.
constexpr std::int32_t kHalfGauge = 150000;
constexpr std::int32_t kPositiveColour = 9;

namespace condition {
constexpr std::int32_t kNone = 0;
constexpr std::int32_t kFirstStrike = 1;
constexpr std::int32_t kBackAttack = 2;
constexpr std::int32_t kPincer = 3;
constexpr std::int32_t kSurround = 4;
}  // namespace condition

// "battle_type": 0 the party command beside the status, 1 no party
// command (the gauges run from the start), 2 full-width status.
constexpr std::int32_t kTypeAlternative = 1;
constexpr std::int32_t kTypeGauge = 2;

// A party id with no actor behind it counts as not visible.
bool visible_actor(std::int16_t id, runtime::GameState& game) {
  runtime::GameActor* actor = party_actor(id, game);
  return actor != nullptr && !runtime::Battler(*actor).is_hidden();
}

// Held in place for good: a state that stops acting and never wears off.
bool held_for_good(const runtime::Battler& battler, const runtime::GameState& game) {
  return !battler.can_act_eventually(game.database);
}

// Present, alive and with a full gauge: ready to act.
bool ready(const runtime::Battler& battler) {
  // A dead battler is ruled out by hit points or by the death state, whichever shows it, even if
  // its gauge is still full.
  return !battler.is_hidden() && battler.hp() > 0 && !battler.has_state(runtime::kDeathState) &&
         battler.battler_data().battle_value >= runtime::kAtbGaugeFull;
}

// Reduces the database value to 0, 1 or 2; an unknown value is treated as 0, so callers need no
// further check.
std::int32_t battle_type(const runtime::GameState& game) {
  const std::int32_t type = game.database.battlecommands.battle_type;
  return type == kTypeAlternative || type == kTypeGauge ? type : 0;
}

}  // namespace

// Settles the battle condition first, because sprites, windows, places and gauges all depend on
// it. If core.begin refuses, nothing is set up.
void Rpg2k3BattleScene::start(const runtime::GameParts& parts) {
  runtime::GameState& game = parts.record();
  if (!core.begin(game)) return;
  BattleState& state = core.state;
  const std::int32_t placement = game.database.battlecommands.placement;
  if (state.condition == condition::kBackAttack) first_strike = false;
  if (state.condition == condition::kPincer) {
    const auto visible = std::ranges::count_if(game.party.party, [&](std::int16_t id) { return visible_actor(id, game); });
    // A pincer needs at least two visible actors and a placement other than 0; otherwise it
    // becomes a first strike. A surround falls back to a back attack in the same way, counted over
    // the visible enemies. The new condition keeps the advantage with the same side.
    if (placement == 0 || visible <= 1) state.condition = condition::kFirstStrike;
    first_strike = false;
  } else if (state.condition == condition::kSurround) {
    const auto visible =
        std::ranges::count_if(game.troop.enemies, [](runtime::GameEnemy& enemy) { return !runtime::Battler(enemy).is_hidden(); });
    if (placement == 0 || visible <= 1) state.condition = condition::kBackAttack;
    first_strike = false;
  }
  // Sprites are brought in line with the settled condition before their sizes are asked for below.
  if (state.spriteset) state.spriteset->sync_actor_sprites(state.condition, game);
  place_windows(game);

  // Places, facings and first gauges. Under a surround the troop stands on
  // both sides of the party, alternating by the visible members before it.
  std::int32_t visible_before = 0;
  for (std::size_t index = 0; index < game.troop.enemies.size(); ++index) {
    const auto size = state.spriteset ? state.spriteset->enemy_sprite_size(index) : std::nullopt;
    const BattlePosition place = enemy_battle_position(state, index, size, game);
    runtime::Battler battler(game.troop.enemies[index]);
    runtime::BattlerData& data = battler.battler_data_mut();
    data.battle_x = place.x;
    data.battle_y = place.y;
    // Hidden enemies use their own index and do not advance the count, so the visible ones
    // alternate without gaps. With three enemies and the second hidden, the slots are 0, 1 and 1:
    // under a surround the first is mirrored and the third is not.
    const std::size_t slot = battler.is_hidden() ? index : static_cast<std::size_t>(visible_before++);
    data.mirrored = state.condition == condition::kSurround ? slot % 2 == 0 : state.condition != condition::kNone;
    // Enemies that are hidden or can never act again get their place and facing, but their gauge
    // is left alone.
    if (battler.is_hidden() || held_for_good(battler, game)) continue;
    switch (state.condition) {
      case condition::kNone: data.battle_value = first_strike ? 0 : kHalfGauge; break;
      case condition::kBackAttack:
      case condition::kSurround: data.battle_value = runtime::kAtbGaugeFull; break;
      // First strike and pincer favour the party: enemies start empty here, and actors start full
      // in the loop below.
      default: data.battle_value = 0; break;
    }
  }
  // Worked out before the loop because the loop changes rows. If nobody visible and able to act
  // stands outside row 1, the whole party is moved to row 0.
  const bool someone_in_front = std::ranges::any_of(game.party.party, [&](std::int16_t id) {
    runtime::GameActor* actor = party_actor(id, game);
    if (actor == nullptr) return false;
    const runtime::Battler battler(*actor);
    return actor->saved.row != 1 && !battler.is_hidden() && !held_for_good(battler, game);
  });
  const auto& party = game.party.party;
  for (std::size_t position = 0; position < party.size(); ++position) {
    const std::int16_t id = party[position];
    runtime::GameActor* actor = party_actor(id, game);
    if (actor == nullptr) continue;
    // The row must be final before the actor's position is asked for two lines below.
    if (!someone_in_front) actor->saved.row = 0;
    const auto size = state.spriteset ? state.spriteset->actor_sprite_size(id) : std::nullopt;
    const BattlePosition place = actor_battle_position(state, id, size, game);
    runtime::Battler battler(*actor);
    runtime::BattlerData& data = battler.battler_data_mut();
    data.battle_x = place.x;
    data.battle_y = place.y;
    // Under a pincer the odd places stand on the left, facing right.
    data.mirrored = state.condition == condition::kPincer && position % 2 == 1;
    if (battler.is_hidden() || held_for_good(battler, game)) continue;
    switch (state.condition) {
      case condition::kNone:
        // Without a special condition, a weapon that strikes first fills the gauge of its own
        // bearer only; the others start at half.
        data.battle_value = first_strike || has_preemptive_weapon(*actor, game) ? runtime::kAtbGaugeFull : kHalfGauge;
        break;
      case condition::kBackAttack:
      case condition::kSurround: data.battle_value = 0; break;
      default: data.battle_value = runtime::kAtbGaugeFull; break;
    }
  }
  core.change_phase(static_cast<std::uint8_t>(Rpg2k3Phase::Start));
}

// Makes the target, status and actor command windows and adjusts them to the layout. The item,
// skill, help and party command windows must already exist, since they are dereferenced here. The
// condition must be settled too, because it decides whether escape is offered.
void Rpg2k3BattleScene::place_windows(runtime::GameState& game) {
  const BattleArea area = battle_area(game);
  const std::int32_t band_y = game.screen_height - area.y - kBandHeight;
  const lcf::BattleCommands& layout = game.database.battlecommands;
  const std::int32_t type = battle_type(game);

  core.enemy_target_window = scenes::CommandWindow::make(game, enemy_target_names(game), 136, 4);
  core.enemy_target_window->x = area.x;
  core.enemy_target_window->y = band_y;
  core.enemy_target_window->height = kBandHeight;
  const std::int32_t status_width = type == kTypeGauge ? 320 : kStatusWidth;
  core.status_window = BattleStatusWindow::make(game, status_x(game), band_y, status_width, kBandHeight, false);
  core.status_window->selection_mode = StatusSelection::Any;
  core.actor_command_window = scenes::CommandWindow::make(game, {}, kCommandWidth, 4);
  core.actor_command_window->x = area.x + kStatusWidth;
  core.actor_command_window->y = band_y;
  core.actor_command_window->height = kBandHeight;
  // Only the status window shows through the fade-in and the battle's
  // opening events; each other window shows when its phase opens it.
  core.hide_windows();

  if (type == kTypeGauge) {
    // With the full-width gauge status, the lists open at the left edge, 64 below the top of the
    // battle area.
    for (scenes::Window* window : {static_cast<scenes::Window*>(&*core.item_window),
                                   static_cast<scenes::Window*>(&*core.skill_window)}) {
      window->x = area.x;
      window->y = area.y + 64;
    }
  }
  if (type != 0) {
    const std::int32_t opacity = layout.transparency == 1 ? 160 : 255;
    for (scenes::Window* window :
         {static_cast<scenes::Window*>(&*core.party_command_window), static_cast<scenes::Window*>(&*core.item_window),
          static_cast<scenes::Window*>(&*core.skill_window), static_cast<scenes::Window*>(&*core.help_window),
          static_cast<scenes::Window*>(&*core.status_window)})
      window->back_opacity = opacity;
  }
  if (layout.window_size == 1) {
    for (scenes::CommandWindow* window : {&*core.party_command_window, &*core.actor_command_window}) {
      window->height = kSmallBand;
      // The smaller windows keep the same bottom edge as the band: with a screen height of 240 and
      // no offset they start at 172. The cursor is recomputed because it depends on the line
      // height.
      window->y = game.screen_height - area.y - kSmallBand;
      window->line_height = kSmallLine;
      window->update_cursor_rect();
    }
  }
  const bool escape_refused = !core.request.escape_allowed || core.state.condition == condition::kBackAttack ||
                              core.state.condition == condition::kSurround || type == kTypeAlternative;
  if (escape_refused) {
    auto& kinds = core.party_command_kinds;
    // The row is looked up by kind because the list need not contain Escape. It stays visible but
    // is disabled and drawn again in the disabled colour. The resize fills missing entries with
    // true, so the other rows stay usable.
    const auto found = std::ranges::find(kinds, PartyCommandKind::Escape);
    if (found != kinds.end()) {
      const auto row = static_cast<std::size_t>(found - kinds.begin());
      core.party_command_window->enabled.resize(kinds.size(), true);
      core.party_command_window->enabled[row] = false;
      core.party_command_window->draw_item(game, static_cast<std::int32_t>(row), kDisabledColour);
    }
  }
}

// Only type 0 has the party command at the left, so only there does the status window start
// further right.
std::int32_t Rpg2k3BattleScene::status_x(runtime::GameState& game) const {
  return battle_area(game).x + (battle_type(game) == 0 ? kCommandWidth : 0);
}

// Runs one frame in a fixed order: the world and common work, then gauges, readiness and phases,
// then the sprites. Once the battle has ended it only hands out the pending scene action, and the
// exchange makes sure that it is handed out once.
scenes::SceneAction Rpg2k3BattleScene::update(const runtime::GameParts& parts) {
  runtime::GameState& game = parts.record();
  if (core.ended) return std::exchange(core.pending_scene_action, actions::None{});
  bool run_phases = true;
  // The frame that opened the debug menu had already done the world step, the damage numbers and
  // the common work. The first frame after the return skips them and goes on with the phases, so
  // that work is not done twice. The exchange clears the mark for the frames that follow.
  if (!std::exchange(debug_return, false)) {
    core.update_world(game);
    show_damage_pops(game);
    run_phases = core.update_common(game);
    if (run_phases && party_timer_ran_out(game)) {
      core.finish(kBattleEndedByEvent, game);
      run_phases = false;
    }
    if (run_phases && game.test_play) {
      game.input.input_polled = true;
      if (game.input.is_triggered(InputButton::DEBUG_MENU)) {
        debug_return = true;
        return actions::Push{runtime::scene_requests::Debug{}};
      }
    }
  }
  if (run_phases && !core.ended) {
    // Gauges come before readiness and readiness before the phases, so a battler whose gauge fills
    // in this frame can be queued and served in the same frame.
    if (gauges_run(game)) core.update_atb_gauges(game);
    update_readiness(game);
    run_phase_loop(game);
  }
  // Sprites are updated even in frames where the phases are held back.
  if (core.state.spriteset) core.state.spriteset->update(core.state.background_name, game);
  return std::exchange(core.pending_scene_action, actions::None{});
}

// Gauges stand still during messages, events, timing slots and queued actions. The phase test
// compares enum values, so it relies on every phase where gauges may run lying between
// PartyCommand and ActiveTime.
bool Rpg2k3BattleScene::gauges_run(const runtime::GameState& game) const {
  const auto at = core.phase;
  if (at < static_cast<std::uint8_t>(Rpg2k3Phase::PartyCommand) || at > static_cast<std::uint8_t>(Rpg2k3Phase::ActiveTime))
    return false;
  if (game.message.is_pending() || (core.message_window && core.message_window->visible)) return false;
  if (core.event_running() || slot_playing(core.state.slot_a) || slot_playing(core.state.slot_b)) return false;
  if (!core.turn_queue.empty()) return false;
  // Wait mode holds the gauges while the player chooses.
  return game.system.atb_mode != 1 || phase() == Rpg2k3Phase::ActiveTime;
}

// Gives ready enemies and automatic actors their actions, then updates the queue of actors waiting
// for the player. Battlers with a pending action are passed over, so none is queued twice.
void Rpg2k3BattleScene::update_readiness(runtime::GameState& game) {
  for (std::size_t index = 0; index < game.troop.enemies.size(); ++index) {
    const BattlerRef ref = BattlerRef::enemy(index);
    if (core.state.pending_actions.contains(ref) || !ready(runtime::Battler(game.troop.enemies[index]))) continue;
    // A restricting state decides first; the enemy's own choice is asked for only when no
    // restricted action comes back.
    std::optional<BattleAction> action = restricted_enemy_action(index, game);
    if (!action) action = core.enemy_ai(index, game).choose_action(ref, core.state.turn, game);
    core.queue_action(ref, std::move(*action), game);
  }
  for (const std::int16_t id : game.party.party) {
    runtime::GameActor* actor = party_actor(id, game);
    const BattlerRef ref = BattlerRef::actor(id);
    if (actor == nullptr || core.state.pending_actions.contains(ref)) continue;
    const runtime::Battler battler(*actor);
    if (!ready(battler)) continue;
    // An actor does not wait for the player if a state restricts it, if its own auto battle is set
    // or if the whole party fights automatically.
    if (battler.restriction(game.database) != 0 || actor->saved.auto_battle || auto_battle)
      core.queue_action(ref, core.auto_battle().choose_action(ref, core.state.condition, game), game);
  }
  const auto& party = game.party.party;
  auto waiting = [&](std::uint64_t position) {
    if (position >= party.size()) return false;
    runtime::GameActor* actor = party_actor(party[position], game);
    return actor != nullptr && ready(runtime::Battler(*actor)) &&
           !core.state.pending_actions.contains(BattlerRef::actor(party[position]));
  };
  // Actors who are no longer ready leave the queue, and new ones join at the end, so those who
  // were ready first are served first. From the queue 2, 0, if 2 gets an action and 1 becomes
  // ready, the result is 0, 1. Several who become ready together join in party order.
  std::erase_if(ready_queue, [&](std::uint64_t position) { return !waiting(position); });
  for (std::uint64_t position = 0; position < party.size(); ++position) {
    if (waiting(position) && std::ranges::find(ready_queue, position) == ready_queue.end())
      ready_queue.push_back(position);
  }
}

void Rpg2k3BattleScene::show_damage_pops(runtime::GameState& game) {
  // The queue is swapped for an empty one before the loop, so numbers requested while it runs wait
  // for the next call and do not disturb the iteration.
  for (const BattleEvent& event : std::exchange(core.state.event_queue, {})) {
    // Kind 0 names an actor by id; any other kind names an enemy by index, where a negative target
    // becomes index 0 before the unsigned cast.
    const BattlerRef target = event.kind == 0 ? BattlerRef::actor(event.target)
                                              : BattlerRef::enemy(static_cast<std::uint64_t>(std::max(event.target, 0)));
    pop_value(target, event.value, game);
  }
}

// The sign picks the colour and style, and the text shows only the size: -35 appears as 35 in
// colour 0, and 35 as 35 in colour 9. The 64-bit value lets the lowest 32-bit number be negated
// without overflow.
void Rpg2k3BattleScene::pop_value(const BattlerRef& battler, std::int64_t value, runtime::GameState& game) {
  interpreter::GameStateBridge bridge(game);
  const HookContext hooks{core.interpreter, bridge, core.state};
  const std::int64_t magnitude = value < 0 ? -value : value;
  place_damage_number(core.state, &hooks, battler, value > 0 ? kPositiveColour : 0, std::to_string(magnitude),
                      value > 0 ? 1 : 0, game);
}

// The case numbers are the values of Rpg2k3Phase, so the enum and this switch must change
// together. Phases 2 and 3 have no work of their own here and pass straight on to ActiveTime.
bool Rpg2k3BattleScene::update_battle(runtime::GameState& game) {
  switch (core.phase) {
    case 0: return update_start(game);
    case 1: return update_party_command(game);
    case 2:
    case 3: change_phase(Rpg2k3Phase::ActiveTime); return true;
    case 4: return update_actor_command(game);
    // The list phases answer false even while they open, as the command
    // phases do.
    case 5: update_item_list(true, game); return false;
    case 6: update_skill_list(true, game); return false;
    case 7: return update_enemy_target(game);
    case 8: return update_ally_target(game);
    case 9: return update_active_time(game);
    case 10: return update_victory(game);
    case 11: return update_defeat(game);
    case 12: return update_escape(game);
    default: return false;
  }
}

void Rpg2k3BattleScene::draw(const runtime::GameParts& parts, gfx::Bitmap& frame) {
  runtime::GameState& game = parts.record();
  draw_field(game, frame);
  draw_event_message(frame);
}

// Brings the sprites and the status window in line with the current party. Either may still be
// absent, so each is tested.
void Rpg2k3BattleScene::reserved_hook_11(const runtime::GameParts& parts) {
  runtime::GameState& game = parts.record();
  if (core.state.spriteset) core.state.spriteset->sync_actor_sprites(core.state.condition, game);
  if (core.status_window) core.status_window->refresh(game);
}

void Rpg2k3BattleScene::reserved_hook_12(const runtime::GameParts& parts, std::int32_t actor_id, std::int32_t value) {
  runtime::GameState& game = parts.record();
  pop_value(BattlerRef::actor(actor_id), value, game);
}

void Rpg2k3BattleScene::publish_text_layout(std::vector<gfx::TextLayoutBlock>& blocks) const {
  if (core.help_window) core.help_window->publish_text_layout(blocks, "ui-help", gfx::TextLayoutRole::Ui);
  if (core.message_window) core.message_window->publish_text_layout(blocks);
}

// Shows a centred line in the help window. An empty text leaves the window just as it was,
// including its visibility.
void Rpg2k3BattleScene::show_label(const std::string& text, runtime::GameState& game) {
  if (text.empty() || !core.help_window) return;
  scenes::HelpWindow& help = *core.help_window;
  help.visible = true;
  // The same centred text is made visible again without being redrawn. The check relies on text
  // and centred being stored below after each drawing.
  if (help.centred && help.text == text) return;
  help.clear_contents();
  // The text is centred on half the inner width: a width of 320 with a padding of 8 gives 152. A
  // window narrower than its padding gives 0 instead of a negative place.
  help.draw_text(game, std::max(help.width - 2 * help.padding_x, 0) / 2, 2, 0, text, 1);
  help.text = text;
  help.colour = 0;
  help.scroll = 0;
  help.centred = true;
}

// Only the commanding mark is cleared; commanded_actor keeps its last value, so it means something
// only while the mark is set.
void Rpg2k3BattleScene::deselect() { core.commanding = false; }

// The actor stays in the ready queue, so it can be offered to the player again if it is still
// waiting.
void Rpg2k3BattleScene::back_to_battle() {
  deselect();
  change_phase(Rpg2k3Phase::ActiveTime);
}

}  // namespace corvalen::battle
