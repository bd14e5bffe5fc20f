// The DynRPG, Destiny and key-patch hosts over an event command's bridge.
#include <optional>
#include <string>
#include <vector>

#include "interpreter/bridge/runtime_bridge.hpp"
#include "interpreter/patch/patch_hosts.hpp"
#include "lcf/database/database.hpp"
#include "runtime/battler_records/find_record.hpp"

namespace corvalen::interpreter {

namespace {

// A copy of a text of the record with the 1-based id; none when the id
// names nothing.
template <typename Record, typename Field>
std::optional<std::string> record_text(const std::vector<Record>& records, std::int32_t id, Field field) {
  // `field` is a pointer to a member, so this one template serves names and descriptions of both
  // items and skills.
  const Record* record = runtime::find_record(records, id);
  if (record == nullptr) return std::nullopt;
  return record->*field;
}

}  // namespace

// The DynRPG and Maniac answers come from the host's own members, while the cext answer is asked
// of the bridge on each call. run_comment_hooks also builds this host with DynRPG off, for a call
// starting with "@cext_" or "@loamkin_", so a false answer here is a normal case.
bool BridgeDynRpgHost::is_dynrpg_enabled() { return dynrpg_; }
bool BridgeDynRpgHost::is_cext_enabled() { return bridge_.is_cext_enabled(); }
bool BridgeDynRpgHost::is_maniac_enabled() { return maniac_; }
std::int32_t BridgeDynRpgHost::variable(std::int32_t id) { return bridge_.variable(id); }
void BridgeDynRpgHost::set_variable(std::int32_t id, std::int32_t value) { bridge_.set_variable(id, value); }
std::optional<std::string> BridgeDynRpgHost::actor_name(std::int32_t actor_id) { return bridge_.actor_name(actor_id); }
std::string BridgeDynRpgHost::string_var(std::int32_t id) { return bridge_.string_var(id); }

// An unknown id gives no value, which stays distinct from an existing item whose name is empty:
// that one gives an empty string. The three lookups below follow the same rule.
std::optional<std::string> BridgeDynRpgHost::item_name(std::int32_t item_id) {
  return record_text(bridge_.database().items, item_id, &lcf::Item::name);
}

std::optional<std::string> BridgeDynRpgHost::item_description(std::int32_t item_id) {
  return record_text(bridge_.database().items, item_id, &lcf::Item::description);
}

std::optional<std::string> BridgeDynRpgHost::skill_name(std::int32_t skill_id) {
  return record_text(bridge_.database().skills, skill_id, &lcf::Skill::name);
}

std::optional<std::string> BridgeDynRpgHost::skill_description(std::int32_t skill_id) {
  return record_text(bridge_.database().skills, skill_id, &lcf::Skill::description);
}

const vfs::GameFileSystem& BridgeDynRpgHost::filesystem() { return bridge_.filesystem(); }
void BridgeDynRpgHost::log_debug(std::string_view text) { bridge_.log_debug(text); }
void BridgeDynRpgHost::log_info(std::string_view text) { bridge_.log_info(text); }
void BridgeDynRpgHost::log_warn(std::string_view text) { bridge_.log_warn(text); }
void BridgeDynRpgHost::log_error(std::string_view text) { bridge_.log_error(text); }

// DestinyRunner reaches game variables and switches through these calls, from read_slot and
// write_slot. The index arrives as the script computed it, because the runner's slot limit covers
// only the script's own lists.
std::int32_t BridgeDestinyHost::variable(std::int32_t id) { return bridge_.variable(id); }
void BridgeDestinyHost::set_variable(std::int32_t id, std::int32_t value) { bridge_.set_variable(id, value); }
bool BridgeDestinyHost::switch_value(std::int32_t id) { return bridge_.switch_value(id); }
void BridgeDestinyHost::set_switch(std::int32_t id, bool value) { bridge_.set_switch(id, value); }
void BridgeDestinyHost::log_warn(std::string_view text) { bridge_.log_warn(text); }

// An event command runs outside the frame's input: no key and no mouse.
const vfs::GameFileSystem& BridgeKeyPatchHost::filesystem() { return bridge_.filesystem(); }
// A constant 0, whereas the MIDI tick count below is the bridge's real value.
std::int32_t BridgeKeyPatchHost::saves_script_value() { return 0; }
std::int32_t BridgeKeyPatchHost::bgm_midi_ticks() { return bridge_.bgm_midi_ticks(); }
// The key code is ignored, so a condition on a key sees it as neither triggered, released nor
// held.
bool BridgeKeyPatchHost::key_triggered(std::int32_t) { return false; }
bool BridgeKeyPatchHost::key_released(std::int32_t) { return false; }
bool BridgeKeyPatchHost::key_pressed(std::int32_t) { return false; }
bool BridgeKeyPatchHost::any_other_key_pressed(std::int32_t) { return false; }
// Callers get the fixed point (0, 0), which cannot be told apart from a real pointer in that
// corner.
std::pair<std::int32_t, std::int32_t> BridgeKeyPatchHost::mouse_position() { return {0, 0}; }
bool BridgeKeyPatchHost::mouse_left_pressed() { return false; }
bool BridgeKeyPatchHost::mouse_right_pressed() { return false; }
// The requests from here to set_mouse_wheel_as_keys are accepted and dropped.
void BridgeKeyPatchHost::set_key_support(bool) {}
// Returns normally without ending anything, so the caller carries on with whatever follows the
// call.
void BridgeKeyPatchHost::exit_game() {}
void BridgeKeyPatchHost::set_mouse_as_return(std::int32_t) {}
void BridgeKeyPatchHost::set_mouse_wheel_as_keys(std::int32_t) {}
void BridgeKeyPatchHost::log_info(std::string_view text) { bridge_.log_info(text); }
void BridgeKeyPatchHost::log_warn(std::string_view text) { bridge_.log_warn(text); }

}  // namespace corvalen::interpreter
