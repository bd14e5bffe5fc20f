/*
 * Shows one save slot as a framed window. `make` builds an empty slot, `fill` copies a save's
 * summary into the fields, and `refresh` paints whatever the fields then hold. Neither of the
 * first two paints the text or faces, so a `refresh` has to follow them.
 */
#include "scenes/windows/save_file.hpp"

#include <fmt/format.h>

#include "lcf/database/database.hpp"

namespace corvalen::scenes {
namespace {

constexpr std::int32_t kPlainColour = 0;
constexpr std::int32_t kSystemColour = 1;
constexpr std::int32_t kDisabledColour = 3;
constexpr std::int32_t kCorruptedColour = 5;
constexpr std::uint8_t kAlignRight = 2;
constexpr std::int32_t kFaceX[] = {96, 148, 200, 252};

}  // namespace

SaveFileWindow SaveFileWindow::make(const runtime::GameParts& game, std::int32_t x, std::int32_t y, std::int32_t slot_index) {
  SaveFileWindow w;
  static_cast<Window&>(w) = Window::with_system_graphic(game, x, y, kWidth, kHeight);
  w.create_contents(w.width - 2 * w.padding_x, w.height - 2 * w.padding_y);
  w.slot_index = slot_index;
  return w;
}

void SaveFileWindow::fill(const lcf::SaveTitle& title) {
  has_save = true;
  hero_name = title.hero_name;
  hero_level = title.hero_level;
  hero_hp = title.hero_hp;
  faces = {SaveFace{title.face1_name, title.face1_id}, SaveFace{title.face2_name, title.face2_id},
           SaveFace{title.face3_name, title.face3_id}, SaveFace{title.face4_name, title.face4_id}};
}

void SaveFileWindow::refresh(const runtime::GameParts& game) {
  clear_contents();
  const lcf::Terms& terms = game.database.terms;
  // The label is drawn in every state, grey without a save. The slot index counts from 0 and the
  // label from 1, so slot 0 reads 01.
  draw_text(game, 4, 2, has_save ? kPlainColour : kDisabledColour,
            fmt::format("{} {:02}", terms.file, slot_index + 1));
  // Tested before `has_save`, so the message replaces the hero's details even in a filled slot.
  if (corrupted) {
    draw_text(game, 4, 20, kCorruptedColour, "Savegame corrupted");
    return;
  }
  if (!has_save) return;
  draw_text(game, 4, 18, kPlainColour, hero_name);
  draw_text(game, 4, 34, kSystemColour, terms.lvl_short);
  draw_text(game, 40, 34, kPlainColour, fmt::format("{}", hero_level), kAlignRight);
  draw_text(game, 48, 34, kSystemColour, terms.hp_short);
  draw_text(game, 92, 34, kPlainColour, fmt::format("{}", hero_hp), kAlignRight);
  // Each face keeps its own x, so an empty name leaves a gap: faces 0 and 2 alone stand at 96 and
  // 200.
  for (std::size_t i = 0; i < faces.size(); ++i) {
    if (!faces[i].name.empty()) draw_face(game, faces[i].name, faces[i].index, kFaceX[i], 0, false);
  }
}

}  // namespace corvalen::scenes
