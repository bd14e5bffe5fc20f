// The input of one game frame. The host layer latches keys, pointer,
// sticks, triggers and touches into the host fields between frames; once
// per frame `update` turns the raw keys into logical buttons through the
// mapping and derives held counts, triggers, repeats, releases and the 4-
// and 8-way directions. The same step feeds the recorder and, while a
// replay is loaded, takes the buttons from it instead of the host.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/config.hpp"
#include "runtime/input/clock.hpp"
#include "runtime/input/input_keys.hpp"
#include "runtime/input/input_replay.hpp"
#include "runtime/input/key_mapping.hpp"

namespace corvalen::runtime {

using RawKeyFlags = std::array<std::uint8_t, kRawKeyCount>;

// Stick axes -1..1 with y growing downward; triggers 0..1.
struct AnalogValues {
  float first_x = 0.0f;
  float first_y = 0.0f;
  float second_x = 0.0f;
  float second_y = 0.0f;
  float left_trigger = 0.0f;
  float right_trigger = 0.0f;
};

// One finger on the screen; `down` is written by the host, the instants
// (monotonic time) by the update.
struct TouchPoint {
  bool down = false;
  bool was_down = false;
  std::optional<std::chrono::nanoseconds> pressed_at;
  std::optional<std::chrono::nanoseconds> released_at;
};

class InputState {
 public:
  InputState();

  // The per-frame step; `frame` is the player's frame count plus one.
  // Reads the monotonic time of `clock` for the touch taps.
  void update(std::int32_t frame, Clock& clock);
  // With the PowerMode2003 mouse rule on: a new left click presses
  // DECISION, else a new right click CANCEL, with the pressed-frame rule of
  // `update` applied at once (a button held on the last frame counts as held
  // on). A button already pressed this frame is left alone; a press made
  // here is part of the frame's recorded line, so a replay repeats it.
  void apply_pointer(bool mouse_rule);
  // Sets the host state of the lowest raw key mapped to `button`.
  void set_button_key(InputButton button, bool value);

  // Recording: header, version and date lines, then event lines and one
  // line per frame with recordable buttons pressed.
  void start_recording(std::string_view version_text, std::string_view date_text);
  // Appends "<code> <text>" without the text's control characters (a title
  // cannot forge lines); nothing when not recording.
  void record_event(char code, std::string_view text);
  // Offered every frame at the end of reading the sources.
  void record_buttons(std::int32_t frame);
  bool recording() const { return recording_; }
  const std::string& recording_text() const { return record_text_; }

  bool is_pressed(InputButton button) const { return pressed[index(button)] != 0; }
  bool is_triggered(InputButton button) const { return triggered[index(button)] != 0; }
  bool is_repeated(InputButton button) const { return repeated[index(button)] != 0; }
  bool is_released(InputButton button) const { return released[index(button)] != 0; }
  static constexpr std::size_t index(InputButton button) { return static_cast<std::size_t>(button); }
  // A window that acts on this frame's trigger of `button` (a message
  // closing, turning its page or taking a choice) takes it: the map's own
  // checks of the frame (the action button, the menu call) pass it over,
  // so one press does one thing. The next frame's update forgets it.
  void take_trigger(InputButton button) { taken[index(button)] = 1; }
  bool is_trigger_free(InputButton button) const { return is_triggered(button) && taken[index(button)] == 0; }
  static constexpr std::size_t index(RawKey key) { return static_cast<std::size_t>(key); }

  InputConfig config;
  std::vector<DirectionButton> direction_buttons;
  std::optional<InputReplay> replay;

  // Latched by the host between frames.
  RawKeyFlags host_raw{};
  std::int32_t host_pointer_x = 0;
  std::int32_t host_pointer_y = 0;
  AnalogValues host_analog;
  std::vector<TouchPoint> touches;

  // This frame.
  std::int32_t mouse_x = 0;
  std::int32_t mouse_y = 0;
  AnalogValues analog;
  ButtonFlags pressed{};
  RawKeyFlags raw{};
  std::array<std::int32_t, kInputButtonCount> held{};
  ButtonFlags triggered{};
  ButtonFlags repeated{};
  ButtonFlags released{};
  ButtonFlags taken{};
  std::int32_t dir4 = 0;
  std::int32_t dir8 = 0;
  RawKeyFlags raw_triggered{};
  RawKeyFlags raw_previous{};
  RawKeyFlags raw_released{};
  // Set by the code that polls buttons on behalf of events (the debug-key
  // mark); the update never touches it.
  bool input_polled = false;

 private:
  void read_sources(std::int32_t frame, Clock& clock);
  void apply_swaps();
  void apply_sticks_and_triggers();
  void apply_touches(std::chrono::nanoseconds now);
  // The pressed-frame rule, from the count `old` of the last frame.
  void press_now(std::size_t button, std::int32_t old);
  void update_directions();

  // The held counts of the last frame, for presses made after the update.
  std::array<std::int32_t, kInputButtonCount> held_before_{};
  bool recording_ = false;
  std::string record_text_;
  std::int32_t last_recorded_frame_ = -1;
  std::size_t last_line_start_ = 0;
  std::size_t last_line_size_ = 0;
  std::int32_t current_frame_ = 0;
};

}  // namespace corvalen::runtime
