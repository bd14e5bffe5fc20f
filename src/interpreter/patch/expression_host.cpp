// The expression evaluator's view of the game through an event command's
// bridge, and the expression operand of the value commands.
#include <cstdint>
#include <optional>
#include <span>

#include "interpreter/bridge/runtime_bridge.hpp"
#include "interpreter/commands/values/value_commands.hpp"
#include "interpreter/core/interpreter.hpp"
#include "interpreter/patch/game_info.hpp"
#include "interpreter/patch/patch_entry_points.hpp"
#include "interpreter/patch/patch_hosts.hpp"

namespace corvalen::interpreter {

namespace {

}  // namespace

// Resolves the running event and both patch flags once, so they stay the same for as long as the
// host is used. An event that cannot be resolved becomes 0.
BridgeExpressionHost BridgeExpressionHost::for_interpreter(Interpreter& interpreter, RuntimeBridge& bridge) {
  return BridgeExpressionHost(bridge, interpreter.resolve_this_event(bridge, kThisEventId).value_or(0),
                              interpreter.feature_enabled(bridge, PatchFeature::Maniac),
                              interpreter.feature_enabled(bridge, PatchFeature::KeyPatch));
}

bool BridgeExpressionHost::is_rpg2k() { return bridge_.is_rpg2k(); }
// Answers from the flag taken in for_interpreter, whereas maniac_setting asks the bridge on every
// call.
bool BridgeExpressionHost::is_maniac_enabled() { return maniac_; }
std::int32_t BridgeExpressionHost::maniac_setting() { return bridge_.maniac_setting(); }
bool BridgeExpressionHost::is_key_patch_enabled() { return key_patch_enabled_; }

std::int32_t BridgeExpressionHost::random_range(std::int32_t min, std::int32_t max) {
  return bridge_.random_range(min, max);
}

std::int32_t BridgeExpressionHost::variable(std::int32_t id) { return bridge_.variable(id); }
// Sends no notification itself; notify_variable_changed is a call of its own.
void BridgeExpressionHost::set_variable(std::int32_t id, std::int32_t value) { bridge_.set_variable(id, value); }
bool BridgeExpressionHost::switch_value(std::int32_t id) { return bridge_.switch_value(id); }
void BridgeExpressionHost::set_switch(std::int32_t id, bool value) { bridge_.set_switch(id, value); }

void BridgeExpressionHost::notify_variable_changed(std::int32_t id) {
  // The cast does no range check: an id of -1 reaches the bridge as 4294967295.
  bridge_.notify_variable_changed(static_cast<std::uint32_t>(id));
}

void BridgeExpressionHost::notify_switch_changed(std::int32_t id) {
  bridge_.notify_switch_changed(static_cast<std::uint32_t>(id));
}

std::int32_t BridgeExpressionHost::item_count(std::int32_t item_id) { return bridge_.item_count(item_id); }

std::int32_t BridgeExpressionHost::item_equipped_count(std::int32_t item_id) {
  return bridge_.item_equipped_count(item_id);
}

std::int32_t BridgeExpressionHost::actor_attribute(std::int32_t kind, std::int32_t actor_id) {
  return bridge_.actor_attribute(kind, actor_id);
}

// Positions count from 0: in a party of three, 0 to 2 give an actor id, while 3 and -1 give none.
// The empty result lets the caller tell a free place from an id.
std::optional<std::int32_t> BridgeExpressionHost::party_member_at(std::int32_t index) {
  if (index < 0) return std::nullopt;
  // Fetched on each call, so a change of party shows at once.
  const auto party = bridge_.party_member_ids();
  const auto position = static_cast<std::size_t>(index);
  if (position >= party.size()) return std::nullopt;
  return party[position];
}

std::int32_t BridgeExpressionHost::character_attribute(std::int32_t attribute, std::int32_t id) {
  // The "this event" id means nothing without the running event, so it is swapped for the one
  // resolved in for_interpreter; other ids pass unchanged. The running event also goes along as
  // the last argument, whichever character is asked for.
  const auto character = id == kThisEventId ? this_event_ : id;
  return bridge_.character_attribute(static_cast<std::uint32_t>(attribute), character, this_event_);
}

std::int32_t BridgeExpressionHost::enemy_attribute(std::int32_t kind, std::int32_t index) {
  return bridge_.enemy_attribute(kind, index);
}

// Not always a plain read: for the music position with the key patch's output mode on, each
// evaluation takes a value out of the output, so asking twice can give two different numbers.
std::int32_t BridgeExpressionHost::evaluate_game_info(std::int32_t kind) {
  return game_info_value(bridge_, kind, maniac_, key_patch_enabled_);
}

// Builds a new host for each operand, so the patch flags and the running event are those of this
// moment and nothing is carried over from an earlier expression.
std::int32_t evaluate_operand_expression(Interpreter& interpreter, RuntimeBridge& bridge,
                                         std::span<const std::int32_t> parameters) {
  auto host = BridgeExpressionHost::for_interpreter(interpreter, bridge);
  return evaluate_maniac_value(parameters, host);
}

}  // namespace corvalen::interpreter
