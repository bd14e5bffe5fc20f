// A RuntimeBridge for tests and fuzz harnesses: every operation is
// recorded by name and answers neutrally, except for the small game the
// fake keeps in memory (engine flags and patch settings, capped switch,
// variable and string stores, gold, a message mailbox served by the
// MessageWindowStandIn, scripted buttons, captured scene requests,
// teleports, pictures, pans, music, sounds and logs, a few events and
// common events). No GoogleTest here:
// the fuzz harnesses link it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "interpreter/bridge/runtime_bridge.hpp"
#include "lcf/limits.hpp"
#include "lcf/map/event_command.hpp"
#include "lcf/map/music.hpp"
#include "runtime/messages/game_message.hpp"
#include "runtime/patch/global_save.hpp"
#include "runtime/patch/key_patch.hpp"

namespace corvalen::runtime {
// A forward declaration is enough, because this header names GameState only through references and
// pointers. Code that calls into it has to include the full definition.
class GameState;
}

namespace corvalen::interpreter::testing {

// Ids above the cap are ignored on write and read as 0, like the game's.
class FakeValueStore {
 public:
  // The cap also bounds memory: 10000 values of 4 bytes are about 40 KB, so a fuzzed id such as
  // 2000000000 can't make the store grow to match it. last_variable_id() reports this same number,
  // so changing it also changes what commands are told about the variable range.
  static constexpr std::int32_t kMaxId = 10000;

  // Reading is const and so can't grow the store. Asking for an id that was not set yet leaves
  // size() and stored() as they were.
  std::int32_t get(std::int32_t id) const;
  // A write to a new highest id makes the vector grow and may move its memory, so a span taken
  // from stored() before the write must be fetched again afterwards.
  void set(std::int32_t id, std::int32_t value);
  // Up to the highest id ever set (none when nothing was): the store grows
  // as a game's would, so walks over "the variables that exist" stay as
  // cheap as on the game state.
  std::span<const std::int32_t> stored() const { return values_; }
  // The cast to 32 bits loses nothing, because the cap on ids keeps the vector far below the limit
  // of std::int32_t.
  std::int32_t size() const { return static_cast<std::int32_t>(values_.size()); }

 private:
  // Grows on demand instead of being sized to kMaxId at the start. A test that sets only low ids
  // therefore gives the walks over stored() little to do.
  std::vector<std::int32_t> values_;
};

// Switches reuse the value store, so they share its cap and its growth. Each FakeSwitchStore owns
// its own values, which keeps switch 5 independent of variable 5.
class FakeSwitchStore {
 public:
  // An id without a stored value reads as 0 and is therefore off, and the same holds for an id
  // above the cap.
  bool get(std::int32_t id) const { return values_.get(id) != 0; }
  // Writes exactly 1 or 0. With id 20000 the inner set ignores the write, so a later get(20000)
  // still answers false.
  void set(std::int32_t id, bool on) { values_.set(id, on ? 1 : 0); }

 private:
  FakeValueStore values_;
};

// Buttons reported triggered, by kind and sub-index.
class ScriptedButtons {
 public:
  // Appends without looking for an equal entry. Pressing the same button twice leaves two entries,
  // which makes no difference to a yes or no lookup. The entry stays until release_all().
  void press(std::uint8_t kind, std::uint8_t sub_index = 0) { pressed_.emplace_back(kind, sub_index); }
  // Releases the whole script at once, as there is no way to release a single button. To hold one
  // button and let go of another, call this and then press the held one again.
  void release_all() { pressed_.clear(); }
  // The query is const, so asking does not use up the press. A button keeps answering true on
  // later calls and frames until the test calls release_all().
  bool triggered(std::uint8_t kind, std::uint8_t sub_index) const;

 private:
  // Pairs of kind and sub-index. Both have to match, so (1, 0) and (1, 2) are different buttons.
  std::vector<std::pair<std::uint8_t, std::uint8_t>> pressed_;
};

// The tests' one scripted message window: takes a posted message and
// answers after a number of updates; an empty message (no lines and no
// number input) is cleared at once, as the real window does.
class MessageWindowStandIn {
 public:
  // The next messages close after `updates` updates with `answer` (a
  // choice index or a number; none posts no result).
  void script(std::int32_t updates, std::optional<std::int32_t> answer) {
    // Only the delay and the answer change here. The count in waited_ is kept, so script the
    // window before the message it is meant for begins to wait.
    updates_ = updates;
    // An empty optional is different from 0: 0 is a real answer, such as the first choice, while
    // an empty one closes the message without a result.
    answer_ = answer;
  }
  // Works on the caller's message in place, which is how the answer gets back to the commands.
  // FakeBridge::update_window() passes its own mailbox here.
  void update(runtime::GameMessage& message);
  // The same on a game state's mailbox; a number input's answer is written
  // into its variable, as the real window does.
  void update(runtime::GameState& state);

  // A running total: script() does not set it back, so a test that shows several messages should
  // compare against the sum or note the value beforehand.
  std::int32_t messages_shown = 0;

 private:
  // The starting values, no updates and no answer, apply to a window that was never scripted. A
  // test that needs a choice or a number must call script() first.
  std::int32_t updates_ = 0;
  std::optional<std::int32_t> answer_;
  std::int32_t waited_ = 0;
};

// Everything is off by default, so a new bridge describes an engine without patches and a test
// turns on just the settings it is about.
struct FakePatchSettings {
  // A number where the other settings are yes or no, because maniac_setting() returns an integer.
  // 0 is the off state.
  std::int32_t maniac = 0;
  bool rpg2k3_commands = false;
  bool extended = false;
  bool dynrpg = false;
  bool destiny = false;
  bool key_patch = false;
  bool common_this_event = false;
  bool pic_unlock = false;
};

// The fields stand in the order of request_teleport's parameters, so a record can be built by
// listing the arguments as they come. Keep both orders the same when adding a field.
struct FakeTeleport {
  std::int32_t map_id = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int16_t direction = 0;
  bool by_main = false;
};

// Arguments of a variable range operation: the operand, or low and high
// for the random one.
struct FakeRangeCall {
  // The view does not own its text, so whatever it refers to must outlive the record. A string
  // literal does; a temporary std::string would leave it dangling.
  std::string_view name;
  std::int32_t first = 0;
  std::int32_t last = 0;
  runtime::VariableOp op = runtime::VariableOp::Set;
  // Holds the low end when the call is the random form, since there is no separate field for it. A
  // random range from 3 to 9 is operand 3 and high 9.
  std::int32_t operand = 0;
  // Stays 0 for the forms that take one operand, so an expected record in a test can leave it out
  // and still compare equal.
  std::int32_t high = 0;
  // Compares field by field, and the name by its characters, not its address. A test can therefore
  // compare the whole list of calls with the one it expects.
  friend bool operator==(const FakeRangeCall&, const FakeRangeCall&) = default;
};

// A timer call: the timer and the seconds set (0 for the others).
struct FakeTimerCall {
  // Tells setting, starting and stopping apart, as they share this record type. It is a view, so
  // the text has to outlive the record.
  std::string_view name;
  std::int32_t which = 0;
  std::int32_t seconds = 0;
  friend bool operator==(const FakeTimerCall&, const FakeTimerCall&) = default;
};

// One logged line with its severity. Lines of all severities share one list, so the level is what
// lets warnings() pick out its own.
struct FakeLog {
  int level = 0;
  // An owned copy, unlike the names in the call records: the log functions receive a view of text
  // that may be gone once the call returns.
  std::string text;
};

// Tests set the public fields before running commands and read them afterwards. The overrides are
// declared with override, so a changed signature in RuntimeBridge stops the build here instead of
// leaving a function that is no longer called.
class FakeBridge final : public RuntimeBridge {
 public:
  static constexpr std::size_t kMaxStoredStrings = 1000;

  FakeBridge();
  // Destroying the unique_ptr members needs the full types they point to, so the destructor's body
  // belongs in a source file that includes those types.
  ~FakeBridge() override;

  // One frame of the world around the interpreter: the message window.
  void update_window() { window.update(message); }
  // The warnings logged so far.
  std::vector<std::string> warnings() const;
  // How often an operation was called.
  std::size_t call_count(std::string_view name) const;

  // Engine flags word: 1 RPG Maker 2000, 2 2003, 4 updated, 8 English, 16
  // engine extensions.
  std::uint32_t engine_flags = 2;
  // Separate from engine_flags: the flags describe the engine and these the patches on it, so a
  // test of a patched engine may have to set both.
  FakePatchSettings settings;
  bool test_play = false;
  bool fullscreen = false;
  bool abort_key = false;
  bool move_route_running = false;
  bool player_locked = false;
  std::int32_t map_id = 1;
  // Empty unless a test sets it, so a run does not depend on the real time. Set a fixed value to
  // get repeatable results from commands that read the clock.
  std::optional<std::int64_t> wall_clock;
  FakeSwitchStore switches;
  // Single-variable operations apply to this store; range operations are
  // only recorded.
  FakeValueStore variables;
  // The different range forms land in this one list and are told apart by name. Check the records,
  // not the variables, to see what a range command did.
  std::vector<FakeRangeCall> range_calls;
  // Keeps the calls in order, so a test can check that a timer was set before it was started.
  std::vector<FakeTimerCall> timer_calls;
  // Starts empty. A test whose commands need party members has to provide them first.
  std::vector<std::int32_t> party;
  // A write to an id outside 1 .. limits::kMaxIndexedStrings is ignored,
  // as the game's store ignores one.
  std::map<std::int32_t, std::string> string_vars;
  // All string variables together hold at most this many bytes; a write
  // past it is ignored, as the game's store ignores one. Fuzzing lowers it
  // to keep a run's memory small.
  std::size_t string_budget = limits::kMaxStoredTextBytes;
  // The longest text a command builds. Fuzzing lowers it too.
  std::size_t text_limit = limits::kMaxTextValueBytes;
  // The one mailbox between commands and window: a command posts a message, update_window() lets
  // the window work on it, and the result is then taken from it. Without calls to update_window()
  // a posted message gets no answer from the window.
  runtime::GameMessage message;
  MessageWindowStandIn window;
  ScriptedButtons buttons;
  GraphicRef face;
  // The braces set all four flags to false; without them the values would be indeterminate. There
  // are as many flags as set_..._allowed functions: teleport, escape, save and menu.
  std::array<bool, 4> access{};
  std::vector<runtime::SceneRequest> scene_requests;
  std::vector<FakeTeleport> teleports;
  std::vector<FakeLog> logs;
  // Pages by event id, page 1 first.
  std::map<std::int32_t, std::vector<PageCommands>> event_pages;
  // One list of commands per id, with no level for pages. common_event_commands() returns an
  // optional, so a missing id can be told apart from an event with an empty list.
  std::map<std::int32_t, std::vector<lcf::EventCommand>> common_events;
  // What the picture, pan and audio commands handed over, in call order,
  // while record_calls is set.
  std::vector<std::pair<std::int32_t, runtime::ShowPictureParams>> shown_pictures;
  // Shows, moves and erasures have separate lists, so the order between them can't be read from
  // these. The names in calls keep that order.
  std::vector<std::pair<std::int32_t, runtime::MovePictureParams>> moved_pictures;
  std::vector<std::int32_t> erased_pictures;
  std::vector<std::uint32_t> pan_speeds;
  // Each entry is the whole array given to pan_screen_to(), kept as one value so that its six
  // numbers can't get separated.
  std::vector<std::array<std::int32_t, 6>> pan_targets;
  std::vector<lcf::Music> played_music;
  std::vector<lcf::Sound> played_sounds;
  // The answer of show_picture and move_picture: true makes the command
  // yield.
  bool picture_yields = false;
  // What picture_info answers for every id.
  PictureInfo picture_answer;
  // The bridge's own global save.
  runtime::GlobalSave global_save_record;
  // Operation names in call order, while record_calls is set.
  bool record_calls = true;
  // Holds views, so only names that live as long as the bridge may be recorded. call_count() has
  // no other counter to go by, so calls made while record_calls is false are not counted.
  std::vector<std::string_view> calls;

  // The engine questions are about the bits of engine_flags, which can be combined: 14, that is 2
  // + 4 + 8, describes an updated English RPG Maker 2003.
  bool is_rpg2k() override;
  bool is_rpg2k_legacy() override;
  bool is_rpg2k_english() override;
  bool is_rpg2k3() override;
  bool is_rpg2k3_legacy() override;
  bool is_rpg2k3_english() override;
  bool is_english() override;
  bool is_major_updated() override;
  bool has_rpg2k3_commands() override;
  bool has_rpg2k3e_commands() override;
  bool is_cext_enabled() override;
  bool is_formation_enabled() override;
  bool is_maniac_enabled() override;
  std::int32_t maniac_setting() override;
  bool dynrpg_setting() override;
  bool destiny_setting() override;
  bool key_patch_setting() override;
  bool common_this_setting() override;
  bool pic_unlock_setting() override;
  std::int32_t direct_menu_variable() override;
  bool test_play_flag() override;
  void set_test_play_flag(bool flag) override;
  std::string encoding_name() override;
  std::int32_t screen_width() override;
  std::int32_t screen_height() override;
  bool is_fullscreen() override;
  void toggle_fullscreen() override;
  void set_pause_when_focus_lost(bool) override;
  void set_fps_limit(std::int32_t) override;
  void set_game_speed(std::int32_t) override;
  bool has_language_menu() override;
  const lcf::Database& database() override;
  // The bridge owns a single database, so changes made through this reference last for the rest of
  // the test. The reference is valid as long as the bridge is.
  lcf::Database& database_mut() override;
  const vfs::GameFileSystem& filesystem() override;
  runtime::GlobalSave& global_save() override;
  gfx::Bitmap screen_snapshot() override;
  std::int32_t random_range(std::int32_t min, std::int32_t max) override;
  std::int32_t random_variance(std::int32_t value, std::int32_t) override;
  void log_debug(std::string_view text) override;
  void log_info(std::string_view text) override;
  void log_warn(std::string_view text) override;
  void log_error(std::string_view text) override;
  bool switch_value(std::int32_t id) override;
  void set_switch(std::int32_t id, bool on) override;
  bool toggle_switch(std::int32_t id) override;
  void set_switch_range(std::int32_t, std::int32_t, bool) override;
  void toggle_switch_range(std::int32_t, std::int32_t) override;
  std::int32_t variable(std::int32_t id) override;
  std::int32_t variable_indirect(std::int32_t id) override;
  void set_variable(std::int32_t id, std::int32_t value) override;
  void apply_variable_op(std::int32_t, runtime::VariableOp, std::int32_t) override;
  // Since range operations leave the variable store alone, a command that reads a variable in the
  // range afterwards still gets the old value.
  void apply_variable_range_op(std::int32_t, std::int32_t, runtime::VariableOp, std::int32_t) override;
  void apply_variable_range_op_var(std::int32_t, std::int32_t, runtime::VariableOp, std::int32_t) override;
  void apply_variable_range_op_indirect(std::int32_t, std::int32_t, runtime::VariableOp, std::int32_t) override;
  void apply_variable_range_op_random(std::int32_t, std::int32_t, runtime::VariableOp, std::int32_t, std::int32_t) override;
  void apply_variable_array_op(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override;
  void notify_variable_written(std::int32_t) override;
  void notify_variable_range_written(std::int32_t, std::int32_t) override;
  // A view of the live store, not a copy. Fetch it again after writing a variable, because growth
  // may move the memory.
  std::span<const std::int32_t> stored_variables() override { return variables.stored(); }
  // Answers with the cap, not with the highest id in use: with only variable 3 set it still
  // returns 10000. Use stored_variables() to walk what exists.
  std::int32_t last_variable_id() override { return FakeValueStore::kMaxId; }
  void store_actor_party_index(std::int32_t) override;
  std::string string_var(std::int32_t id) override;
  // Two rules can drop the write: the id range and the shared budget. With a budget of 10 bytes
  // and strings of 4 and 5 bytes stored, a 3-byte text for a third id would make 12 and is ignored
  // as a whole.
  void set_string_var(std::int32_t id, std::string text) override;
  // Reads the field on each call, so a harness can lower the limit between two commands and the
  // next one sees it.
  std::size_t text_value_limit() override { return text_limit; }
  std::size_t stored_text_limit() override { return string_budget; }
  std::string resolve_string_operand(std::string_view literal, std::int32_t mode, std::int32_t index) override;
  // position is the caller's variable, taken by reference, so it can carry the reading place from
  // one call to the next. Keep the calls in order and use the same variable throughout.
  std::string read_string_operand(std::string_view literal, std::int32_t mode, std::int32_t count, std::size_t& position) override;
  std::string format_message_text(std::string_view text, bool) override;
  // An optional, so an empty file can be told apart from having no text to give.
  std::optional<std::string> read_text_file(std::string_view, std::int32_t) override;
  void write_text_file(std::int32_t, std::string_view, std::int32_t) override;
  std::int32_t gold() override;
  // Takes a difference, not a new total. It is also how a test gives the party gold, as the amount
  // itself is private.
  void change_gold(std::int32_t delta) override;
  std::int32_t item_count(std::int32_t) override;
  std::int32_t item_equipped_count(std::int32_t) override;
  void change_item_count(std::int32_t, std::int32_t) override;
  // Returns a copy, so a caller may add or remove members while walking the result.
  std::vector<std::int32_t> party_member_ids() override;
  bool is_in_party(std::int32_t) override;
  void add_party_member(std::int32_t) override;
  void remove_party_member(std::int32_t) override;
  bool party_has_living_member() override;
  std::int32_t party_size() override;
  std::int32_t party_fatigue_percent() override;
  std::int32_t battle_count() override;
  std::int32_t victory_count() override;
  std::int32_t defeat_count() override;
  std::int32_t escape_count() override;
  std::int32_t timer_seconds(std::int32_t) override;
  void set_timer(std::int32_t, std::int32_t) override;
  void start_timer(std::int32_t, bool, bool) override;
  void stop_timer(std::int32_t) override;
  bool is_valid_actor(std::int32_t) override;
  std::int32_t actor_attribute(std::int32_t, std::int32_t) override;
  // An empty name and no name are different answers, so check for a value before using the text.
  std::optional<std::string> actor_name(std::int32_t) override;
  std::optional<std::string> actor_title(std::int32_t) override;
  std::optional<GraphicRef> actor_sprite_name(std::int32_t) override;
  std::optional<GraphicRef> actor_face_name(std::int32_t) override;
  // The last parameter is the caller's own list, taken by reference, and may come back changed.
  // add_actor_level and change_actor_class have the same form.
  void add_actor_exp(std::int32_t, std::int32_t, bool, std::vector<std::string>&) override;
  void add_actor_level(std::int32_t, std::int32_t, bool, std::vector<std::string>&) override;
  void change_actor_parameter(std::int32_t, std::int32_t, std::int32_t) override;
  void learn_skill(std::int32_t, std::int32_t) override;
  void forget_skill(std::int32_t, std::int32_t) override;
  bool knows_skill(std::int32_t, std::int32_t) override;
  bool actor_flag(std::int32_t) override;
  std::array<std::int16_t, 5> actor_equipment(std::int32_t) override;
  void change_equipment(std::int32_t, std::int32_t, std::int32_t) override;
  void unequip_all(std::int32_t) override;
  bool change_actor_hp(std::int32_t, std::int32_t, bool) override;
  void change_actor_sp(std::int32_t, std::int32_t) override;
  void add_actor_state(std::int32_t, std::int32_t) override;
  void remove_actor_state(std::int32_t, std::int32_t, bool) override;
  bool has_actor_state(std::int32_t, std::int32_t) override;
  void full_heal_actor(std::int32_t) override;
  void set_actor_name(std::int32_t, std::string) override;
  void set_actor_title(std::int32_t, std::string) override;
  void set_actor_sprite(std::int32_t, std::string, std::int32_t, bool) override;
  void set_actor_face(std::int32_t, std::string, std::int32_t) override;
  std::int64_t change_actor_class(std::int32_t, std::int32_t, bool, std::int32_t, std::int32_t, bool, std::vector<std::string>&) override;
  void set_actor_battle_command(std::int32_t, bool, std::int32_t) override;
  void set_actor_combo(std::int32_t, std::int32_t, std::int32_t) override;
  bool can_actor_act(std::int32_t) override;
  std::int32_t actor_last_command(std::int32_t) override;
  std::int32_t actor_battle_turns(std::int32_t) override;
  std::optional<ActorBattleInfo> actor_battle_info(std::int32_t) override;
  void change_actor_atb(std::int32_t, std::int32_t, std::int32_t, bool) override;
  std::int32_t troop_size() override;
  bool is_enemy_alive(std::int32_t) override;
  bool is_enemy_dead(std::int32_t) override;
  bool can_enemy_act(std::int32_t) override;
  std::int32_t enemy_turn_count(std::int32_t) override;
  std::int32_t enemy_attribute(std::int32_t, std::int32_t) override;
  bool change_enemy_hp(std::int32_t, std::int32_t, bool) override;
  void set_enemy_sp(std::int32_t, std::int32_t) override;
  void add_enemy_state(std::int32_t, std::int32_t) override;
  void remove_enemy_state(std::int32_t, std::int32_t) override;
  void set_enemy_hidden(std::int32_t, bool) override;
  void start_enemy_fade(std::int32_t) override;
  std::optional<ActorBattleInfo> enemy_battle_info(std::int32_t) override;
  void change_enemy_atb(std::int32_t, std::int32_t, std::int32_t, bool) override;
  void clear_face_graphic() override;
  void set_message_options(bool, std::int32_t, bool, bool) override;
  void set_face_graphic(std::string name, std::int32_t index, bool, bool) override;
  GraphicRef face_graphic() override;
  void set_system_bgm(std::uint32_t, lcf::Music) override;
  void set_system_se(std::uint32_t, lcf::Sound) override;
  void set_system_graphic(std::string, std::uint32_t, std::int32_t) override;
  void set_screen_transition(std::uint32_t, std::int32_t) override;
  std::int32_t screen_transition(std::uint32_t) override;
  void play_bgm(lcf::Music) override;
  void fade_out_bgm(std::int32_t) override;
  void memorize_bgm() override;
  void play_memorized_bgm() override;
  bool bgm_played_once() override;
  lcf::Music current_bgm() override;
  std::int32_t bgm_midi_ticks() override;
  void play_sound(lcf::Sound) override;
  void play_enemy_defeated_se() override;
  void play_escape_se() override;
  void set_teleport_allowed(bool allowed) override;
  void set_escape_allowed(bool allowed) override;
  void set_save_allowed(bool allowed) override;
  void set_menu_allowed(bool allowed) override;
  std::int32_t atb_mode() override;
  std::int32_t toggle_atb_mode() override;
  std::int32_t save_count() override;
  std::int32_t frame_count() override;
  bool was_just_loaded() override;
  void set_fps_option_flag(bool) override;
  void set_game_option_1_flag(bool) override;
  void set_game_option_4_flag(bool) override;
  void set_game_option_5_value(std::int32_t) override;
  void set_game_option_7_values(std::int32_t, std::int32_t) override;
  void upsert_keyed_entry(std::int32_t, std::int32_t, std::int32_t, bool, std::int32_t) override;
  void remove_keyed_entry(std::int32_t) override;
  void set_five_values(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t) override;
  void tint_screen(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t) override;
  void flash_screen(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t) override;
  void flash_screen_repeat(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t) override;
  void stop_flash() override;
  void shake_screen(std::int32_t, std::int32_t, std::int32_t) override;
  void shake_screen_repeat(std::int32_t, std::int32_t) override;
  void stop_shake() override;
  Point shake_offset() override;
  void set_weather(std::uint32_t, std::int32_t) override;
  std::int32_t show_battle_animation(std::uint32_t, std::int32_t, bool) override;
  void play_movie(std::string_view, std::int32_t, std::int32_t, std::int32_t, std::int32_t) override;
  bool show_picture(std::int32_t, runtime::ShowPictureParams) override;
  bool move_picture(std::int32_t, runtime::MovePictureParams) override;
  void erase_picture(std::int32_t) override;
  void erase_all_pictures() override;
  void change_picture_id(std::int32_t, std::int32_t) override;
  void swap_pictures(std::int32_t, std::int32_t) override;
  // The answer doesn't depend on the id, so even a picture that was erased or not shown gets
  // picture_answer. Change that field between commands to imitate different pictures.
  PictureInfo picture_info(std::int32_t) override;
  bool store_picture_info(std::int32_t, CellRect, std::int32_t, bool, bool) override;
  bool edit_picture(std::int32_t, CellRect, std::int32_t, bool, bool) override;
  bool write_picture_to_file(std::int32_t, std::string_view, bool, bool) override;
  bool show_string_picture(std::int32_t, StringPictureRequest) override;
  bool is_message_active() override;
  bool has_pending_message() override;
  bool can_start_message(bool main) override;
  void close_message() override;
  void clear_message() override;
  void start_message(MessageRequest request) override;
  // The optional keeps "no result yet" apart from a result of 0, which is a valid choice index or
  // number.
  std::optional<std::int32_t> take_message_result() override;
  bool has_scene_request() override;
  runtime::SceneType pending_scene_type() override;
  void request_scene(runtime::SceneRequest request) override;
  bool any_save_exists() override;
  std::string save_file_name(std::int32_t slot) override;
  std::int32_t current_map_id() override;
  std::string map_name(std::int32_t) override;
  std::int32_t map_width() override;
  std::int32_t map_height() override;
  std::int32_t map_pan_x() override;
  std::int32_t map_pan_y() override;
  std::int32_t tileset_id() override;
  void change_tileset(std::int32_t) override;
  void set_encounter_steps(std::int32_t) override;
  void set_parallax(PanoramaRequest) override;
  void substitute_tiles(bool, std::uint8_t, std::uint8_t) override;
  void set_tile(bool, std::int32_t, std::int32_t, std::int16_t) override;
  std::vector<std::int16_t> tiles_at(CellRect, std::int32_t) override;
  std::int32_t terrain_id_at(std::int32_t, std::int32_t) override;
  std::int32_t event_id_at(std::int32_t, std::int32_t) override;
  std::optional<std::string> event_name(std::int32_t) override;
  void set_map_refresh_needed(bool) override;
  void notify_variable_changed(std::uint32_t) override;
  void notify_switch_changed(std::uint32_t) override;
  void refresh_map_events() override;
  bool is_move_route_running() override;
  void halt_all_movement() override;
  // Receives the caller's request by non-const reference, so it can be changed in place before the
  // battle is requested.
  void encounter_setup(runtime::BattleRequest&) override;
  void clear_player_start_flags() override;
  bool is_player_locked() override;
  bool is_vehicle_ascending_or_descending() override;
  void cancel_player_move_route() override;
  void refresh_player_graphic() override;
  void request_teleport(std::int32_t map_id, std::int32_t x, std::int32_t y, std::int16_t direction, bool by_main) override;
  void enter_exit_vehicle() override;
  bool trigger_event_at(std::int32_t, std::int32_t, std::int32_t, std::uint32_t) override;
  void lock_pan() override;
  void unlock_pan() override;
  void pan_screen(std::int32_t, std::int32_t, std::uint32_t) override;
  void reset_pan(std::uint32_t) override;
  void pan_screen_to(std::array<std::int32_t, 6>) override;
  std::int32_t pan_wait_frames() override;
  void set_player_state_flag(bool) override;
  std::int32_t current_vehicle() override;
  void set_player_location(std::int32_t, std::int32_t, std::int32_t) override;
  Point player_position() override;
  bool is_riding_vehicle(std::uint32_t) override;
  void set_vehicle_graphic(std::uint32_t, std::string, std::int32_t) override;
  void set_vehicle_location(std::uint32_t, std::int32_t, std::int32_t, std::int32_t) override;
  bool character_exists(std::uint32_t) override;
  std::int32_t character_attribute(std::uint32_t, std::int32_t, std::int32_t) override;
  std::optional<std::int32_t> character_direction(std::uint32_t) override;
  std::optional<CharacterLocation> character_location(std::uint32_t) override;
  void set_character_location(std::uint32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t) override;
  void flash_character(std::uint32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t) override;
  void set_move_route(std::uint32_t, lcf::MoveRoute, std::int32_t) override;
  bool character_move_info(std::uint32_t) override;
  std::optional<MoveRouteState> move_route_status(std::uint32_t) override;
  void cancel_move_route(std::uint32_t) override;
  std::optional<GraphicRef> character_sprite_name(std::uint32_t) override;
  void find_path(std::uint32_t, runtime::PathRequest) override;
  void set_event_active(std::int32_t, bool) override;
  void release_event(std::int32_t) override;
  // Pages count from 1 but the vector from 0, so page 3 is element 2 and page 0 has no element.
  // The optional leaves room to say that the event or page does not exist.
  std::optional<PageCommands> event_page_commands(std::int32_t event_id, std::int32_t page) override;
  std::optional<lcf::EventCommandList> common_event_commands(std::int32_t common_event_id) override;
  bool button_state(std::uint8_t kind, std::uint8_t sub_index) override;
  bool is_button_held(std::uint8_t kind, std::uint8_t sub_index) override;
  bool abort_event_key_state() override;
  void clear_key_states() override;
  Point mouse_position() override;
  KeySnapshot key_states_snapshot() override;
  bool raw_key_state(std::int32_t) override;
  // A pointer, unlike the reference from database(): this bridge owns no GameState, so callers
  // have to handle null.
  const runtime::GameState* runtime_state() override;
  runtime::GameState* runtime_state_mut() override;
  runtime::KeyPatch& key_patch() override;
  std::optional<std::int64_t> wall_time() override;
 private:
  // Stores the view as it is, without copying the text, so pass string literals.
  void note(std::string_view name) {
    // The list has no size limit of its own. Turning record_calls off keeps a long fuzz run from
    // filling memory with names.
    if (record_calls) calls.push_back(name);
  }
  // The request is in the interpreter's form and the mailbox holds a runtime::GameMessage, so a
  // field added to one has to be carried over to the other here.
  void post_message(MessageRequest request);
  template <class T>
  void capture(std::vector<T>& list, T value) {
    // The value arrives by copy or move and is moved on into the list. T is deduced from both
    // arguments and must match exactly: capture(pan_speeds, 5) does not compile, because 5 is an
    // int and the list holds std::uint32_t.
    if (record_calls) list.push_back(std::move(value));
  }

  // Being sole owner makes the bridge impossible to copy, and the declared destructor leaves it
  // without a move, so pass it by reference.
  std::unique_ptr<lcf::Database> database_;
  std::unique_ptr<vfs::GameFileSystem> filesystem_;
  // Lives as long as the bridge, and key_patch() hands out a reference, so changes to it carry
  // over from one command to the next.
  runtime::KeyPatch key_patch_;
  // Starts at 0, so a test that needs 500 gold calls change_gold(500) first. That call is an
  // operation too and appears in calls.
  std::int32_t gold_ = 0;
  std::int32_t atb_mode_ = 0;
};

}  // namespace corvalen::interpreter::testing
