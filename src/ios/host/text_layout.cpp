#include "ios/host/text_layout.hpp"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "ios/host/host_runtime.hpp"
#include "lcf/arith.hpp"
#include "lcf/text/unicode.hpp"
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

void HostRuntime::refresh_text_layout() {
  if (!started || !player) {
    text_layout.clear();
    return;
  }
  runtime::GameState& game = player->game();
  const gfx::Transition& transition = game.graphics.transition;
  if (transition.erased && !transition.running()) {
    text_layout.clear();
    return;
  }
  std::vector<gfx::TextLayoutBlock> blocks;
  if (const scenes::Scene* top = player->scenes().top()) top->publish_text_layout(blocks);
  text_layout.replace(std::move(blocks), static_cast<std::uint32_t>(std::max(game.screen_width, 1)),
                      static_cast<std::uint32_t>(std::max(game.screen_height, 1)));
}

void HostRuntime::set_text_layout_tracking(bool on) {
  text_layout_tracking = on;
  if (on) {
    refresh_text_layout();
  } else {
    text_layout.clear();
  }
}

std::optional<VisibleText> HostRuntime::snapshot_visible_text() const {
  return player ? visible_text_of(player->game()) : std::nullopt;
}

void HostRuntime::record_visible_text(std::optional<VisibleText> before, std::optional<VisibleText> after) {
  std::optional<VisibleText>& candidate = after ? after : before;
  if (!candidate || (candidate->text == visible_text && candidate->source == visible_text_source)) return;
  visible_text = std::move(candidate->text);
  visible_text_source = std::move(candidate->source);
  visible_text_serial = lcf::saturating_add<std::uint64_t>(visible_text_serial, 1);
}

}  // namespace corvalen::ios
