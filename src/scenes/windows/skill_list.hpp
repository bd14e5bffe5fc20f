// The skills of one actor in two columns, each with its SP cost, unusable
// entries greyed; in a 2003 battle optionally only one skill type.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/state/game_parts.hpp"
#include "scenes/windows/help.hpp"
#include "scenes/windows/list_entries.hpp"

namespace corvalen::lcf {
struct Skill;
}

namespace corvalen::scenes {

struct SkillListWindow : ListEntries {
  // One id per entry; 0 is an empty entry.
  std::vector<std::int32_t> skills;
  // The actor whose skills are listed (0: none).
  std::int32_t actor_id = 0;
  // 0: every type; else the one type a 2003 battle lists.
  std::int32_t skill_type_filter = 0;

  // Two columns, no cursor, with the System graphic; nothing listed yet.
  static SkillListWindow make(const runtime::GameParts& game, std::int32_t x, std::int32_t y, std::int32_t width,
                              std::int32_t height);

  void refresh(const runtime::GameParts& game);
  // The actor has learned the skill and can use it now.
  bool is_enabled(const runtime::GameParts& game, std::int32_t skill_id) const;
  const lcf::Skill* selected_skill(const runtime::GameParts& game) const;
  void update_help(const runtime::GameParts& game, HelpWindow& help) const;

 private:
  void draw_item(const runtime::GameParts& game, std::int32_t i);
};

}  // namespace corvalen::scenes
