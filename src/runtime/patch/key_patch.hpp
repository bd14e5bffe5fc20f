// The key patch's state: the values waiting to be read through the music
// position, the keys, typed sequences and mouse options its ".script"
// sounds registered, and the scripts already read. One per running game,
// held by the game state, so whichever event plays a script or reads the
// values sees the same state as the map's per-frame step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace corvalen::vfs {
class GameFileSystem;
}

namespace corvalen::runtime {

// What the key patch reads and asks of the game. Keys are the key patch's
// own codes 0 to 58 (a code that names no key is never held).
class KeyPatchHost {
 public:
  virtual ~KeyPatchHost() = default;
  virtual const vfs::GameFileSystem& filesystem() = 0;
  // What the "saves.script" sound delivers.
  virtual std::int32_t saves_script_value() = 0;
  virtual std::int32_t bgm_midi_ticks() = 0;
  // Pressed this frame, released this frame, held.
  virtual bool key_triggered(std::int32_t code) = 0;
  virtual bool key_released(std::int32_t code) = 0;
  virtual bool key_pressed(std::int32_t code) = 0;
  // Whether a key other than the code's is held (any key for a code that
  // names none).
  virtual bool any_other_key_pressed(std::int32_t code) = 0;
  virtual std::pair<std::int32_t, std::int32_t> mouse_position() = 0;
  virtual bool mouse_left_pressed() = 0;
  virtual bool mouse_right_pressed() = 0;
  virtual void set_key_support(bool enabled) = 0;
  virtual void exit_game() = 0;
  // Modes: mouse as return 0 none, 1 left, 2 right, 3 both; wheel as keys
  // 0 none, 1 up and down, 2 left and right.
  virtual void set_mouse_as_return(std::int32_t mode) = 0;
  virtual void set_mouse_wheel_as_keys(std::int32_t mode) = 0;
  virtual void log_info(std::string_view text) = 0;
  virtual void log_warn(std::string_view text) = 0;
};

// One command of a script: its action, ASCII lower-cased, and the texts of
// the keys that action reads (empty when absent).
struct KeyPatchCommand {
  std::string action;
  std::string p1;
  std::string p2;
  std::string p3;
};

// A script as read once. A chain of sections may loop, so a run repeats
// commands: each command is kept once and the run lists it by index.
struct KeyPatchScript {
  std::vector<KeyPatchCommand> commands;
  // Indexes into `commands`, in the order a run executes them.
  std::vector<std::uint32_t> run;
};

// A registered key event: the value it pushes and its key code.
struct KeyPatchEvent {
  std::int32_t value = 0;
  std::int32_t code = 0;
};

// A typed sequence: it pushes its value once its codes were held in order.
struct KeyPatchCheat {
  std::vector<std::uint8_t> codes;
  // Codes matched so far.
  std::size_t progress = 0;
  std::int32_t value = 0;
};

struct KeyPatch {
  // Used as a stack of at most limits::kMaxKeyPatchOutput values.
  std::vector<std::int32_t> output;
  // While on, the music position read takes the values of `output`.
  bool output_mode = false;
  // update does nothing while it is off.
  bool key_support = false;
  bool mouse_support = false;
  std::int32_t mouse_id = 0;
  // Each of the three lists holds at most limits::kMaxKeyPatchEvents.
  std::vector<KeyPatchEvent> key_down_events;
  std::vector<KeyPatchEvent> key_up_events;
  std::vector<KeyPatchCheat> cheats;
  // Scripts by the path they were found at; a file is read only once.
  std::map<std::string, KeyPatchScript, std::less<>> script_cache;
  // A full list has been reported (once for all three).
  bool lists_full_warned = false;

  // Pushes onto the output stack; on a full stack the oldest value goes.
  void push_output(std::int32_t value);
  // The newest value, taken off the stack; -1 when it is empty.
  std::int32_t pop_output();
  // The per-frame step, only while key_support is on: key-down events of
  // keys pressed this frame, then key-up events of keys released this
  // frame, push their values in registration order; then each cheat
  // advances by at most one code (a held key keeps matching, so holding
  // it can satisfy a repeated code), pushes its value when complete, and
  // starts over when a key other than the last matched one is held.
  void update(KeyPatchHost& host);
};

}  // namespace corvalen::runtime
