/*
 * Draws an actor's parameters, with or without a preview, and the five equipment slots. Both
 * windows look their actor up by id on each refresh and start from cleared contents, so they must
 * be refreshed after the actor, the preview or the equipment changes. The status window first
 * measures terms and numbers to place its columns, then draws labels and values, then lays the
 * arrows and preview values over the same rows. The slot window also records the item ids it
 * found, and `selected_item` answers from that record rather than from the actor.
 */
#include "scenes/windows/equip.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "gfx/text/text_token.hpp"
#include "lcf/database/database.hpp"
#include "runtime/actors/game_actor.hpp"
#include "runtime/battler_records/find_record.hpp"
#include "scenes/windows/actor_texts.hpp"

namespace corvalen::scenes {
namespace {

constexpr std::int32_t kBetterColour = 2;
constexpr std::int32_t kWorseColour = 3;

// The usual places of the columns, which short terms keep.
constexpr std::int32_t kValueRight = 68;
constexpr std::int32_t kPreviewRight = 108;
// Between a label and its value, and on each side of the arrow.
constexpr std::int32_t kLabelGap = 6;
constexpr std::int32_t kArrowGap = 2;
constexpr std::string_view kArrow = "->";
constexpr std::int32_t kSlotNameX = 60;

// `k` follows the order of `ParameterValues`; 3 and anything above it give agility. The reference
// points into the database's terms.
const std::string& parameter_term(const lcf::Terms& terms, std::size_t k) {
  switch (k) {
    case 0: return terms.attack;
    case 1: return terms.defense;
    case 2: return terms.spirit;
    default: return terms.agility;
  }
}

std::int32_t text_width(const runtime::GameParts& game, std::string_view text) { return measure_text(game, text).width; }

// The longest start of `text`, whole characters, that is at most `width`
// wide.
std::string_view cut_to_width(const runtime::GameParts& game, std::string_view text, std::int32_t width) {
  // `end` stays on the last character boundary that fitted. The rest after a token is a suffix of
  // `text`, so the size difference is the offset of the next boundary: 5 bytes with 3 left give 2.
  // The whole start is measured each time, not the token alone. If even the first character is too
  // wide, the result is empty.
  std::size_t end = 0;
  while (end < text.size()) {
    const gfx::TextToken token = gfx::next_text_token(text.substr(end), std::nullopt);
    if (token.kind == gfx::TokenKind::End) break;
    const std::size_t next = text.size() - token.rest.size();
    if (text_width(game, text.substr(0, next)) > width) break;
    end = next;
  }
  return text.substr(0, end);
}

// Where a parameter row's columns go in contents `width` wide: the label
// column as wide as the widest term in the current font, then the value,
// the arrow and the preview, each value column as wide as the widest
// number it may show. Short terms keep the usual places; when the row
// would leave the window the label column gives way and its labels are
// cut short, so no label runs into its value.
struct ParameterColumns {
  std::int32_t label_width = 0;
  std::int32_t value_right = 0;
  std::int32_t arrow_x = 0;
  std::int32_t preview_right = 0;
};

// With labels 30 wide, digits 18 and an arrow of 12, the value ends at 68, the arrow starts at 70
// and the preview ends at 108. With labels 60 wide these become 84, 86 and 118; in contents 112
// wide all three move back by 6 to 78, 80 and 112, and the labels are cut to 78 - 18 - 6 = 54.
// Room for the arrow and preview is kept even when `preview` is null, so the number widths then
// come from the shown values only.
ParameterColumns parameter_columns(const runtime::GameParts& game, const ParameterValues& shown,
                                   const ParameterValues* preview, std::int32_t width) {
  std::int32_t label = 0;
  for (std::size_t k = 0; k < shown.size(); ++k) {
    label = std::max(label, text_width(game, parameter_term(game.database.terms, k)));
  }
  std::int32_t digits = 0;
  for (const std::int32_t value : shown) digits = std::max(digits, text_width(game, std::to_string(value)));
  if (preview) {
    for (const std::int32_t value : *preview) digits = std::max(digits, text_width(game, std::to_string(value)));
  }
  ParameterColumns c;
  c.value_right = std::max(kValueRight, label + kLabelGap + digits);
  c.arrow_x = c.value_right + kArrowGap;
  c.preview_right = std::max(kPreviewRight, c.arrow_x + text_width(game, kArrow) + kArrowGap + digits);
  if (const std::int32_t over = c.preview_right - width; over > 0) {
    c.value_right -= over;
    c.arrow_x -= over;
    c.preview_right -= over;
  }
  // The floor of 0 matters: `draw_parameter_rows` takes a negative width to mean that terms are
  // not cut at all.
  c.label_width = std::max(c.value_right - digits - kLabelGap, 0);
  return c;
}

std::int32_t preview_colour(std::int32_t preview, std::int32_t shown) {
  if (preview > shown) return kBetterColour;
  return preview < shown ? kWorseColour : 0;
}

}  // namespace

void draw_parameter_rows(Window& window, const runtime::GameParts& game, const ParameterValues& values, std::int32_t y0,
                         std::int32_t value_right, std::int32_t label_width) {
  for (std::size_t k = 0; k < values.size(); ++k) {
    const std::int32_t y = y0 + 16 * static_cast<std::int32_t>(k);
    const std::string& term = parameter_term(game.database.terms, k);
    window.draw_text(game, 0, y, kLabelColour, label_width < 0 ? term : cut_to_width(game, term, label_width));
    window.draw_text(game, value_right, y, 0, std::to_string(values[k]), kRightAligned);
  }
}

void draw_equip_slot_label(Window& window, const runtime::GameParts& game, const runtime::GameActor& actor, std::int32_t x,
                           std::int32_t y, std::int32_t slot_index) {
  const lcf::Terms& terms = game.database.terms;
  const std::string* term = nullptr;
  switch (slot_index) {
    case 0: term = &terms.weapon; break;
    case 1: term = actor.saved.two_weapon ? &terms.weapon : &terms.shield; break;
    case 2: term = &terms.armor; break;
    case 3: term = &terms.helmet; break;
    case 4: term = &terms.accessory; break;
    default: return;
  }
  window.draw_text(game, x, y, kLabelColour, *term);
}

void EquipStatusWindow::refresh(const runtime::GameParts& game) {
  clear_contents();
  const runtime::GameActor* actor = find_actor(game, actor_id);
  // An id without an actor leaves the window blank.
  if (actor == nullptr) return;
  std::int32_t y0 = 2;
  if (show_name) {
    draw_actor_name(*this, game, *actor, 0, 2);
    // The name takes the row at 2, so the parameters start one 16-pixel row lower.
    y0 = 18;
  }
  const ParameterValues shown = displayed_parameters(game, *actor);
  // Without contents to measure, the width falls back to the window's less 16, the same margin
  // `EquipWindow::make` leaves for its contents.
  const std::int32_t inner = contents ? static_cast<std::int32_t>(contents->width()) : width - 16;
  const ParameterColumns columns = parameter_columns(game, shown, show_preview ? &preview : nullptr, inner);
  draw_parameter_rows(*this, game, shown, y0, columns.value_right, columns.label_width);
  if (!show_preview) return;
  // This pass repeats the row formula of `draw_parameter_rows`; the two must stay equal or the
  // previews drift away from their values.
  for (std::size_t k = 0; k < shown.size(); ++k) {
    const std::int32_t y = y0 + 16 * static_cast<std::int32_t>(k);
    draw_text(game, columns.arrow_x, y, kLabelColour, kArrow);
    draw_text(game, columns.preview_right, y, preview_colour(preview[k], shown[k]), std::to_string(preview[k]),
              kRightAligned);
  }
}

EquipWindow EquipWindow::make(const runtime::GameParts& game, std::int32_t x, std::int32_t y, std::int32_t width,
                              std::int32_t height, std::int32_t actor_id) {
  EquipWindow w;
  // Only the base part is assigned, so the fields of `EquipWindow` itself keep their defaults
  // until they are set below. `actor_id` has to be set before the refresh, which looks the actor
  // up by it.
  static_cast<SelectableWindow&>(w) = SelectableWindow::with_system_graphic(game, x, y, width, height);
  w.create_contents(width - 16, height - 16);
  w.item_count = kEquipSlots;
  w.page_moves_cursor = false;
  w.index = 0;
  w.update_cursor_rect();
  w.actor_id = actor_id;
  w.refresh(game);
  return w;
}

void EquipWindow::refresh(const runtime::GameParts& game) {
  clear_contents();
  // Cleared before the lookup, so that a missing actor cannot leave the previous actor's ids for
  // `selected_item` to return.
  item_ids.fill(0);
  const runtime::GameActor* actor = find_actor(game, actor_id);
  if (actor == nullptr) return;
  const std::int32_t colour = actor->is_equipment_locked(true, game.database) ? kWorseColour : 0;
  const auto& equipped = actor->saved.equipped;
  for (std::int32_t i = 0; i < kEquipSlots; ++i) {
    const std::int32_t y = 2 + 16 * i;
    const std::size_t slot = static_cast<std::size_t>(i);
    // `equipped` may be shorter than five entries, and an id may have no record; both count as an
    // empty slot, which still gets its label. With {3, 0} and a record for item 3, `item_ids`
    // becomes {3, 0, 0, 0, 0}.
    const lcf::Item* item =
        slot < equipped.size() && equipped[slot] > 0 ? runtime::find_record(game.database.items, equipped[slot])
                                                     : nullptr;
    if (item) item_ids[slot] = equipped[slot];
    draw_equip_slot_label(*this, game, *actor, 0, y, i);
    if (item) draw_text(game, kSlotNameX, y, colour, item->name);
  }
}

std::int32_t EquipWindow::selected_item() const {
  return index >= 0 && index < kEquipSlots ? item_ids[static_cast<std::size_t>(index)] : 0;
}

}  // namespace corvalen::scenes
