// One game record per process for the harnesses that run on it. Building
// the record (its fonts, the built-in System graphic and glyph sheet) costs
// more than most inputs, so it is built once, and before every input (or
// after it, see ReusedGameState) every part of it is set back to what a new
// record holds: the parts a new game
// or a load replaces, and those they keep (the generator, the global save,
// the configuration, the audio, the frame, the fonts, the pending scene
// action and teleport). The harness then installs, starts or loads its
// game as it would on a new record. An input thus meets the record it
// would meet as the first of a process, and a finding replayed alone runs
// as it ran in the campaign; every input checks that the record saves as
// a new one does. A harness whose inputs all start from one of a few
// prepared games (a game installed and started) sets its records back to
// checkpoints of those instead (RecordCheckpoint), so that no input pays
// for the start; such an input meets the record as the first of a process
// meets it after the same preparation. Only caches stay: the fonts'
// glyphs, the image cache and the file system's list of missed assets,
// which hold nothing an input can change the outcome of.
//
// Time comes from a clock that never moves, so that no run depends on
// how fast the machine is.
#pragma once

#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>

#include "audio/service/audio_service.hpp"
#include "lcf/save/save.hpp"
#include "runtime/state/game_state.hpp"
#include "support/game/state_game.hpp"

namespace corvalen::fuzz {

// A record that records are set back to, and what it saves as.
struct RecordCheckpoint {
  test::ClockedState clocked;
  lcf::Save save;
};

// A checkpoint of a new record, or of a new record that `prepare` was run
// on (a game installed or started). A failed `prepare` leaves no record.
template <typename Prepare>
RecordCheckpoint make_checkpoint(Prepare prepare) {
  RecordCheckpoint checkpoint{test::clocked_state(), {}};
  if (!prepare(*checkpoint.clocked.state)) {
    checkpoint.clocked.state.reset();
    return checkpoint;
  }
  // A set back makes the audio anew: a prepared record whose audio is no
  // longer as new would meet its inputs otherwise than they meet it.
  const audio::AudioService& sound = *checkpoint.clocked.state->audio;
  if (sound.is_bgm_playing() || sound.is_bgm_paused() || sound.bgm_ticks() != 0 || sound.bgm_stream_position() != 0 ||
      !sound.bgm_type_name().empty()) {
    std::abort();
  }
  checkpoint.save = checkpoint.clocked.state->make_save(1, 0.0);
  return checkpoint;
}

// Sets every part of the record back to what the checkpoint's record holds
// and checks that it saves as that one.
inline void set_back(runtime::GameState& s, const RecordCheckpoint& checkpoint) {
  const runtime::GameState& p = *checkpoint.clocked.state;

  s.database = p.database;
  s.map_tree = p.map_tree;
  vfs::GameFileSystem& files = s.file_system;
  files.rtp_views.clear();
  files.translation = vfs::Translation{};
  files.game_view.reset();
  files.configured_save_view.reset();
  files.language_view.reset();
  files.rtp_finder.reset();
  files.path_separator.reset();
  files.file_aliases = p.file_system.file_aliases;
  files.saves_in_game_dir = p.file_system.saves_in_game_dir;

  // A frame of the first size is blacked out again rather than made anew,
  // as are the notification lines when there are none.
  gfx::GraphicsContext& graphics = s.graphics;
  if (graphics.width == p.graphics.width && graphics.height == p.graphics.height &&
      graphics.frame.width() == p.graphics.frame.width() && graphics.frame.height() == p.graphics.frame.height() &&
      graphics.frame.alpha_class() == p.graphics.frame.alpha_class() &&
      graphics.frame.transparent() == p.graphics.frame.transparent()) {
    const std::span<const gfx::Pixel> black = p.graphics.frame.pixels();
    std::memcpy(graphics.frame.pixels().data(), black.data(), black.size_bytes());
  } else {
    graphics.resize(p.graphics.width, p.graphics.height);
  }
  if (!graphics.notifications.lines().empty() || graphics.notifications.timer() != p.graphics.notifications.timer() ||
      graphics.notifications.width() != p.graphics.notifications.width()) {
    graphics.notifications = gfx::NotificationQueue(p.graphics.width);
  }
  graphics.draw_list = gfx::DrawList{};
  graphics.transition = gfx::Transition{};
  graphics.fps_overlay = p.graphics.fps_overlay;
  graphics.font1 = p.graphics.font1;
  graphics.font2 = p.graphics.font2;
  graphics.exfont = p.graphics.exfont;
  graphics.current_system_graphic = p.graphics.current_system_graphic;
  graphics.background_colour = p.graphics.background_colour;

  s.user_config = p.user_config;
  s.game_config = p.game_config;
  s.reset_countdown = p.reset_countdown;
  s.log = runtime::GameLog{};
  s.input = p.input;
  s.switches = p.switches;
  s.variables = p.variables;
  s.global_save = p.global_save;
  s.system = p.system;
  s.loaded_frame_count = p.loaded_frame_count;
  s.maniac_game_options = p.maniac_game_options;
  s.screen = p.screen;
  s.pictures = p.pictures;
  s.windows = p.windows;
  s.targets = p.targets;
  s.actors = p.actors;
  s.party = p.party;
  s.troop = p.troop;
  s.map = p.map;
  s.encoding = p.encoding;
  s.message = p.message;
  s.clock = p.clock;
  s.rng = p.rng;
  s.pending_scene_action = p.pending_scene_action;
  s.pending_teleport = p.pending_teleport;
  s.audio = std::make_unique<audio::SimulatedAudio>();
  s.sound_files = p.sound_files;
  s.engine_limits = p.engine_limits;
  s.strings = p.strings;
  s.key_patch = p.key_patch;
  s.frame_count = p.frame_count;
  s.escape_char = p.escape_char;
  s.engine_flags = p.engine_flags;
  s.screen_width = p.screen_width;
  s.screen_height = p.screen_height;
  s.test_play = p.test_play;
  s.in_battle = p.in_battle;
  s.power_mode_mouse = p.power_mode_mouse;
  s.title_screen_enabled = p.title_screen_enabled;
  s.battle_test = p.battle_test;
  // All a save holds of the record is as the checkpoint's record has it,
  // or an input left something behind that the lines above do not set
  // back.
  if (!(s.make_save(1, 0.0) == checkpoint.save)) std::abort();
}

// A prepared game's checkpoint and the record that inputs play on, holding
// what the checkpoint holds whenever an input begins; no record when the
// preparation failed.
struct PreparedRecord {
  RecordCheckpoint checkpoint;
  test::ClockedState record;
};

template <typename Prepare>
PreparedRecord prepare_record(Prepare prepare) {
  PreparedRecord made{make_checkpoint(prepare), {}};
  if (made.checkpoint.clocked.state) {
    made.record = test::clocked_state();
    set_back(*made.record.state, made.checkpoint);
  }
  return made;
}

namespace detail {

inline runtime::GameState& reused_record() {
  static const test::ClockedState reused = test::clocked_state();
  return *reused.state;
}

inline const RecordCheckpoint& pristine() {
  static const RecordCheckpoint pristine = make_checkpoint([](runtime::GameState&) { return true; });
  return pristine;
}

// Sets every part of the record back to what a new record holds and
// checks that it saves as one.
inline void reset_record(runtime::GameState& s) { set_back(s, pristine()); }

}  // namespace detail

// The record, set back before the input.
inline runtime::GameState& reused_game_state() {
  runtime::GameState& s = detail::reused_record();
  detail::reset_record(s);
  return s;
}

// The record for the input in scope, set back when it ends (whichever
// way the input returns) rather than when the next input begins. libFuzzer
// runs an input a second time, with the leak checker, whenever the input
// allocated more blocks than it freed; a record set back at the start of
// an input frees what the previous input left and keeps what this one
// leaves, so that many inputs ran twice (four in ten of the menu
// harness's). Set back at the end, an input leaves little more than what
// the caches keep. Declared before anything
// that holds onto the record (a scene stack), so that it outlives them.
class ReusedGameState {
 public:
  ReusedGameState() = default;
  // The prepared record, set back to its checkpoint when the input ends.
  explicit ReusedGameState(PreparedRecord& prepared)
      : game_(*prepared.record.state), checkpoint_(prepared.checkpoint) {}
  ~ReusedGameState() { set_back(game_, checkpoint_); }
  ReusedGameState(const ReusedGameState&) = delete;
  ReusedGameState& operator=(const ReusedGameState&) = delete;

  runtime::GameState& game() { return game_; }

 private:
  runtime::GameState& game_ = detail::reused_record();
  const RecordCheckpoint& checkpoint_ = detail::pristine();
};

}  // namespace corvalen::fuzz
