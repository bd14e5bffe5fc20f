// Random messages shown by the message box for 100 frames: the first
// bytes pick the message's fields and the window's settings, the rest is the
// text, one line per line feed. Confirms every other frame and moves the
// choice cursor; checks that each recorded run has text and characters
// whose byte ranges lie inside it. The window works on the record of
// reused_game_state.hpp.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "reused_game_state.hpp"
#include "runtime/state/game_state.hpp"
#include "scenes/windows/message.hpp"

namespace {

namespace scenes = corvalen::scenes;
namespace runtime = corvalen::runtime;

void require(bool condition) {
  if (!condition) std::abort();
}

void require_run(const scenes::GlyphRun& run, bool may_be_empty) {
  if (run.clusters.empty() && may_be_empty) return;
  require(!run.text.empty() && !run.clusters.empty());
  for (const auto& c : run.clusters) require(c.s < c.e && c.e <= run.text.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 6) return 0;
  runtime::GameState& game = corvalen::fuzz::reused_game_state();
  runtime::InputState& input = game.input;
  runtime::GameMessage& mailbox = game.message;
  corvalen::lcf::SaveSystem& save_system = game.system;

  const std::uint8_t flags = data[0];
  game.in_battle = (flags & 1) != 0;
  game.test_play = (flags & 2) != 0;
  game.engine_flags = (flags & 4) != 0 ? 1 : 2;
  game.game_config.maniac.value = (flags & 8) != 0 ? 1 : 0;
  save_system.message_position = data[1] % 3;
  save_system.message_transparent = (flags & 16) != 0;
  // The map scrolled so that the player shows at this screen y.
  const std::int32_t player_y = static_cast<std::int8_t>(data[2]) * 4;
  game.map.map_info.position_y = (16 - player_y) * 16;
  game.map.loaded_map.scroll_type = (flags & 32) != 0 ? 1 : 0;
  game.map.loaded_map.height = data[2] % 7;

  runtime::MessageContent content;
  content.choice_start = static_cast<std::int8_t>(data[3]) % 6;
  content.cancel_choice = data[4] % 5;
  content.number_digits = (data[4] >> 3) % 12;
  content.number_variable_id = data[5] % 4;
  content.show_gold = (flags & 64) != 0;
  content.auto_wrap = (data[5] & 16) != 0;
  content.grey_disabled_choices = (data[5] & 32) != 0;
  content.choice_enabled[1] = (data[5] & 64) == 0;
  std::vector<std::string> lines;
  std::string_view text(reinterpret_cast<const char*>(data) + 6, size - 6);
  while (!text.empty() && lines.size() < 16) {
    const std::size_t end = text.find('\n');
    lines.emplace_back(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
  content.lines = std::move(lines);
  mailbox.set_lines(std::move(content), (flags & 128) != 0);

  scenes::MessageWindow window = scenes::MessageWindow::make(game, 0, 160, 320, 80);
  if ((flags & 128) != 0) save_system.face_name = "absent";
  std::vector<corvalen::gfx::TextLayoutBlock> blocks;
  for (int frame = 0; frame < 100; ++frame) {
    input.triggered.fill(0);
    input.repeated.fill(0);
    const auto press = [&](runtime::InputButton b) {
      input.triggered[runtime::InputState::index(b)] = 1;
      input.repeated[runtime::InputState::index(b)] = 1;
    };
    if (frame % 2 == 1) press(runtime::InputButton::DECISION);
    if (frame % 5 == 0) press(runtime::InputButton::DOWN);
    if (frame % 7 == 0) press(runtime::InputButton::UP);
    window.update(game);
    require(window.read_pos <= window.page_text.size());
    require_run(window.dialogue_run, true);
    for (const auto& run : window.choice_runs) require_run(run, true);
    for (const auto& run : window.glyph_runs) require_run(run, false);
    blocks.clear();
    window.publish_text_layout(blocks);
  }
  return 0;
}
