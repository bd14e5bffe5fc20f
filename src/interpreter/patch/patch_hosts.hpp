// The patch code's only way to the game: three host interfaces, each a
// table of operations in a fixed slot order, and the adapters that
// implement them and the key patch's runtime::KeyPatchHost. An adapter is
// a small value built on the stack just before a call into the patch code
// and dropped when it returns; it borrows what it refers to and keeps
// nothing between calls.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "interpreter/patch/patch_states.hpp"
#include "runtime/patch/key_patch.hpp"

namespace corvalen::vfs {
class GameFileSystem;
}

namespace corvalen::runtime {
class GameState;
enum class RawKey : std::uint8_t;
}  // namespace corvalen::runtime

namespace corvalen::interpreter {

class RuntimeBridge;
class Interpreter;

// What the Maniac expression evaluator reads and changes.
class ExpressionHost {
 public:
  virtual ~ExpressionHost() = default;
  virtual bool is_rpg2k() = 0;
  virtual bool is_maniac_enabled() = 0;
  virtual std::int32_t maniac_setting() = 0;
  virtual bool is_key_patch_enabled() = 0;
  virtual std::int32_t random_range(std::int32_t min, std::int32_t max) = 0;
  virtual std::int32_t variable(std::int32_t id) = 0;
  virtual void set_variable(std::int32_t id, std::int32_t value) = 0;
  virtual bool switch_value(std::int32_t id) = 0;
  virtual void set_switch(std::int32_t id, bool value) = 0;
  virtual void notify_variable_changed(std::int32_t id) = 0;
  virtual void notify_switch_changed(std::int32_t id) = 0;
  virtual std::int32_t item_count(std::int32_t item_id) = 0;
  virtual std::int32_t item_equipped_count(std::int32_t item_id) = 0;
  virtual std::int32_t actor_attribute(std::int32_t kind, std::int32_t actor_id) = 0;
  // The actor id at a 0-based party position; none for a negative index
  // or one at or past the party size.
  virtual std::optional<std::int32_t> party_member_at(std::int32_t index) = 0;
  virtual std::int32_t character_attribute(std::int32_t attribute, std::int32_t id) = 0;
  virtual std::int32_t enemy_attribute(std::int32_t kind, std::int32_t index) = 0;
  // The game-information values the Other operand of ControlVars reads
  // (see game_info_value).
  virtual std::int32_t evaluate_game_info(std::int32_t kind) = 0;
};

// What the DynRPG plug-ins see.
class DynRpgHost {
 public:
  virtual ~DynRpgHost() = default;
  virtual bool is_dynrpg_enabled() = 0;
  virtual bool is_cext_enabled() = 0;
  virtual bool is_maniac_enabled() = 0;
  virtual std::int32_t variable(std::int32_t id) = 0;
  virtual void set_variable(std::int32_t id, std::int32_t value) = 0;
  virtual std::optional<std::string> actor_name(std::int32_t actor_id) = 0;
  virtual std::string string_var(std::int32_t id) = 0;
  virtual std::optional<std::string> item_name(std::int32_t item_id) = 0;
  virtual std::optional<std::string> item_description(std::int32_t item_id) = 0;
  virtual std::optional<std::string> skill_name(std::int32_t skill_id) = 0;
  virtual std::optional<std::string> skill_description(std::int32_t skill_id) = 0;
  virtual const vfs::GameFileSystem& filesystem() = 0;
  virtual void log_debug(std::string_view text) = 0;
  virtual void log_info(std::string_view text) = 0;
  virtual void log_warn(std::string_view text) = 0;
  virtual void log_error(std::string_view text) = 0;
};

// What the "$" script runner reads and changes.
class DestinyHost {
 public:
  virtual ~DestinyHost() = default;
  virtual std::int32_t variable(std::int32_t id) = 0;
  virtual void set_variable(std::int32_t id, std::int32_t value) = 0;
  virtual bool switch_value(std::int32_t id) = 0;
  virtual void set_switch(std::int32_t id, bool value) = 0;
  // What a script could not keep (its strings filled their cap).
  virtual void log_warn(std::string_view text) = 0;
};

// The expression evaluator over an event command's bridge. The flags and
// the event that 10005 stands for are fixed when the adapter is built.
class BridgeExpressionHost final : public ExpressionHost {
 public:
  BridgeExpressionHost(RuntimeBridge& bridge, std::int32_t this_event, bool maniac, bool key_patch_enabled)
      : bridge_(bridge),
        this_event_(this_event),
        maniac_(maniac),
        key_patch_enabled_(key_patch_enabled) {}
  // The adapter an interpreter's command evaluates with: this event
  // resolved (0 when none), Maniac and the key patch by the feature test.
  static BridgeExpressionHost for_interpreter(Interpreter& interpreter, RuntimeBridge& bridge);

  bool is_rpg2k() override;
  bool is_maniac_enabled() override;
  std::int32_t maniac_setting() override;
  bool is_key_patch_enabled() override;
  std::int32_t random_range(std::int32_t min, std::int32_t max) override;
  std::int32_t variable(std::int32_t id) override;
  void set_variable(std::int32_t id, std::int32_t value) override;
  bool switch_value(std::int32_t id) override;
  void set_switch(std::int32_t id, bool value) override;
  void notify_variable_changed(std::int32_t id) override;
  void notify_switch_changed(std::int32_t id) override;
  std::int32_t item_count(std::int32_t item_id) override;
  std::int32_t item_equipped_count(std::int32_t item_id) override;
  std::int32_t actor_attribute(std::int32_t kind, std::int32_t actor_id) override;
  std::optional<std::int32_t> party_member_at(std::int32_t index) override;
  // An id of 10005 stands for this event.
  std::int32_t character_attribute(std::int32_t attribute, std::int32_t id) override;
  std::int32_t enemy_attribute(std::int32_t kind, std::int32_t index) override;
  std::int32_t evaluate_game_info(std::int32_t kind) override;

 private:
  RuntimeBridge& bridge_;
  std::int32_t this_event_;
  bool maniac_;
  bool key_patch_enabled_;
};

// The DynRPG plug-ins over an event command's bridge; the item and skill
// texts come from the database (none for an id that names nothing).
class BridgeDynRpgHost final : public DynRpgHost {
 public:
  BridgeDynRpgHost(RuntimeBridge& bridge, bool dynrpg, bool maniac)
      : bridge_(bridge), dynrpg_(dynrpg), maniac_(maniac) {}
  bool is_dynrpg_enabled() override;
  bool is_cext_enabled() override;
  bool is_maniac_enabled() override;
  std::int32_t variable(std::int32_t id) override;
  void set_variable(std::int32_t id, std::int32_t value) override;
  std::optional<std::string> actor_name(std::int32_t actor_id) override;
  std::string string_var(std::int32_t id) override;
  std::optional<std::string> item_name(std::int32_t item_id) override;
  std::optional<std::string> item_description(std::int32_t item_id) override;
  std::optional<std::string> skill_name(std::int32_t skill_id) override;
  std::optional<std::string> skill_description(std::int32_t skill_id) override;
  const vfs::GameFileSystem& filesystem() override;
  void log_debug(std::string_view text) override;
  void log_info(std::string_view text) override;
  void log_warn(std::string_view text) override;
  void log_error(std::string_view text) override;

 private:
  RuntimeBridge& bridge_;
  bool dynrpg_;
  bool maniac_;
};

// The "$" scripts over an event command's bridge.
class BridgeDestinyHost final : public DestinyHost {
 public:
  explicit BridgeDestinyHost(RuntimeBridge& bridge) : bridge_(bridge) {}
  std::int32_t variable(std::int32_t id) override;
  void set_variable(std::int32_t id, std::int32_t value) override;
  bool switch_value(std::int32_t id) override;
  void set_switch(std::int32_t id, bool value) override;
  void log_warn(std::string_view text) override;

 private:
  RuntimeBridge& bridge_;
};

// The raw key of a key-patch code by its low byte; a low byte above 58
// names no key.
std::optional<runtime::RawKey> key_patch_raw_key(std::int32_t code);

// The key patch seen from an event command (PlaySound's ".script"
// sounds): no keys and no mouse, the music position and the log.
class BridgeKeyPatchHost final : public runtime::KeyPatchHost {
 public:
  explicit BridgeKeyPatchHost(RuntimeBridge& bridge) : bridge_(bridge) {}
  const vfs::GameFileSystem& filesystem() override;
  std::int32_t saves_script_value() override;
  std::int32_t bgm_midi_ticks() override;
  bool key_triggered(std::int32_t code) override;
  bool key_released(std::int32_t code) override;
  bool key_pressed(std::int32_t code) override;
  bool any_other_key_pressed(std::int32_t code) override;
  std::pair<std::int32_t, std::int32_t> mouse_position() override;
  bool mouse_left_pressed() override;
  bool mouse_right_pressed() override;
  void set_key_support(bool enabled) override;
  void exit_game() override;
  void set_mouse_as_return(std::int32_t mode) override;
  void set_mouse_wheel_as_keys(std::int32_t mode) override;
  void log_info(std::string_view text) override;
  void log_warn(std::string_view text) override;

 private:
  RuntimeBridge& bridge_;
};

// The key patch over the running game, for the map scene's per-frame step
// (run only while the game's KeyPatch setting is on).
class GameStateKeyPatchHost final : public runtime::KeyPatchHost {
 public:
  explicit GameStateKeyPatchHost(runtime::GameState& state) : state_(state) {}
  const vfs::GameFileSystem& filesystem() override;
  std::int32_t saves_script_value() override;
  std::int32_t bgm_midi_ticks() override;
  bool key_triggered(std::int32_t code) override;
  bool key_released(std::int32_t code) override;
  bool key_pressed(std::int32_t code) override;
  bool any_other_key_pressed(std::int32_t code) override;
  std::pair<std::int32_t, std::int32_t> mouse_position() override;
  bool mouse_left_pressed() override;
  bool mouse_right_pressed() override;
  void set_key_support(bool enabled) override;
  void exit_game() override;
  void set_mouse_as_return(std::int32_t mode) override;
  void set_mouse_wheel_as_keys(std::int32_t mode) override;
  void log_info(std::string_view text) override;
  void log_warn(std::string_view text) override;

 private:
  runtime::GameState& state_;
};

}  // namespace corvalen::interpreter
