// ShowPicture, MovePicture and ErasePicture. Besides the two engines' own
// layouts they read the English 2003 release's extended layout, Maniac's
// operand modes and looks, and picture pointers: ids, magnifications,
// transparencies and durations above 10000 that name a variable.
#include <algorithm>

#include "interpreter/bridge/runtime_bridge.hpp"
#include "interpreter/commands/durations.hpp"
#include "interpreter/commands/screen/pic_pointer.hpp"
#include "interpreter/commands/screen/screen_commands.hpp"
#include "interpreter/core/interpreter.hpp"
#include "lcf/arith.hpp"
#include "lcf/limits.hpp"
#include "lcf/map/event_command.hpp"

namespace corvalen::interpreter {

namespace {

// Ids and values above this name the variable id - 10000.
constexpr std::int32_t kPointerBase = 10000;
// Ids above this take their id from variable id - 50000 and the number at
// the end of their name from variable id - 49999.
constexpr std::int32_t kNamedPointerBase = 50000;
constexpr std::int32_t kPointerNameDigits = 4;

constexpr std::int32_t kMaxMagnify = 2000;
constexpr std::int32_t kMaxTransparency = 100;
constexpr std::int32_t kMaxDuration = 10000;
constexpr std::int32_t kFixedAngleEffect = 3;
constexpr std::int32_t kAnimatedSheet = 2;

constexpr std::size_t kShowBottomParameters = 15;
constexpr std::size_t kShowExtendedParameters = 17;
constexpr std::size_t kShowManiacName = 31;
constexpr std::size_t kShowManiacHeight = 32;
constexpr std::size_t kMoveBottomParameters = 17;
constexpr std::size_t kMoveExtendedParameters = 18;
constexpr std::size_t kEraseRangeEnd = 3;

// Picture commands wait for an open message, except in the English
// releases and with the PicUnlock patch.
bool held_by_message(const Interpreter& interpreter, RuntimeBridge& bridge) {
  return !bridge.is_english() && !interpreter.feature_enabled(bridge, PatchFeature::UnlockPics) &&
         bridge.is_message_active();
}

bool valid_picture_id(std::int32_t id) { return id >= 1 && id <= limits::kMaxPictureId; }

std::int32_t pointed_value(RuntimeBridge& bridge, std::int32_t value) {
  return value > kPointerBase ? bridge.variable(value - kPointerBase) : value;
}

// The id a pointer names when its variable holds one above 0; else the id.
std::int32_t pointed_id(RuntimeBridge& bridge, std::int32_t id) {
  if (id <= kPointerBase) return id;
  const auto pointed = bridge.variable(id - (id > kNamedPointerBase ? kNamedPointerBase : kPointerBase));
  return pointed > 0 ? pointed : id;
}

// Effect 3's fixed angle; a divisor of 0 counts as 1.
std::int32_t fixed_angle(std::int32_t dividend, std::int32_t divisor) {
  return lcf::saturating_div(dividend, divisor == 0 ? 1 : divisor);
}

// What the two commands read alike.
struct PictureCommand {
  Interpreter& interpreter;
  const lcf::EventCommandView& command;
  RuntimeBridge& bridge;
  bool maniac = false;

  std::int32_t p(std::size_t i) const { return parameter_at(command, i); }
  std::size_t count() const { return command.parameters.size(); }
  std::int32_t operand(std::int32_t mode, std::int32_t value) const {
    return interpreter.read_operand(bridge, mode, value);
  }
  std::int32_t packed(std::int32_t modes, std::int32_t field, std::int32_t value) const {
    return interpreter.read_packed_operand(bridge, modes, field, value);
  }

  // x and y by the position mode p1, only its low byte under Maniac.
  template <class Params>
  void read_position(Params& params) const {
    const auto mode = maniac ? p(1) & 0xFF : p(1);
    params.x = operand(mode, p(2));
    params.y = operand(mode, p(3));
  }
  // The base layout both share: magnification p5, top transparency p6,
  // tone p8..p11, effect p12 and its power p13.
  template <class Params>
  void read_look(Params& params) const {
    params.magnify_width = params.magnify_height = p(5);
    params.top_trans = p(6);
    params.red = p(8);
    params.green = p(9);
    params.blue = p(10);
    params.saturation = p(11);
    params.effect = p(12);
    params.effect_power = p(13);
  }
  // One operand mode, field 3 of `modes`, for the four tone values.
  template <class Params>
  void read_packed_tone(Params& params, std::int32_t modes) const {
    params.red = packed(modes, 3, params.red);
    params.green = packed(modes, 3, params.green);
    params.blue = packed(modes, 3, params.blue);
    params.saturation = packed(modes, 3, params.saturation);
  }
  // Maniac's looks: blend mode and flips from the flag word, the origin
  // from p1's upper bytes, and effect 3's angle from two operands.
  template <class Params>
  void read_maniac_look(Params& params, std::int32_t flags, std::int32_t angle_modes, std::size_t divisor_at) const {
    params.blend_mode = (flags >> 8) & 3;
    params.flip_x = ((flags >> 12) & 1) != 0;
    params.flip_y = ((flags >> 13) & 1) != 0;
    params.origin = p(1) >> 8;
    if (params.effect == kFixedAngleEffect) {
      params.effect_power =
          fixed_angle(operand(angle_modes & 15, p(13)), operand((angle_modes >> 4) & 15, p(divisor_at)));
    }
  }
  // The extended layout's magnification: modes in p20, and under Maniac a
  // height of its own when the command holds `height_needs` parameters.
  template <class Params>
  void read_extended_magnify(Params& params, std::size_t height_at, std::size_t height_needs) const {
    params.magnify_width = params.magnify_height = operand(p(20) & 15, p(5));
    if (maniac && count() >= height_needs && p(20) > 15) {
      params.magnify_height = operand((p(20) >> 5) & 15, p(height_at));
    }
  }
  // Magnifications and transparencies above 10000 name a variable; the
  // width's variable gives both magnifications.
  template <class Params>
  void follow_value_pointers(Params& params) const {
    if (params.magnify_width > kPointerBase) {
      params.magnify_width = params.magnify_height = bridge.variable(params.magnify_width - kPointerBase);
    }
    params.top_trans = pointed_value(bridge, params.top_trans);
    params.bottom_trans = pointed_value(bridge, params.bottom_trans);
  }
};

template <class Params>
void clamp_look(Params& params) {
  params.magnify_width = std::clamp(params.magnify_width, 0, kMaxMagnify);
  params.magnify_height = std::clamp(params.magnify_height, 0, kMaxMagnify);
  params.top_trans = std::clamp(params.top_trans, 0, kMaxTransparency);
  params.bottom_trans = std::clamp(params.bottom_trans, 0, kMaxTransparency);
}

// ShowPicture's extended layout (p15 to p31); the id it reads.
std::int32_t read_extended_show(const PictureCommand& c, runtime::ShowPictureParams& params) {
  const auto modes = c.p(17);
  const auto id = c.maniac ? c.packed(modes, 0, c.p(0)) : c.operand(modes, c.p(0));
  if (c.maniac && c.count() >= kShowManiacName) {
    params.name = c.bridge.resolve_string_operand(c.command.string, (modes >> 8) & 15, c.p(30));
  }
  if (c.p(19) != 0) params.name = format_pointer_picture_name(params.name, c.bridge.variable(c.p(19)), c.p(18));
  if (c.maniac) c.read_packed_tone(params, modes);
  c.read_extended_magnify(params, 31, kShowManiacHeight);
  params.top_trans = c.operand(c.p(21), c.p(6));
  if (c.p(22) > 0) {
    params.spritesheet_cols = c.p(22);
    params.spritesheet_rows = c.p(23);
    if (c.p(24) == kAnimatedSheet) {
      params.spritesheet_speed = c.p(25);
      params.spritesheet_play_once = c.p(26) != 0;
    } else {
      params.spritesheet_frame = lcf::wrapping_sub(c.operand(c.p(24), c.p(25)), 1);
    }
  }
  params.map_layer = c.p(27);
  params.battle_layer = c.p(28);
  params.flags = c.p(29);
  if (c.maniac) c.read_maniac_look(params, c.p(14), c.p(16), 15);
  return id;
}

// MovePicture's extended layout (p16 to p21); the id it reads.
std::int32_t read_extended_move(const PictureCommand& c, runtime::MovePictureParams& params) {
  const auto modes = c.p(17);
  const auto id = c.operand(c.maniac ? modes & 0xFF : modes, c.p(0));
  // Field 3 lies above the id's byte.
  if (c.maniac && modes >= 4096) c.read_packed_tone(params, modes);
  c.read_extended_magnify(params, 18, kMoveExtendedParameters);
  params.top_trans = params.bottom_trans = c.operand(c.p(21), c.p(6));
  if (c.maniac) {
    params.duration = c.packed(modes, 2, c.p(14));
    c.read_maniac_look(params, c.p(16), c.p(4), 7);
  }
  return id;
}

// The frames MovePicture waits: 6 a tenth, -n for n frames, 1 for 0.
std::int32_t move_wait_frames(std::int32_t duration) {
  if (duration < 0) return -duration;
  return wait_frames_of_tenths(duration);
}

void erase_one(RuntimeBridge& bridge, std::int32_t id) {
  if (valid_picture_id(id)) bridge.erase_picture(id);
}

// Upward from first to last inclusive, clipped to the ids a picture can
// have: a range to 2^31 erases what may exist and ends.
void erase_range(Interpreter& interpreter, RuntimeBridge& bridge, std::int32_t first, std::int32_t last) {
  interpreter.charge_range_work(ids_in_range(first, last, limits::kMaxPictureId));
  const auto end = std::min(last, limits::kMaxPictureId);
  for (auto id = std::max(first, 1); id <= end; ++id) bridge.erase_picture(id);
}

}  // namespace

CORVALEN_COMMAND_HANDLER(cmd_show_picture) {
  (void)battle;
  if (held_by_message(interpreter, bridge)) return false;
  const PictureCommand c{interpreter, command, bridge, interpreter.feature_enabled(bridge, PatchFeature::Maniac)};

  runtime::ShowPictureParams params;
  params.name = command.string;
  c.read_position(params);
  c.read_look(params);
  params.fixed_to_map = c.p(4) > 0;
  params.use_transparent_color = c.p(7) > 0;
  if (c.count() >= kShowBottomParameters) {
    params.bottom_trans = c.maniac ? c.p(14) & 0xFF : c.p(14);
  } else {
    params.bottom_trans = bridge.is_rpg2k3() && !bridge.is_rpg2k3_english() ? params.top_trans : 0;
  }
  auto id = c.p(0);
  if (c.count() >= kShowExtendedParameters && (bridge.has_rpg2k3e_commands() || c.maniac)) {
    id = read_extended_show(c, params);
  }

  if (id > kNamedPointerBase) {
    const auto number = bridge.variable(id - kNamedPointerBase + 1);
    if (number >= 0) params.name = format_pointer_picture_name(params.name, number, kPointerNameDigits);
  }
  id = pointed_id(bridge, id);
  c.follow_value_pointers(params);
  if (!valid_picture_id(id)) return true;

  clamp_look(params);
  if (bridge.show_picture(id, std::move(params))) interpreter.request = requests::Yield{};
  return true;
}

CORVALEN_COMMAND_HANDLER(cmd_move_picture) {
  (void)battle;
  if (held_by_message(interpreter, bridge)) return false;
  const PictureCommand c{interpreter, command, bridge, interpreter.feature_enabled(bridge, PatchFeature::Maniac)};

  runtime::MovePictureParams params;
  c.read_position(params);
  c.read_look(params);
  params.duration = c.p(14);
  const bool waits = c.maniac ? (c.p(15) & 1) != 0 : c.p(15) != 0;
  auto id = c.p(0);
  if (!bridge.is_rpg2k() && !bridge.is_rpg2k3_english() && !c.maniac) {
    // The 2003 releases before the English one keep a bottom transparency.
    params.bottom_trans = c.count() >= kMoveBottomParameters ? c.p(16) : params.top_trans;
  } else if (c.count() >= kMoveExtendedParameters && (bridge.has_rpg2k3e_commands() || c.maniac)) {
    id = read_extended_move(c, params);
  } else {
    params.bottom_trans = params.top_trans;
    if (c.count() == kMoveBottomParameters && c.maniac) c.read_maniac_look(params, c.p(16), c.p(4), 7);
  }

  id = pointed_id(bridge, id);
  c.follow_value_pointers(params);
  params.duration = std::clamp(pointed_value(bridge, params.duration), c.maniac ? -kMaxDuration : 0, kMaxDuration);
  if (valid_picture_id(id)) {
    clamp_look(params);
    if (bridge.move_picture(id, params)) interpreter.request = requests::Yield{};
  }
  if (waits) interpreter.wait_time = move_wait_frames(params.duration);
  return true;
}

CORVALEN_COMMAND_HANDLER(cmd_erase_picture) {
  (void)battle;
  if (held_by_message(interpreter, bridge)) return false;
  const bool maniac = interpreter.feature_enabled(bridge, PatchFeature::Maniac);
  const auto p = [&](std::size_t i) { return parameter_at(command, i); };
  if (command.parameters.size() == 1 || !bridge.has_rpg2k3e_commands()) {
    erase_one(bridge, pointed_id(bridge, p(0)));
    return true;
  }
  switch (p(1)) {
    case 0: erase_one(bridge, p(0)); break;
    case 1: erase_one(bridge, bridge.variable(p(0))); break;
    case 2: erase_range(interpreter, bridge, p(0), p(2)); break;
    case 3:
      if (maniac) {
        const auto last = command.parameters.size() >= kEraseRangeEnd ? bridge.variable(p(2)) : 0;
        erase_range(interpreter, bridge, bridge.variable(p(0)), last);
      }
      break;
    case 4:
      if (maniac) erase_one(bridge, bridge.variable_indirect(p(0)));
      break;
    case 5:
      if (maniac) bridge.erase_all_pictures();
      break;
    default: break;
  }
  return true;
}

}  // namespace corvalen::interpreter
