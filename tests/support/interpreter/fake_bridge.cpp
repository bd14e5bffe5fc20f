/*
 * Stands in for the engine behind the interpreter. The bridge methods pass their own name to note
 * first, key_patch excepted; then some answer from fields a test sets, some work on small stores
 * in memory, some keep their arguments in lists, and many do nothing more or give a fixed reply. A
 * message goes from start_message through post_message into the message field, and
 * take_message_result asks that field for the answer. MessageWindowStandIn plays the window that
 * would close a pending message and give it its result.
 */
#include "support/interpreter/fake_bridge.hpp"

#include <algorithm>

#include "gfx/bitmap/bitmap.hpp"
#include "lcf/arith.hpp"
#include "runtime/state/game_state.hpp"
#include "runtime/values/variable_op.hpp"
#include "lcf/database/database.hpp"
#include "lcf/map/move_route.hpp"
#include "lcf/map/music.hpp"
#include "vfs/discovery/game_fs.hpp"
#include "vfs/fs/save_file_names.hpp"

namespace corvalen::interpreter::testing {

// Ids count from 1, so id 1 is values_[0]. An id outside the stored range reads as 0 instead of
// failing: with three values stored, ids 0 and 4 both give 0.
std::int32_t FakeValueStore::get(std::int32_t id) const {
  return id < 1 || id > size() ? 0 : values_[static_cast<std::size_t>(id - 1)];
}

void FakeValueStore::set(std::int32_t id, std::int32_t value) {
  // Checked before the resize, so an id beyond kMaxId cannot make the store grow.
  if (id < 1 || id > kMaxId) return;
  // The store grows just far enough for this id and fills the gap with zeros: writing id 5 to a
  // store of two values leaves 3 and 4 reading 0.
  if (id > size()) values_.resize(static_cast<std::size_t>(id), 0);
  values_[static_cast<std::size_t>(id - 1)] = value;
}

// Kind and sub-index must both match. Asking does not use the press up, so the same question gives
// the same answer until pressed_ changes.
bool ScriptedButtons::triggered(std::uint8_t kind, std::uint8_t sub_index) const {
  return std::find(pressed_.begin(), pressed_.end(), std::pair{kind, sub_index}) != pressed_.end();
}

// Called once per simulated update. A pending message is held for a number of updates, then closed
// with the scripted answer; calls made while nothing is pending do not count towards the wait.
void MessageWindowStandIn::update(runtime::GameMessage& message) {
  if (!message.is_pending()) return;
  // With neither lines nor a number to enter there is nothing to answer, so the message goes at
  // once, without a wait, a result or a count in messages_shown.
  if (message.content.lines->empty() && message.content.number_digits <= 0) {
    message.clear();
    return;
  }
  // With updates_ at 3, the first two calls stop here and the third answers. Values of 0 and 1
  // both answer on the first call.
  if (++waited_ < updates_) return;
  // Starts the count afresh, so that the next message waits its full number of updates too.
  waited_ = 0;
  ++messages_shown;
  message.content.lines.reset();
  message.active = false;
  message.keep_open = false;
  // Copied as it stands: when answer_ holds nothing, the message closes without a result.
  message.result = answer_;
}

void MessageWindowStandIn::update(runtime::GameState& state) {
  // Read before the inner update, which may clear the message and its content with it.
  const auto number_variable = state.message.content.number_variable_id;
  const auto shown = messages_shown;
  update(state.message);
  // A changed count means the message was answered in this very call, so the variable is written
  // once per message and not while it waits. Without a variable id above 0 or an answer, nothing
  // is written.
  if (messages_shown != shown && number_variable > 0 && answer_) state.variables.set(number_variable, *answer_);
}

FakeBridge::FakeBridge()
    : database_(std::make_unique<lcf::Database>()) {}

// Defined here, where the database and file system types are complete, as unique_ptr needs that to
// delete them.
FakeBridge::~FakeBridge() = default;

// Picks the entries that log_warn writes, level 1, in the order they were logged; errors at level
// 0 are not included.
std::vector<std::string> FakeBridge::warnings() const {
  std::vector<std::string> texts;
  for (const auto& log : logs) {
    if (log.level == 1) texts.push_back(log.text);
  }
  return texts;
}

// The whole name must match, and a name that was not noted counts 0.
std::size_t FakeBridge::call_count(std::string_view name) const {
  return static_cast<std::size_t>(std::count(calls.begin(), calls.end(), name));
}

// Builds the message as one list of lines, the text first and the choices after it. It notes no
// call itself: start_message does that, so posting directly puts a message up without a trace in
// the notes.
void FakeBridge::post_message(MessageRequest request) {
  runtime::MessageContent content;
  std::vector<std::string> lines = std::move(request.lines);
  if (!request.choices.empty()) {
    // Taken before the choices are added, so it is the index of the first choice line: two text
    // lines and three choices give 2, with five lines in all.
    content.choice_start = static_cast<std::int32_t>(lines.size());
    // Stops at the number of enabled flags there is room for, so each choice line has its flag;
    // choices beyond that are dropped.
    for (std::size_t i = 0; i < request.choices.size() && i < content.choice_enabled.size(); ++i) {
      lines.push_back(request.choices[i].text);
      content.choice_enabled[i] = request.choices[i].enabled;
    }
  }
  if (request.number_input) {
    content.number_variable_id = request.number_variable_id;
    content.number_digits = request.digit_count;
  }
  content.cancel_choice = request.cancel_kind;
  content.display = request.display;
  content.lines = std::move(lines);
  // Whether the main interpreter started the message travels as one byte inside the display
  // values, not as a field of its own.
  const bool by_main = request.display[MessageRequest::kStartedByMainByte] != 0;
  message.set_lines(std::move(content), by_main);
}

// The version queries test bits of engine_flags: 1 here, 2 in is_rpg2k3, 4 in is_major_updated, 8
// in is_english and 16 in is_cext_enabled. The bits are independent, so a test must set a
// combination that makes sense.
bool FakeBridge::is_rpg2k() {
  note("is_rpg2k");
  return (engine_flags & 1u) != 0;
}

// Mask 5 keeps bits 1 and 4 and wants only the 1: flags 1 and 9 pass, 5 does not.
bool FakeBridge::is_rpg2k_legacy() {
  note("is_rpg2k_legacy");
  return (engine_flags & 5u) == 1u;
}

// Needs bits 1 and 8 together and does not look at 4, so 9 and 13 both pass while 8 alone does
// not.
bool FakeBridge::is_rpg2k_english() {
  note("is_rpg2k_english");
  return (engine_flags & 9u) == 9u;
}

bool FakeBridge::is_rpg2k3() {
  note("is_rpg2k3");
  return (engine_flags & 2u) != 0;
}

// The same test as is_rpg2k_legacy with bit 2 in place of 1: flags 2 and 10 pass, 6 does not.
bool FakeBridge::is_rpg2k3_legacy() {
  note("is_rpg2k3_legacy");
  return (engine_flags & 6u) == 2u;
}

// Wants bit 4 as well, unlike is_rpg2k_english: flags 14 pass, 10 do not.
bool FakeBridge::is_rpg2k3_english() {
  note("is_rpg2k3_english");
  return (engine_flags & 14u) == 14u;
}

bool FakeBridge::is_english() {
  note("is_english");
  return (engine_flags & 8u) != 0;
}

bool FakeBridge::is_major_updated() {
  note("is_major_updated");
  return (engine_flags & 4u) != 0;
}

// The setting grants the commands whatever the version, so flags of 1 with rpg2k3_commands set
// still answer true.
bool FakeBridge::has_rpg2k3_commands() {
  note("has_rpg2k3_commands");
  return (engine_flags & 2u) != 0 || settings.rpg2k3_commands;
}

// Here a positive maniac setting is enough too. Flags of 1 with maniac at 1 and nothing else give
// true here but false from has_rpg2k3_commands.
bool FakeBridge::has_rpg2k3e_commands() {
  note("has_rpg2k3e_commands");
  return (engine_flags & 14u) == 14u || settings.maniac > 0 || settings.rpg2k3_commands;
}

bool FakeBridge::is_cext_enabled() {
  note("is_cext_enabled");
  return (engine_flags & 16u) != 0 || settings.extended;
}

bool FakeBridge::is_formation_enabled() {
  note("is_formation_enabled");
  return false;
}

// Reduces the setting to yes or no, with 0 and negative values as no; maniac_setting gives the
// number itself.
bool FakeBridge::is_maniac_enabled() {
  note("is_maniac_enabled");
  return settings.maniac > 0;
}

std::int32_t FakeBridge::maniac_setting() {
  note("maniac_setting");
  return settings.maniac;
}

bool FakeBridge::dynrpg_setting() {
  note("dynrpg_setting");
  return settings.dynrpg;
}

bool FakeBridge::destiny_setting() {
  note("destiny_setting");
  return settings.destiny;
}

bool FakeBridge::key_patch_setting() {
  note("key_patch_setting");
  return settings.key_patch;
}

bool FakeBridge::common_this_setting() {
  note("common_this_setting");
  return settings.common_this_event;
}

bool FakeBridge::pic_unlock_setting() {
  note("pic_unlock_setting");
  return settings.pic_unlock;
}

std::int32_t FakeBridge::direct_menu_variable() {
  note("direct_menu_variable");
  return 0;
}

bool FakeBridge::test_play_flag() {
  note("test_play_flag");
  return test_play;
}

// Writes the field that test_play_flag reads, so a command that changes the flag sees its own
// change.
void FakeBridge::set_test_play_flag(bool flag) {
  note("set_test_play_flag");
  test_play = flag;
}

// A fixed reply, so text handling in a test does not depend on the machine it runs on.
std::string FakeBridge::encoding_name() {
  note("encoding_name");
  return "1252";
}

std::int32_t FakeBridge::screen_width() {
  note("screen_width");
  return 320;
}

std::int32_t FakeBridge::screen_height() {
  note("screen_height");
  return 240;
}

bool FakeBridge::is_fullscreen() {
  note("is_fullscreen");
  return fullscreen;
}

void FakeBridge::toggle_fullscreen() {
  note("toggle_fullscreen");
  fullscreen = !fullscreen;
}

// The flag is dropped. A test can check that a command asked for the change, but not which value
// it asked for; the same holds for the other methods here whose body is a lone note.
void FakeBridge::set_pause_when_focus_lost(bool /*flag*/) { note("set_pause_when_focus_lost"); }

void FakeBridge::set_fps_limit(std::int32_t /*limit*/) { note("set_fps_limit"); }

void FakeBridge::set_game_speed(std::int32_t /*speed*/) { note("set_game_speed"); }

bool FakeBridge::has_language_menu() {
  note("has_language_menu");
  return false;
}

const lcf::Database& FakeBridge::database() {
  note("database");
  return *database_;
}

// Gives the same object as database, so what a command or a test changes here shows in later
// reads.
lcf::Database& FakeBridge::database_mut() {
  note("database_mut");
  return *database_;
}

const vfs::GameFileSystem& FakeBridge::filesystem() {
  note("filesystem");
  // Built on first use: it opens the real root folder, which few commands
  // read, and a fuzz harness builds a bridge for every input.
  if (!filesystem_) filesystem_ = std::make_unique<vfs::GameFileSystem>();
  return *filesystem_;
}

// A reference to the public field, so a test can prepare the record beforehand and look at it
// afterwards.
runtime::GlobalSave& FakeBridge::global_save() {
  note("global_save");
  return global_save_record;
}

gfx::Bitmap FakeBridge::screen_snapshot() {
  note("screen_snapshot");
  return {};
}

// Not random, so that tests repeat: the answer is the smaller of the two bounds, also when they
// come in reverse. Both 2, 5 and 5, 2 give 2.
std::int32_t FakeBridge::random_range(std::int32_t min, std::int32_t max) {
  note("random_range");
  return min <= max ? min : max;
}

// Leaves the value as it is, so a computed damage or amount can be compared exactly.
std::int32_t FakeBridge::random_variance(std::int32_t value, std::int32_t /*variance*/) {
  note("random_variance");
  return value;
}

// The four log methods share one list and differ in level: 3 for debug, 2 for info, 1 for warnings
// and 0 for errors. The text is copied, as the view may not outlive the call.
void FakeBridge::log_debug(std::string_view text) {
  note("log_debug");
  logs.push_back({3, std::string(text)});
}

void FakeBridge::log_info(std::string_view text) {
  note("log_info");
  logs.push_back({2, std::string(text)});
}

void FakeBridge::log_warn(std::string_view text) {
  note("log_warn");
  logs.push_back({1, std::string(text)});
}

void FakeBridge::log_error(std::string_view text) {
  note("log_error");
  logs.push_back({0, std::string(text)});
}

bool FakeBridge::switch_value(std::int32_t id) {
  note("switch_value");
  return switches.get(id);
}

void FakeBridge::set_switch(std::int32_t id, bool on) {
  note("set_switch");
  switches.set(id, on);
}

bool FakeBridge::toggle_switch(std::int32_t id) {
  note("toggle_switch");
  switches.set(id, !switches.get(id));
  // Read back from the store instead of negating the old value, so the reply is what the store
  // holds after the write.
  return switches.get(id);
}

// The range is not applied: switches read after this call are unchanged. A test of the effect
// needs set_switch.
void FakeBridge::set_switch_range(std::int32_t /*first*/, std::int32_t /*last*/, bool /*on*/) { note("set_switch_range"); }

void FakeBridge::toggle_switch_range(std::int32_t /*first*/, std::int32_t /*last*/) { note("toggle_switch_range"); }

std::int32_t FakeBridge::variable(std::int32_t id) {
  note("variable");
  return variables.get(id);
}

// Variable id holds the id of the one wanted: if variable 3 holds 7, asking for 3 gives the value
// of variable 7. Both reads go straight to the store, so no call of variable is noted.
std::int32_t FakeBridge::variable_indirect(std::int32_t id) {
  note("variable_indirect");
  return variables.get(variables.get(id));
}

void FakeBridge::set_variable(std::int32_t id, std::int32_t value) {
  note("set_variable");
  variables.set(id, value);
}

// Really carried out, with the stored value on the left and operand on the right. The result comes
// from the runtime's own function, so the arithmetic is not repeated here.
void FakeBridge::apply_variable_op(std::int32_t id, runtime::VariableOp op, std::int32_t operand) {
  note("apply_variable_op");
  variables.set(id, runtime::variable_op_result(op, variables.get(id), operand));
}

// Range operations are recorded and not carried out, so the variables keep their values and a test
// looks at range_calls. The last number is 0 because there is only one operand.
void FakeBridge::apply_variable_range_op(std::int32_t first, std::int32_t last, runtime::VariableOp op, std::int32_t operand) {
  note("apply_variable_range_op");
  range_calls.push_back({"apply_variable_range_op", first, last, op, operand, 0});
}

// Records the id of the source variable, not its value, in the place where the plain range
// operation keeps its operand. The name in the entry tells the two apart.
void FakeBridge::apply_variable_range_op_var(std::int32_t first, std::int32_t last, runtime::VariableOp op, std::int32_t source_id) {
  note("apply_variable_range_op_var");
  range_calls.push_back({"apply_variable_range_op_var", first, last, op, source_id, 0});
}

void FakeBridge::apply_variable_range_op_indirect(std::int32_t first, std::int32_t last, runtime::VariableOp op, std::int32_t pointer_id) {
  note("apply_variable_range_op_indirect");
  range_calls.push_back({"apply_variable_range_op_indirect", first, last, op, pointer_id, 0});
}

// The one range operation with two operands: low and high are kept as given, and no number is
// drawn.
void FakeBridge::apply_variable_range_op_random(std::int32_t first, std::int32_t last, runtime::VariableOp op, std::int32_t low, std::int32_t high) {
  note("apply_variable_range_op_random");
  range_calls.push_back({"apply_variable_range_op_random", first, last, op, low, high});
}

void FakeBridge::apply_variable_array_op(std::int32_t /*op*/, std::int32_t /*first*/, std::int32_t /*last*/, std::int32_t /*fourth*/) { note("apply_variable_array_op"); }

void FakeBridge::notify_variable_written(std::int32_t /*id*/) { note("notify_variable_written"); }

void FakeBridge::notify_variable_range_written(std::int32_t /*first*/, std::int32_t /*last*/) { note("notify_variable_range_written"); }

void FakeBridge::store_actor_party_index(std::int32_t /*actor_id*/) { note("store_actor_party_index"); }

// An id without an entry reads as empty text. It is looked up with find, so that reading does not
// add an entry to the map.
std::string FakeBridge::string_var(std::int32_t id) {
  note("string_var");
  const auto it = string_vars.find(id);
  return it == string_vars.end() ? std::string() : it->second;
}

// Stores text within three limits: the id range, the number of strings and their total size. A
// write that breaks one of them is dropped without a word, and the old text stays.
void FakeBridge::set_string_var(std::int32_t id, std::string text) {
  note("set_string_var");
  if (id < 1 || static_cast<std::size_t>(id) > limits::kMaxIndexedStrings) return;
  // Empty text is kept as a missing entry, which string_var reads the same way, so cleared strings
  // do not count towards the limit on their number.
  if (text.empty()) {
    string_vars.erase(id);
    return;
  }
  // A full store still lets an existing string be replaced, as that adds no entry.
  if (string_vars.size() >= kMaxStoredStrings && !string_vars.contains(id)) return;
  std::size_t others = 0;
  // Leaves out the old text of this id, since the new one takes its place.
  for (const auto& [other, value] : string_vars) others += other == id ? 0 : value.size();
  // The first test keeps the unsigned subtraction from wrapping when the others already exceed the
  // budget. With a budget of 10 and 6 bytes in other strings, a text of 4 bytes is stored and one
  // of 5 is not.
  if (others <= string_budget && text.size() <= string_budget - others) string_vars[id] = std::move(text);
}

// Mode 0 takes the literal, mode 1 the string with this index, and mode 2 the string whose id is
// in the variable with this index. Other modes give empty text. The helpers note their own calls,
// so mode 2 leaves three names.
std::string FakeBridge::resolve_string_operand(std::string_view literal, std::int32_t mode, std::int32_t index) {
  note("resolve_string_operand");
  if (mode == 0) return std::string(literal);
  if (mode == 1) return string_var(index);
  if (mode == 2) return string_var(variable(index));
  return {};
}

// In mode 0 several operands may lie end to end in one literal: count is then a length in bytes,
// and position moves on past what was read. In other modes count is the index to resolve and
// position stays put.
std::string FakeBridge::read_string_operand(std::string_view literal, std::int32_t mode, std::int32_t count, std::size_t& position) {
  note("read_string_operand");
  if (mode != 0) return resolve_string_operand(literal, mode, count);
  const auto start = std::min(position, literal.size());
  // A negative count reads nothing, and one that is too large stops at the end. From "abcdef" at
  // position 2, a count of 3 gives "cde" and position 5; another 3 gives "f" and position 6.
  const auto end = start + std::min<std::size_t>(static_cast<std::size_t>(std::max(count, 0)), literal.size() - start);
  position = end;
  return std::string(literal.substr(start, end - start));
}

// Hands the text back unchanged, so a test sees message codes as they were passed in, not their
// expansion.
std::string FakeBridge::format_message_text(std::string_view text, bool /*hex_variables*/) {
  note("format_message_text");
  return std::string(text);
}

// Reports no text for every name, which takes the caller down its path for a file that cannot be
// read.
std::optional<std::string> FakeBridge::read_text_file(std::string_view /*name*/, std::int32_t /*encoding_mode*/) {
  note("read_text_file");
  return std::nullopt;
}

void FakeBridge::write_text_file(std::int32_t /*string_var_id*/, std::string_view /*name*/, std::int32_t /*encoding_mode*/) { note("write_text_file"); }

std::int32_t FakeBridge::gold() {
  note("gold");
  return gold_;
}

void FakeBridge::change_gold(std::int32_t delta) {
  note("change_gold");
  // The sum saturates before the clamp, so a huge delta cannot overflow on the way. From 999990,
  // adding 20 gives 999999; from 100, taking 300 gives 0.
  gold_ = std::clamp(lcf::saturating_add(gold_, delta), 0, 999999);
}

std::int32_t FakeBridge::item_count(std::int32_t /*item_id*/) {
  note("item_count");
  return 0;
}

std::int32_t FakeBridge::item_equipped_count(std::int32_t /*item_id*/) {
  note("item_equipped_count");
  return 0;
}

// Not reflected in item_count, which goes on answering 0.
void FakeBridge::change_item_count(std::int32_t /*item_id*/, std::int32_t /*delta*/) { note("change_item_count"); }

// The list in party is given out here alone: is_in_party, party_size and party_has_living_member
// keep their fixed replies whatever it holds.
std::vector<std::int32_t> FakeBridge::party_member_ids() {
  note("party_member_ids");
  return party;
}

bool FakeBridge::is_in_party(std::int32_t /*actor_id*/) {
  note("is_in_party");
  return false;
}

void FakeBridge::add_party_member(std::int32_t /*actor_id*/) { note("add_party_member"); }

void FakeBridge::remove_party_member(std::int32_t /*actor_id*/) { note("remove_party_member"); }

bool FakeBridge::party_has_living_member() {
  note("party_has_living_member");
  return false;
}

std::int32_t FakeBridge::party_size() {
  note("party_size");
  return 0;
}

std::int32_t FakeBridge::party_fatigue_percent() {
  note("party_fatigue_percent");
  return 0;
}

std::int32_t FakeBridge::battle_count() {
  note("battle_count");
  return 0;
}

std::int32_t FakeBridge::victory_count() {
  note("victory_count");
  return 0;
}

std::int32_t FakeBridge::defeat_count() {
  note("defeat_count");
  return 0;
}

std::int32_t FakeBridge::escape_count() {
  note("escape_count");
  return 0;
}

// Stays 0 after set_timer too; what was set is found in timer_calls.
std::int32_t FakeBridge::timer_seconds(std::int32_t /*which*/) {
  note("timer_seconds");
  return 0;
}

// The three timer methods share one list, so their order can be checked. The last number is the
// seconds here and 0 for starting and stopping.
void FakeBridge::set_timer(std::int32_t which, std::int32_t seconds) {
  note("set_timer");
  timer_calls.push_back({"set_timer", which, seconds});
}

void FakeBridge::start_timer(std::int32_t which, bool /*visible*/, bool /*runs_in_battle*/) {
  note("start_timer");
  timer_calls.push_back({"start_timer", which, 0});
}

void FakeBridge::stop_timer(std::int32_t which) {
  note("stop_timer");
  timer_calls.push_back({"stop_timer", which, 0});
}

// No actor is valid to this bridge, in line with the empty names and graphics below.
bool FakeBridge::is_valid_actor(std::int32_t /*actor_id*/) {
  note("is_valid_actor");
  return false;
}

std::int32_t FakeBridge::actor_attribute(std::int32_t /*kind*/, std::int32_t /*actor_id*/) {
  note("actor_attribute");
  return 0;
}

std::optional<std::string> FakeBridge::actor_name(std::int32_t /*actor_id*/) {
  note("actor_name");
  return std::nullopt;
}

std::optional<std::string> FakeBridge::actor_title(std::int32_t /*actor_id*/) {
  note("actor_title");
  return std::nullopt;
}

std::optional<GraphicRef> FakeBridge::actor_sprite_name(std::int32_t /*actor_id*/) {
  note("actor_sprite_name");
  return std::nullopt;
}

std::optional<GraphicRef> FakeBridge::actor_face_name(std::int32_t /*actor_id*/) {
  note("actor_face_name");
  return std::nullopt;
}

void FakeBridge::add_actor_exp(std::int32_t /*actor_id*/, std::int32_t /*delta*/, bool /*collect*/, std::vector<std::string>& /*lines*/) { note("add_actor_exp"); }

// Adds nothing to lines, even when asked to collect, so no level message follows from it.
void FakeBridge::add_actor_level(std::int32_t /*actor_id*/, std::int32_t /*delta*/, bool /*collect*/, std::vector<std::string>& /*lines*/) { note("add_actor_level"); }

void FakeBridge::change_actor_parameter(std::int32_t /*actor_id*/, std::int32_t /*kind*/, std::int32_t /*delta*/) { note("change_actor_parameter"); }

void FakeBridge::learn_skill(std::int32_t /*actor_id*/, std::int32_t /*skill_id*/) { note("learn_skill"); }

void FakeBridge::forget_skill(std::int32_t /*actor_id*/, std::int32_t /*skill_id*/) { note("forget_skill"); }

bool FakeBridge::knows_skill(std::int32_t /*actor_id*/, std::int32_t /*skill_id*/) {
  note("knows_skill");
  return false;
}

bool FakeBridge::actor_flag(std::int32_t /*actor_id*/) {
  note("actor_flag");
  return false;
}

// Five zeros, as the empty braces initialise each element.
std::array<std::int16_t, 5> FakeBridge::actor_equipment(std::int32_t /*actor_id*/) {
  note("actor_equipment");
  return {};
}

void FakeBridge::change_equipment(std::int32_t /*actor_id*/, std::int32_t /*slot*/, std::int32_t /*item_id*/) { note("change_equipment"); }

void FakeBridge::unequip_all(std::int32_t /*actor_id*/) { note("unequip_all"); }

// False whatever the delta, and no HP is kept, so a later attribute query does not show the
// change.
bool FakeBridge::change_actor_hp(std::int32_t /*actor_id*/, std::int32_t /*delta*/, bool /*may_kill*/) {
  note("change_actor_hp");
  return false;
}

void FakeBridge::change_actor_sp(std::int32_t /*actor_id*/, std::int32_t /*delta*/) { note("change_actor_sp"); }

void FakeBridge::add_actor_state(std::int32_t /*actor_id*/, std::int32_t /*state_id*/) { note("add_actor_state"); }

void FakeBridge::remove_actor_state(std::int32_t /*actor_id*/, std::int32_t /*state_id*/, bool /*outside_battle*/) { note("remove_actor_state"); }

bool FakeBridge::has_actor_state(std::int32_t /*actor_id*/, std::int32_t /*state_id*/) {
  note("has_actor_state");
  return false;
}

void FakeBridge::full_heal_actor(std::int32_t /*actor_id*/) { note("full_heal_actor"); }

void FakeBridge::set_actor_name(std::int32_t /*actor_id*/, std::string /*name*/) { note("set_actor_name"); }

void FakeBridge::set_actor_title(std::int32_t /*actor_id*/, std::string /*title*/) { note("set_actor_title"); }

void FakeBridge::set_actor_sprite(std::int32_t /*actor_id*/, std::string /*name*/, std::int32_t /*index*/, bool /*transparent*/) { note("set_actor_sprite"); }

void FakeBridge::set_actor_face(std::int32_t /*actor_id*/, std::string /*name*/, std::int32_t /*index*/) { note("set_actor_face"); }

// Returns 0 and leaves lines as it was, whatever class or modes are asked for.
std::int64_t FakeBridge::change_actor_class(std::int32_t /*actor_id*/, std::int32_t /*class_id*/, bool /*reset_level*/, std::int32_t /*skill_mode*/, std::int32_t /*parameter_mode*/, bool /*collect*/, std::vector<std::string>& /*lines*/) { note("change_actor_class"); return 0; }

void FakeBridge::set_actor_battle_command(std::int32_t /*actor_id*/, bool /*add*/, std::int32_t /*command_id*/) { note("set_actor_battle_command"); }

void FakeBridge::set_actor_combo(std::int32_t /*actor_id*/, std::int32_t /*command_id*/, std::int32_t /*count*/) { note("set_actor_combo"); }

bool FakeBridge::can_actor_act(std::int32_t /*actor_id*/) {
  note("can_actor_act");
  return false;
}

std::int32_t FakeBridge::actor_last_command(std::int32_t /*actor_id*/) {
  note("actor_last_command");
  // Negative, so it cannot be mistaken for a command numbered 0.
  return -1;
}

std::int32_t FakeBridge::actor_battle_turns(std::int32_t /*actor_id*/) {
  note("actor_battle_turns");
  return 0;
}

std::optional<ActorBattleInfo> FakeBridge::actor_battle_info(std::int32_t /*actor_id*/) {
  note("actor_battle_info");
  return std::nullopt;
}

void FakeBridge::change_actor_atb(std::int32_t /*actor_id*/, std::int32_t /*op*/, std::int32_t /*value*/, bool /*percent*/) { note("change_actor_atb"); }

std::int32_t FakeBridge::troop_size() {
  note("troop_size");
  return 0;
}

bool FakeBridge::is_enemy_alive(std::int32_t /*index*/) {
  note("is_enemy_alive");
  return false;
}

// True for every index, the opposite of is_enemy_alive, so the two replies agree with each other
// and with a troop of size 0.
bool FakeBridge::is_enemy_dead(std::int32_t /*index*/) {
  note("is_enemy_dead");
  return true;
}

bool FakeBridge::can_enemy_act(std::int32_t /*index*/) {
  note("can_enemy_act");
  return false;
}

std::int32_t FakeBridge::enemy_turn_count(std::int32_t /*index*/) {
  note("enemy_turn_count");
  return 0;
}

std::int32_t FakeBridge::enemy_attribute(std::int32_t /*kind*/, std::int32_t /*index*/) {
  note("enemy_attribute");
  return 0;
}

bool FakeBridge::change_enemy_hp(std::int32_t /*index*/, std::int32_t /*delta*/, bool /*may_kill*/) {
  note("change_enemy_hp");
  return false;
}

void FakeBridge::set_enemy_sp(std::int32_t /*index*/, std::int32_t /*value*/) { note("set_enemy_sp"); }

void FakeBridge::add_enemy_state(std::int32_t /*index*/, std::int32_t /*state_id*/) { note("add_enemy_state"); }

void FakeBridge::remove_enemy_state(std::int32_t /*index*/, std::int32_t /*state_id*/) { note("remove_enemy_state"); }

void FakeBridge::set_enemy_hidden(std::int32_t /*index*/, bool /*hidden*/) { note("set_enemy_hidden"); }

void FakeBridge::start_enemy_fade(std::int32_t /*index*/) { note("start_enemy_fade"); }

std::optional<ActorBattleInfo> FakeBridge::enemy_battle_info(std::int32_t /*index*/) {
  note("enemy_battle_info");
  return std::nullopt;
}

void FakeBridge::change_enemy_atb(std::int32_t /*index*/, std::int32_t /*op*/, std::int32_t /*value*/, bool /*percent*/) { note("change_enemy_atb"); }

void FakeBridge::clear_face_graphic() {
  note("clear_face_graphic");
  face = {};
}

void FakeBridge::set_message_options(bool /*transparent*/, std::int32_t /*position*/, bool /*fixed_position*/, bool /*continue_events*/) { note("set_message_options"); }

// Keeps name and index for face_graphic to return; the side and the flip are dropped.
// clear_face_graphic puts the default back.
void FakeBridge::set_face_graphic(std::string name, std::int32_t index, bool /*right*/, bool /*flipped*/) {
  note("set_face_graphic");
  face = {std::move(name), index};
}

GraphicRef FakeBridge::face_graphic() {
  note("face_graphic");
  return face;
}

void FakeBridge::set_system_bgm(std::uint32_t /*kind*/, lcf::Music /*music*/) { note("set_system_bgm"); }

void FakeBridge::set_system_se(std::uint32_t /*kind*/, lcf::Sound /*sound*/) { note("set_system_se"); }

void FakeBridge::set_system_graphic(std::string /*name*/, std::uint32_t /*stretch_option*/, std::int32_t /*font_option*/) { note("set_system_graphic"); }

void FakeBridge::set_screen_transition(std::uint32_t /*kind*/, std::int32_t /*transition*/) { note("set_screen_transition"); }

// Does not follow set_screen_transition: the reply stays 0 for each kind.
std::int32_t FakeBridge::screen_transition(std::uint32_t /*kind*/) {
  note("screen_transition");
  return 0;
}

// The music goes to played_music for the test to look at. current_bgm does not follow and still
// gives a default Music.
void FakeBridge::play_bgm(lcf::Music music) {
  note("play_bgm");
  capture(played_music, std::move(music));
}

void FakeBridge::fade_out_bgm(std::int32_t /*milliseconds*/) { note("fade_out_bgm"); }

void FakeBridge::memorize_bgm() { note("memorize_bgm"); }

void FakeBridge::play_memorized_bgm() { note("play_memorized_bgm"); }

// Stays false, so a loop that polls it until the tune has played needs some other way to end.
bool FakeBridge::bgm_played_once() {
  note("bgm_played_once");
  return false;
}

lcf::Music FakeBridge::current_bgm() {
  note("current_bgm");
  return {};
}

std::int32_t FakeBridge::bgm_midi_ticks() {
  note("bgm_midi_ticks");
  return 0;
}

void FakeBridge::play_sound(lcf::Sound sound) {
  note("play_sound");
  capture(played_sounds, std::move(sound));
}

void FakeBridge::play_enemy_defeated_se() { note("play_enemy_defeated_se"); }

void FakeBridge::play_escape_se() { note("play_escape_se"); }

// The four permissions share the access array: slot 0 for teleport, 1 for escape, 2 for saving and
// 3 for the menu. Tests rely on this order.
void FakeBridge::set_teleport_allowed(bool allowed) {
  note("set_teleport_allowed");
  access[0] = allowed;
}

void FakeBridge::set_escape_allowed(bool allowed) {
  note("set_escape_allowed");
  access[1] = allowed;
}

void FakeBridge::set_save_allowed(bool allowed) {
  note("set_save_allowed");
  access[2] = allowed;
}

void FakeBridge::set_menu_allowed(bool allowed) {
  note("set_menu_allowed");
  access[3] = allowed;
}

std::int32_t FakeBridge::atb_mode() {
  note("atb_mode");
  return atb_mode_;
}

std::int32_t FakeBridge::toggle_atb_mode() {
  note("toggle_atb_mode");
  // Any mode other than 0 goes to 0, so two calls starting from 2 give 0 and then 1. The reply is
  // the new mode.
  atb_mode_ = atb_mode_ == 0 ? 1 : 0;
  return atb_mode_;
}

std::int32_t FakeBridge::save_count() {
  note("save_count");
  return 0;
}

std::int32_t FakeBridge::frame_count() {
  note("frame_count");
  return 0;
}

bool FakeBridge::was_just_loaded() {
  note("was_just_loaded");
  return false;
}

void FakeBridge::set_fps_option_flag(bool /*flag*/) { note("set_fps_option_flag"); }
void FakeBridge::set_game_option_1_flag(bool /*flag*/) { note("set_game_option_1_flag"); }

void FakeBridge::set_game_option_4_flag(bool /*flag*/) { note("set_game_option_4_flag"); }

void FakeBridge::set_game_option_5_value(std::int32_t /*value*/) { note("set_game_option_5_value"); }

void FakeBridge::set_game_option_7_values(std::int32_t /*first*/, std::int32_t /*second*/) { note("set_game_option_7_values"); }

void FakeBridge::upsert_keyed_entry(std::int32_t /*map_id*/, std::int32_t /*x*/, std::int32_t /*y*/, bool /*switch_on*/, std::int32_t /*switch_id*/) { note("upsert_keyed_entry"); }

void FakeBridge::remove_keyed_entry(std::int32_t /*map_id*/) { note("remove_keyed_entry"); }

void FakeBridge::set_five_values(std::int32_t /*map_id*/, std::int32_t /*x*/, std::int32_t /*y*/, std::int32_t /*switch_on*/, std::int32_t /*switch_id*/) { note("set_five_values"); }

void FakeBridge::tint_screen(std::int32_t /*red*/, std::int32_t /*green*/, std::int32_t /*blue*/, std::int32_t /*gray*/, std::int32_t /*frames*/) { note("tint_screen"); }

void FakeBridge::flash_screen(std::int32_t /*red*/, std::int32_t /*green*/, std::int32_t /*blue*/, std::int32_t /*intensity*/, std::int32_t /*frames*/) { note("flash_screen"); }

void FakeBridge::flash_screen_repeat(std::int32_t /*red*/, std::int32_t /*green*/, std::int32_t /*blue*/, std::int32_t /*intensity*/, std::int32_t /*frames*/) { note("flash_screen_repeat"); }

void FakeBridge::stop_flash() { note("stop_flash"); }

void FakeBridge::shake_screen(std::int32_t /*strength*/, std::int32_t /*speed*/, std::int32_t /*frames*/) { note("shake_screen"); }

void FakeBridge::shake_screen_repeat(std::int32_t /*strength*/, std::int32_t /*speed*/) { note("shake_screen_repeat"); }

void FakeBridge::stop_shake() { note("stop_shake"); }

Point FakeBridge::shake_offset() {
  note("shake_offset");
  return {};
}

void FakeBridge::set_weather(std::uint32_t /*type*/, std::int32_t /*strength*/) { note("set_weather"); }

std::int32_t FakeBridge::show_battle_animation(std::uint32_t /*animation_id*/, std::int32_t /*target*/, bool /*global*/) {
  note("show_battle_animation");
  return 0;
}

void FakeBridge::play_movie(std::string_view /*name*/, std::int32_t /*x*/, std::int32_t /*y*/, std::int32_t /*width*/, std::int32_t /*height*/) { note("play_movie"); }

// The parameters go to shown_pictures with the id, and no picture is made. picture_yields, set by
// the test, is the reply here and in move_picture.
bool FakeBridge::show_picture(std::int32_t picture_id, runtime::ShowPictureParams params) {
  note("show_picture");
  capture(shown_pictures, {picture_id, std::move(params)});
  return picture_yields;
}

bool FakeBridge::move_picture(std::int32_t picture_id, runtime::MovePictureParams params) {
  note("move_picture");
  capture(moved_pictures, {picture_id, params});
  return picture_yields;
}

void FakeBridge::erase_picture(std::int32_t picture_id) {
  note("erase_picture");
  capture(erased_pictures, picture_id);
}

// Adds nothing to erased_pictures, so a test must look for the noted name instead of a list of
// ids.
void FakeBridge::erase_all_pictures() { note("erase_all_pictures"); }

void FakeBridge::change_picture_id(std::int32_t /*from_id*/, std::int32_t /*to_id*/) { note("change_picture_id"); }

void FakeBridge::swap_pictures(std::int32_t /*first_id*/, std::int32_t /*second_id*/) { note("swap_pictures"); }

// One prepared answer for every id; it is not worked out from the pictures shown or moved before.
PictureInfo FakeBridge::picture_info(std::int32_t /*picture_id*/) {
  note("picture_info");
  return picture_answer;
}

// Writes no variables, although a first variable is given, and reports false.
bool FakeBridge::store_picture_info(std::int32_t /*picture_id*/, CellRect /*rect*/, std::int32_t /*first_variable*/, bool /*unused_flag*/, bool /*omit_alpha*/) {
  note("store_picture_info");
  return false;
}

bool FakeBridge::edit_picture(std::int32_t /*picture_id*/, CellRect /*rect*/, std::int32_t /*first_variable*/, bool /*plain_copy*/, bool /*opaque*/) {
  note("edit_picture");
  return false;
}

bool FakeBridge::write_picture_to_file(std::int32_t /*picture_id*/, std::string_view /*file_name*/, bool /*unused_flag*/, bool /*without_alpha*/) {
  note("write_picture_to_file");
  return false;
}

bool FakeBridge::show_string_picture(std::int32_t /*picture_id*/, StringPictureRequest /*request*/) {
  note("show_string_picture");
  return false;
}

bool FakeBridge::is_message_active() {
  note("is_message_active");
  return message.is_active();
}

bool FakeBridge::has_pending_message() {
  note("has_pending_message");
  return message.is_pending();
}

// With no active message either kind of interpreter may start one. While one is active only the
// main one may, and not if the message is marked keep_open.
bool FakeBridge::can_start_message(bool main) {
  note("can_start_message");
  return !message.is_active() || (main && !message.keep_open);
}

void FakeBridge::close_message() {
  note("close_message");
  message.close();
}

void FakeBridge::clear_message() {
  note("clear_message");
  message.clear();
}

// The message is in place when this returns, so is_message_active and has_pending_message reflect
// it at the next call.
void FakeBridge::start_message(MessageRequest request) {
  note("start_message");
  post_message(std::move(request));
}

std::optional<std::int32_t> FakeBridge::take_message_result() {
  note("take_message_result");
  return message.take_result();
}

bool FakeBridge::has_scene_request() {
  note("has_scene_request");
  return !scene_requests.empty();
}

runtime::SceneType FakeBridge::pending_scene_type() {
  note("pending_scene_type");
  // The last request decides. The empty case needs its own reply, as back on an empty list is
  // undefined.
  return scene_requests.empty() ? runtime::SceneType::Placeholder : runtime::scene_type_of(scene_requests.back());
}

// Requests pile up and nothing here takes them away, so has_scene_request stays true from the
// first one until the test empties the list.
void FakeBridge::request_scene(runtime::SceneRequest request) {
  note("request_scene");
  scene_requests.push_back(std::move(request));
}

bool FakeBridge::any_save_exists() {
  note("any_save_exists");
  return false;
}

std::string FakeBridge::save_file_name(std::int32_t slot) {
  note("save_file_name");
  // Uses the real naming function, so names in tests match those it makes for the same slot.
  return vfs::save_slot_file_name(slot, false);
}

// Follows the map_id field, which request_teleport leaves alone; a test that wants the new map
// must set it.
std::int32_t FakeBridge::current_map_id() {
  note("current_map_id");
  return map_id;
}

std::string FakeBridge::map_name(std::int32_t /*map_id*/) {
  note("map_name");
  return {};
}

std::int32_t FakeBridge::map_width() {
  note("map_width");
  return 0;
}

std::int32_t FakeBridge::map_height() {
  note("map_height");
  return 0;
}

std::int32_t FakeBridge::map_pan_x() {
  note("map_pan_x");
  return 0;
}

std::int32_t FakeBridge::map_pan_y() {
  note("map_pan_y");
  return 0;
}

std::int32_t FakeBridge::tileset_id() {
  note("tileset_id");
  return 0;
}

void FakeBridge::change_tileset(std::int32_t /*chipset_id*/) { note("change_tileset"); }

void FakeBridge::set_encounter_steps(std::int32_t /*steps*/) { note("set_encounter_steps"); }

void FakeBridge::set_parallax(PanoramaRequest /*request*/) { note("set_parallax"); }

void FakeBridge::substitute_tiles(bool /*upper*/, std::uint8_t /*old_tile*/, std::uint8_t /*new_tile*/) { note("substitute_tiles"); }

void FakeBridge::set_tile(bool /*upper*/, std::int32_t /*x*/, std::int32_t /*y*/, std::int16_t /*tile_id*/) { note("set_tile"); }

// Empty whatever the rectangle, so a caller cannot count on one tile per cell.
std::vector<std::int16_t> FakeBridge::tiles_at(CellRect /*rect*/, std::int32_t /*layer*/) {
  note("tiles_at");
  return {};
}

std::int32_t FakeBridge::terrain_id_at(std::int32_t /*x*/, std::int32_t /*y*/) {
  note("terrain_id_at");
  return 0;
}

std::int32_t FakeBridge::event_id_at(std::int32_t /*x*/, std::int32_t /*y*/) {
  note("event_id_at");
  return 0;
}

std::optional<std::string> FakeBridge::event_name(std::int32_t /*event_id*/) {
  note("event_name");
  return std::nullopt;
}

void FakeBridge::set_map_refresh_needed(bool /*needed*/) { note("set_map_refresh_needed"); }

void FakeBridge::notify_variable_changed(std::uint32_t /*variable_id*/) { note("notify_variable_changed"); }

void FakeBridge::notify_switch_changed(std::uint32_t /*switch_id*/) { note("notify_switch_changed"); }

void FakeBridge::refresh_map_events() { note("refresh_map_events"); }

// Set by the test: leaving it true keeps a command that waits for movement waiting, and
// cancel_move_route or halt_all_movement do not change it.
bool FakeBridge::is_move_route_running() {
  note("is_move_route_running");
  return move_route_running;
}

void FakeBridge::halt_all_movement() { note("halt_all_movement"); }

// The request comes by reference but is left untouched, so it goes on as the caller filled it in.
void FakeBridge::encounter_setup(runtime::BattleRequest& /*request*/) { note("encounter_setup"); }

void FakeBridge::clear_player_start_flags() { note("clear_player_start_flags"); }

bool FakeBridge::is_player_locked() {
  note("is_player_locked");
  return player_locked;
}

bool FakeBridge::is_vehicle_ascending_or_descending() {
  note("is_vehicle_ascending_or_descending");
  return false;
}

void FakeBridge::cancel_player_move_route() { note("cancel_player_move_route"); }

void FakeBridge::refresh_player_graphic() { note("refresh_player_graphic"); }

// Recorded in full and not carried out: neither the current map nor the player's position changes.
void FakeBridge::request_teleport(std::int32_t map_id, std::int32_t x, std::int32_t y, std::int16_t direction, bool by_main) {
  note("request_teleport");
  teleports.push_back({map_id, x, y, direction, by_main});
}

void FakeBridge::enter_exit_vehicle() { note("enter_exit_vehicle"); }

bool FakeBridge::trigger_event_at(std::int32_t /*x*/, std::int32_t /*y*/, std::int32_t /*by_decision_key*/, std::uint32_t /*turn_toward_player*/) {
  note("trigger_event_at");
  return false;
}

void FakeBridge::lock_pan() { note("lock_pan"); }

void FakeBridge::unlock_pan() { note("unlock_pan"); }

// Only the speed is kept. reset_pan puts its speed in the same pan_speeds, so the noted names tell
// the two apart.
void FakeBridge::pan_screen(std::int32_t /*direction*/, std::int32_t /*distance*/, std::uint32_t speed) {
  note("pan_screen");
  capture(pan_speeds, speed);
}

void FakeBridge::reset_pan(std::uint32_t speed) {
  note("reset_pan");
  capture(pan_speeds, speed);
}

void FakeBridge::pan_screen_to(std::array<std::int32_t, 6> values) {
  note("pan_screen_to");
  capture(pan_targets, values);
}

// Zero even right after a pan was asked for, so there are no frames to wait for.
std::int32_t FakeBridge::pan_wait_frames() {
  note("pan_wait_frames");
  return 0;
}

void FakeBridge::set_player_state_flag(bool /*hidden*/) { note("set_player_state_flag"); }

std::int32_t FakeBridge::current_vehicle() {
  note("current_vehicle");
  return 0;
}

// player_position does not follow and still gives a default Point.
void FakeBridge::set_player_location(std::int32_t /*map_id*/, std::int32_t /*x*/, std::int32_t /*y*/) { note("set_player_location"); }

Point FakeBridge::player_position() {
  note("player_position");
  return {};
}

bool FakeBridge::is_riding_vehicle(std::uint32_t /*vehicle*/) {
  note("is_riding_vehicle");
  return false;
}

void FakeBridge::set_vehicle_graphic(std::uint32_t /*vehicle*/, std::string /*sprite_name*/, std::int32_t /*sprite_index*/) { note("set_vehicle_graphic"); }

void FakeBridge::set_vehicle_location(std::uint32_t /*vehicle*/, std::int32_t /*map_id*/, std::int32_t /*x*/, std::int32_t /*y*/) { note("set_vehicle_location"); }

bool FakeBridge::character_exists(std::uint32_t /*id*/) {
  note("character_exists");
  return false;
}

std::int32_t FakeBridge::character_attribute(std::uint32_t /*attribute*/, std::int32_t /*id*/, std::int32_t /*this_event_id*/) {
  note("character_attribute");
  return 0;
}

std::optional<std::int32_t> FakeBridge::character_direction(std::uint32_t /*id*/) {
  note("character_direction");
  return std::nullopt;
}

// No character has a location here, so callers go down their path for a missing one.
std::optional<CharacterLocation> FakeBridge::character_location(std::uint32_t /*id*/) {
  note("character_location");
  return std::nullopt;
}

void FakeBridge::set_character_location(std::uint32_t /*id*/, std::int32_t /*map_id*/, std::int32_t /*x*/, std::int32_t /*y*/, std::int32_t /*direction*/) { note("set_character_location"); }

void FakeBridge::flash_character(std::uint32_t /*id*/, std::int32_t /*red*/, std::int32_t /*green*/, std::int32_t /*blue*/, std::int32_t /*intensity*/, std::int32_t /*frames*/) { note("flash_character"); }

void FakeBridge::set_move_route(std::uint32_t /*id*/, lcf::MoveRoute /*route*/, std::int32_t /*frequency*/) { note("set_move_route"); }

bool FakeBridge::character_move_info(std::uint32_t /*id*/) {
  note("character_move_info");
  return false;
}

std::optional<MoveRouteState> FakeBridge::move_route_status(std::uint32_t /*id*/) {
  note("move_route_status");
  return std::nullopt;
}

void FakeBridge::cancel_move_route(std::uint32_t /*id*/) { note("cancel_move_route"); }

std::optional<GraphicRef> FakeBridge::character_sprite_name(std::uint32_t /*id*/) {
  note("character_sprite_name");
  return std::nullopt;
}

void FakeBridge::find_path(std::uint32_t /*id*/, runtime::PathRequest /*request*/) { note("find_path"); }

void FakeBridge::set_event_active(std::int32_t /*event_id*/, bool /*active*/) { note("set_event_active"); }

void FakeBridge::release_event(std::int32_t /*event_id*/) { note("release_event"); }

std::optional<PageCommands> FakeBridge::event_page_commands(std::int32_t event_id, std::int32_t page) {
  note("event_page_commands");
  // Page numbers count from 1. Page 0 would pass the upper bound below and then wrap round to a
  // huge index, so it is refused first.
  if (page < 1) return std::nullopt;
  const auto it = event_pages.find(event_id);
  if (it == event_pages.end() || static_cast<std::size_t>(page) > it->second.size()) return std::nullopt;
  // Page 1 is element 0. Both an unknown event and a page past its last one were answered with
  // nullopt above.
  return it->second[static_cast<std::size_t>(page) - 1];
}

// Looked up with find, so asking for an unknown id does not create an empty common event.
std::optional<lcf::EventCommandList> FakeBridge::common_event_commands(std::int32_t common_event_id) {
  note("common_event_commands");
  const auto it = common_events.find(common_event_id);
  if (it == common_events.end()) return std::nullopt;
  return it->second;
}

bool FakeBridge::button_state(std::uint8_t kind, std::uint8_t sub_index) {
  note("button_state");
  return buttons.triggered(kind, sub_index);
}

// Answers from the same presses as button_state, so a scripted button counts as both pressed and
// held.
bool FakeBridge::is_button_held(std::uint8_t kind, std::uint8_t sub_index) {
  note("is_button_held");
  return buttons.triggered(kind, sub_index);
}

bool FakeBridge::abort_event_key_state() {
  note("abort_event_key_state");
  return abort_key;
}

// Leaves buttons as it is: scripted presses go on answering after a command clears the keys.
void FakeBridge::clear_key_states() { note("clear_key_states"); }

Point FakeBridge::mouse_position() {
  note("mouse_position");
  return {};
}

KeySnapshot FakeBridge::key_states_snapshot() {
  note("key_states_snapshot");
  return {};
}

bool FakeBridge::raw_key_state(std::int32_t /*virtual_key*/) {
  note("raw_key_state");
  return false;
}

// Null, as is the mutable one, so code that asks for the state must have a way to do without it
// through the other bridge methods.
const runtime::GameState* FakeBridge::runtime_state() {
  note("runtime_state");
  return nullptr;
}

runtime::GameState* FakeBridge::runtime_state_mut() {
  note("runtime_state_mut");
  return nullptr;
}

// Hands out the bridge's own record by reference, so changes last from call to call. It notes
// nothing, and looking for its name among the calls finds none.
runtime::KeyPatch& FakeBridge::key_patch() { return key_patch_; }

// The time is whatever the test put in wall_clock, possibly none, and it stands still between
// calls unless the test moves it.
std::optional<std::int64_t> FakeBridge::wall_time() {
  note("wall_time");
  return wall_clock;
}
}  // namespace corvalen::interpreter::testing
