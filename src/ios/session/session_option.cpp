// The set-option slot: one host setting by key and value, each turned
// into one runtime call. Keys match exactly; a "corvalen." form is an
// alias. An unknown key or a value its parser refuses gives -1 and changes
// nothing.
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "ios/c_api/runtime_call.hpp"
#include "ios/host/option_parsers.hpp"
#include "ios/session/plugin_session.hpp"
#include "lcf/text/unicode.hpp"
#include "vfs/fs/host.hpp"

namespace corvalen::ios {
namespace {

// These numbers go straight to qmcorvalen_command and so share one number space with the codes in
// session_slots.cpp, where 4 is the frame-rate limit and 13 refreshes caches.
constexpr std::int32_t kMusicVolume = 1;
constexpr std::int32_t kSoundVolume = 2;
constexpr std::int32_t kFpsDisplay = 5;
constexpr std::int32_t kFastForwardSpeed = 6;
constexpr std::int32_t kTestPlay = 14;

bool is_regular_file(const std::string& path) { return vfs::host_is_file(path, true); }

// The prefix "corvalen." is nine characters, so "corvalen.show_fps" matches "show_fps". Testing
// starts_with first also keeps substr from throwing on a shorter key.
bool is_key(std::string_view key, std::string_view name) {
  return key == name || (key.starts_with("corvalen.") && key.substr(9) == name);
}

// Invalid has to be tested before the comparison with On, or a refused text would read as off.
std::optional<bool> parse_flag(std::string_view text) {
  const std::uint8_t flag = parse_option_flag(text);
  if (flag == kOptionFlagInvalid) return std::nullopt;
  return flag == kOptionFlagOn;
}

// The whole trimmed text must be one number: " 1.5 " gives 1.5, while "1.5x" stops early and is
// refused. from_chars also accepts "inf" and "nan", hence the finite check. The sign is not
// checked here, so "-1" passes on as -1.
std::optional<float> parse_scale(std::string_view text) {
  const std::string_view trimmed = lcf::trim_white_space(text);
  float value = 0.0F;
  const auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
  if (error != std::errc() || end != trimmed.data() + trimmed.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// A numbered command with the parsed value, -1 without one.
std::int32_t command_or_refuse(RuntimeHandle* runtime, std::int32_t code, std::optional<std::int32_t> value) {
  return value ? qmcorvalen_command(runtime, code, *value) : -1;
}

// The first matching key returns. Keys compared with == have no prefixed alias, so
// "corvalen.text_scale" runs through to the final -1.
std::int32_t apply_option(PluginSession& session, std::string_view key, const std::string& value) {
  RuntimeHandle* runtime = session.runtime;
  if (is_key(key, "show_fps")) return command_or_refuse(runtime, kFpsDisplay, parse_fps_display_option(value));
  if (is_key(key, "test_play")) {
    const std::optional<bool> flag = parse_flag(value);
    return flag ? qmcorvalen_command(runtime, kTestPlay, *flag ? 1 : 0) : -1;
  }
  if (is_key(key, "music_volume")) return command_or_refuse(runtime, kMusicVolume, parse_volume_option(value));
  if (is_key(key, "sound_volume")) return command_or_refuse(runtime, kSoundVolume, parse_volume_option(value));
  // The alias shortens the name as well as adding the prefix, so is_key cannot express it.
  if (key == "fast_forward_speed" || key == "corvalen.ff_speed") {
    return command_or_refuse(runtime, kFastForwardSpeed, parse_speed_option(value));
  }
  if (is_key(key, "resolution")) {
    const std::optional<ScreenSize> size = parse_resolution_option(value);
    if (!size) return -1;
    return call::with_runtime(runtime, nullptr, -1, [&](HostRuntime& host) {
      return host.apply_resolution(size->width, size->height);
    });
  }
  if (key == "font_path" || key == "translation_font_path") {
    // A path that is no file gives 0 here and adds nothing, whereas custom_font_path answers -1.
    // This path is also used untrimmed.
    return is_regular_file(value) ? qmcorvalen_add_font(runtime, value.c_str(), 0) : 0;
  }
  if (key == "custom_font_path") {
    const std::string path(lcf::trim_white_space(value));
    // Empty text must be handled before the file check, which would otherwise decide its result;
    // it passes null instead of a path.
    if (path.empty()) return qmcorvalen_set_custom_font(runtime, nullptr);
    return is_regular_file(path) ? qmcorvalen_set_custom_font(runtime, path.c_str()) : -1;
  }
  if (key == "custom_font_policy") {
    // The string copy supplies the terminating zero that a trimmed view lacks, and it lives until
    // the call has returned.
    return qmcorvalen_set_custom_font_policy(runtime, std::string(lcf::trim_white_space(value)).c_str());
  }
  if (key == "text_scale") {
    const std::optional<float> scale = parse_scale(value);
    return scale ? qmcorvalen_set_text_scale(runtime, *scale) : -1;
  }
  if (key == "mute_audio") {
    const std::optional<bool> flag = parse_flag(value);
    if (!flag) return -1;
    // This also stores the flag in the session, so a later toggle command starts from the value
    // set here.
    set_output_mute(session, *flag);
    return 0;
  }
  if (key == "text_layout_tracking") {
    const std::optional<bool> flag = parse_flag(value);
    if (!flag) return -1;
    return call::with_runtime(runtime, nullptr, -1, [&](HostRuntime& host) {
      host.set_text_layout_tracking(*flag);
      return 0;
    });
  }
  // Accepted with whatever value and passed to nothing, so the host sees no refusal.
  if (key == "master_volume") return 0;
  return -1;
}

}  // namespace

std::int32_t set_session_option(PluginSession* session, const char* key, const char* value) {
  if (session == nullptr || key == nullptr) return -1;
  // A key without text is refused, but a value without text goes on as empty and is left to the
  // key's own branch to judge.
  const std::string key_text = host_text(key).value_or("");
  if (key_text.empty()) return -1;
  return apply_option(*session, key_text, host_text(value).value_or(""));
}

}  // namespace corvalen::ios
