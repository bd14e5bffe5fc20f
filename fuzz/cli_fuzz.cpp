// The command line on any argument list: the bytes split at NUL, the first
// piece the program name. Reading must finish without a crash and give the
// same configuration twice.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "player/cli/command_line.hpp"

namespace {

namespace player = corvalen::player;

void require(bool condition) {
  if (!condition) std::abort();
}

// The fields a second reading must repeat: every plain field and the
// settings each pass writes.
auto summary(const player::LaunchConfig& c) {
  const auto& v = c.user.video;
  const auto& g = c.game;
  return std::tuple(
      std::tuple(c.max_frames, c.screenshot_at, c.command_line, c.rtp_path, c.start_party, c.battle_test,
                 c.project_path, c.save_path, c.config_path, c.language_path, c.soundfont_path, c.font_path,
                 c.log_file, c.screenshot_path),
      std::tuple(c.encoding, c.language, c.record_input, c.replay_input, c.load_game_id, c.start_map_id, c.start_x,
                 c.start_y, c.seed, c.test_play, c.hide_title, c.disable_rtp, c.disable_audio, c.no_log_color,
                 c.headless, c.info_request),
      std::tuple(v.vsync.value, v.fullscreen.value, v.fps.value, v.fps_limit.value, v.window_zoom.value,
                 v.scaling_mode.value, v.game_resolution.value, c.user.audio.music_volume.value,
                 c.user.player.font1.value),
      std::tuple(g.engine.value, g.engine_flags, g.patch_settings_given, g.patch_support.value, g.maniac.value,
                 g.maniac.locked, g.dyn_rpg.value, g.mon_sca_attack.value, g.explus_var_actor_in_party.value,
                 g.encounter_alert_var.value, g.engine_path.value));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.emplace_back();
    } else {
      args.back().push_back(static_cast<char>(data[i]));
    }
  }
  const auto first = player::parse_command_line(args);
  const auto second = player::parse_command_line(args);
  require(summary(first) == summary(second));
  return 0;
}
