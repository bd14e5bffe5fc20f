/*
 * Gathers the text on screen for the host in two ways: a snapshot of the pending message, and the
 * character layout published by the top scene. The snapshots are compared with the stored text,
 * while the layout is replaced or emptied as a whole.
 */
#include "ios/host/text_layout.hpp"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "lcf/text/unicode.hpp"
#include "player/player.hpp"
#include "runtime/state/game_state.hpp"

namespace corvalen::ios {

std::optional<VisibleText> visible_text_of(const runtime::GameState& game) {
  const std::optional<std::vector<std::string>>& lines = game.message.content.lines;
  if (!lines) return std::nullopt;
  std::optional<VisibleText> visible;
  for (const std::string& line : *lines) {
    std::string_view kept = line;
    while (kept.ends_with('\f')) kept.remove_suffix(1);
    if (lcf::trim_white_space(kept).empty()) continue;
    // The value is created at the first line kept, so a message of blank lines stays none.
    if (visible) {
      visible->text += '\n';
    } else {
      visible.emplace();
    }
    visible->text += kept;
  }
  if (visible) visible->source = game.system.face_name;
  return visible;
}

void VisibleTextTracker::refresh_text_layout(player::Player* player) {
  if (!player) {
    layout_.clear();
    return;
  }
  runtime::GameState& game = player->game();
  const gfx::Transition& transition = game.graphics.transition;
  // While a transition is still running the layout is published even if the screen is marked
  // erased.
  if (transition.erased && !transition.running()) {
    layout_.clear();
    return;
  }
  std::vector<gfx::TextLayoutBlock> blocks;
  if (const scenes::Scene* top = player->scenes().top()) top->publish_text_layout(blocks);
  // At least 1 on each side, so a negative size cannot wrap to a huge unsigned one.
  layout_.replace(std::move(blocks), static_cast<std::uint32_t>(std::max(game.screen_width, 1)),
                  static_cast<std::uint32_t>(std::max(game.screen_height, 1)));
}

void VisibleTextTracker::set_text_layout_tracking(bool on, player::Player* player) {
  tracking_ = on;
  if (on) {
    refresh_text_layout(player);
  } else {
    layout_.clear();
  }
}

void VisibleTextTracker::record_visible_text(std::optional<VisibleText> before, std::optional<VisibleText> after) {
  std::optional<VisibleText>& candidate = after ? after : before;
  // Without a snapshot the stored text stays, and an identical message does not raise the serial.
  if (!candidate || *candidate == text_) return;
  text_ = std::move(*candidate);
  serial_.raise();
}

}  // namespace corvalen::ios
