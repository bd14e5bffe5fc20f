// Session creation: the host's record and options become one runtime with
// its fonts, text scale and launch extras. No game boots here.
#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "ios/c_api/runtime_call.hpp"
#include "ios/game_folder.hpp"
#include "ios/host/soundfont_loading.hpp"
#include "ios/rtp_search.hpp"
#include "ios/session/host_events.hpp"
#include "ios/session/host_options.hpp"
#include "ios/session/plugin_session.hpp"
#include "ios/session/session_fonts.hpp"
#include "lcf/text/unicode.hpp"
#include "vfs/fs/host.hpp"

namespace corvalen::ios {
namespace {

constexpr std::int32_t kDefaultOutputRate = 48000;

// A host text that is absent when null or empty.
std::optional<std::string> record_text(const char* text) {
  // An empty text is folded into the absent case here, so the callers below test one condition
  // instead of two.
  auto converted = host_text(text);
  if (converted && converted->empty()) return std::nullopt;
  return converted;
}

// The pointer borrows from the optional passed in, so that optional has to be a named value that
// outlives the use of the pointer, as the locals of build_session do.
const char* c_text(const std::optional<std::string>& text) { return text ? text->c_str() : nullptr; }

// From the options, else from the game folder. The boot reads the game's
// data once it starts, so only the files that tell the release are read
// here, and only when there is a folder to search.
std::optional<std::string> rtp_folder(const HostOptions& options, const std::optional<std::string>& search_root,
                                      const std::string& game_root) {
  // A search root of nothing but white space counts as none, and with no path in the options
  // either, the game folder is not inspected at all.
  const std::string_view trimmed = search_root ? lcf::trim_white_space(*search_root) : std::string_view();
  if (!options.rtp_path && trimmed.empty()) return std::nullopt;
  // A version named in the options decides the hint; the game folder is read only when that gives
  // none.
  std::optional<std::string_view> hint = engine_hint_of(options.engine_version);
  if (!hint) hint = inspect_game_release(game_root);
  if (options.rtp_path) {
    // The path from the options is first searched for an RTP, then taken as it stands if it is at
    // least a directory. If neither holds, the host's search root still gets its turn.
    if (auto found = locate_rtp(*options.rtp_path, hint)) return found;
    if (vfs::host_is_directory(*options.rtp_path, true)) return options.rtp_path;
  }
  if (!trimmed.empty()) return locate_rtp(trimmed, hint);
  return std::nullopt;
}

// Scaling is tested first, so scaling 4 with filtering 1 gives 1, scaling 0 with filtering 1 gives
// 2, and other pairs without a 4 or a 1 give 0. The result travels in the launch extras, not in
// RuntimeConfig.
std::int32_t scaling_mode_of(const HostInitRecord& record) {
  if (record.scaling == 4) return 1;
  if (record.filtering == 1) return 2;
  return 0;
}

// NaN fails the first comparison and infinity the second, so neither needs a test of its own.
bool usable_text_scale(float scale) { return scale > 0.0F && scale <= std::numeric_limits<float>::max(); }

// A SoundFont file the runtime refuses leaves MIDI on the FM synthesiser;
// the host hears why once, as a warning.
void hand_over_soundfont(RuntimeHandle* runtime, SessionCallbacks& callbacks, const char* soundfont) {
  const std::optional<std::string> text = host_text(soundfont);
  if (!text) return;
  const std::string_view trimmed = lcf::trim_white_space(*text);
  // A blank text, another extension or a missing file is passed over silently; only a file that
  // got this far and was then refused produces the warning.
  if (trimmed.empty() || !is_soundfont_extension(trimmed) || !vfs::host_is_file(trimmed, true)) return;
  if (qmcorvalen_set_soundfont(runtime, soundfont) >= 0) return;
  // The error text is read right after the failed call, before another call on this thread can
  // replace it.
  const std::string reason = call::last_error_text.empty()
                                 ? fmt::format("SoundFont could not be loaded: {}", *text)
                                 : call::last_error_text;
  const std::string line =
      to_c_string(fmt::format("SoundFont unavailable (falling back to built-in FM MIDI synth): {}", reason));
  // This is the same function and user pointer that create_runtime receives, so the warning
  // reaches the host by the route of the runtime's own messages.
  forward_log_to_host(&callbacks, 1, line.c_str());
}

}  // namespace

PluginSession* build_session(const HostInitRecord* record, const HostCallbacks* callbacks,
                             HostRuntime::ClockFactory clock_factory) {
  if (record == nullptr) return nullptr;
  const std::optional<std::string> game_root = record_text(record->game_root);
  const std::optional<std::string> save_root = record_text(record->save_root);
  // Both roots are checked before any file is looked at or anything is allocated, so this exit has
  // nothing to undo.
  if (!game_root || !save_root) return nullptr;
  const HostOptions options = parse_host_options(host_text(record->options_json).value_or(""));
  const std::optional<std::string> rtp = rtp_folder(options, record_text(record->rtp_search_root), *game_root);
  const std::optional<std::string> cache_root = record_text(record->cache_root);

  auto session = std::make_unique<PluginSession>();
  // The copy is allocated even when the host passes no callbacks, which gives the runtime a valid
  // log user pointer either way; `present` records the difference. Being a separate heap object,
  // it keeps its address when ownership of the session changes hands below.
  session->callbacks = std::make_unique<SessionCallbacks>();
  if (callbacks != nullptr) session->callbacks->record = *callbacks;
  session->callbacks->present = callbacks != nullptr;
  // A negative limit becomes 0, and the same number goes into both the session and the config: -1
  // is stored as 0, 60 stays 60.
  session->frame_rate_limit = std::max(record->frame_rate_limit, 0);
  session->start_muted = record->start_muted != 0;
  session->output_mute.store(session->start_muted);

  // The unsigned field is read as signed, so 0xFFFFFFFF becomes -1 and selects 48000, as 0 does,
  // while 44100 is kept.
  const auto output_rate = static_cast<std::int32_t>(record->output_sample_rate);
  // The text members are bare pointers into the locals above, which therefore have to stay alive
  // and unchanged until create_runtime has returned.
  const RuntimeConfig config{
      .game_root = game_root->c_str(),
      .save_root = save_root->c_str(),
      .cache_root = c_text(cache_root),
      .rtp_path = c_text(rtp),
      .encoding = c_text(options.encoding),
      .language = c_text(options.language),
      .output_sample_rate = output_rate <= 0 ? kDefaultOutputRate : output_rate,
      .game_resolution = resolution_choice(options),
      .startup_logos = options.startup_logos,
      .fps_display = options.show_fps,
      .fps_limit = session->frame_rate_limit,
      .music_volume = options.music_volume,
      .sound_volume = options.sound_volume,
      .fast_forward_speed = options.fast_forward_speed,
      .test_play = options.test_play ? 1 : 0,
      .new_game = options.new_game ? 1 : 0,
      .no_rtp = options.no_rtp ? 1 : 0,
      .patch_support = options.patch_support ? 1 : 0,
      .fake_resolution = options.fake_resolution ? 1 : 0,
      .padding = 0,
      .seed = 0,
  };
  // The callbacks must be filled in before this call, because a message logged during creation
  // already goes through them.
  session->runtime = create_runtime(&config, &forward_log_to_host, session->callbacks.get(), std::move(clock_factory));
  if (session->runtime == nullptr) return nullptr;
  // A plain copy is taken because `session` is empty once the next statement has released it.
  RuntimeHandle* runtime = session->runtime;
  // From here the session owns the runtime: a failure below must not leak it.
  auto owned = std::unique_ptr<PluginSession, void (*)(PluginSession*)>(session.release(), &destroy_session);

  const std::optional<std::string> fonts_dir = record_text(record->fonts_dir);
  // The callback turns the C call's 0 into true, which is what ends the search for that slot.
  register_session_fonts(options.font_path, font_search_folders(options.fonts_dir, fonts_dir), fonts_dir,
                         [runtime](const std::string& path, std::int32_t slot) {
                           return qmcorvalen_add_font(runtime, path.c_str(), slot) == 0;
                         });
  // Results from here on are dropped on purpose: a refused font, scale or extra leaves the session
  // usable, so it does not fail creation.
  if (options.custom_font_policy) (void)qmcorvalen_set_custom_font_policy(runtime, options.custom_font_policy->c_str());
  if (options.custom_font_path && vfs::host_is_file(*options.custom_font_path, true)) {
    (void)qmcorvalen_set_custom_font(runtime, options.custom_font_path->c_str());
  }
  if (usable_text_scale(record->text_scale)) (void)qmcorvalen_set_text_scale(runtime, record->text_scale);
  hand_over_soundfont(runtime, *owned->callbacks, record->soundfont);
  const std::string extras = launch_extras_json(options, scaling_mode_of(*record), rtp);
  (void)qmcorvalen_set_launch_extra(runtime, extras.c_str());
  if (options.text_layout_tracking) {
    call::with_runtime_void(runtime,
                            [&](HostRuntime& host) { host.set_text_layout_tracking(*options.text_layout_tracking); });
  }
  // Letting go of the guard hands the session to the caller, who has to end it with
  // destroy_session.
  return owned.release();
}

PluginSession* create_session(const HostInitRecord* record, const HostCallbacks* callbacks) {
  // No exception may cross into the host's C code. Unwinding has already destroyed a half-built
  // session by the time null is returned.
  try {
    return build_session(record, callbacks, {});
  } catch (...) {
    return nullptr;
  }
}

}  // namespace corvalen::ios
