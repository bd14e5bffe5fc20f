// The game state behind the interpreter's bridge: the one RuntimeBridge
// the game uses. It holds the running game by reference; the scenes build
// one for every update. Each family of operations has its own source file
// and calls the game-state operations that own the rule, keeping no copy
// of their logic. The runtime stays free of the interpreter: the adapter
// lives here.
#pragma once

#include "interpreter/bridge/runtime_bridge.hpp"
#include "runtime/state/game_parts.hpp"

namespace corvalen::interpreter {

// Each operation overrides a virtual of RuntimeBridge, so a signature changed on one side alone
// stops the build instead of quietly adding a second function. The reference member means that a
// bridge cannot be assigned to another one or pointed at a different game; build a new bridge for
// that. It does not own the game, which has to outlive it.
class GameStateBridge final : public RuntimeBridge {
 public:
  // Both members are set up from the same GameState, in the order in which they are declared. The
  // constructor is explicit so that a GameState is not turned into a bridge by accident in a call.
  explicit GameStateBridge(runtime::GameState& state) : record_(state), state_(state) {}


  // --- Engine variant and patch settings ---------------------------------
  bool is_rpg2k() override;
  // Not the opposite of is_rpg2k_english: this test looks at the engine and update bits and
  // ignores the English bit, so code that branches on both should not treat them as two halves of
  // one choice.
  bool is_rpg2k_legacy() override;
  bool is_rpg2k_english() override;
  bool is_rpg2k3() override;
  bool is_rpg2k3_legacy() override;
  bool is_rpg2k3_english() override;
  bool is_english() override;
  bool is_major_updated() override;
  bool has_rpg2k3_commands() override;
  // Wider than is_rpg2k3_english, which looks at the engine flags alone. Use this one to ask
  // whether the commands are available, and the other to ask which release is running.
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
  // Hands back the configured number without a range check, so the caller decides what zero or a
  // negative value means before using it as an id.
  std::int32_t direct_menu_variable() override;

  // --- Options, display and host services --------------------------------
  bool test_play_flag() override;
  void set_test_play_flag(bool flag) override;
  // Returned by value: the caller's string stays as it was if the game's encoding changes later.
  std::string encoding_name() override;
  std::int32_t screen_width() override;
  std::int32_t screen_height() override;
  bool is_fullscreen() override;
  void toggle_fullscreen() override;
  void set_pause_when_focus_lost(bool flag) override;
  void set_fps_limit(std::int32_t limit) override;
  void set_game_speed(std::int32_t speed) override;
  bool has_language_menu() override;
  const lcf::Database& database() override;
  // Returns a reference into the running game, not a working copy, so there is no commit step and
  // no way to undo an edit. Callers that only read should take database(), where the compiler
  // rejects writes.
  lcf::Database& database_mut() override;
  const vfs::GameFileSystem& filesystem() override;
  // A mutable reference to the game's own record. Keep it no longer than the game state lives, and
  // assign to a reference variable: a plain auto would copy the record, and changes to that copy
  // would not reach the game.
  runtime::GlobalSave& global_save() override;
  // The result is a separate Bitmap object built from the current frame. It reads whatever the
  // frame holds at the time of the call, so the moment of calling decides what is captured.
  gfx::Bitmap screen_snapshot() override;

  // --- Random numbers and logging ----------------------------------------
  std::int32_t random_range(std::int32_t min, std::int32_t max) override;
  // The second number is a strength and not a bound. When a value is forced, each step of variance
  // widens the spread by a tenth of value: 200 with variance 3 has a spread of 60 and so runs from
  // 170 to 230.
  std::int32_t random_variance(std::int32_t value, std::int32_t variance) override;
  void log_debug(std::string_view text) override;
  void log_info(std::string_view text) override;
  void log_warn(std::string_view text) override;
  void log_error(std::string_view text) override;

  // --- Switches ----------------------------------------------------------
  bool switch_value(std::int32_t id) override;
  void set_switch(std::int32_t id, bool on) override;
  bool toggle_switch(std::int32_t id) override;
  void set_switch_range(std::int32_t first, std::int32_t last, bool on) override;
  // Unlike toggle_switch, this returns nothing, so a caller that needs the new states has to read
  // them with switch_value afterwards.
  void toggle_switch_range(std::int32_t first, std::int32_t last) override;

  // --- Variables ---------------------------------------------------------
  std::int32_t variable(std::int32_t id) override;
  std::int32_t variable_indirect(std::int32_t id) override;
  void set_variable(std::int32_t id, std::int32_t value) override;
  void apply_variable_op(std::int32_t id, runtime::VariableOp op, std::int32_t operand) override;
  // The four range forms share first, last and op and differ in how the operand is given: here as
  // a plain number, in the next two as a variable id, and in the last as a low and a high bound.
  // An id passed here would compile and be used as a number.
  void apply_variable_range_op(std::int32_t first, std::int32_t last, runtime::VariableOp op, std::int32_t operand) override;
  void apply_variable_range_op_var(std::int32_t first, std::int32_t last, runtime::VariableOp op, std::int32_t source_id) override;
  void apply_variable_range_op_indirect(std::int32_t first, std::int32_t last, runtime::VariableOp op, std::int32_t pointer_id) override;
  void apply_variable_range_op_random(std::int32_t first, std::int32_t last, runtime::VariableOp op, std::int32_t low, std::int32_t high) override;
  // The operation comes first and as a plain integer, while the range forms above take it third as
  // a runtime::VariableOp. The four integers have the same type, so the compiler cannot notice a
  // wrong order.
  void apply_variable_array_op(std::int32_t op, std::int32_t first, std::int32_t last, std::int32_t fourth) override;
  void notify_variable_written(std::int32_t id) override;
  void notify_variable_range_written(std::int32_t first, std::int32_t last) override;
  // A span owns nothing. It is good only while the storage behind it stays in place, so fetch it
  // again after writes that may grow the variables, and do not keep it between updates.
  std::span<const std::int32_t> stored_variables() override;
  // A signed id, while the size of stored_variables is an unsigned std::size_t. Convert before
  // comparing the two, as a negative number would otherwise turn into a very large one.
  std::int32_t last_variable_id() override;
  void store_actor_party_index(std::int32_t actor_id) override;

  // --- String variables and text files -----------------------------------
  std::string string_var(std::int32_t id) override;
  // Text is taken by value, so a caller that is done with its string can move it in and spare a
  // copy.
  void set_string_var(std::int32_t id, std::string text) override;
  std::size_t text_value_limit() override;
  std::size_t stored_text_limit() override;
  std::string resolve_string_operand(std::string_view literal, std::int32_t mode, std::int32_t index) override;
  // Unlike resolve_string_operand, this takes a position by reference that the call can change.
  // The caller has to own that variable and pass the same one for successive operands of one
  // command.
  std::string read_string_operand(std::string_view literal, std::int32_t mode, std::int32_t count, std::size_t& position) override;
  std::string format_message_text(std::string_view text, bool hex_variables) override;
  // An empty optional and an engaged one holding an empty string are different answers. Test for
  // presence before using the text, and do not take an empty text for a missing one.
  std::optional<std::string> read_text_file(std::string_view name, std::int32_t encoding_mode) override;
  // The content is named by a string variable's id and not passed as text, so the text has to be
  // stored before the call. Nothing is returned, in contrast to write_picture_to_file.
  void write_text_file(std::int32_t string_var_id, std::string_view name, std::int32_t encoding_mode) override;

  // --- Gold, items and party ---------------------------------------------
  std::int32_t gold() override;
  void change_gold(std::int32_t delta) override;
  std::int32_t item_count(std::int32_t item_id) override;
  std::int32_t item_equipped_count(std::int32_t item_id) override;
  void change_item_count(std::int32_t item_id, std::int32_t delta) override;
  // The list is a snapshot. A loop over it stays valid while its body calls add_party_member or
  // remove_party_member, but it does not see those changes until the list is fetched again.
  std::vector<std::int32_t> party_member_ids() override;
  bool is_in_party(std::int32_t actor_id) override;
  void add_party_member(std::int32_t actor_id) override;
  void remove_party_member(std::int32_t actor_id) override;
  bool party_has_living_member() override;
  std::int32_t party_size() override;
  std::int32_t party_fatigue_percent() override;
  std::int32_t battle_count() override;
  std::int32_t victory_count() override;
  std::int32_t defeat_count() override;
  std::int32_t escape_count() override;
  std::int32_t timer_seconds(std::int32_t which) override;
  void set_timer(std::int32_t which, std::int32_t seconds) override;
  void start_timer(std::int32_t which, bool visible, bool runs_in_battle) override;
  void stop_timer(std::int32_t which) override;

  // --- Actors ------------------------------------------------------------
  bool is_valid_actor(std::int32_t actor_id) override;
  // The kind comes before the actor here, as it does before the index in enemy_attribute, while
  // change_actor_parameter takes the actor first. All are plain integers, so a swapped pair
  // compiles.
  std::int32_t actor_attribute(std::int32_t kind, std::int32_t actor_id) override;
  std::optional<std::string> actor_name(std::int32_t actor_id) override;
  std::optional<std::string> actor_title(std::int32_t actor_id) override;
  std::optional<GraphicRef> actor_sprite_name(std::int32_t actor_id) override;
  std::optional<GraphicRef> actor_face_name(std::int32_t actor_id) override;
  // The caller owns the vector. Being a reference, it has to be supplied even when collect is
  // false.
  void add_actor_exp(std::int32_t actor_id, std::int32_t delta, bool collect, std::vector<std::string>& lines) override;
  void add_actor_level(std::int32_t actor_id, std::int32_t delta, bool collect, std::vector<std::string>& lines) override;
  void change_actor_parameter(std::int32_t actor_id, std::int32_t kind, std::int32_t delta) override;
  void learn_skill(std::int32_t actor_id, std::int32_t skill_id) override;
  void forget_skill(std::int32_t actor_id, std::int32_t skill_id) override;
  bool knows_skill(std::int32_t actor_id, std::int32_t skill_id) override;
  bool actor_flag(std::int32_t actor_id) override;
  // Five entries, indexed 0 to 4, returned by value. Writing to the array does not touch the
  // actor; changes go through change_equipment, whose item id is 32 bits wide where these are 16.
  std::array<std::int16_t, 5> actor_equipment(std::int32_t actor_id) override;
  void change_equipment(std::int32_t actor_id, std::int32_t slot, std::int32_t item_id) override;
  void unequip_all(std::int32_t actor_id) override;
  bool change_actor_hp(std::int32_t actor_id, std::int32_t delta, bool may_kill) override;
  void change_actor_sp(std::int32_t actor_id, std::int32_t delta) override;
  void add_actor_state(std::int32_t actor_id, std::int32_t state_id) override;
  // Takes an outside_battle flag that remove_enemy_state lacks, so the two cannot be called alike
  // for either side of a battle.
  void remove_actor_state(std::int32_t actor_id, std::int32_t state_id, bool outside_battle) override;
  bool has_actor_state(std::int32_t actor_id, std::int32_t state_id) override;
  void full_heal_actor(std::int32_t actor_id) override;
  void set_actor_name(std::int32_t actor_id, std::string name) override;
  void set_actor_title(std::int32_t actor_id, std::string title) override;
  void set_actor_sprite(std::int32_t actor_id, std::string name, std::int32_t index, bool transparent) override;
  void set_actor_face(std::int32_t actor_id, std::string name, std::int32_t index) override;
  // The result is 64 bits wide; storing it in a 32-bit integer would cut it, turning 4294967296
  // into 0. The flag sits between integers and converts to and from them silently, so check the
  // argument order at each call.
  std::int64_t change_actor_class(std::int32_t actor_id, std::int32_t class_id, bool reset_level, std::int32_t skill_mode, std::int32_t parameter_mode, bool collect, std::vector<std::string>& lines) override;
  // The flag comes second. With the last two arguments swapped, a call with actor 3, command 5 and
  // true still compiles: 5 becomes true and true becomes command 1.
  void set_actor_battle_command(std::int32_t actor_id, bool add, std::int32_t command_id) override;
  void set_actor_combo(std::int32_t actor_id, std::int32_t command_id, std::int32_t count) override;
  bool can_actor_act(std::int32_t actor_id) override;
  std::int32_t actor_last_command(std::int32_t actor_id) override;
  std::int32_t actor_battle_turns(std::int32_t actor_id) override;
  std::optional<ActorBattleInfo> actor_battle_info(std::int32_t actor_id) override;
  void change_actor_atb(std::int32_t actor_id, std::int32_t op, std::int32_t value, bool percent) override;

  // --- Troop members -----------------------------------------------------
  std::int32_t troop_size() override;
  bool is_enemy_alive(std::int32_t index) override;
  bool is_enemy_dead(std::int32_t index) override;
  bool can_enemy_act(std::int32_t index) override;
  std::int32_t enemy_turn_count(std::int32_t index) override;
  std::int32_t enemy_attribute(std::int32_t kind, std::int32_t index) override;
  bool change_enemy_hp(std::int32_t index, std::int32_t delta, bool may_kill) override;
  // Takes a value to set, while change_actor_sp takes a delta. A caller that handles both sides
  // has to work out the enemy's new total itself.
  void set_enemy_sp(std::int32_t index, std::int32_t value) override;
  void add_enemy_state(std::int32_t index, std::int32_t state_id) override;
  void remove_enemy_state(std::int32_t index, std::int32_t state_id) override;
  void set_enemy_hidden(std::int32_t index, bool hidden) override;
  void start_enemy_fade(std::int32_t index) override;
  // Uses the same result type as actor_battle_info, so code that reads battle details can serve
  // both sides once it has checked that the optional is filled.
  std::optional<ActorBattleInfo> enemy_battle_info(std::int32_t index) override;
  void change_enemy_atb(std::int32_t index, std::int32_t op, std::int32_t value, bool percent) override;

  // --- Message face and options, system music, sounds, graphics, audio ---
  void clear_face_graphic() override;
  void set_message_options(bool transparent, std::int32_t position, bool fixed_position, bool continue_events) override;
  void set_face_graphic(std::string name, std::int32_t index, bool right, bool flipped) override;
  // A plain value and not an optional, unlike actor_face_name: there is no separate answer for an
  // absent face.
  GraphicRef face_graphic() override;
  void set_system_bgm(std::uint32_t kind, lcf::Music music) override;
  void set_system_se(std::uint32_t kind, lcf::Sound sound) override;
  void set_system_graphic(std::string name, std::uint32_t stretch_option, std::int32_t font_option) override;
  void set_screen_transition(std::uint32_t kind, std::int32_t transition) override;
  std::int32_t screen_transition(std::uint32_t kind) override;
  void play_bgm(lcf::Music music) override;
  void fade_out_bgm(std::int32_t milliseconds) override;
  void memorize_bgm() override;
  void play_memorized_bgm() override;
  bool bgm_played_once() override;
  // Returned by value, so editing the result does not alter what is playing; pass it to play_bgm
  // for that.
  lcf::Music current_bgm() override;
  std::int32_t bgm_midi_ticks() override;
  void play_sound(lcf::Sound sound) override;
  void play_enemy_defeated_se() override;
  void play_escape_se() override;

  // --- Access, battle mode, save information, game options, targets ------
  void set_teleport_allowed(bool allowed) override;
  void set_escape_allowed(bool allowed) override;
  void set_save_allowed(bool allowed) override;
  void set_menu_allowed(bool allowed) override;
  std::int32_t atb_mode() override;
  std::int32_t toggle_atb_mode() override;
  std::int32_t save_count() override;
  std::int32_t frame_count() override;
  bool was_just_loaded() override;
  void set_fps_option_flag(bool flag) override;
  void set_game_option_1_flag(bool flag) override;
  void set_game_option_4_flag(bool flag) override;
  void set_game_option_5_value(std::int32_t value) override;
  void set_game_option_7_values(std::int32_t first, std::int32_t second) override;
  void upsert_keyed_entry(std::int32_t map_id, std::int32_t x, std::int32_t y, bool switch_on, std::int32_t switch_id) override;
  // Takes the map id alone, so a caller cannot pick out one entry by its coordinates or its
  // switch.
  void remove_keyed_entry(std::int32_t map_id) override;
  // Here switch_on is an integer, while upsert_keyed_entry takes a bool: a 2 arrives whole in this
  // call but becomes true in the other.
  void set_five_values(std::int32_t map_id, std::int32_t x, std::int32_t y, std::int32_t switch_on, std::int32_t switch_id) override;

  // --- Screen effects and pictures ---------------------------------------
  void tint_screen(std::int32_t red, std::int32_t green, std::int32_t blue, std::int32_t gray, std::int32_t frames) override;
  void flash_screen(std::int32_t red, std::int32_t green, std::int32_t blue, std::int32_t intensity, std::int32_t frames) override;
  void flash_screen_repeat(std::int32_t red, std::int32_t green, std::int32_t blue, std::int32_t intensity, std::int32_t frames) override;
  void stop_flash() override;
  void shake_screen(std::int32_t strength, std::int32_t speed, std::int32_t frames) override;
  void shake_screen_repeat(std::int32_t strength, std::int32_t speed) override;
  void stop_shake() override;
  Point shake_offset() override;
  void set_weather(std::uint32_t type, std::int32_t strength) override;
  std::int32_t show_battle_animation(std::uint32_t animation_id, std::int32_t target, bool global) override;
  void play_movie(std::string_view name, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) override;
  bool show_picture(std::int32_t picture_id, runtime::ShowPictureParams params) override;
  bool move_picture(std::int32_t picture_id, runtime::MovePictureParams params) override;
  void erase_picture(std::int32_t picture_id) override;
  void erase_all_pictures() override;
  void change_picture_id(std::int32_t from_id, std::int32_t to_id) override;
  void swap_pictures(std::int32_t first_id, std::int32_t second_id) override;
  PictureInfo picture_info(std::int32_t picture_id) override;
  bool store_picture_info(std::int32_t picture_id, CellRect rect, std::int32_t first_variable, bool unused_flag, bool omit_alpha) override;
  bool edit_picture(std::int32_t picture_id, CellRect rect, std::int32_t first_variable, bool plain_copy, bool opaque) override;
  bool write_picture_to_file(std::int32_t picture_id, std::string_view file_name, bool unused_flag, bool without_alpha) override;
  bool show_string_picture(std::int32_t picture_id, StringPictureRequest request) override;

  // --- Messages, scene requests and saves --------------------------------
  bool is_message_active() override;
  bool has_pending_message() override;
  bool can_start_message(bool main) override;
  void close_message() override;
  void clear_message() override;
  void start_message(MessageRequest request) override;
  // Zero is a possible result, so test whether the optional is filled and not whether the number
  // is non-zero. The name speaks of taking, so keep the result of one call instead of asking
  // twice.
  std::optional<std::int32_t> take_message_result() override;
  bool has_scene_request() override;
  runtime::SceneType pending_scene_type() override;
  void request_scene(runtime::SceneRequest request) override;
  bool any_save_exists() override;
  std::string save_file_name(std::int32_t slot) override;

  // --- Map and map events ------------------------------------------------
  std::int32_t current_map_id() override;
  std::string map_name(std::int32_t map_id) override;
  std::int32_t map_width() override;
  std::int32_t map_height() override;
  std::int32_t map_pan_x() override;
  std::int32_t map_pan_y() override;
  std::int32_t tileset_id() override;
  void change_tileset(std::int32_t chipset_id) override;
  void set_encounter_steps(std::int32_t steps) override;
  void set_parallax(PanoramaRequest request) override;
  // Tiles are 8 bits wide here and 16 bits in set_tile. A tile id from there does not fit in
  // general: 300 would be cut to 44.
  void substitute_tiles(bool upper, std::uint8_t old_tile, std::uint8_t new_tile) override;
  void set_tile(bool upper, std::int32_t x, std::int32_t y, std::int16_t tile_id) override;
  // A copy of the tiles at the time of the call; later calls to set_tile or substitute_tiles leave
  // it unchanged.
  std::vector<std::int16_t> tiles_at(CellRect rect, std::int32_t layer) override;
  std::int32_t terrain_id_at(std::int32_t x, std::int32_t y) override;
  std::int32_t event_id_at(std::int32_t x, std::int32_t y) override;
  std::optional<std::string> event_name(std::int32_t event_id) override;
  void set_map_refresh_needed(bool needed) override;
  // Takes an unsigned id, unlike notify_variable_written. A signed -1 would arrive as 4294967295,
  // so check the range before converting.
  void notify_variable_changed(std::uint32_t variable_id) override;
  void notify_switch_changed(std::uint32_t switch_id) override;
  void refresh_map_events() override;
  bool is_move_route_running() override;
  void halt_all_movement() override;
  // The request is passed by mutable reference and belongs to the caller, who reads the outcome
  // from the same object, as nothing is returned.
  void encounter_setup(runtime::BattleRequest& request) override;

  // --- Player, vehicles and screen panning -------------------------------
  void clear_player_start_flags() override;
  bool is_player_locked() override;
  bool is_vehicle_ascending_or_descending() override;
  void cancel_player_move_route() override;
  void refresh_player_graphic() override;
  void request_teleport(std::int32_t map_id, std::int32_t x, std::int32_t y, std::int16_t direction, bool by_main) override;
  void enter_exit_vehicle() override;
  bool trigger_event_at(std::int32_t x, std::int32_t y, std::int32_t by_decision_key, std::uint32_t turn_toward_player) override;
  void lock_pan() override;
  void unlock_pan() override;
  void pan_screen(std::int32_t direction, std::int32_t distance, std::uint32_t speed) override;
  void reset_pan(std::uint32_t speed) override;
  // The six values have no names here, so their order is the whole contract. Braces with fewer
  // than six compile and fill the remainder with zeros.
  void pan_screen_to(std::array<std::int32_t, 6> values) override;
  std::int32_t pan_wait_frames() override;
  void set_player_state_flag(bool hidden) override;
  std::int32_t current_vehicle() override;
  void set_player_location(std::int32_t map_id, std::int32_t x, std::int32_t y) override;
  Point player_position() override;
  // The vehicle is unsigned here but current_vehicle returns a signed number, so handle a negative
  // result before passing it on.
  bool is_riding_vehicle(std::uint32_t vehicle) override;
  void set_vehicle_graphic(std::uint32_t vehicle, std::string sprite_name, std::int32_t sprite_index) override;
  void set_vehicle_location(std::uint32_t vehicle, std::int32_t map_id, std::int32_t x, std::int32_t y) override;

  // --- Characters and event pages ----------------------------------------
  bool character_exists(std::uint32_t id) override;
  // The attribute comes first, and the id is signed, while the neighbouring character calls take
  // an unsigned one. The calling event is passed separately, as the bridge holds no notion of
  // which event is running.
  std::int32_t character_attribute(std::uint32_t attribute, std::int32_t id, std::int32_t this_event_id) override;
  std::optional<std::int32_t> character_direction(std::uint32_t id) override;
  std::optional<CharacterLocation> character_location(std::uint32_t id) override;
  void set_character_location(std::uint32_t id, std::int32_t map_id, std::int32_t x, std::int32_t y, std::int32_t direction) override;
  void flash_character(std::uint32_t id, std::int32_t red, std::int32_t green, std::int32_t blue, std::int32_t intensity, std::int32_t frames) override;
  void set_move_route(std::uint32_t id, lcf::MoveRoute route, std::int32_t frequency) override;
  bool character_move_info(std::uint32_t id) override;
  // Has three outcomes to handle at least: no status, and the different states inside a filled
  // one. A caller that needs just yes or no has character_move_info.
  std::optional<MoveRouteState> move_route_status(std::uint32_t id) override;
  void cancel_move_route(std::uint32_t id) override;
  std::optional<GraphicRef> character_sprite_name(std::uint32_t id) override;
  void find_path(std::uint32_t id, runtime::PathRequest request) override;
  void set_event_active(std::int32_t event_id, bool active) override;
  void release_event(std::int32_t event_id) override;
  std::optional<PageCommands> event_page_commands(std::int32_t event_id, std::int32_t page) override;
  // Separates a missing result from a common event with an empty command list. The list is
  // returned by value, so an interpreter can keep it without holding on to the database.
  std::optional<lcf::EventCommandList> common_event_commands(std::int32_t common_event_id) override;

  // --- Input -------------------------------------------------------------
  bool button_state(std::uint8_t kind, std::uint8_t sub_index) override;
  bool is_button_held(std::uint8_t kind, std::uint8_t sub_index) override;
  bool abort_event_key_state() override;
  void clear_key_states() override;
  Point mouse_position() override;
  // A snapshot by value: tests made on it agree with each other even if clear_key_states runs in
  // between.
  KeySnapshot key_states_snapshot() override;
  bool raw_key_state(std::int32_t virtual_key) override;

  // --- Hand-over to the battle interface ---------------------------------
  const runtime::GameState* runtime_state() override;
  // Returns a pointer where database_mut returns a reference, so code that works through
  // RuntimeBridge has to allow for null. Writes through it bypass the operations above and
  // whatever rules they apply.
  runtime::GameState* runtime_state_mut() override;
  runtime::KeyPatch& key_patch() override;

  // Optional because a time may be unavailable. Check for presence first, as zero is also a valid
  // number.
  std::optional<std::int64_t> wall_time() override;

 private:
  // The record itself, for what is handed on whole (the battle interface,
  // scene requests).
  runtime::GameState& record_;
  // Its parts, which the operations reach into.
  runtime::GameParts state_;
};

}  // namespace corvalen::interpreter
