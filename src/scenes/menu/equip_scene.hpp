// One member's equipment from the main menu: the parameters, the five
// slots and the inventory's items for the highlighted slot. While an item
// is highlighted the parameters it would give are previewed; choosing it
// changes the equipment through the party. LEFT, RIGHT and the page
// buttons go through the members while a slot is being chosen.
#pragma once

#include <cstdint>
#include <optional>

#include "scenes/scene.hpp"
#include "scenes/windows/equip.hpp"
#include "scenes/windows/equipitem.hpp"
#include "scenes/windows/help.hpp"

namespace corvalen::scenes {

class EquipScene final : public Scene {
 public:
  EquipScene(std::uint64_t member_index, std::int32_t remembered_slot)
      : member_index_(member_index), remembered_slot_(remembered_slot) {}

  SceneType scene_type() const override { return SceneType::Equip; }
  void start(const runtime::GameParts& game) override;
  SceneAction update(const runtime::GameParts& game) override;
  void draw(const runtime::GameParts& game, gfx::Bitmap& frame) override;
  bool is_menu_scene() const override { return true; }

  // The member's windows again, the slot cursor on the remembered slot.
  void refresh(const runtime::GameParts& game);
  // The description of the highlighted item or of the slot's item.
  void update_help(const runtime::GameParts& game);
  // The parameters with the highlighted item while choosing one.
  void update_preview(const runtime::GameParts& game);

  const std::optional<HelpWindow>& help_window() const { return help_window_; }
  const std::optional<EquipStatusWindow>& status_window() const { return status_window_; }
  const std::optional<EquipWindow>& equip_window() const { return equip_window_; }
  const std::optional<EquipItemWindow>& item_window() const { return item_window_; }
  std::uint64_t member_index() const { return member_index_; }
  bool choosing_item() const { return choosing_item_; }

 private:
  SceneAction choose_slot(const runtime::GameParts& game);
  void choose_item(const runtime::GameParts& game);
  void leave_choosing();

  std::optional<HelpWindow> help_window_;
  std::optional<EquipStatusWindow> status_window_;
  std::optional<EquipWindow> equip_window_;
  std::optional<EquipItemWindow> item_window_;
  std::uint64_t member_index_;
  std::int32_t remembered_slot_;
  bool choosing_item_ = false;
};

}  // namespace corvalen::scenes
