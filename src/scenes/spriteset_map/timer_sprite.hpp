// The party's two countdown timers on the map view: mm:ss from the digit
// cells of the System graphic, with a colon that blinks every second, at
// the top of the screen or at the bottom while a message sits at the top.
#pragma once

#include <array>
#include <cstdint>

#include "gfx/bitmap/bitmap.hpp"
#include "runtime/state/game_parts.hpp"

namespace corvalen::scenes {

// What one timer value shows: tens of minutes, minutes, tens of seconds,
// seconds; minutes stop at 99, a negative value shows 00:00.
struct TimerFace {
  std::array<std::int32_t, 4> digits{};
  bool colon = false;

  friend bool operator==(const TimerFace&, const TimerFace&) = default;
};

TimerFace timer_face(std::int32_t frames);

// Where timer 0 or 1 sits: its x is fixed by the screen width, its y
// follows the battle and the message window's top.
std::int32_t timer_x(std::int32_t screen_width, std::int32_t index);
std::int32_t timer_y(std::int32_t screen_height, std::int32_t message_top, bool in_battle);

class TimerSprite {
 public:
  static constexpr std::int32_t kWidth = 40;
  static constexpr std::int32_t kHeight = 16;

  TimerSprite(const runtime::GameParts& game, std::int32_t index);

  // Draws the timer when it is visible (in a battle only with its battle
  // flag) and the System graphic loads.
  void draw(const runtime::GameParts& game, std::int32_t message_top, gfx::Bitmap& frame) const;

 private:
  std::int32_t index_;
  std::int32_t x_;
};

}  // namespace corvalen::scenes
