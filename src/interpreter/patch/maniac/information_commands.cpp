/*
 * Three commands read game state through the bridge and store it as variables, string variables or
 * PNG files. Each handler at the end wraps its arguments in CommandArgs, does nothing further
 * unless the patch is on, and passes them to a worker that switches on a kind parameter. Runs of
 * numbers go through write_run, which drops ids outside the variable range, while rectangles are
 * cut to the map or screen by clip before a cell is read. A picture that is still busy makes the
 * command ask to be repeated instead of finishing.
 */
#include "interpreter/patch/maniac/information_commands.hpp"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "gfx/bitmap/bitmap.hpp"
#include "gfx/bitmap/pixel.hpp"
#include "gfx/image/png.hpp"
#include "interpreter/patch/maniac/command_args.hpp"
#include "interpreter/patch/maniac_commands.hpp"
#include "lcf/arith.hpp"
#include "lcf/database/database.hpp"
#include "lcf/limits.hpp"
#include "lcf/map/music.hpp"
#include "lcf/text/unicode.hpp"
#include "vfs/discovery/game_fs.hpp"

namespace corvalen::interpreter {
namespace maniac {
namespace {

// The character id that sprite() compares before resolving, since the player can be answered with
// an empty graphic.
constexpr std::int32_t kPlayerId = 10001;

// Writes values[k] (k of [0, count)) to variables first + k, walking only
// the ids that land.
template <typename ValueAt>
void write_run(CommandArgs& c, std::int32_t first, std::int64_t count, ValueAt value_at) {
  // With first = -2 and count = 5 the ids are -2 to 2, so just the offsets 3 and 4 land and
  // variables 1 and 2 get values[3] and values[4]. Values keep their position in the run and do
  // not slide down to fill the gap.
  const auto landing = landing_offsets(first, count, limits::kMaxVariableId);
  // The charge is for the variables that will be written, not for `count`, which may be far larger
  // than the id range.
  c.interpreter.charge_range_work(landing.size());
  for (auto k = landing.begin; k < landing.end; ++k)
    c.bridge.set_variable(static_cast<std::int32_t>(first + k), value_at(k));
}

// The rectangle of op(0..3) of the mode word p0, from parameters 3 to 6.
CellRect rectangle(CommandArgs& c) {
  return {c.packed(0, 0, 3), c.packed(0, 1, 4), c.packed(0, 2, 5), c.packed(0, 3, 6)};
}

// The part of `rect` within (0, 0, width, height), empty when none.
struct Clip {
  // Right and bottom are exclusive. The fields have 64 bits because x + width of two large 32-bit
  // numbers would overflow.
  std::int64_t left = 0, top = 0, right = 0, bottom = 0;
  bool empty() const { return right <= left || bottom <= top; }
  bool contains(std::int64_t x, std::int64_t y) const { return x >= left && x < right && y >= top && y < bottom; }
};
// With x = -2 and width = 5 on a map 20 wide, left is 0 and right is 3. A rectangle wholly outside
// gives right <= left or bottom <= top, which empty() reports, so the differences may be negative
// until that is checked.
Clip clip(const CellRect& rect, std::int64_t width, std::int64_t height) {
  return {std::max<std::int64_t>(rect.x, 0), std::max<std::int64_t>(rect.y, 0),
          std::min<std::int64_t>(std::int64_t{rect.x} + rect.width, width),
          std::min<std::int64_t>(std::int64_t{rect.y} + rect.height, height)};
}

// Position k of the rectangle, row by row.
struct Cell {
  std::int64_t x = 0;
  std::int64_t y = 0;
};
// With x = 3, y = 5 and width = 4, position 6 is cell (5, 6). The width must not be 0, so callers
// reject rectangles below 1 by 1 first.
Cell cell_of(const CellRect& rect, std::int64_t k) { return {rect.x + k % rect.width, rect.y + k / rect.width}; }

// Kind 1: the tile ids of a rectangle; false when it is empty.
bool tile_ids(CommandArgs& c) {
  const CellRect rect = rectangle(c);
  // Returning false here is the one way game_info() skips the map refresh; it also keeps cell_of()
  // from dividing by 0.
  if (rect.width < 1 || rect.height < 1) return false;
  const Clip on_map = clip(rect, c.bridge.map_width(), c.bridge.map_height());
  std::vector<std::int16_t> tiles;
  // The bridge is asked for the clipped part alone, whose edges lie within the map size and so fit
  // the 32-bit casts. When nothing overlaps, `tiles` stays empty and the run below stores zeros.
  if (!on_map.empty()) {
    tiles = c.bridge.tiles_at(CellRect{static_cast<std::int32_t>(on_map.left), static_cast<std::int32_t>(on_map.top),
                                       static_cast<std::int32_t>(on_map.right - on_map.left),
                                       static_cast<std::int32_t>(on_map.bottom - on_map.top)},
                              c.p(2));
  }
  const auto clip_width = on_map.right - on_map.left;
  // The run is numbered by the full rectangle, so a cell keeps its variable p(7) + k even when its
  // neighbours are off the map.
  write_run(c, c.p(7), std::int64_t{rect.width} * rect.height, [&](std::int64_t k) -> std::int32_t {
    const Cell at = cell_of(rect, k);
    if (!on_map.contains(at.x, at.y)) return 0;
    // `tiles` has the clip's row length, not the rectangle's. For x = -1, y = 0, width 3 and
    // height 2, position 4 is cell (0, 1); the clip is 2 wide, so its index is 1 * 2 + 0 = 2.
    const auto index = static_cast<std::size_t>((at.y - on_map.top) * clip_width + (at.x - on_map.left));
    // A result shorter than the clip reads as 0 instead of past its end.
    return index < tiles.size() ? tiles[index] : 0;
  });
  return true;
}

// Kind 3: the colours of a screen rectangle.
void screen_pixels(CommandArgs& c) {
  const CellRect rect = rectangle(c);
  if (rect.width < 1 || rect.height < 1) return;
  const gfx::Bitmap screen = c.bridge.screen_snapshot();
  const Clip on_screen = clip(rect, screen.width(), screen.height());
  // A rectangle wholly off the screen leaves the variables as they were, unlike tile_ids(), which
  // stores zeros. One that is partly off stores 0 for the cells outside.
  if (on_screen.empty()) return;
  const bool omit_alpha = (c.p(2) & 1) != 0;
  const auto pixels = screen.pixels();
  write_run(c, c.p(7), std::int64_t{rect.width} * rect.height, [&](std::int64_t k) -> std::int32_t {
    const Cell at = cell_of(rect, k);
    if (!on_screen.contains(at.x, at.y)) return 0;
    // The snapshot holds whole screen rows, so the index uses the screen's width and needs no
    // shift by the clip's corner.
    const gfx::Pixel pixel = pixels[static_cast<std::size_t>(at.y * screen.width() + at.x)];
    const std::uint32_t alpha = omit_alpha ? 0 : gfx::alpha(pixel);
    // Alpha 255, red 16, green 32 and blue 48 pack to 0xFF102030, which is -15720400 as a signed
    // value; with alpha omitted the same pixel gives 1056816.
    return static_cast<std::int32_t>(alpha << 24 | gfx::red(pixel) << 16 | gfx::green(pixel) << 8 | gfx::blue(pixel));
  });
}

// Kind 4: the frame n places below the top of the interpreter's stack.
void frame_info(CommandArgs& c) {
  const auto first = c.p(2);
  // A negative or too deep n leaves these zeros in place, and they are still written, so old
  // values do not remain.
  std::int32_t values[5] = {};
  const auto n = c.packed(0, 2, 4);
  const auto& stack = c.interpreter.stack;
  if (n >= 0 && static_cast<std::size_t>(n) < stack.size()) {
    // n = 0 is the top frame, the last element of the stack.
    const ExecutionFrame& frame = stack[stack.size() - 1 - static_cast<std::size_t>(n)];
    // One number holds both facts: the low four bits are the trigger and the rest is the frame
    // kind, so 0x25 splits into kind 2 and trigger 5.
    const auto kind = static_cast<FrameKind>(frame.maniac_event_info >> 4);
    const auto trigger = frame.maniac_event_info & 15;
    values[0] = kind == FrameKind::MapEvent || kind == FrameKind::TroopPage ? 1 : kind == FrameKind::CommonEvent ? 2 : 0;
    values[1] = frame.maniac_event_id;
    values[2] = frame.maniac_event_page_id;
    // The four bits can hold up to 15, but triggers from 8 up are reported as 0.
    values[3] = trigger < 8 ? trigger : 0;
    values[4] = frame.current_command + 1;
  }
  write_run(c, first, 5, [&](std::int64_t k) { return values[k]; });
}

// No graphic leaves both targets untouched, whereas a present but default one overwrites them.
void store_graphic(CommandArgs& c, const std::optional<GraphicRef>& graphic) {
  if (!graphic) return;
  c.bridge.set_string_var(c.p(2), graphic->name);
  c.bridge.set_variable(c.p(3), graphic->index);
}

// Kind 7: a character's or an actor's sprite.
std::optional<GraphicRef> sprite(CommandArgs& c) {
  const auto id = c.packed(0, 0, 5);
  if (c.p(4) != 1) return c.bridge.actor_sprite_name(id);
  // A default GraphicRef is returned here instead of nullopt, so store_graphic() still writes the
  // name and index.
  if (id == kPlayerId && c.p(6) == 1) return GraphicRef{};
  // The id is resolved against the running event first; one that names no character stores
  // nothing.
  const auto character = c.interpreter.resolve_this_event(c.bridge, id);
  if (!character) return std::nullopt;
  return c.bridge.character_sprite_name(static_cast<std::uint32_t>(*character));
}

// Each id is checked by itself: with first = 0, `a` is dropped and `b` still goes to variable 1.
void write_pair(CommandArgs& c, std::int32_t first, std::int32_t a, std::int32_t b) {
  const std::int32_t values[2] = {a, b};
  write_run(c, first, 2, [&](std::int64_t k) { return values[k]; });
}

// The game information of kind p1; false when nothing may refresh the map.
bool game_info(CommandArgs& c) {
  auto& bridge = c.bridge;
  switch (c.p(1)) {
    case 0: write_pair(c, c.p(2), bridge.map_width(), bridge.map_height()); break;
    case 1: return tile_ids(c);
    case 2: write_pair(c, c.p(2), bridge.screen_width(), bridge.screen_height()); break;
    case 3: screen_pixels(c); break;
    case 4: frame_info(c); break;
    case 5: bridge.set_variable(c.p(2), bridge.tileset_id()); break;
    case 6:
      // The explicit optional gives both branches one type. The face from the bridge is thus
      // always stored, while an actor without a face name stores nothing.
      store_graphic(c, c.p(4) == 1 ? std::optional<GraphicRef>(bridge.face_graphic())
                                   : bridge.actor_face_name(c.packed(0, 0, 5)));
      break;
    case 7: store_graphic(c, sprite(c)); break;
    // The shift divides by 16 and rounds down, so 40 becomes 2 and -8 becomes -1.
    case 8: write_pair(c, c.p(2), bridge.map_pan_x() >> 4, bridge.map_pan_y() >> 4); break;
    case 9: {
      const Point shake = bridge.shake_offset();
      write_pair(c, c.p(2), shake.x, shake.y);
      break;
    }
    case 10: {
      const lcf::Music music = bridge.current_bgm();
      bridge.set_string_var(c.p(2), music.name);
      const std::int32_t values[4] = {music.fadein, music.volume, music.tempo, music.balance};
      write_run(c, c.p(3), 4, [&](std::int64_t k) { return values[k]; });
      break;
    }
    // An unknown kind writes nothing but still returns true, so the map refresh is requested.
    default: break;
  }
  return true;
}

// How many battlers of `ids` count for p1 (0 with information, 1 alive,
// 2 able to act).
template <typename Info>
std::int32_t count_battlers(std::int32_t what, std::int64_t count, Info info_of) {
  // An unknown `what` counts nobody, and battle_info() still stores that 0.
  if (what < 0 || what > 2) return 0;
  std::int32_t counted = 0;
  for (std::int64_t i = 0; i < count; ++i) {
    const std::optional<ActorBattleInfo> info = info_of(i);
    // Battlers without a record are left out even for `what` 0. Of three battlers, one dead and
    // one without a record, `what` 0 counts 2 and `what` 1 counts 1.
    if (!info) continue;
    if (what == 0 || (what == 1 && !info->dead) || (what == 2 && info->can_act)) ++counted;
  }
  return counted;
}

void battle_info(CommandArgs& c) {
  auto& bridge = c.bridge;
  const auto what = c.p(1);
  const auto id = c.operand(c.p(2), c.p(3));
  const auto base = c.p(4);
  // Without a record the target variables keep their values.
  const auto store = [&](const std::optional<ActorBattleInfo>& info) {
    if (info) store_battle_info_variables(what, base, bridge, *info);
  };
  switch (c.p(0)) {
    case 0:
      if (id >= 1) store(bridge.actor_battle_info(id));
      break;
    case 1: {
      const auto party = bridge.party_member_ids();
      // Here id is a 0-based position in the party, which is turned into an actor id, while case 0
      // takes the actor id itself, counted from 1.
      if (id >= 0 && static_cast<std::size_t>(id) < party.size())
        store(bridge.actor_battle_info(party[static_cast<std::size_t>(id)]));
      break;
    }
    case 2: {
      const auto party = bridge.party_member_ids();
      bridge.set_variable(base, count_battlers(what, std::ssize(party), [&](std::int64_t i) {
                            return bridge.actor_battle_info(party[static_cast<std::size_t>(i)]);
                          }));
      break;
    }
    case 3:
      if (id >= 0) store(bridge.enemy_battle_info(id));
      break;
    case 4:
      bridge.set_variable(base, count_battlers(what, bridge.troop_size(), [&](std::int64_t i) {
                            return bridge.enemy_battle_info(static_cast<std::int32_t>(i));
                          }));
      break;
    default: break;
  }
}

// The name with ".png" unless it already ends in it (any letter case).
std::string png_name(std::string name) {
  constexpr std::string_view kExtension = ".png";
  // The length test must come first, as the subtraction would wrap for a shorter name. "Shot.PNG"
  // stays as it is and "shot" becomes "shot.png".
  const bool has = name.size() >= kExtension.size() &&
                   lcf::ascii_lower(std::string_view(name).substr(name.size() - kExtension.size())) == kExtension;
  if (!has) name += kExtension;
  return name;
}

void write_picture(CommandArgs& c) {
  auto& bridge = c.bridge;
  const auto name = png_name(bridge.resolve_string_operand(c.command.string, Interpreter::packed_mode(c.p(0), 1), c.p(3)));
  // This bit is handed on for a picture; the screen branch does not use it.
  const bool unused_flag = (c.p(4) & 1) != 0;
  const bool without_alpha = (c.p(4) & 2) != 0;
  if (c.p(1) == 0) {
    const gfx::Bitmap screen = bridge.screen_snapshot();
    const auto png = gfx::encode_png(screen.width(), screen.height(), screen.pixels(), !without_alpha);
    if (!png) return;
    const auto written = bridge.filesystem().write_save_file(name, vfs::SaveFilePurpose::EventCommand, *png);
    // A failed write is logged and the command still counts as done.
    if (!written) bridge.log_warn(fmt::format("file {} not written: {}", name, written.error().format_message()));
    return;
  }
  if (c.p(1) != 1) return;
  const auto id = c.packed(0, 0, 2);
  if (id < 1) return;
  const PictureInfo info = bridge.picture_info(id);
  // Nothing has been written yet at this point, so running the whole command again is harmless to
  // its result.
  if (info.busy) {
    c.interpreter.request = requests::YieldRepeat{};
    return;
  }
  if (info.shown) bridge.write_picture_to_file(id, name, unused_flag, without_alpha);
}

}  // namespace

void store_battle_info_variables(std::int32_t what, std::int32_t base, RuntimeBridge& bridge,
                                 const ActorBattleInfo& record) {
  // The same landing rule as write_run(), but there is no interpreter to charge here.
  const auto write = [&](std::int64_t count, auto value_at) {
    const auto landing = landing_offsets(base, count, limits::kMaxVariableId);
    for (auto k = landing.begin; k < landing.end; ++k)
      bridge.set_variable(static_cast<std::int32_t>(base + k), value_at(k));
  };
  const lcf::Database& database = bridge.database();
  switch (what) {
    case 0: {
      const std::int32_t values[4] = {record.attack_modifier, record.defense_modifier, record.spirit_modifier,
                                      record.agility_modifier};
      write(4, [&](std::int64_t k) { return values[k]; });
      break;
    }
    case 1: {
      const auto count = static_cast<std::int64_t>(database.states.size());
      // The count goes to `base` and state number k to base + k. With three states in the
      // database, four variables are written.
      write(count + 1, [&](std::int64_t k) -> std::int32_t {
        if (k == 0) return static_cast<std::int32_t>(count);
        const auto at = static_cast<std::size_t>(k - 1);
        return at < record.states.size() ? record.states[at] : 0;
      });
      break;
    }
    case 2: {
      const auto count = static_cast<std::int64_t>(database.attributes.size());
      write(count + 1, [&](std::int64_t k) -> std::int32_t {
        if (k == 0) return static_cast<std::int32_t>(count);
        const auto at = static_cast<std::size_t>(k - 1);
        // A shift of -1 is stored as 0 and no shift as 1, so an attribute the record lacks reads
        // as unshifted. The saturating addition keeps the largest shift from wrapping.
        return at < record.attribute_shifts.size() ? lcf::saturating_add(record.attribute_shifts[at], 1) : 1;
      });
      break;
    }
    case 3: {
      // The flags become 0 or 1, and `hidden` is inverted so that 1 means shown.
      const std::int32_t values[6] = {record.x, record.y, record.can_act, record.defending, record.first_battle_flag,
                                      !record.hidden};
      write(6, [&](std::int64_t k) { return values[k]; });
      break;
    }
    default: break;
  }
}

}  // namespace maniac

namespace patch {

bool cmd_maniac_get_game_info(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                              BattleBridge&) {
  maniac::CommandArgs c{interpreter, command, bridge};
  if (!c.maniac_on()) return true;
  // The refresh is requested after the variables are written, and is skipped just for an empty
  // tile rectangle.
  if (maniac::game_info(c)) bridge.set_map_refresh_needed(true);
  return true;
}

bool cmd_maniac_get_battle_info(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                                BattleBridge&) {
  maniac::CommandArgs c{interpreter, command, bridge};
  if (c.maniac_on()) maniac::battle_info(c);
  return true;
}

bool cmd_maniac_write_picture(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                              BattleBridge&) {
  maniac::CommandArgs c{interpreter, command, bridge};
  if (c.maniac_on()) maniac::write_picture(c);
  return true;
}

}  // namespace patch
}  // namespace corvalen::interpreter
