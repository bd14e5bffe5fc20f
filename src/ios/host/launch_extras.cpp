/*
 * Converts the host's launch options between JSON text and a record, and applies a record to a
 * runtime. kFields ties each JSON key to a record member and serves both directions: the reader
 * looks keys up in it and the writer walks through it. While reading, sax_parse calls key() and
 * then a value or container event; field_ carries the known key from one to the other, and depth_
 * keeps nested content from being taken for fields. The first problem sets the error text and
 * stops the parse.
 */
#include "ios/host/launch_extras.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <type_traits>
#include <utility>
#include <variant>

#include "lcf/text/unicode.hpp"

namespace corvalen::ios {
namespace {

using Json = nlohmann::json;

using I32Field = std::optional<std::int32_t> RuntimeLaunchExtras::*;
using U32Field = std::optional<std::uint32_t> RuntimeLaunchExtras::*;
using BoolField = std::optional<bool> RuntimeLaunchExtras::*;
using TextField = std::optional<std::string> RuntimeLaunchExtras::*;

struct Field {
  std::string_view key;
  // The alternative held gives the field's type, and its index picks the word in expected_name(),
  // so the order here must match kNames.
  std::variant<I32Field, U32Field, BoolField, TextField> member;
};

// A record member without a row is neither read nor written, and its key counts as unknown. The
// size must match the rows: too small does not compile, too large adds rows with an empty key and
// a null member.
constexpr std::array<Field, 18> kFields = {{
    {"start_map_id", &RuntimeLaunchExtras::start_map_id},
    {"party_x", &RuntimeLaunchExtras::party_x},
    {"party_y", &RuntimeLaunchExtras::party_y},
    {"load_game_id", &RuntimeLaunchExtras::load_game_id},
    {"load_save_slot", &RuntimeLaunchExtras::load_save_slot},
    {"battle_test_troop_id", &RuntimeLaunchExtras::battle_test_troop_id},
    {"battle_test_formation", &RuntimeLaunchExtras::battle_test_formation},
    {"battle_test_condition", &RuntimeLaunchExtras::battle_test_condition},
    {"battle_test_terrain_id", &RuntimeLaunchExtras::battle_test_terrain_id},
    {"resolution_width", &RuntimeLaunchExtras::resolution_width},
    {"resolution_height", &RuntimeLaunchExtras::resolution_height},
    {"fast_forward_speed", &RuntimeLaunchExtras::fast_forward_speed},
    {"scaling_mode", &RuntimeLaunchExtras::scaling_mode},
    {"show_fps", &RuntimeLaunchExtras::show_fps},
    {"test_play", &RuntimeLaunchExtras::test_play},
    {"rtp_path", &RuntimeLaunchExtras::rtp_path},
    {"encoding", &RuntimeLaunchExtras::encoding},
    {"engine_version", &RuntimeLaunchExtras::engine_version},
}};

// One JSON value that is not an object or an array.
using Scalar = std::variant<std::nullptr_t, bool, std::int64_t, std::uint64_t, double, std::string>;

// Names the value found for an error text, with its content only for booleans and integers, as in
// "boolean true" or "integer 7".
std::string describe(const Scalar& scalar) {
  struct Describe {
    std::string operator()(std::nullptr_t) const { return "null"; }
    std::string operator()(bool value) const { return fmt::format("boolean {}", value); }
    std::string operator()(std::int64_t value) const { return fmt::format("integer {}", value); }
    std::string operator()(std::uint64_t value) const { return fmt::format("integer {}", value); }
    std::string operator()(double) const { return "floating-point number"; }
    std::string operator()(const std::string&) const { return "string"; }
  };
  return std::visit(Describe{}, scalar);
}

// The reader behind nlohmann's event parser: the top-level object fills
// the record field by field, and any value under an unknown key is passed
// over however deep it goes (the parser keeps no tree and no recursion).
// A false answer stops the parse with `error` set.
class ExtrasReader {
 public:
  bool null() { return value(nullptr); }
  bool boolean(bool value_in) { return value(value_in); }
  // The parser reports negative integers here and the others through number_unsigned(), so store()
  // has to accept both kinds for one field.
  bool number_integer(std::int64_t value_in) { return value(value_in); }
  bool number_unsigned(std::uint64_t value_in) { return value(value_in); }
  // Integers too large for 64 bits also arrive here, and are refused as floating-point numbers
  // rather than as out of range.
  bool number_float(double value_in, const std::string&) { return value(value_in); }
  bool string(std::string& value_in) { return value(std::move(value_in)); }
  // JSON text holds no binary values; the parser's interface requires the method all the same.
  bool binary(Json::binary_t&) { return value(nullptr); }

  bool start_object(std::size_t) { return open("object"); }
  bool start_array(std::size_t) { return open("array"); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }

  bool key(std::string& name) {
    // Keys deeper down belong to a value being passed over, so a known name there has no effect.
    if (depth_ != 1) return true;
    const auto found = std::ranges::find(kFields, std::string_view(name), &Field::key);
    field_ = found == kFields.end() ? nullptr : &*found;
    if (field_ == nullptr) return true;
    const auto index = static_cast<std::size_t>(found - kFields.begin());
    // Only known keys are checked for repeats. The mark is set by the key, whatever its value, so
    // a field given first as null and then as 1 is refused too.
    if (seen_.test(index)) return fail(fmt::format("duplicate field \"{}\"", name));
    seen_.set(index);
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& failure) {
    // Without the library's "[json.exception.parse_error.N] " head.
    const std::string_view what = failure.what();
    const std::size_t head = what.find("] ");
    // A message without the head is kept whole; otherwise the cut falls after the bracket and the
    // space.
    error = what.substr(head == std::string_view::npos ? 0 : head + 2);
    return false;
  }

  RuntimeLaunchExtras extras;
  std::string error;

 private:
  bool fail(std::string message) {
    error = std::move(message);
    return false;
  }

  bool top_level_type(std::string_view found) {
    return fail(fmt::format("invalid type: {}, expected struct RuntimeLaunchExtras", found));
  }

  bool field_type(const Field& field, std::string_view found) {
    return fail(fmt::format("invalid type: {}, expected {} for \"{}\"", found, expected_name(field), field.key));
  }

  static std::string_view expected_name(const Field& field) {
    static constexpr std::array<std::string_view, 4> kNames = {"i32", "u32", "bool", "string"};
    return kNames[field.member.index()];
  }

  // The known field whose value comes next, if any.
  const Field* awaited() const { return depth_ == 1 ? field_ : nullptr; }

  // No field is an object or array, so a container for a known key is a type error. Under an
  // unknown key it raises the depth: in {"x":{"party_x":1}} the inner object is at depth 2, and
  // its party_x is ignored.
  bool open(std::string_view kind) {
    if (depth_ == 0 && kind != "object") return top_level_type(kind);
    if (const Field* field = awaited()) return field_type(*field, kind);
    ++depth_;
    return true;
  }

  // The parser closes only what it opened, so the depth cannot fall below zero.
  bool close() {
    --depth_;
    field_ = nullptr;
    return true;
  }

  bool value(Scalar scalar) {
    if (depth_ == 0) return top_level_type(describe(scalar));
    const Field* field = awaited();
    // Cleared at once, because a key covers exactly one value.
    field_ = nullptr;
    // A null leaves the member empty, just as if the key had not been given.
    if (field == nullptr || std::holds_alternative<std::nullptr_t>(scalar)) return true;
    return std::visit([&](auto member) { return store(member, *field, scalar); }, field->member);
  }

  // T comes from the member pointer in the field's row, so one body serves the four field types.
  template <typename T>
  bool store(std::optional<T> RuntimeLaunchExtras::*member, const Field& field, Scalar& scalar) {
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::string>) {
      // Only the exact type is taken: 1 is not accepted as true, nor a number as text.
      T* given = std::get_if<T>(&scalar);
      if (given == nullptr) return field_type(field, describe(scalar));
      extras.*member = std::move(*given);
      return true;
    } else {
      const auto put = [&](auto number) {
        // Compares correctly across signed and unsigned: 4294967295 fits a u32 field but not an
        // i32 one, and -1 is refused for u32.
        if (!std::in_range<T>(number)) {
          return fail(fmt::format("invalid value: integer {}, expected {} for \"{}\"", number, expected_name(field),
                                  field.key));
        }
        extras.*member = static_cast<T>(number);
        return true;
      };
      if (const auto* number = std::get_if<std::int64_t>(&scalar)) return put(*number);
      if (const auto* number = std::get_if<std::uint64_t>(&scalar)) return put(*number);
      return field_type(field, describe(scalar));
    }
  }

  // Containers open around the value being read: 1 inside the record.
  std::size_t depth_ = 0;
  // The known field named by the last key; null after an unknown key and once the value has been
  // taken.
  const Field* field_ = nullptr;
  // One bit for each row of kFields, by position.
  std::bitset<kFields.size()> seen_;
};

// Blank text counts as not given, so a string of spaces cannot overwrite a setting.
std::optional<std::string> trimmed_text(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  const std::string_view trimmed = lcf::trim_white_space(*text);
  if (trimmed.empty()) return std::nullopt;
  return std::string(trimmed);
}

}  // namespace

std::expected<std::optional<RuntimeLaunchExtras>, std::string> deserialize_launch_extras(std::string_view text) {
  const std::string_view trimmed = lcf::trim_white_space(text);
  // Blank input succeeds without a record, while "{}" gives a record with no field set.
  if (trimmed.empty()) return std::nullopt;
  ExtrasReader reader;
  if (!Json::sax_parse(trimmed.begin(), trimmed.end(), &reader)) return std::unexpected(std::move(reader.error));
  return std::move(reader.extras);
}

std::string serialize_launch_extras(const RuntimeLaunchExtras& extras) {
  // This object type sorts its keys, so the output is in key order, not in the order of kFields.
  Json object = Json::object();
  for (const Field& field : kFields) {
    std::visit(
        [&](auto member) {
          // Tests whether the optional holds something, so a stored 0 or false is still written.
          if (const auto& value = extras.*member) object[std::string(field.key)] = *value;
        },
        field.member);
  }
  // Invalid UTF-8 is written as the replacement character; the default handler would throw. The -1
  // keeps everything on one line.
  return object.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// An absent field leaves its setting alone, so a value set by an earlier record stays in force
// even though that record is replaced as a whole.
void apply_launch_extras(HostRuntime& runtime, RuntimeLaunchExtras extras) {
  RuntimeSettings& settings = runtime.settings();
  if (auto folder = trimmed_text(extras.rtp_path)) settings.rtp_path = std::move(folder);
  if (auto encoding = trimmed_text(extras.encoding)) settings.encoding = std::move(encoding);
  if (extras.test_play) settings.test_play = *extras.test_play;
  DisplayOptions& display = runtime.display();
  if (extras.fast_forward_speed) display.set_fast_forward_speed(*extras.fast_forward_speed);
  if (extras.show_fps) display.set_fps_display(*extras.show_fps);
  if (extras.scaling_mode) display.set_scaling_mode(*extras.scaling_mode);
  // Comes last because it moves the record away. The stored texts stay untrimmed; only the
  // settings get the trimmed ones.
  runtime.set_extras(std::move(extras));
}

}  // namespace corvalen::ios
