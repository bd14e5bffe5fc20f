// The object that runs one game for the host: built from an argument list,
// it owns the launch configuration, the game state, the scene stack, the
// platform Ui and the frame timing, and advances one game frame per
// update. The player reads time only through the game state's Clock.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "player/cli/launch_config.hpp"
#include "player/player_error.hpp"
#include "player/scene_stack.hpp"
#include "player/ui.hpp"
#include "gfx/text/font.hpp"
#include "lcf/log_sink.hpp"
#include "runtime/input/clock.hpp"
#include "runtime/input/input_keys.hpp"
#include "vfs/discovery/exe_reader.hpp"
#include "vfs/discovery/meta.hpp"
#include "vfs/fs/vfs_error.hpp"

namespace corvalen::audio {
class AudioService;
}  // namespace corvalen::audio

namespace corvalen::runtime {
class GameState;
struct OpenedGame;
}  // namespace corvalen::runtime

namespace corvalen::player {

struct BinaryDataFiles;

// What a successful start hands back to the host.
struct BootInfo {
  std::string game_title;
  std::string encoding;
  std::vector<std::string> patches;
  std::uint32_t engine = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  // False when the game browser was started instead.
  bool game_found = false;
  bool xml_project = false;
  bool ini_screen_size = false;
};

class Player {
 public:
  using Duration = std::chrono::nanoseconds;

  // A headless player for the command line (program name first). `clock`:
  // where time is read; none: the system's clocks.
  static std::unique_ptr<Player> from_args(std::span<const std::string> args,
                                           std::unique_ptr<runtime::Clock> clock = nullptr);
  Player(std::span<const std::string> args, LaunchConfig launch, std::unique_ptr<Ui> ui,
         std::unique_ptr<runtime::Clock> clock = nullptr);
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;
  ~Player();

  // Opens the folders of the launch configuration, boots the game in
  // `folder` (else the configured or current folder) and puts its first
  // scene on the stack; a folder without a game gets the game browser.
  PlayerResult<BootInfo> start(std::optional<std::string> folder = std::nullopt);
  // Turns the mounted game folder into a loaded game; pushes no scene.
  PlayerResult<void> boot_game();
  // As boot_game(), for a caller that boots the same game many times: the
  // database and map tree are copied from `opened` (runtime::open_game on
  // this game's folder) instead of parsed from the data files again, when
  // the boot settles on the form and the encoding they were read in. All
  // else is read again, as the configuration files may have changed since.
  PlayerResult<void> boot_game(const runtime::OpenedGame& opened);
  // Resets every database-dependent part of the game state.
  PlayerResult<void> reset_game_data();
  void start_new_game();
  PlayerResult<void> start_battle_test();
  // Whether the size was taken.
  bool set_screen_size(std::int32_t width, std::int32_t height);
  std::vector<std::string> active_patch_names() const;
  void set_game_title(std::string title);

  // The file name written ("Save05.lsd").
  PlayerResult<std::string> save_game(std::int32_t slot);
  PlayerResult<void> load_game(std::string_view file_name);

  // One game frame; false once the player has stopped.
  bool update();
  // The top scene drawn into the frame bitmap and the frame composed, as
  // every update ends.
  void compose_frame();
  // The next update stops the player.
  void request_quit() { quit_ = true; }
  // The next update returns to the title screen.
  void request_return_to_title() { return_to_title_pending_ = true; }
  // Replaces the input recording's file with what was recorded so far;
  // nothing to do while input is not recorded.
  vfs::VfsResult<void> write_input_recording() const;

  const LaunchConfig& launch() const { return launch_; }
  // A host adjusts the launch between building the player and starting it.
  LaunchConfig& launch() { return launch_; }
  const std::string& game_title() const { return game_title_; }
  const std::string& previous_game_title() const { return previous_game_title_; }
  const std::string& window_title() const { return window_title_; }
  // The game's data are in the XML form.
  bool xml_project() const { return xml_project_; }
  // The game's "RPG_RT.ini" set the screen size.
  bool ini_screen_size() const { return ini_screen_size_; }
  const vfs::FileAliases& file_aliases() const { return file_aliases_; }
  const vfs::GameMeta& game_meta() const { return game_meta_; }
  runtime::GameState& game() { return *game_; }
  SceneStack& scenes() { return scenes_; }
  Ui& ui() { return *ui_; }
  // The host's frame-rate display mode (0 off, 1 on, 2 inside the render
  // window): the ui's mode and the game's video setting, and while it is not
  // 0 the overlay is shown on every frame the player composes.
  void set_fps_display(std::uint8_t mode);
  // The host's controls over the game it runs (host_controls.cpp).
  // The game's sound goes to `audio`, which warns into the game's log, and
  // its log to `sink`.
  void use_host_services(std::unique_ptr<audio::AudioService> audio, lcf::LogSink sink);
  // The frame clock starts over now: no time owed, no rate measured.
  void restart_frame_clock();
  // `real_time` of host time has passed for the frame clock.
  void advance_frame_clock(Duration real_time);
  // Fast-forward mode 0 none, 1 speed A, 2 speed B: the game's
  // fast-forward button of the mode held (the other released) and the
  // frame clock running at `speed`.
  void set_fast_forward(std::int32_t mode, float speed);
  // The game's music paused, or resumed where it stopped.
  void pause_music(bool paused);
  // The music and every sound effect stopped.
  void stop_audio();
  void set_test_play(bool on);
  // Images and sounds decode again when next used, and those that failed
  // are tried again.
  void clear_caches();
  // The game's "StartupLogos" choice: 0 none, 1 custom, 2 all.
  void set_startup_logos(std::uint8_t choice);
  // The game's "Fake Metrics" on: a larger screen shows the map as the
  // original size would.
  void enable_fake_resolution();
  // The game's fast-forward A speed ("SpeedModifierA").
  void set_fast_forward_speed(std::int32_t speed);
  // The game's "ScalingMode": 0 nearest, 1 integer, 2 bilinear.
  void set_scaling_mode(std::uint8_t mode);
  // Frames per second, 0 none: the game's "FpsLimit" and the ui's limiter.
  void set_frame_limit(std::int32_t limit);
  // The game's music or sound volume setting (0..100).
  void set_music_volume(std::int32_t volume);
  void set_sound_volume(std::int32_t volume);
  // Font slot 0 (font 1) or 1 (font 2) becomes `font`, and the game's
  // "Font1" or "Font2" setting `setting`; whether the font changed. Another
  // slot changes nothing.
  bool set_font(std::size_t slot, gfx::SharedFont font, std::string setting);
  // The top scene lays its windows out again, as it must after its fonts
  // were replaced: windows draw their text when they are laid out.
  void refresh_layout();
  // The host's input into the game's: a raw key (a key past the last is
  // ignored) or the key of a button held or released, the pointer moved,
  // and every key released with the per-button state cleared.
  void set_key(runtime::RawKey key, bool down);
  void set_button(runtime::InputButton button, bool down);
  void set_pointer(std::int32_t x, std::int32_t y);
  void release_input();
  std::int32_t exit_code() const { return exit_code_; }
  std::uint64_t timed_frames() const { return timed_frames_; }
  Duration total_frame_time() const { return total_frame_time_; }
  Duration last_frame_time() const { return last_frame_time_; }
  Duration longest_frame_time() const { return longest_frame_time_; }

 private:
  void seed_random();
  void start_input();
  void run_hotkeys();
  void update_speed_factor();
  void update_reset_countdown();
  void update_overlays();
  bool fps_overlay_shown() const;
  void take_automatic_screenshot();
  void measure_frame();
  // Boot steps: the game's engine INI under the command line, the data
  // files' form, the text encoding, the game's "RPG_RT.ini", and the
  // executable with the engine variant (the patched build's limits are
  // returned for after the reset).
  PlayerResult<void> boot(const runtime::OpenedGame* opened);
  void load_game_config(const vfs::FileSystemView& view);
  PlayerResult<void> settle_data_files(const vfs::FileSystemView& view, vfs::GameMeta& meta);
  // Over the game's "RPG_RT.ini" (empty when it could not be read) and the
  // binary data files when they could be read (none for the XML form or
  // when they could not).
  void choose_encoding(const vfs::FileSystemView& view, std::span<const std::uint8_t> game_ini,
                       const BinaryDataFiles* binary_files);
  // The game's "RPG_RT.ini" as read, none when it could not be.
  bool read_game_ini(const std::optional<vfs::Bytes>& bytes);
  vfs::PatchLimits settle_engine(const vfs::FileSystemView& view, const lcf::LogSink& log);
  // The recording written whole (a failure logged) before the player
  // reports that it stopped.
  bool stop();

  LaunchConfig launch_;
  std::unique_ptr<runtime::GameState> game_;
  SceneStack scenes_;
  std::vector<std::string> args_;
  std::string window_title_ = "Corvalen";
  bool fps_display_forced_ = false;
  std::string game_title_;
  std::string previous_game_title_;
  vfs::FileAliases file_aliases_;
  vfs::GameMeta game_meta_;
  Duration total_frame_time_{0};
  Duration last_frame_time_{0};
  Duration longest_frame_time_{0};
  std::optional<Duration> frame_start_;
  std::uint64_t timed_frames_ = 0;
  Duration last_auto_screenshot_{0};
  std::unique_ptr<Ui> ui_;
  std::int32_t exit_code_ = 0;
  std::int32_t render_share_ = 100;
  std::int32_t render_accumulator_ = 0;
  bool quit_ = false;
  bool xml_project_ = false;
  bool ini_screen_size_ = false;
  bool return_to_title_pending_ = false;
};

}  // namespace corvalen::player
