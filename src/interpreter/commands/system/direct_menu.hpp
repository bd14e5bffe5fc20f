// The DirectMenu patch: a command opens one menu screen directly instead
// of the main menu, chosen by a kind and a value (a party position, or in
// the actor form an actor id).
#pragma once

#include <cstdint>

namespace corvalen::interpreter {

class RuntimeBridge;

// Kind -1 with the DirectMenu variable V set reads the kind from V and the
// value from V + 1 (a negative value is the actor form). Kinds: 1 items;
// 2, 3, 4 the skill, equipment or status screen of one member; 5 the
// formation (or the main menu without formation); 6 settings; 7 the
// language screen; any other kind the main menu. True when a screen was
// asked for, and for kind 7 without languages; false when the member or
// actor is not valid or the party is too small for a formation.
bool open_direct_menu(RuntimeBridge& bridge, std::int32_t kind, std::int32_t value, bool actor_form);

}  // namespace corvalen::interpreter
