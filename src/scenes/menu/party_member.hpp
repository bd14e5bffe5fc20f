// What the game menus do to the game besides drawing: which actor a party
// position holds, paying a skill's SP, turning on a switch from the menu
// and travelling away (escape target or teleport destination) through the
// map scene's pending teleport.
#pragma once

#include <cstdint>

#include "runtime/state/game_parts.hpp"
#include "runtime/values/game_targets.hpp"

namespace corvalen::runtime {
struct GameActor;
}  // namespace corvalen::runtime

namespace corvalen::scenes {

// Skill types the menus carry out themselves; others go to the targets.
namespace menu_skill_type {
inline constexpr std::int32_t kTeleport = 1;
inline constexpr std::int32_t kEscape = 2;
inline constexpr std::int32_t kSwitch = 3;
}  // namespace menu_skill_type

// The actor id at the party position, or 0 when the position is past the
// party or its id names no actor.
std::int32_t party_member_actor_id(const runtime::GameParts& game, std::uint64_t member_index);
// The actor at the party position, or null as above.
runtime::GameActor* party_member(const runtime::GameParts& game, std::uint64_t member_index);

// Paging through the members: PAGE_DOWN (and RIGHT with `arrows`) goes to
// the next one, PAGE_UP (and LEFT) to the one before, wrapping around,
// with the cursor sound. True when it moved; never with fewer than two.
bool page_member(const runtime::GameParts& game, std::uint64_t& member_index, bool arrows);

// The skill's SP taken from the actor: SP - cost (in 64 bits, within 0 and
// the maximum SP, so negative costs too) when it can pay, else 0.
void pay_skill_sp(const runtime::GameParts& game, runtime::GameActor& actor, std::int32_t skill_id);

// The skill's own sound when it names a file, else the system sound.
void play_skill_sound(const runtime::GameParts& game, std::int32_t skill_id, std::int32_t system_se);

// The switch ON from the menu; the map chooses its event pages again.
void set_switch_from_menu(const runtime::GameParts& game, std::int32_t switch_id);

// The target's switch ON when it asks for it, then a teleport to its cell
// without transitions, keeping the facing.
void travel_to(const runtime::GameParts& game, const runtime::TeleportTarget& target);

}  // namespace corvalen::scenes
