/*
 * Gathers the state of the runtime and its game into one flat record, and strips the configured
 * folders from texts. The snapshot is filled in two halves: first what the log ring, counters,
 * audio, frame, display and text can tell without a game, then, past a check for a started player,
 * what is read from the game itself. Redaction depends only on the settings, so it works before a
 * start too. Scene names come from a table that the snapshot and other reports share.
 */
#include "ios/host/diagnostics.hpp"

#include <array>
#include <optional>

#include "ios/host/host_runtime.hpp"
#include "lcf/text/unicode.hpp"
#include "runtime/base/engine_rules.hpp"
#include "runtime/state/game_state.hpp"
#include "vfs/fs/path_utils.hpp"

namespace corvalen::ios {
namespace {

// Indexed by the scene type's numeric value, so the order here must follow that numbering. The 25
// entries cover the values 0 to 24.
constexpr std::array<std::string_view, 25> kSceneNames = {
    "Null",  "Title", "Map",   "Menu",     "Item",  "Skill",       "Equip",    "ActorTarget", "Status",
    "File",  "Save",  "Load",  "End",      "Battle", "Shop",       "Name",     "Gameover",    "Debug",
    "Logo",  "Order", "GameBrowser", "Teleport", "Settings", "LanguageMenu", "Import",
};

// Every occurrence of `from`, left to right and without overlap, by `to`.
void replace_all(std::string& text, std::string_view from, std::string_view to) {
  // An empty search text would be found at the same place again and again without moving forward,
  // and the loop below would not end.
  if (from.empty()) return;
  std::string out;
  std::size_t start = 0;
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, start)) {
    out.append(text, start, at - start);
    out += to;
    start = at + from.size();
  }
  // Each match moves start past at least one byte, so 0 here means nothing was found and the text
  // can stay as it is.
  if (start == 0) return;
  out.append(text, start);
  text = std::move(out);
}

// A folder as configured, then as the file-system layer spells it, so a
// path with doubled or trailing slashes or "./" is found in both forms.
void replace_folder(std::string& text, std::string_view folder, std::string_view token) {
  replace_all(text, folder, token);
  const std::string normalized = vfs::normalize_path(folder);
  // Skipped when both spellings are equal, since the first pass has then replaced every
  // occurrence.
  if (normalized != folder) replace_all(text, normalized, token);
}

std::string_view engine_kind(const player::Player& player, std::int32_t flags) {
  // The project form is asked first, so the flags have no say for an XML project. With both flags
  // set, 2003 wins over 2000.
  if (player.xml_project()) return "corvalen";
  if (runtime::has_engine_flags(flags, runtime::engine_flags::kRpg2003)) return "2003";
  if (runtime::has_engine_flags(flags, runtime::engine_flags::kRpg2000)) return "2000";
  return "unknown";
}

}  // namespace

std::string_view scene_name(std::uint8_t scene_type) {
  // The bound keeps unknown values out of the table: 24 gives "Import" and 25 gives "Unknown".
  return scene_type < kSceneNames.size() ? kSceneNames[scene_type] : "Unknown";
}

std::string redact_paths(const RuntimeSettings& settings, std::string_view text) {
  std::string out(text);
  // The order shows in the result when folders are nested. With game root "/g" and save root
  // "/g/save", the text "/g/save/a" becomes "<game>/save/a", and the save root no longer matches.
  replace_folder(out, settings.game_root, "<game>");
  replace_folder(out, settings.save_root, "<save>");
  if (settings.cache_root) replace_folder(out, *settings.cache_root, "<cache>");
  if (settings.rtp_path) replace_folder(out, *settings.rtp_path, "<rtp>");
  // Cut last, because cutting first could split a folder path at the limit, and the remaining half
  // would no longer match and would stay in the text.
  out.resize(lcf::utf8_prefix(out, kRedactedTextBytes).size());
  return out;
}

std::string redact_paths(const HostRuntime& runtime, std::string_view text) {
  return redact_paths(runtime.settings(), text);
}

DiagnosticSnapshot HostRuntime::diagnostic_snapshot() const {
  DiagnosticSnapshot out;
  std::string ring_error;
  {
    // The enclosing braces release the ring's mutex before the audio is asked for anything. The
    // error text is copied out because it is needed after that.
    auto guard = log_ring_->mutex.lock();
    if (!log_ring_->mutex.poisoned()) {
      ring_error = log_ring_->last_error;
      out.warnings = log_ring_->warnings;
      out.errors = log_ring_->errors;
    }
  }
  out.last_error = last_error_.empty() ? std::move(ring_error) : last_error_;
  out.save_files = counters_.save_files();
  out.audio_frames = audio_.audible_frames();
  // Published by the mixer: the audio thread may hold its mutex.
  out.active_sound_effects = audio_.active_sound_effects();
  out.frame_width = frame_.width();
  out.frame_height = frame_.height();
  out.fps_limit = display_.frame_limit();
  out.fast_forward_speed = display_.fast_forward_speed();
  out.scaling_mode = display_.scaling_mode();
  out.fps_display = display_.fps_display();
  // Only the host's mode so far. Once a game is there, a clock speed above 1.0 also counts as
  // fast-forward.
  out.fast_forward_active = display_.fast_forward_mode() > 0;
  out.visible_text_source = text_.visible_text_source();
  out.visible_text = text_.visible_text();
  out.visible_text_serial = text_.visible_text_serial();
  // Everything below reads through the player. Returning here leaves the remaining fields at the
  // defaults of the record.
  if (!started_ || !player_) return out;

  const player::Player& player = *player_;
  runtime::GameState& game = player_->game();
  out.map_id = game.map.player.map_id;
  out.player_x = game.map.player.position_x;
  out.player_y = game.map.player.position_y;
  out.party_size = static_cast<std::int32_t>(game.party.party.size());
  out.save_count = game.system.save_count;
  out.game_frames = game.frame_count;
  out.encoding = game.encoding;
  out.active_patches = player.active_patch_names();
  const std::string& game_music = game.system.current_music.name;
  out.music_name = game_music.empty() || game_music == "(OFF)" ? audio_.last_music_name() : game_music;
  out.music_type = audio_.current_music_type();
  out.music_synth = audio_.music_synth();
  out.music_soundfont = audio_.music_soundfont();
  out.engine_kind = engine_kind(player, game.engine_flags);
  const scenes::Scene* top = player_->scenes().top();
  // An empty scene stack is passed on as type 0, which the table names "Null".
  out.scene_name = scene_name(top ? static_cast<std::uint8_t>(top->scene_type()) : 0);
  out.fast_forward_active = out.fast_forward_active || game.clock.speed > 1.0f;
  out.rtp_mounted = !game.file_system.rtp_views.empty();
  out.message_active = game.message.active || game.message.is_pending();
  return out;
}

}  // namespace corvalen::ios
