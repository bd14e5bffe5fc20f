// The Maniac picture commands: a picture that shows a text window
// (Maniac_ShowStringPicture), a picture's position, size or pixels into
// variables (Maniac_GetPictureInfo), variables into a picture's pixels
// (Maniac_EditPicture) and moving or swapping runs of picture ids
// (Maniac_ChangePictureId).
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "interpreter/patch/maniac/command_args.hpp"
#include "interpreter/patch/maniac_commands.hpp"
#include "lcf/arith.hpp"
#include "lcf/limits.hpp"

namespace corvalen::interpreter {
namespace maniac {
namespace {

constexpr std::int32_t kI32Min = std::numeric_limits<std::int32_t>::min();
// Parameter 0 at or above this, with bit 31 clear, brings the vertical
// magnification of parameter 23.
constexpr std::int32_t kVerticalMagnificationBits = 268435456;

bool bit(std::int32_t value, int n) { return ((static_cast<std::uint32_t>(value) >> n) & 1u) != 0; }
std::int32_t bits(std::int32_t value, int shift, std::uint32_t mask) {
  return static_cast<std::int32_t>((static_cast<std::uint32_t>(value) >> shift) & mask);
}

// The number a part names in letters: the last letter "A" to "_" is worth
// 1 to 31, each earlier letter "a" to 127 worth 1 to 31 shifted left by 5
// bits per letter after it. None when malformed.
std::optional<std::int32_t> letter_number(std::string_view letters) {
  if (letters.empty() || letters.size() > 6) return std::nullopt;
  const auto last = static_cast<unsigned char>(letters.back());
  if (last < 65 || last > 95) return std::nullopt;
  std::uint32_t value = 0;
  for (std::size_t i = 0; i + 1 < letters.size(); ++i) {
    const auto letter = static_cast<unsigned char>(letters[i]);
    if (letter < 97 || letter > 127) return std::nullopt;
    value = value << 5 | (letter - 96u);
  }
  return static_cast<std::int32_t>(value << 5 | (last - 64u));
}

struct TextPart {
  // 0 the part itself, 1 a string variable, 2 one through a variable.
  std::int32_t mode = 0;
  std::string_view text;
};

// The three parts after the first three separators (U+0001 to U+0003),
// each up to the next separator; none when the text holds fewer.
std::optional<std::array<TextPart, 3>> split_parts(std::string_view text) {
  std::array<TextPart, 3> parts{};
  std::size_t found = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size() && found <= parts.size(); ++i) {
    const bool separator = i < text.size() && text[i] >= 1 && text[i] <= 3;
    if (!separator && i < text.size()) continue;
    if (found >= 1) parts[found - 1].text = text.substr(start, i - start);
    if (!separator) break;
    if (found < parts.size()) parts[found].mode = text[i] - 1;
    ++found;
    start = i + 1;
  }
  if (found < parts.size()) return std::nullopt;
  return parts;
}

// A part's string; the window text's number is `number`, the others name
// theirs in letters. None for a malformed letter number.
std::optional<std::string> resolve_part(CommandArgs& c, const TextPart& part, std::optional<std::int32_t> number) {
  if (part.mode == 0) return std::string(part.text);
  if (!number) number = letter_number(part.text);
  if (!number) return std::nullopt;
  return c.bridge.resolve_string_operand(part.text, part.mode, *number);
}

// The effect-3 power A / B: a divisor of 0 counts as 1 and the one quotient
// past the i32 range stays at its minimum.
std::int32_t fixed_angle(std::int32_t numerator, std::int32_t divisor) {
  if (divisor == 0) divisor = 1;
  if (numerator == kI32Min && divisor == -1) return kI32Min;
  return numerator / divisor;
}

void show_string_picture(CommandArgs& c) {
  const auto id = c.packed(0, 0, 1);
  if (id < 1) return;
  const auto magnification = c.packed(0, 2, 4);
  auto vertical = magnification;
  if (c.command.parameters.size() >= 24 && c.p(10) == 0 && c.p(0) >= kVerticalMagnificationBits)
    vertical = c.operand(bits(c.p(0), 29, 3), c.p(23));
  auto power = c.p(11);
  if (c.p(10) == 3)
    power = fixed_angle(c.operand(bits(c.p(13), 24, 15), c.p(11)), c.operand(bits(c.p(13), 28, 15), c.p(21)));
  const auto width = c.packed(0, 4, 18);
  const auto height = c.packed(0, 4, 19);
  if (width < 0 || height < 0) return;
  const auto parts = split_parts(c.command.string);
  if (!parts) return;
  const auto text = resolve_part(c, (*parts)[0], c.p(22));
  const auto system_name = resolve_part(c, (*parts)[1], std::nullopt);
  const auto font_name = resolve_part(c, (*parts)[2], std::nullopt);
  if (!text || !system_name || !font_name) return;

  const auto window = c.p(13);
  const auto mode = bits(window, 8, 15);
  StringPictureRequest request{
      .text = *text,
      .system_name = *system_name,
      .font_name = *font_name,
      .width = width,
      .height = height,
      .font_size = c.packed(0, 5, 20),
      .letter_spacing = bits(c.p(14), 8, 0xFF),
      .line_spacing = bits(c.p(14), 16, 0xFF),
      .message_stretch = mode == 0 ? 2 : mode - 1,
      .draw_frame = !bit(window, 12),
      .border_margin = !bit(window, 16),
      .draw_gradient = !bit(window, 13),
      .draw_shadow = !bit(window, 14),
      .bold = bit(window, 15),
      .picture = {},
  };
  auto& picture = request.picture;
  picture.x = c.packed(0, 1, 2);
  picture.y = c.packed(0, 1, 3);
  picture.magnify_width = magnification;
  picture.magnify_height = vertical;
  picture.top_trans = picture.bottom_trans = c.packed(0, 3, 5);
  picture.red = c.p(6);
  picture.green = c.p(7);
  picture.blue = c.p(8);
  picture.saturation = c.p(9);
  picture.effect = c.p(10);
  picture.effect_power = power;
  picture.blend_mode = bits(c.p(12), 0, 15);
  picture.flip_x = bit(c.p(12), 4);
  picture.flip_y = bit(c.p(12), 5);
  picture.origin = bits(c.p(0), 24, 15);
  picture.map_layer = c.p(15);
  picture.battle_layer = c.p(16);
  picture.flags = c.p(17);
  picture.fixed_to_map = (window & 0xFF) != 0;
  picture.use_transparent_color = (c.p(14) & 0xFF) != 0;
  if (c.bridge.show_string_picture(id, std::move(request))) c.interpreter.request = requests::Yield{};
}

// The picture if it is shown and ready; a busy one makes the command run
// again next frame.
std::optional<PictureInfo> ready_picture(CommandArgs& c, std::int32_t id) {
  PictureInfo info = c.bridge.picture_info(id);
  if (!info.shown) return std::nullopt;
  if (info.busy) {
    c.interpreter.request = requests::YieldRepeat{};
    return std::nullopt;
  }
  return info;
}

void edit_picture(CommandArgs& c) {
  const auto id = c.packed(0, 0, 1);
  if (id < 1 || !ready_picture(c, id)) return;
  const CellRect rect{c.packed(0, 1, 2), c.packed(0, 2, 3), c.packed(0, 3, 4), c.packed(0, 4, 5)};
  const auto mode = c.p(7);
  c.bridge.edit_picture(id, rect, c.packed(0, 5, 6), (mode & 3) == 0, (mode & 1) != 0);
}

// Halves away from zero, limited to the i32 range; NaN 0.
std::int32_t rounded(double value) { return lcf::saturating_cast<std::int32_t>(std::round(value)); }

std::array<std::int32_t, 4> picture_geometry(const PictureInfo& info, std::int32_t kind, std::int32_t reference) {
  double x = 0;
  double y = 0;
  double width = info.frame_width;
  double height = info.frame_height;
  if (kind == 0 || kind == 1) {
    x = info.x;
    y = info.y;
  }
  if (kind == 1) {
    width = width * info.zoom_width / 100.0;
    height = height * info.zoom_height / 100.0;
  }
  if (kind == 2) {
    x = info.target_x;
    y = info.target_y;
    width = width * info.target_zoom_width / 100.0;
    height = height * info.target_zoom_height / 100.0;
  }
  std::array<std::int32_t, 4> values = {rounded(x), rounded(y), rounded(width), rounded(height)};
  if (reference == 1 || reference == 2) {
    const auto left = std::int64_t{values[0]} - values[2] / 2;
    const auto top = std::int64_t{values[1]} - values[3] / 2;
    values[0] = lcf::saturating_cast<std::int32_t>(left);
    values[1] = lcf::saturating_cast<std::int32_t>(top);
    if (reference == 2) {
      values[2] = lcf::saturating_cast<std::int32_t>(left + values[2]);
      values[3] = lcf::saturating_cast<std::int32_t>(top + values[3]);
    }
  }
  return values;
}

void get_picture_info(CommandArgs& c) {
  const auto id = c.packed(0, 0, 3);
  if (id < 1) return;
  const auto kind = c.p(1);
  const PictureInfo info = c.bridge.picture_info(id);
  const std::array<std::int32_t, 4> targets = {c.p(4), c.p(5), c.p(6), c.p(7)};
  if (!info.shown) {
    if (kind == 3) return;
    for (const auto variable : targets) {
      c.bridge.set_variable(variable, 0);
      c.bridge.notify_variable_changed(static_cast<std::uint32_t>(variable));
    }
    return;
  }
  if (info.busy) {
    c.interpreter.request = requests::YieldRepeat{};
    return;
  }
  if (kind == 3) {
    const CellRect rect{c.packed(0, 1, 4), c.packed(0, 2, 5), c.packed(0, 3, 6), c.packed(0, 4, 7)};
    if (c.bridge.store_picture_info(id, rect, c.packed(0, 5, 8), bit(c.p(2), 0), bit(c.p(2), 1)))
      c.bridge.set_map_refresh_needed(true);
    return;
  }
  const auto values = picture_geometry(info, kind, c.p(2));
  for (std::size_t i = 0; i < targets.size(); ++i) c.bridge.set_variable(targets[i], values[i]);
  for (const auto variable : targets) c.bridge.notify_variable_changed(static_cast<std::uint32_t>(variable));
}

void change_picture_id(CommandArgs& c) {
  const auto operation = c.p(0);
  const std::int64_t source = c.packed(1, 0, 2);
  const std::int64_t count = c.packed(1, 1, 3);
  std::int64_t target = c.packed(1, 2, 4);
  if (operation < 0 || operation > 2 || count < 1) return;
  if (operation == 2) target += source;
  // Only pairs of two picture ids are done: the others name nothing.
  const auto from = landing_offsets(source, count, limits::kMaxPictureId);
  const auto to = landing_offsets(target, count, limits::kMaxPictureId);
  const auto begin = std::max(from.begin, to.begin);
  const auto end = std::min(from.end, to.end);
  if (end <= begin) return;
  c.interpreter.charge_range_work(end - begin);
  const auto pair = [&](std::int64_t k) {
    const auto a = static_cast<std::int32_t>(source + k);
    const auto b = static_cast<std::int32_t>(target + k);
    if (operation == 1) {
      c.bridge.swap_pictures(a, b);
    } else {
      c.bridge.change_picture_id(a, b);
    }
  };
  // A move to higher ids goes from the last pair down, so no picture is
  // moved onto one that has still to move.
  if (source < target) {
    for (auto k = end - 1; k >= begin; --k) pair(k);
  } else {
    for (auto k = begin; k < end; ++k) pair(k);
  }
}

}  // namespace
}  // namespace maniac

namespace patch {

bool cmd_maniac_show_string_picture(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                                    BattleBridge&) {
  maniac::CommandArgs c{interpreter, command, bridge};
  if (c.maniac_on()) maniac::show_string_picture(c);
  return true;
}

bool cmd_maniac_get_picture_info(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                                 BattleBridge&) {
  maniac::CommandArgs c{interpreter, command, bridge};
  if (c.maniac_on()) maniac::get_picture_info(c);
  return true;
}

bool cmd_maniac_change_picture_id(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                                  BattleBridge&) {
  maniac::CommandArgs c{interpreter, command, bridge};
  if (c.maniac_on()) maniac::change_picture_id(c);
  return true;
}

bool cmd_maniac_edit_picture(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                             BattleBridge&) {
  maniac::CommandArgs c{interpreter, command, bridge};
  if (c.maniac_on()) maniac::edit_picture(c);
  return true;
}

}  // namespace patch
}  // namespace corvalen::interpreter
