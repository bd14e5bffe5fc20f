/*
 * Turns a kind and a value into one scene request on the bridge. The kind and value may first be
 * replaced from two game variables; then the member screens look up a party position, and the
 * request is made last. A false result therefore means that nothing was requested.
 */
#include "interpreter/commands/system/direct_menu.hpp"

#include <optional>

#include "interpreter/bridge/runtime_bridge.hpp"
#include "lcf/arith.hpp"

namespace corvalen::interpreter {

namespace {

// The party position a member screen opens at; none when nothing opens.
std::optional<std::uint32_t> member_index(RuntimeBridge& bridge, std::int32_t value, bool actor_form) {
  std::int32_t index = 0;
  if (actor_form) {
    if (!bridge.is_valid_actor(value)) return std::nullopt;
  } else {
    if (value < 0) return std::nullopt;
    // Positions count from 1, so 3 gives index 2; 0 and values above 4 keep index 0.
    if (value >= 1 && value <= 4) index = value - 1;
  }
  // Catches an empty party and positions past its end: value 4 in a party of three gives index 3
  // and opens nothing.
  if (static_cast<std::size_t>(index) >= bridge.party_member_ids().size()) return std::nullopt;
  return static_cast<std::uint32_t>(index);
}

}  // namespace

bool open_direct_menu(RuntimeBridge& bridge, std::int32_t kind, std::int32_t value, bool actor_form) {
  namespace scenes = runtime::scene_requests;
  if (const std::int32_t selector = bridge.direct_menu_variable(); kind == -1 && selector > 0) {
    kind = bridge.variable(selector);
    // With V = 20, variable 20 = 3 and variable 21 = -7, this gives kind 3 and value 7 in the
    // actor form. The saturating steps keep V + 1 and the negated value from overflowing.
    const std::int32_t raw = bridge.variable(lcf::saturating_add(selector, std::int32_t{1}));
    value = raw < 0 ? lcf::saturating_sub(std::int32_t{0}, raw) : raw;
    actor_form = raw < 0;
  }
  switch (kind) {
    case 1: bridge.request_scene(scenes::Item{}); return true;
    case 2:
    case 3:
    case 4: {
      const auto index = member_index(bridge, value, actor_form);
      if (!index) return false;
      if (kind == 2) {
        bridge.request_scene(scenes::Skill{*index, 0});
      } else if (kind == 3) {
        bridge.request_scene(scenes::Equip{*index, 0});
      } else {
        bridge.request_scene(scenes::Status{*index});
      }
      return true;
    }
    case 5:
      if (!bridge.is_formation_enabled()) {
        bridge.request_scene(scenes::Menu{0});
        return true;
      }
      if (bridge.party_member_ids().size() < 2) return false;
      bridge.request_scene(scenes::Order{});
      return true;
    case 6: bridge.request_scene(scenes::Settings{}); return true;
    case 7:
      if (bridge.has_language_menu()) bridge.request_scene(scenes::Language{});
      return true;
    default: bridge.request_scene(scenes::Menu{0}); return true;
  }
}

}  // namespace corvalen::interpreter
