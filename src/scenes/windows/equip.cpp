#include "scenes/windows/equip.hpp"

#include <string>

#include "runtime/actors/game_actor.hpp"
#include "runtime/battler_records/find_record.hpp"
#include "runtime/state/game_state.hpp"
#include "scenes/windows/actor_texts.hpp"

namespace corvalen::scenes {
namespace {

constexpr std::int32_t kLabelColour = 1;
constexpr std::int32_t kBetterColour = 2;
constexpr std::int32_t kWorseColour = 3;
constexpr std::uint8_t kRightAligned = 2;

constexpr std::int32_t kValueRight = 68;
constexpr std::int32_t kArrowX = 70;
constexpr std::int32_t kPreviewRight = 108;
constexpr std::int32_t kSlotNameX = 60;

const std::string& parameter_term(const lcf::Terms& terms, std::size_t k) {
  switch (k) {
    case 0: return terms.attack;
    case 1: return terms.defense;
    case 2: return terms.spirit;
    default: return terms.agility;
  }
}

std::int32_t preview_colour(std::int32_t preview, std::int32_t shown) {
  if (preview > shown) return kBetterColour;
  return preview < shown ? kWorseColour : 0;
}

}  // namespace

void draw_parameter_rows(Window& window, GameState& game, const ParameterValues& values, std::int32_t y0,
                         std::int32_t value_right) {
  for (std::size_t k = 0; k < values.size(); ++k) {
    const std::int32_t y = y0 + 16 * static_cast<std::int32_t>(k);
    window.draw_text(game, 0, y, kLabelColour, parameter_term(game.database.terms, k));
    window.draw_text(game, value_right, y, 0, std::to_string(values[k]), kRightAligned);
  }
}

void draw_equip_slot_label(Window& window, GameState& game, const runtime::GameActor& actor, std::int32_t x,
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

void EquipStatusWindow::refresh(GameState& game) {
  clear_contents();
  const runtime::GameActor* actor = find_actor(game, actor_id);
  if (actor == nullptr) return;
  std::int32_t y0 = 2;
  if (show_name) {
    draw_actor_name(*this, game, *actor, 0, 2);
    y0 = 18;
  }
  const ParameterValues shown = displayed_parameters(game, *actor);
  draw_parameter_rows(*this, game, shown, y0, kValueRight);
  if (!show_preview) return;
  for (std::size_t k = 0; k < shown.size(); ++k) {
    const std::int32_t y = y0 + 16 * static_cast<std::int32_t>(k);
    draw_text(game, kArrowX, y, kLabelColour, "->");
    draw_text(game, kPreviewRight, y, preview_colour(preview[k], shown[k]), std::to_string(preview[k]),
              kRightAligned);
  }
}

EquipWindow EquipWindow::make(GameState& game, std::int32_t x, std::int32_t y, std::int32_t width,
                              std::int32_t height, std::int32_t actor_id) {
  EquipWindow w;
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

void EquipWindow::refresh(GameState& game) {
  clear_contents();
  item_ids.fill(0);
  const runtime::GameActor* actor = find_actor(game, actor_id);
  if (actor == nullptr) return;
  const std::int32_t colour = actor->is_equipment_locked(true, game.database) ? kWorseColour : 0;
  const auto& equipped = actor->saved.equipped;
  for (std::int32_t i = 0; i < kEquipSlots; ++i) {
    const std::int32_t y = 2 + 16 * i;
    const std::size_t slot = static_cast<std::size_t>(i);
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
