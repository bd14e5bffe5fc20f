// The party's inventory in two columns, each entry with its name and
// count, unusable entries greyed (or, in a shop's sell list, the entries
// that do not sell). In battle it can list for one actor, adding the
// actor's equipment that casts a skill.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/state/game_parts.hpp"
#include "scenes/windows/help.hpp"
#include "scenes/windows/list_entries.hpp"

namespace corvalen::lcf {
struct Item;
}

namespace corvalen::scenes {

struct ItemListWindow : ListEntries {
  // What an entry is enabled for: use (the menus and the battle), or sale,
  // which a price above 0 allows whether the item can be used or not.
  enum class Purpose : std::uint8_t { Use, Sale };

  // One id per entry; 0 is an empty entry.
  std::vector<std::int32_t> items;
  // Whether `actor_id` applies (battle).
  bool has_actor = false;
  std::int32_t actor_id = 0;
  Purpose purpose = Purpose::Use;

  // Two columns, no cursor, with the System graphic; nothing listed yet.
  static ItemListWindow make(const runtime::GameParts& game, std::int32_t x, std::int32_t y, std::int32_t width,
                             std::int32_t height);

  void refresh(const runtime::GameParts& game);
  bool is_enabled(const runtime::GameParts& game, std::int32_t item_id) const;
  // None for no cursor, an empty entry or an id naming no item.
  const lcf::Item* selected_item(const runtime::GameParts& game) const;
  // The selected item's description, or an empty text.
  void update_help(const runtime::GameParts& game, HelpWindow& help) const;

 private:
  const runtime::GameActor* actor(const runtime::GameParts& game) const;
  void draw_item(const runtime::GameParts& game, std::int32_t i);
};

}  // namespace corvalen::scenes
