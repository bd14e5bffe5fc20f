/*
 * Shared helpers through which the menu scenes read and change the game state. Party positions are
 * turned into actor ids and then into actors, with 0 and null standing for no member. The
 * functions that change something write straight into the game parts they are given. Travelling
 * only records a pending teleport; the calling scenes then return to the map.
 */
#include "scenes/menu/party_member.hpp"

#include <algorithm>

#include "lcf/database/database.hpp"
#include "runtime/actors/game_actor.hpp"
#include "runtime/battler_records/find_record.hpp"
#include "runtime/input/input_state.hpp"
#include "runtime/map/game_map.hpp"
#include "runtime/scene/pending_teleport.hpp"
#include "runtime/sound/sound_front.hpp"
#include "runtime/values/game_switches.hpp"
#include "scenes/windows/actor_texts.hpp"
#include "scenes/windows/system_sound.hpp"

namespace corvalen::scenes {
namespace {

// Moves without the erase and show transitions.
constexpr std::uint8_t kTeleportWithoutTransition = 2;

}  // namespace

std::int32_t party_member_actor_id(const runtime::GameParts& game, std::uint64_t member_index) {
  const auto& party = game.party.party;
  if (member_index >= party.size()) return 0;
  const std::int32_t id = party[static_cast<std::size_t>(member_index)];
  return id > 0 && find_actor(game, id) ? id : 0;
}

runtime::GameActor* party_member(const runtime::GameParts& game, std::uint64_t member_index) {
  return find_actor(game, party_member_actor_id(game, member_index));
}

bool page_member(const runtime::GameParts& game, std::uint64_t& member_index, bool arrows) {
  using runtime::InputButton;
  const std::uint64_t members = game.party.party.size();
  if (members < 2) return false;
  const runtime::InputState& input = game.input;
  // When buttons for both directions are triggered together, going forward wins.
  const bool next = input.is_triggered(InputButton::PAGE_DOWN) || (arrows && input.is_triggered(InputButton::RIGHT));
  if (!next && !input.is_triggered(InputButton::PAGE_UP) && !(arrows && input.is_triggered(InputButton::LEFT)))
    return false;
  play_system_se(game, kCursorSe);
  // Going back adds members - 1 instead of subtracting 1, which would wrap on an unsigned zero.
  // With four members, 0 goes back to 3 and 3 goes on to 0. The first remainder brings an index
  // past the party into range.
  member_index = (member_index % members + (next ? 1 : members - 1)) % members;
  return true;
}

void pay_skill_sp(const runtime::GameParts& game, runtime::GameActor& actor, std::int32_t skill_id) {
  const std::int64_t cost = actor.skill_sp_cost(skill_id, game.database, game.engine_limits, game.engine_flags);
  const std::int64_t sp = actor.saved.current_sp;
  // The floor of 0 keeps the clamp's upper bound from falling below its lower one.
  const std::int64_t maximum = std::max(actor.calc_max_sp(true, game.database, game.engine_limits), 0);
  // With SP 30, maximum 50 and cost 8 the result is 22. Cost -10 at SP 45 gives 55, cut to 50;
  // cost 8 at SP 5 leaves 0.
  actor.saved.current_sp = sp >= cost ? static_cast<std::int32_t>(std::clamp<std::int64_t>(sp - cost, 0, maximum)) : 0;
}

// A skill id without a record also falls back to the system sound.
void play_skill_sound(const runtime::GameParts& game, std::int32_t skill_id, std::int32_t system_se) {
  const lcf::Skill* skill = runtime::find_record(game.database.skills, skill_id);
  if (skill && !skill->sound_effect.name.empty())
    runtime::play_sound(skill->sound_effect, false, game.sound_context());
  else
    play_system_se(game, system_se);
}

void set_switch_from_menu(const runtime::GameParts& game, std::int32_t switch_id) {
  game.switches.set(switch_id, true);
  game.map.need_refresh = true;
}

void travel_to(const runtime::GameParts& game, const runtime::TeleportTarget& target) {
  if (target.switch_on) set_switch_from_menu(game, target.switch_id);
  runtime::PendingTeleport& teleport = game.pending_teleport;
  // The request is reset first so that nothing from an earlier one remains in fields not set
  // below.
  teleport = {};
  teleport.map_id = target.map_id;
  teleport.x = target.map_x;
  teleport.y = target.map_y;
  teleport.direction = -1;
  teleport.mode = kTeleportWithoutTransition;
  teleport.pending = true;
}

}  // namespace corvalen::scenes
