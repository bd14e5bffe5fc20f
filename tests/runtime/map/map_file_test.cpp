/*
 * Loads map files through GameMap::load_map_file and checks which form is read, when the other
 * form is tried and which size limits apply. The tests mount a folder as the game view, load a map
 * by id, then compare both the optional result and the log. A map that does not exist gives no
 * result and no record, while a refused or shortened one leaves a single record.
 */
#include <gtest/gtest.h>

#include <string>

#include "lcf/limits.hpp"
#include "runtime/base/game_log.hpp"
#include "runtime/map/game_map.hpp"
#include "support/base/temp_dir.hpp"
#include "support/base/test_paths.hpp"
#include "vfs/discovery/game_fs.hpp"

namespace corvalen::runtime {
namespace {

// The opened view is dereferenced at once, so the folder has to exist before this call.
void mount(vfs::GameFileSystem& files, const std::string& folder) {
  files.game_view = *files.root_view.open_archive_view("file://" + folder);
}

// Event ids run from 1 without gaps, so an id also tells the event's place in the list. No tile
// layers are written.
std::string xml_map(std::int32_t width, std::int32_t height, std::size_t events) {
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<LMU><Map>";
  text += "<width>" + std::to_string(width) + "</width><height>" + std::to_string(height) + "</height><events>";
  for (std::size_t id = 1; id <= events; ++id) text += "<Event id=\"" + std::to_string(id) + "\"></Event>";
  return text + "</events></Map></LMU>";
}

TEST(MapFile, EitherFormIsReadWhicheverIsPreferred) {
  GameLog log;
  for (const bool prefer_xml : {false, true}) {
    for (const char* game : {"demo", "demo-lcf"}) {
      vfs::GameFileSystem files;
      mount(files, (test::test_data_dir() / "games" / game).string());
      const auto map = GameMap::load_map_file(1, files, prefer_xml, "windows-1252", log);
      ASSERT_TRUE(map.has_value()) << game << " preferring XML " << prefer_xml;
      EXPECT_EQ(map->width, 20);
      EXPECT_EQ(map->height, 15);
      EXPECT_EQ(map->events.size(), 10u);
    }
  }
  EXPECT_TRUE(log.records().empty());
}

TEST(MapFile, MissingMapOrNoGameGivesNone) {
  GameLog log;
  vfs::GameFileSystem files;
  EXPECT_FALSE(GameMap::load_map_file(1, files, false, "windows-1252", log).has_value());
  mount(files, (test::test_data_dir() / "games" / "demo").string());
  EXPECT_FALSE(GameMap::load_map_file(3, files, false, "windows-1252", log).has_value());
  EXPECT_TRUE(log.records().empty());
}

// With XML not preferred the .lmu file is tried first and cannot be parsed. Width 7 can then come
// only from the .nmu file.
TEST(MapFile, BrokenFormFallsBackToTheOther) {
  test::TempDir dir;
  vfs::GameFileSystem files;
  dir.write("Map0001.lmu", "not a map");
  dir.write("Map0001.nmu", xml_map(7, 3, 0));
  mount(files, dir.path());
  GameLog log;
  const auto map = GameMap::load_map_file(1, files, false, "windows-1252", log);
  ASSERT_TRUE(map.has_value());
  EXPECT_EQ(map->width, 7);
}

TEST(MapFile, MapsPastTheCellCapAreUnreadable) {
  test::TempDir dir;
  vfs::GameFileSystem files;
  // The file exists before the folder is mounted; later writes change just its contents.
  dir.write("Map0001.nmu", "");
  mount(files, dir.path());
  struct Case {
    std::int32_t width;
    std::int32_t height;
  };
  // 2048 x 1024 is 2,097,152 cells, past the cap, while 1024 x 1024, or 1,048,576, still loads
  // below. 65536 x 65536 is 2^32, which would wrap to 0 in 32 bits. 2000000 x 0 has no cells at
  // all, yet its width alone gets it refused.
  for (const Case& c : {Case{2048, 1024}, Case{65536, 65536}, Case{2000000, 0}, Case{1, 2000000}}) {
    dir.write("Map0001.nmu", xml_map(c.width, c.height, 0));
    GameLog log;
    EXPECT_FALSE(GameMap::load_map_file(1, files, true, "windows-1252", log).has_value()) << c.width << "x" << c.height;
    EXPECT_EQ(log.records().size(), 1u);
  }
  dir.write("Map0001.nmu", xml_map(1024, 1024, 0));
  GameLog log;
  EXPECT_TRUE(GameMap::load_map_file(1, files, true, "windows-1252", log).has_value());
  EXPECT_TRUE(log.records().empty());
}

TEST(MapFile, EventsPastTheCapAreDropped) {
  test::TempDir dir;
  vfs::GameFileSystem files;
  // Two events too many: both go from the end of the list, with one record for the pair, so the
  // last id left equals the cap.
  dir.write("Map0001.nmu", xml_map(20, 15, limits::kMaxMapEvents + 2));
  mount(files, dir.path());
  GameLog log;
  const auto map = GameMap::load_map_file(1, files, true, "windows-1252", log);
  ASSERT_TRUE(map.has_value());
  ASSERT_EQ(map->events.size(), limits::kMaxMapEvents);
  EXPECT_EQ(map->events.back().id, static_cast<std::int32_t>(limits::kMaxMapEvents));
  EXPECT_EQ(log.records().size(), 1u);
}

}  // namespace
}  // namespace corvalen::runtime
