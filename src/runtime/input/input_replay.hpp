// A recorded input text played back in place of live input: the pressed
// buttons of each frame. Version 2 texts hold event lines and one line per
// frame with pressed buttons ("F 120,UP,DECISION"); version 1 texts hold
// one line of '0' and '1' per frame, button 0 the last character.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/input/input_keys.hpp"

namespace corvalen::runtime {

using ButtonFlags = std::array<std::uint8_t, kInputButtonCount>;

// The first word of a recording's header line and of its version text.
inline constexpr std::string_view kRecordingProduct = "Corvalen";

class InputReplay {
 public:
  // Keeps the text, read line by line later (a trailing carriage return
  // dropped), and consumes a recognised header with the line after it.
  // Never fails.
  static InputReplay parse(std::string_view text);

  // Fills `pressed` with the buttons of `frame`. A line for a later frame
  // stays pending (the buttons are all released until its frame comes); an
  // unreadable frame number counts as -1, which is never reached. Names
  // match the button names without regard to ASCII case; unknown names are
  // ignored. After the last line the replay is finished.
  void buttons_for_frame(std::int32_t frame, ButtonFlags& pressed);

  bool finished() const { return finished_; }
  int version() const { return version_; }

 private:
  bool has_line() const { return cursor_ < text_.size(); }
  // The line at the cursor without its line ending; the cursor moves past it.
  std::string_view take_line();
  void apply_pending(ButtonFlags& pressed);

  // The remaining lines are the text from the cursor on.
  std::string text_;
  std::size_t cursor_ = 0;
  int version_ = 1;
  std::int32_t pending_frame_ = -1;
  // The pending line's button names, still joined by commas.
  std::string pending_names_;
  bool finished_ = false;
};

}  // namespace corvalen::runtime
