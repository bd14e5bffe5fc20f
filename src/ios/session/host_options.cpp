/*
 * Reads the host's options text into a HostOptions record and later writes the part that a launch
 * needs back out as JSON. Small converters each turn one JSON value into an optional, empty when
 * the value is missing or of the wrong type, and parse_host_options supplies the defaults in one
 * place. The start keys skip conversion: they are stored as JSON text and put back as values by
 * launch_extras_json. Size information leaves by two routes, resolution_choice for the known sizes
 * and the extras for the rest.
 */
#include "ios/session/host_options.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <limits>

#include "ios/host/option_parsers.hpp"
#include "lcf/text/unicode.hpp"

namespace corvalen::ios {
namespace {

using nlohmann::json;

// Copied in this order whatever their type, except null, which counts as absent.
constexpr std::array<std::string_view, 9> kLaunchKeys = {
    "start_map_id",         "party_x",          "party_y",
    "load_game_id",         "load_save_slot",   "battle_test_troop_id",
    "battle_test_formation", "battle_test_condition", "battle_test_terrain_id"};

// The pointer refers into the object, so it is good only while that object lives unchanged.
const json* find(const json& object, std::string_view key) {
  const auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

// A number without fraction or exponent, as its low 32 bits read signed;
// positive numbers of 2^63 or more count as absent.
std::optional<std::int32_t> integer(const json* value) {
  if (value == nullptr) return std::nullopt;
  std::uint64_t bits = 0;
  // This test has to come first, because is_number_integer is also true for unsigned numbers.
  if (value->is_number_unsigned()) {
    const auto number = value->get<std::uint64_t>();
    if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
    bits = number;
  } else if (value->is_number_integer()) {
    bits = static_cast<std::uint64_t>(value->get<std::int64_t>());
  } else {
    return std::nullopt;
  }
  // Only the low half survives: 4294967297 becomes 1 and 3000000000 becomes -1294967296. Negative
  // values that fit, such as -1, come through unchanged.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
}

// A string of white space alone counts as absent, like a missing key.
std::optional<std::string> text(const json* value) {
  if (value == nullptr || !value->is_string()) return std::nullopt;
  const std::string_view trimmed = lcf::trim_white_space(value->get_ref<const std::string&>());
  if (trimmed.empty()) return std::nullopt;
  return std::string(trimmed);
}

// true, false or an integer (non-zero is true).
std::optional<bool> flag(const json* value) {
  if (value != nullptr && value->is_boolean()) return value->get<bool>();
  if (auto number = integer(value)) return *number != 0;
  return std::nullopt;
}

// An absent value stays absent instead of becoming the lower bound, so the caller's value_or can
// still supply its default.
std::optional<std::int32_t> clamped(std::optional<std::int32_t> value, std::int32_t low, std::int32_t high) {
  if (!value) return std::nullopt;
  return std::clamp(*value, low, high);
}

// true 1, false 0, an integer clamped to 0..high.
std::optional<std::int32_t> mode(const json* value, std::int32_t high) {
  if (value != nullptr && value->is_boolean()) return value->get<bool>() ? 1 : 0;
  return clamped(integer(value), 0, high);
}

// Words are tried first: "none" gives 0, "all" gives 2 and any other non-blank word gives 1.
// Numbers and booleans go to mode, where 5 becomes 2; a blank string fits neither and leaves the
// default to the caller.
std::optional<std::int32_t> startup_logos(const json* value) {
  if (auto word = text(value)) {
    const std::string lower = lcf::ascii_lower(*word);
    if (lower == "0" || lower == "off" || lower == "none" || lower == "false") return 0;
    if (lower == "2" || lower == "all") return 2;
    return 1;
  }
  return mode(value, 2);
}

// An unrecognised word gives nullopt, not false, so a misspelt value leaves the setting untouched.
std::optional<bool> tracking(const json* value) {
  if (value != nullptr && value->is_string()) {
    const std::uint8_t word = parse_option_flag(value->get_ref<const std::string&>());
    if (word == kOptionFlagInvalid) return std::nullopt;
    return word == kOptionFlagOn;
  }
  return flag(value);
}

// `key`, else `fallback` when `key` is not in the object at all.
const json* either(const json& object, std::string_view key, std::string_view fallback) {
  // Presence alone decides: with "translation_font_path" null and "font_path" set, the result is
  // the null, and no font path is taken.
  return object.contains(key) ? find(object, key) : find(object, fallback);
}

// A negative side counts as absent and is not raised to 0, which would pass as a given size.
std::optional<std::int32_t> size_side(const json* value) {
  auto number = integer(value);
  if (!number || *number < 0) return std::nullopt;
  return number;
}

}  // namespace

// The parameter is not called text because that would hide the helper of that name used below.
HostOptions parse_host_options(std::string_view text_in) {
  HostOptions options;
  const std::string_view trimmed = lcf::trim_white_space(text_in);
  if (trimmed.empty()) return options;
  const json object = json::parse(trimmed, nullptr, false);
  if (object.is_discarded() || !object.is_object()) return options;

  options.encoding = text(find(object, "encoding"));
  options.language = text(find(object, "language"));
  options.font_path = text(either(object, "translation_font_path", "font_path"));
  options.custom_font_path = text(find(object, "custom_font_path"));
  options.custom_font_policy = text(find(object, "custom_font_policy"));
  options.fonts_dir = text(find(object, "translation_fonts_dir"));
  options.engine_version = text(find(object, "engine_version"));
  options.rtp_path = text(find(object, "rtp_path"));
  options.test_play = flag(find(object, "test_play")).value_or(false);
  options.startup_logos = startup_logos(find(object, "startup_logos")).value_or(1);
  // Out-of-range speeds are clamped, so 50 gives 10 and 1 gives 2; the default 3 applies only when
  // no integer is given.
  options.fast_forward_speed = clamped(integer(find(object, "fast_forward_speed")), 2, 10).value_or(3);
  options.show_fps = mode(find(object, "show_fps"), 2).value_or(0);
  const auto width = size_side(find(object, "resolution_width"));
  const auto height = size_side(find(object, "resolution_height"));
  // One side alone is dropped: a width of 640 without a height leaves the resolution unset.
  if (width && height) options.resolution = std::pair(*width, *height);
  options.patch_support = flag(find(object, "patch_support")).value_or(true);
  options.fake_resolution = flag(find(object, "fake_resolution")).value_or(false);
  options.music_volume = clamped(integer(find(object, "music_volume")), 0, 100).value_or(100);
  options.sound_volume = clamped(integer(find(object, "sound_volume")), 0, 100).value_or(100);
  options.new_game = flag(find(object, "new_game")).value_or(false);
  options.no_rtp = flag(find(object, "no_rtp")).value_or(false);
  options.text_layout_tracking = tracking(either(object, "text_layout_tracking", "in_game_text_selection"));
  for (const std::string_view key : kLaunchKeys) {
    const json* value = find(object, key);
    // The strict dump cannot throw over bad UTF-8 here, since json::parse has already refused such
    // text.
    if (value != nullptr && !value->is_null()) options.launch_values.emplace_back(key, value->dump());
  }
  return options;
}

// The views returned point at string literals, so they outlive the argument. The text is compared
// as it stands, without trimming, which parse_host_options has already done.
std::optional<std::string_view> engine_hint_of(const std::optional<std::string>& engine_version) {
  if (!engine_version) return std::nullopt;
  const std::string lower = lcf::ascii_lower(*engine_version);
  if (lower == "2003" || lower == "2k3") return "2003";
  if (lower == "2000" || lower == "2k") return "2000";
  return std::nullopt;
}

// 0 covers a missing resolution, 320 by 240 and every unusual size; launch_extras_json is what
// tells the unusual ones apart.
std::int32_t resolution_choice(const HostOptions& options) {
  if (!options.resolution || options.resolution->second != 240) return 0;
  if (options.resolution->first == 560) return 2;
  if (options.resolution->first == 416) return 1;
  return 0;
}

std::string launch_extras_json(const HostOptions& options, std::int32_t scaling_mode,
                               const std::optional<std::string>& rtp_folder) {
  json extras = {{"scaling_mode", scaling_mode},
                 {"show_fps", options.show_fps},
                 {"test_play", options.test_play},
                 {"fast_forward_speed", options.fast_forward_speed}};
  if (options.encoding) extras["encoding"] = *options.encoding;
  if (options.engine_version) extras["engine_version"] = *options.engine_version;
  // The folder comes from the parameter and not from options.rtp_path, so a path that led to no
  // folder is not sent.
  if (rtp_folder) extras["rtp_path"] = *rtp_folder;
  if (options.resolution) {
    const auto [width, height] = *options.resolution;
    // For 640 by 480 both sides are sent, while 416 by 240 adds no keys because resolution_choice
    // already expresses it.
    const bool named = height == 240 && (width == 320 || width == 416 || width == 560);
    if (!named) {
      extras["resolution_width"] = width;
      extras["resolution_height"] = height;
    }
  }
  // Parsing the stored text back makes "5" the number 5 and not a quoted string. This parse throws
  // on malformed text, so launch_values must hold valid JSON, as the dump in parse_host_options
  // ensures.
  for (const auto& [key, value] : options.launch_values) extras[key] = json::parse(value);
  // The folder path may hold bytes that are not UTF-8; they are replaced, where a strict dump
  // would throw.
  return extras.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace corvalen::ios
