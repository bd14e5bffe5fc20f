/*
 * Draws one of two countdown timers straight onto the frame as five cells cut from the System
 * graphic. The constructor stores the index and the x derived from it. Each draw reads the party's
 * frame count and flags afresh, so the sprite holds no countdown of its own. The free functions
 * turn frames into digits and screen sizes into positions without touching any state.
 */
#include "scenes/spriteset_map/timer_sprite.hpp"

#include <algorithm>

#include "gfx/bitmap/blend.hpp"
#include "gfx/context/graphics_context.hpp"
#include "gfx/image/image_folder.hpp"
#include "lcf/database/database.hpp"
#include "lcf/save/save_system.hpp"
#include "runtime/party/game_party.hpp"

namespace corvalen::scenes {
namespace {

constexpr std::int32_t kCellWidth = 8;
constexpr std::int32_t kDigitsX = 32;
constexpr std::int32_t kColonX = 112;
constexpr std::int32_t kCellsY = 32;

struct TimerState {
  std::int32_t frames = 0;
  bool visible = false;
  bool in_battle = false;
};

TimerState timer_state(const runtime::GameParty& party, std::int32_t index) {
  if (index == 0) return {party.timer1_frames, party.timer1_visible, party.timer1_battle};
  return {party.timer2_frames, party.timer2_visible, party.timer2_battle};
}

}  // namespace

TimerFace timer_face(std::int32_t frames) {
  // A second is 60 frames. For 4530 frames this gives 75 seconds, so 1 minute and 15 seconds:
  // digits 0, 1, 1, 5, and the colon lit because the remainder 30 is above 29.
  const std::int32_t seconds = std::max(frames / 60, 0);
  // The cap holds the minutes alone; the seconds run on, so 6030 seconds shows 99:30.
  const std::int32_t minutes = std::min(seconds / 60, 99);
  return {{minutes / 10, minutes % 10, seconds % 60 / 10, seconds % 60 % 10}, frames % 60 > 29};
}

std::int32_t timer_x(std::int32_t screen_width, std::int32_t index) {
  // The timers keep to a centred area 320 wide. A 416-wide screen has a margin of 48, which puts
  // timer 0 at 52 and timer 1 at 324.
  const std::int32_t margin = (screen_width - 320) / 2;
  return index == 0 ? margin + 4 : screen_width - margin - 44;
}

std::int32_t timer_y(std::int32_t screen_height, std::int32_t message_top, bool in_battle) {
  if (in_battle) return screen_height / 3 * 2 - 20;
  const std::int32_t margin = (screen_height - 240) / 2;
  // At the top the 16-pixel timer ends 20 below the margin. On a 240-high screen that is exactly
  // clear of a message starting at 20; with a higher message it moves to y 220.
  return message_top >= 20 ? margin + 4 : screen_height - margin - 20;
}

TimerSprite::TimerSprite(const runtime::GameParts& game, std::int32_t index)
    : index_(index), x_(timer_x(game.screen_width, index)) {}

void TimerSprite::draw(const runtime::GameParts& game, std::int32_t message_top, gfx::Bitmap& frame) const {
  const TimerState timer = timer_state(game.party, index_);
  if (!timer.visible || (game.in_battle && !timer.in_battle)) return;
  const std::string& name =
      game.system.graphics_name.empty() ? game.database.system.system_name : game.system.graphics_name;
  if (name.empty()) return;
  const auto system = game.graphics.image_cache.load(game.file_system, gfx::ImageFolder::System, name, true);
  if (!system) return;

  // The cells land side by side on a transparent strip, so drawing each
  // straight onto the frame gives what drawing the strip would.
  const TimerFace face = timer_face(timer.frames);
  const std::int32_t y = timer_y(game.screen_height, message_top, game.in_battle);
  const std::array<std::int32_t, 5> cells{kDigitsX + kCellWidth * face.digits[0], kDigitsX + kCellWidth * face.digits[1],
                                          kColonX, kDigitsX + kCellWidth * face.digits[2],
                                          kDigitsX + kCellWidth * face.digits[3]};
  for (std::int32_t i = 0; i < 5; ++i) {
    // Skipping the unlit colon still advances i, so the digits after it keep their places.
    if (i == 2 && !face.colon) continue;
    frame.blit(x_ + kCellWidth * i, y, **system, {cells[static_cast<std::size_t>(i)], kCellsY, kCellWidth, kHeight},
               gfx::Opacity{}, gfx::BlitMode::Normal);
  }
}

}  // namespace corvalen::scenes
