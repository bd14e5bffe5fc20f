/*
 * Covers two stores whose save lists differ in shape from what they hold. Strings are kept
 * sparsely by id but saved as a list without gaps, and a JSON cache beside them must be emptied
 * with the texts. Targets are kept as one escape target and a sorted teleport list, but saved as a
 * single list led by the escape entry.
 */
#include <gtest/gtest.h>

#include "lcf/limits.hpp"
#include "runtime/values/game_strings.hpp"
#include "runtime/values/game_targets.hpp"
#include "runtime/values/string_json_cache.hpp"

namespace corvalen::runtime {
namespace {

TEST(GameStrings, SaveListsHaveGapsAsEmptyTexts) {
  GameStrings strings;
  EXPECT_TRUE(strings.to_save().empty());
  strings.set(3, "three");
  // Id 3 goes to index 2 and the list ends at the highest id held, so ids 1 and 2 become empty
  // texts.
  EXPECT_EQ(strings.to_save(), (std::vector<std::string>{"", "", "three"}));
  EXPECT_EQ(strings.get(3), "three");
  EXPECT_EQ(strings.get(0), "");
  EXPECT_EQ(strings.get(2), "");

  strings.load_save({"a", "", "c"});
  // The empty text at index 1 is not stored, which leaves entries for ids 1 and 3 only.
  EXPECT_EQ(strings.texts().size(), 2u);
  EXPECT_EQ(strings.get(1), "a");
  EXPECT_EQ(strings.get(3), "c");
  EXPECT_FALSE(strings.texts().contains(2));
}

TEST(GameStrings, JsonCacheIsEmptiedWithTheTexts) {
  GameStrings strings;
  strings.set(1, "{}");
  strings.json_cache().values[1] = nlohmann::json::object();
  strings.json_marker = 7;

  GameStrings copy = strings;
  EXPECT_EQ(copy.json_cache().values.size(), 1u);

  strings.load_save({"x"});
  EXPECT_TRUE(strings.json_cache().values.empty());
  // The two resets leave different markers: load_save gives -1, clear gives 0 further down.
  EXPECT_EQ(strings.json_marker, -1);

  copy.clear();
  EXPECT_TRUE(copy.json_cache().values.empty());
  EXPECT_TRUE(copy.texts().empty());
  EXPECT_EQ(copy.json_marker, 0);
}

TEST(GameStrings, IdsOutsideTheCapAreIgnored) {
  GameStrings strings;
  strings.set(0, "zero");
  strings.set(static_cast<std::int32_t>(limits::kMaxIndexedStrings) + 1, "far");
  EXPECT_TRUE(strings.texts().empty());
  // Three texts more than the cap; the surplus is dropped and the rest is loaded.
  std::vector<std::string> saved(limits::kMaxIndexedStrings + 3, "t");
  strings.load_save(saved);
  EXPECT_EQ(strings.texts().size(), limits::kMaxIndexedStrings);
}

TEST(GameTargets, TeleportTargetsStaySortedOnePerMap) {
  GameTargets targets;
  targets.set_teleport_target(5, 1, 2, true, 9);
  targets.set_teleport_target(2, 3, 4, false, 0);
  // A second target for map 5 replaces the first, so its map_x goes from 1 to 7 and the count
  // stays at two.
  targets.set_teleport_target(5, 7, 8, false, 1);
  ASSERT_EQ(targets.teleport_targets().size(), 2u);
  EXPECT_EQ(targets.teleport_targets()[0].id, 2);
  EXPECT_EQ(targets.teleport_targets()[1].map_x, 7);
  targets.remove_teleport_target(2);
  // Removing a map that has no target changes nothing.
  targets.remove_teleport_target(42);
  ASSERT_EQ(targets.teleport_targets().size(), 1u);
  EXPECT_EQ(targets.teleport_targets()[0].map_id, 5);
}

TEST(GameTargets, SaveListStartsWithTheEscapeTarget) {
  GameTargets targets;
  targets.set_teleport_target(4, 1, 1, false, 0);
  std::vector<lcf::SaveTarget> saved = targets.to_save();
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(saved[0], lcf::SaveTarget{});  // never set: all zero

  targets.set_escape_target(3, 10, 11, true, 6);
  saved = targets.to_save();
  EXPECT_EQ(saved[0].map_id, 3);
  EXPECT_EQ(saved[0].switch_id, 6);

  // A later escape entry wins; the others are sorted stably by id.
  std::vector<lcf::SaveTarget> list = {
      {.id = 9, .map_id = 9, .map_x = 1}, {.id = 0, .map_id = 1}, {.id = 2, .map_id = 2},
      {.id = 9, .map_id = 9, .map_x = 2}, {.id = 0, .map_id = 7},
  };
  GameTargets loaded;
  loaded.load_save(list);
  EXPECT_EQ(loaded.escape_target().map_id, 7);
  // Loading keeps both entries for id 9, where set_teleport_target would have replaced one; their
  // order in the list decides which comes first.
  ASSERT_EQ(loaded.teleport_targets().size(), 3u);
  EXPECT_EQ(loaded.teleport_targets()[0].id, 2);
  EXPECT_EQ(loaded.teleport_targets()[1].map_x, 1);
  EXPECT_EQ(loaded.teleport_targets()[2].map_x, 2);
}

}  // namespace
}  // namespace corvalen::runtime
