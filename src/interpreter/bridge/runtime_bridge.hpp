// The only door between the event interpreter and the running game. An
// interpreter holds no reference to the game: its owner hands it a bridge
// over the one game state for every update, and every command handler,
// wait test and patch host reads and writes the game through these
// operations and nothing else.
//
// Conventions of every operation:
// - Actors, items, skills, states, classes, switches, variables and string
//   variables are 1-based ids; troop members 0-based indexes; characters
//   10001 player, 10002 boat, 10003 ship, 10004 airship, 10005 this event
//   (resolved by the interpreter before most calls), any other positive id
//   a map event.
// - A read with a bad id answers the neutral value (0, false, OFF, empty
//   text, none); a write with a bad id does nothing. Switches and variables
//   grow to a larger id on write (up to the store's cap).
// - Game arithmetic saturates before it clamps; nothing fails outward.
// - Texts cross as UTF-8; operations that store a text take it by value.
// - The only randomness is the game's generator.
//
// The operations are grouped in the families below, in their fixed order.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "interpreter/bridge/bridge_records.hpp"
#include "lcf/map/event_command_list.hpp"
#include "runtime/battle/battle_request.hpp"
#include "runtime/map/movement/path_request.hpp"
#include "runtime/pictures/picture_requests.hpp"
#include "runtime/scene/scene_request.hpp"
#include "runtime/values/variable_op.hpp"

namespace corvalen::lcf {
struct Database;
struct MoveRoute;
struct Music;
struct Sound;
}  // namespace corvalen::lcf

namespace corvalen::vfs {
class GameFileSystem;
}

namespace corvalen::gfx {
class Bitmap;
}

namespace corvalen::runtime {
class GameState;
struct GlobalSave;
struct KeyPatch;
}  // namespace corvalen::runtime

namespace corvalen::interpreter {

// The command list of one event page, with the page's id.
struct PageCommands {
  lcf::EventCommandList commands;
  std::int32_t page_id = 0;
};

class RuntimeBridge {
 public:
  virtual ~RuntimeBridge() = default;

  // --- Engine variant and patch settings ---------------------------------
  virtual bool is_rpg2k() = 0;
  virtual bool is_rpg2k_legacy() = 0;
  virtual bool is_rpg2k_english() = 0;
  virtual bool is_rpg2k3() = 0;
  virtual bool is_rpg2k3_legacy() = 0;
  virtual bool is_rpg2k3_english() = 0;
  virtual bool is_english() = 0;
  virtual bool is_major_updated() = 0;
  virtual bool has_rpg2k3_commands() = 0;
  virtual bool has_rpg2k3e_commands() = 0;
  virtual bool is_cext_enabled() = 0;
  virtual bool is_formation_enabled() = 0;
  // The settings as configured; the interpreter applies its own overrides
  // before it asks.
  virtual bool is_maniac_enabled() = 0;
  virtual std::int32_t maniac_setting() = 0;
  virtual bool dynrpg_setting() = 0;
  virtual bool destiny_setting() = 0;
  virtual bool key_patch_setting() = 0;
  virtual bool common_this_setting() = 0;
  virtual bool pic_unlock_setting() = 0;
  // The variable that selects a menu screen; 0 when off.
  virtual std::int32_t direct_menu_variable() = 0;

  // --- Options, display and host services --------------------------------
  virtual bool test_play_flag() = 0;
  virtual void set_test_play_flag(bool flag) = 0;
  virtual std::string encoding_name() = 0;
  virtual std::int32_t screen_width() = 0;
  virtual std::int32_t screen_height() = 0;
  virtual bool is_fullscreen() = 0;
  virtual void toggle_fullscreen() = 0;
  virtual void set_pause_when_focus_lost(bool flag) = 0;
  virtual void set_fps_limit(std::int32_t limit) = 0;
  // Accepted and without effect.
  virtual void set_game_speed(std::int32_t speed) = 0;
  virtual bool has_language_menu() = 0;
  virtual const lcf::Database& database() = 0;
  virtual lcf::Database& database_mut() = 0;
  virtual const vfs::GameFileSystem& filesystem() = 0;
  // The Maniac global save of the running game, one for every interpreter.
  virtual runtime::GlobalSave& global_save() = 0;
  // A copy of the last composed frame, independent of later drawing.
  virtual gfx::Bitmap screen_snapshot() = 0;

  // --- Random numbers and logging ----------------------------------------
  // min..max inclusive.
  virtual std::int32_t random_range(std::int32_t min, std::int32_t max) = 0;
  // `value` varied by up to half of value * variance / 10 either way.
  virtual std::int32_t random_variance(std::int32_t value, std::int32_t variance) = 0;
  virtual void log_debug(std::string_view text) = 0;
  virtual void log_info(std::string_view text) = 0;
  virtual void log_warn(std::string_view text) = 0;
  virtual void log_error(std::string_view text) = 0;

  // --- Switches ----------------------------------------------------------
  // (`switch` itself is a keyword.)
  virtual bool switch_value(std::int32_t id) = 0;
  virtual void set_switch(std::int32_t id, bool on) = 0;
  // The new value.
  virtual bool toggle_switch(std::int32_t id) = 0;
  // From max(first, 1) to last inclusive.
  virtual void set_switch_range(std::int32_t first, std::int32_t last, bool on) = 0;
  virtual void toggle_switch_range(std::int32_t first, std::int32_t last) = 0;

  // --- Variables ---------------------------------------------------------
  virtual std::int32_t variable(std::int32_t id) = 0;
  // The variable whose id is the value of variable `id`.
  virtual std::int32_t variable_indirect(std::int32_t id) = 0;
  virtual void set_variable(std::int32_t id, std::int32_t value) = 0;
  virtual void apply_variable_op(std::int32_t id, runtime::VariableOp op, std::int32_t operand) = 0;
  virtual void apply_variable_range_op(std::int32_t first, std::int32_t last, runtime::VariableOp op,
                                       std::int32_t operand) = 0;
  virtual void apply_variable_range_op_var(std::int32_t first, std::int32_t last, runtime::VariableOp op,
                                           std::int32_t source_id) = 0;
  virtual void apply_variable_range_op_indirect(std::int32_t first, std::int32_t last, runtime::VariableOp op,
                                                std::int32_t pointer_id) = 0;
  virtual void apply_variable_range_op_random(std::int32_t first, std::int32_t last, runtime::VariableOp op,
                                              std::int32_t low, std::int32_t high) = 0;
  // The array operations 0..20 of the Maniac array command.
  virtual void apply_variable_array_op(std::int32_t op, std::int32_t first, std::int32_t last,
                                       std::int32_t fourth) = 0;
  // The PowerMode2003 hook for written variables.
  virtual void notify_variable_written(std::int32_t id) = 0;
  virtual void notify_variable_range_written(std::int32_t first, std::int32_t last) = 0;
  // The variables the store holds now, variable 1 first; every id past
  // them reads 0. Walks over a range of variables read them here.
  virtual std::span<const std::int32_t> stored_variables() = 0;
  // The highest id a variable write lands on (limits::kMaxVariableId in a
  // game): a walk that writes variables from a range stops there.
  virtual std::int32_t last_variable_id() = 0;
  virtual void store_actor_party_index(std::int32_t actor_id) = 0;

  // --- String variables and text files -----------------------------------
  virtual std::string string_var(std::int32_t id) = 0;
  // An empty text removes the string variable.
  virtual void set_string_var(std::int32_t id, std::string text) = 0;
  // The longest text a command builds, and the bytes all string variables
  // hold together: a command that copies a text to many variables stops
  // once it has written that many.
  virtual std::size_t text_value_limit() = 0;
  virtual std::size_t stored_text_limit() = 0;
  // Mode 0 the literal, 1 string variable `index`, 2 the string variable
  // whose id is in variable `index`.
  virtual std::string resolve_string_operand(std::string_view literal, std::int32_t mode, std::int32_t index) = 0;
  // Mode 0: the next `count` bytes of the literal from `position` (a byte
  // offset, moved past them); other modes as resolve_string_operand.
  virtual std::string read_string_operand(std::string_view literal, std::int32_t mode, std::int32_t count,
                                          std::size_t& position) = 0;
  // Message codes expanded; `hex_variables` prints variables in hexadecimal.
  virtual std::string format_message_text(std::string_view text, bool hex_variables) = 0;
  // None when no file was found.
  virtual std::optional<std::string> read_text_file(std::string_view name, std::int32_t encoding_mode) = 0;
  virtual void write_text_file(std::int32_t string_var_id, std::string_view name, std::int32_t encoding_mode) = 0;

  // --- Gold, items and party ---------------------------------------------
  virtual std::int32_t gold() = 0;
  virtual void change_gold(std::int32_t delta) = 0;
  virtual std::int32_t item_count(std::int32_t item_id) = 0;
  virtual std::int32_t item_equipped_count(std::int32_t item_id) = 0;
  virtual void change_item_count(std::int32_t item_id, std::int32_t delta) = 0;
  virtual std::vector<std::int32_t> party_member_ids() = 0;
  virtual bool is_in_party(std::int32_t actor_id) = 0;
  virtual void add_party_member(std::int32_t actor_id) = 0;
  virtual void remove_party_member(std::int32_t actor_id) = 0;
  virtual bool party_has_living_member() = 0;
  virtual std::int32_t party_size() = 0;
  virtual std::int32_t party_fatigue_percent() = 0;
  virtual std::int32_t battle_count() = 0;
  virtual std::int32_t victory_count() = 0;
  virtual std::int32_t defeat_count() = 0;
  virtual std::int32_t escape_count() = 0;
  // `which`: 0 the first timer, 1 the second.
  virtual std::int32_t timer_seconds(std::int32_t which) = 0;
  virtual void set_timer(std::int32_t which, std::int32_t seconds) = 0;
  virtual void start_timer(std::int32_t which, bool visible, bool runs_in_battle) = 0;
  virtual void stop_timer(std::int32_t which) = 0;

  // --- Actors ------------------------------------------------------------
  virtual bool is_valid_actor(std::int32_t actor_id) = 0;
  // Kinds 0..14: level, EXP, HP, SP, max HP, max SP, attack, defense,
  // spirit, agility, then the five equipment slots.
  virtual std::int32_t actor_attribute(std::int32_t kind, std::int32_t actor_id) = 0;
  virtual std::optional<std::string> actor_name(std::int32_t actor_id) = 0;
  virtual std::optional<std::string> actor_title(std::int32_t actor_id) = 0;
  virtual std::optional<GraphicRef> actor_sprite_name(std::int32_t actor_id) = 0;
  virtual std::optional<GraphicRef> actor_face_name(std::int32_t actor_id) = 0;
  // With `collect`, the level-up lines are appended to `lines`.
  virtual void add_actor_exp(std::int32_t actor_id, std::int32_t delta, bool collect,
                             std::vector<std::string>& lines) = 0;
  virtual void add_actor_level(std::int32_t actor_id, std::int32_t delta, bool collect,
                               std::vector<std::string>& lines) = 0;
  // Kinds 0..5: max HP, max SP, attack, defense, spirit, agility.
  virtual void change_actor_parameter(std::int32_t actor_id, std::int32_t kind, std::int32_t delta) = 0;
  virtual void learn_skill(std::int32_t actor_id, std::int32_t skill_id) = 0;
  virtual void forget_skill(std::int32_t actor_id, std::int32_t skill_id) = 0;
  virtual bool knows_skill(std::int32_t actor_id, std::int32_t skill_id) = 0;
  // The two-weapons flag.
  virtual bool actor_flag(std::int32_t actor_id) = 0;
  // Weapon, shield, armour, helmet, accessory.
  virtual std::array<std::int16_t, 5> actor_equipment(std::int32_t actor_id) = 0;
  virtual void change_equipment(std::int32_t actor_id, std::int32_t slot, std::int32_t item_id) = 0;
  virtual void unequip_all(std::int32_t actor_id) = 0;
  // Whether HP changed.
  virtual bool change_actor_hp(std::int32_t actor_id, std::int32_t delta, bool may_kill) = 0;
  virtual void change_actor_sp(std::int32_t actor_id, std::int32_t delta) = 0;
  virtual void add_actor_state(std::int32_t actor_id, std::int32_t state_id) = 0;
  virtual void remove_actor_state(std::int32_t actor_id, std::int32_t state_id, bool outside_battle) = 0;
  virtual bool has_actor_state(std::int32_t actor_id, std::int32_t state_id) = 0;
  virtual void full_heal_actor(std::int32_t actor_id) = 0;
  virtual void set_actor_name(std::int32_t actor_id, std::string name) = 0;
  virtual void set_actor_title(std::int32_t actor_id, std::string title) = 0;
  virtual void set_actor_sprite(std::int32_t actor_id, std::string name, std::int32_t index, bool transparent) = 0;
  virtual void set_actor_face(std::int32_t actor_id, std::string name, std::int32_t index) = 0;
  // Answers the work done, in ids for Interpreter::charge_range_work: the
  // steps of the actor's new experience table, whose size comes from game
  // data.
  virtual std::int64_t change_actor_class(std::int32_t actor_id, std::int32_t class_id, bool reset_level,
                                          std::int32_t skill_mode, std::int32_t parameter_mode, bool collect,
                                          std::vector<std::string>& lines) = 0;
  virtual void set_actor_battle_command(std::int32_t actor_id, bool add, std::int32_t command_id) = 0;
  virtual void set_actor_combo(std::int32_t actor_id, std::int32_t command_id, std::int32_t count) = 0;
  virtual bool can_actor_act(std::int32_t actor_id) = 0;
  // -1 for an invalid id.
  virtual std::int32_t actor_last_command(std::int32_t actor_id) = 0;
  virtual std::int32_t actor_battle_turns(std::int32_t actor_id) = 0;
  virtual std::optional<ActorBattleInfo> actor_battle_info(std::int32_t actor_id) = 0;
  // op 0 set, 1 add, 2 sub; `percent` scales the value by 3000.
  virtual void change_actor_atb(std::int32_t actor_id, std::int32_t op, std::int32_t value, bool percent) = 0;

  // --- Troop members -----------------------------------------------------
  virtual std::int32_t troop_size() = 0;
  virtual bool is_enemy_alive(std::int32_t index) = 0;
  // True for an invalid index.
  virtual bool is_enemy_dead(std::int32_t index) = 0;
  virtual bool can_enemy_act(std::int32_t index) = 0;
  virtual std::int32_t enemy_turn_count(std::int32_t index) = 0;
  // Kinds 0..7: HP, SP, max HP, max SP, attack, defense, spirit, agility.
  virtual std::int32_t enemy_attribute(std::int32_t kind, std::int32_t index) = 0;
  virtual bool change_enemy_hp(std::int32_t index, std::int32_t delta, bool may_kill) = 0;
  virtual void set_enemy_sp(std::int32_t index, std::int32_t value) = 0;
  virtual void add_enemy_state(std::int32_t index, std::int32_t state_id) = 0;
  virtual void remove_enemy_state(std::int32_t index, std::int32_t state_id) = 0;
  virtual void set_enemy_hidden(std::int32_t index, bool hidden) = 0;
  // The 30-frame fade of a member that dies or flees.
  virtual void start_enemy_fade(std::int32_t index) = 0;
  virtual std::optional<ActorBattleInfo> enemy_battle_info(std::int32_t index) = 0;
  virtual void change_enemy_atb(std::int32_t index, std::int32_t op, std::int32_t value, bool percent) = 0;

  // --- Message face and options, system music, sounds, graphics, audio ---
  virtual void clear_face_graphic() = 0;
  virtual void set_message_options(bool transparent, std::int32_t position, bool fixed_position,
                                   bool continue_events) = 0;
  virtual void set_face_graphic(std::string name, std::int32_t index, bool right, bool flipped) = 0;
  virtual GraphicRef face_graphic() = 0;
  virtual void set_system_bgm(std::uint32_t kind, lcf::Music music) = 0;
  virtual void set_system_se(std::uint32_t kind, lcf::Sound sound) = 0;
  virtual void set_system_graphic(std::string name, std::uint32_t stretch_option, std::int32_t font_option) = 0;
  virtual void set_screen_transition(std::uint32_t kind, std::int32_t transition) = 0;
  virtual std::int32_t screen_transition(std::uint32_t kind) = 0;
  virtual void play_bgm(lcf::Music music) = 0;
  virtual void fade_out_bgm(std::int32_t milliseconds) = 0;
  virtual void memorize_bgm() = 0;
  virtual void play_memorized_bgm() = 0;
  virtual bool bgm_played_once() = 0;
  virtual lcf::Music current_bgm() = 0;
  virtual std::int32_t bgm_midi_ticks() = 0;
  virtual void play_sound(lcf::Sound sound) = 0;
  virtual void play_enemy_defeated_se() = 0;
  virtual void play_escape_se() = 0;

  // --- Access, battle mode, save information, game options, targets ------
  virtual void set_teleport_allowed(bool allowed) = 0;
  virtual void set_escape_allowed(bool allowed) = 0;
  virtual void set_save_allowed(bool allowed) = 0;
  virtual void set_menu_allowed(bool allowed) = 0;
  virtual std::int32_t atb_mode() = 0;
  // The new mode.
  virtual std::int32_t toggle_atb_mode() = 0;
  virtual std::int32_t save_count() = 0;
  virtual std::int32_t frame_count() = 0;
  virtual bool was_just_loaded() = 0;
  virtual void set_fps_option_flag(bool flag) = 0;
  virtual void set_game_option_1_flag(bool flag) = 0;
  virtual void set_game_option_4_flag(bool flag) = 0;
  virtual void set_game_option_5_value(std::int32_t value) = 0;
  virtual void set_game_option_7_values(std::int32_t first, std::int32_t second) = 0;
  // The teleport target of a map: replaced or added.
  virtual void upsert_keyed_entry(std::int32_t map_id, std::int32_t x, std::int32_t y, bool switch_on,
                                  std::int32_t switch_id) = 0;
  virtual void remove_keyed_entry(std::int32_t map_id) = 0;
  // The escape target.
  virtual void set_five_values(std::int32_t map_id, std::int32_t x, std::int32_t y, std::int32_t switch_on,
                               std::int32_t switch_id) = 0;

  // --- Screen effects and pictures ---------------------------------------
  virtual void tint_screen(std::int32_t red, std::int32_t green, std::int32_t blue, std::int32_t gray,
                           std::int32_t frames) = 0;
  virtual void flash_screen(std::int32_t red, std::int32_t green, std::int32_t blue, std::int32_t intensity,
                            std::int32_t frames) = 0;
  virtual void flash_screen_repeat(std::int32_t red, std::int32_t green, std::int32_t blue, std::int32_t intensity,
                                   std::int32_t frames) = 0;
  virtual void stop_flash() = 0;
  virtual void shake_screen(std::int32_t strength, std::int32_t speed, std::int32_t frames) = 0;
  virtual void shake_screen_repeat(std::int32_t strength, std::int32_t speed) = 0;
  virtual void stop_shake() = 0;
  virtual Point shake_offset() = 0;
  virtual void set_weather(std::uint32_t type, std::int32_t strength) = 0;
  // The animation's length in frames.
  virtual std::int32_t show_battle_animation(std::uint32_t animation_id, std::int32_t target, bool global) = 0;
  virtual void play_movie(std::string_view name, std::int32_t x, std::int32_t y, std::int32_t width,
                          std::int32_t height) = 0;
  // True when the picture must wait (the handler then yields).
  virtual bool show_picture(std::int32_t picture_id, runtime::ShowPictureParams params) = 0;
  virtual bool move_picture(std::int32_t picture_id, runtime::MovePictureParams params) = 0;
  virtual void erase_picture(std::int32_t picture_id) = 0;
  virtual void erase_all_pictures() = 0;
  virtual void change_picture_id(std::int32_t from_id, std::int32_t to_id) = 0;
  virtual void swap_pictures(std::int32_t first_id, std::int32_t second_id) = 0;
  virtual PictureInfo picture_info(std::int32_t picture_id) = 0;
  // Pixels of a rectangle of the picture's image into variables.
  virtual bool store_picture_info(std::int32_t picture_id, CellRect rect, std::int32_t first_variable,
                                  bool unused_flag, bool omit_alpha) = 0;
  // Variables into the pixels of a rectangle of the picture's image.
  virtual bool edit_picture(std::int32_t picture_id, CellRect rect, std::int32_t first_variable, bool plain_copy,
                            bool opaque) = 0;
  // A PNG in the save folder.
  virtual bool write_picture_to_file(std::int32_t picture_id, std::string_view file_name, bool unused_flag,
                                     bool without_alpha) = 0;
  virtual bool show_string_picture(std::int32_t picture_id, StringPictureRequest request) = 0;

  // --- Messages, scene requests and saves --------------------------------
  // Active or pending.
  virtual bool is_message_active() = 0;
  virtual bool has_pending_message() = 0;
  virtual bool can_start_message(bool main) = 0;
  // Leaves a message of the main interpreter alone.
  virtual void close_message() = 0;
  virtual void clear_message() = 0;
  virtual void start_message(MessageRequest request) = 0;
  // The chosen index or entered number, once; none when there is none.
  virtual std::optional<std::int32_t> take_message_result() = 0;
  virtual bool has_scene_request() = 0;
  virtual runtime::SceneType pending_scene_type() = 0;
  virtual void request_scene(runtime::SceneRequest request) = 0;
  virtual bool any_save_exists() = 0;
  virtual std::string save_file_name(std::int32_t slot) = 0;

  // --- Map and map events ------------------------------------------------
  virtual std::int32_t current_map_id() = 0;
  virtual std::string map_name(std::int32_t map_id) = 0;
  virtual std::int32_t map_width() = 0;
  virtual std::int32_t map_height() = 0;
  // The display position, in 1/16 pixel.
  virtual std::int32_t map_pan_x() = 0;
  virtual std::int32_t map_pan_y() = 0;
  virtual std::int32_t tileset_id() = 0;
  // 0 = the map's own.
  virtual void change_tileset(std::int32_t chipset_id) = 0;
  // Negative restores the map's own.
  virtual void set_encounter_steps(std::int32_t steps) = 0;
  virtual void set_parallax(PanoramaRequest request) = 0;
  virtual void substitute_tiles(bool upper, std::uint8_t old_tile, std::uint8_t new_tile) = 0;
  virtual void set_tile(bool upper, std::int32_t x, std::int32_t y, std::int16_t tile_id) = 0;
  virtual std::vector<std::int16_t> tiles_at(CellRect rect, std::int32_t layer) = 0;
  virtual std::int32_t terrain_id_at(std::int32_t x, std::int32_t y) = 0;
  virtual std::int32_t event_id_at(std::int32_t x, std::int32_t y) = 0;
  virtual std::optional<std::string> event_name(std::int32_t event_id) = 0;
  virtual void set_map_refresh_needed(bool needed) = 0;
  virtual void notify_variable_changed(std::uint32_t variable_id) = 0;
  virtual void notify_switch_changed(std::uint32_t switch_id) = 0;
  // Event pages are re-evaluated when the map needs it.
  virtual void refresh_map_events() = 0;
  virtual bool is_move_route_running() = 0;
  virtual void halt_all_movement() = 0;
  // Terrain and background of the player's cell.
  virtual void encounter_setup(runtime::BattleRequest& request) = 0;

  // --- Player, vehicles and screen panning -------------------------------
  virtual void clear_player_start_flags() = 0;
  virtual bool is_player_locked() = 0;
  virtual bool is_vehicle_ascending_or_descending() = 0;
  virtual void cancel_player_move_route() = 0;
  virtual void refresh_player_graphic() = 0;
  // direction -1 keeps the player's.
  virtual void request_teleport(std::int32_t map_id, std::int32_t x, std::int32_t y, std::int16_t direction,
                                bool by_main) = 0;
  virtual void enter_exit_vehicle() = 0;
  // Whether an event was started.
  virtual bool trigger_event_at(std::int32_t x, std::int32_t y, std::int32_t by_decision_key,
                                std::uint32_t turn_toward_player) = 0;
  virtual void lock_pan() = 0;
  virtual void unlock_pan() = 0;
  virtual void pan_screen(std::int32_t direction, std::int32_t distance, std::uint32_t speed) = 0;
  virtual void reset_pan(std::uint32_t speed) = 0;
  virtual void pan_screen_to(std::array<std::int32_t, 6> values) = 0;
  virtual std::int32_t pan_wait_frames() = 0;
  // The player's hidden flag.
  virtual void set_player_state_flag(bool hidden) = 0;
  // 1..3, else 0.
  virtual std::int32_t current_vehicle() = 0;
  virtual void set_player_location(std::int32_t map_id, std::int32_t x, std::int32_t y) = 0;
  virtual Point player_position() = 0;
  virtual bool is_riding_vehicle(std::uint32_t vehicle) = 0;
  // `vehicle` 0..2.
  virtual void set_vehicle_graphic(std::uint32_t vehicle, std::string sprite_name, std::int32_t sprite_index) = 0;
  virtual void set_vehicle_location(std::uint32_t vehicle, std::int32_t map_id, std::int32_t x,
                                    std::int32_t y) = 0;

  // --- Characters and event pages ----------------------------------------
  virtual bool character_exists(std::uint32_t id) = 0;
  virtual std::int32_t character_attribute(std::uint32_t attribute, std::int32_t id, std::int32_t this_event_id) = 0;
  // 0 up, 1 right, 2 down, 3 left.
  virtual std::optional<std::int32_t> character_direction(std::uint32_t id) = 0;
  virtual std::optional<CharacterLocation> character_location(std::uint32_t id) = 0;
  virtual void set_character_location(std::uint32_t id, std::int32_t map_id, std::int32_t x, std::int32_t y,
                                      std::int32_t direction) = 0;
  virtual void flash_character(std::uint32_t id, std::int32_t red, std::int32_t green, std::int32_t blue,
                               std::int32_t intensity, std::int32_t frames) = 0;
  virtual void set_move_route(std::uint32_t id, lcf::MoveRoute route, std::int32_t frequency) = 0;
  // In the middle of a step and not jumping.
  virtual bool character_move_info(std::uint32_t id) = 0;
  virtual std::optional<MoveRouteState> move_route_status(std::uint32_t id) = 0;
  virtual void cancel_move_route(std::uint32_t id) = 0;
  virtual std::optional<GraphicRef> character_sprite_name(std::uint32_t id) = 0;
  virtual void find_path(std::uint32_t id, runtime::PathRequest request) = 0;
  virtual void set_event_active(std::int32_t event_id, bool active) = 0;
  // The main interpreter's run of the event's commands has ended.
  virtual void release_event(std::int32_t event_id) = 0;
  // `page` is 1-based.
  virtual std::optional<PageCommands> event_page_commands(std::int32_t event_id, std::int32_t page) = 0;
  virtual std::optional<lcf::EventCommandList> common_event_commands(std::int32_t common_event_id) = 0;

  // --- Input -------------------------------------------------------------
  // The triggered flag of the button a kind and sub-index name.
  virtual bool button_state(std::uint8_t kind, std::uint8_t sub_index) = 0;
  virtual bool is_button_held(std::uint8_t kind, std::uint8_t sub_index) = 0;
  virtual bool abort_event_key_state() = 0;
  virtual void clear_key_states() = 0;
  virtual Point mouse_position() = 0;
  virtual KeySnapshot key_states_snapshot() = 0;
  // By Windows virtual-key code.
  virtual bool raw_key_state(std::int32_t virtual_key) = 0;

  // --- Hand-over to the battle interface ---------------------------------
  // The game state as a handle for the BattleBridge calls; null when this
  // bridge offers none.
  virtual const runtime::GameState* runtime_state() = 0;
  virtual runtime::GameState* runtime_state_mut() = 0;
  // The game's one key-patch state, whichever interpreter asks.
  virtual runtime::KeyPatch& key_patch() = 0;

  // Seconds since 1970, or none when the clock cannot be read; the one
  // source of the date and time commands.
  virtual std::optional<std::int64_t> wall_time() = 0;
};

}  // namespace corvalen::interpreter
