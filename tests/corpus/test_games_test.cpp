// The committed test games: the binary ones are what the generator makes,
// the demo reads the same in both forms, and detection finds the encoding
// of each binary game from its files.
#include "support/game/test_games.hpp"

#include "support/base/test_paths.hpp"
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "audio/decoders/ogg/ogg_packets.hpp"
#include "lcf/database/database.hpp"
#include "lcf/map/map_file.hpp"
#include "lcf/text/encoding.hpp"
#include "support/image/png.hpp"
#include "vfs/discovery/game_encoding.hpp"
#include "vfs/fs/native_fs.hpp"

namespace corvalen::corpus {
namespace {

const std::string kGames = (corvalen::test::test_data_dir() / "games").string();

lcf::Bytes read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << "cannot open " << path;
  return lcf::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

template <typename Record>
Record value_of(lcf::LcfResult<Record> result, const std::string& what) {
  EXPECT_TRUE(result) << what << ": " << result.error().format_message();
  return result.value_or(Record{});
}

TEST(TestGames, CommittedFilesAreWhatTheGeneratorMakes) {
  // After a change to the generator: corvalen-make-test-games tests/data/games
  for (const auto& file : test::generated_test_game_files()) {
    const lcf::Bytes committed = read_file(kGames + "/" + file.path);
    if (file.path.ends_with(".png")) {
      // Pictures by their pixels: another PNG encoder may pack them otherwise.
      const auto expected = test::decode_png(file.bytes);
      const auto actual = test::decode_png(committed);
      ASSERT_TRUE(expected && actual) << file.path;
      EXPECT_EQ(test::to_rgba(*actual).pixels, test::to_rgba(*expected).pixels) << file.path;
      continue;
    }
    if (file.path.ends_with(".ogg")) {
      // Music by its header packets (format, tags, codebooks) and length:
      // the encoder's floating-point choices may differ between machines.
      constexpr std::size_t kHeaderPackets = 3;
      EXPECT_EQ(audio::split_ogg_packets(committed, kHeaderPackets), audio::split_ogg_packets(file.bytes, kHeaderPackets))
          << file.path;
      EXPECT_EQ(audio::find_last_granule(committed), audio::find_last_granule(file.bytes)) << file.path;
      continue;
    }
    EXPECT_EQ(committed, file.bytes) << file.path << " is not what the generator makes";
  }
}

TEST(TestGames, DemoReadsTheSameInBothForms) {
  const std::string xml = kGames + "/demo/";
  const std::string lcf = kGames + "/demo-lcf/";

  auto database = value_of(lcf::read_ldb(read_file(lcf + "RPG_RT.ldb"), "windows-1252"), "RPG_RT.ldb");
  EXPECT_EQ(database.header, "LcfDataBase");
  database.header.clear();
  EXPECT_EQ(value_of(lcf::read_ldb_xml(read_file(xml + "LOAM_RT.ndb")), "LOAM_RT.ndb"), database);

  auto tree = value_of(lcf::read_lmt(read_file(lcf + "RPG_RT.lmt"), "windows-1252"), "RPG_RT.lmt");
  tree.header.clear();
  EXPECT_EQ(value_of(lcf::read_lmt_xml(read_file(xml + "LOAM_RT.nmt")), "LOAM_RT.nmt"), tree);

  for (const std::string name : {"Map0001", "Map0002"}) {
    auto map = value_of(lcf::read_lmu(read_file(lcf + name + ".lmu"), "windows-1252"), name);
    map.header.clear();
    EXPECT_EQ(value_of(lcf::read_lmu_xml(read_file(xml + name + ".nmu")), name), map) << name;
    EXPECT_EQ(map.lower_layer.size(), 300u);
  }
  // Not empty records: the game has its heroes, its maps and their events.
  ASSERT_EQ(database.actors.size(), 4u);
  EXPECT_EQ(database.actors[0].name, "Alex");
  EXPECT_EQ(database.actors[3].name, "Dane");
  EXPECT_EQ(database.actors[1].parameters.maxhp.at(0), 100);
  EXPECT_EQ(database.actors[1].parameters.maxsp.at(0), 30);
  ASSERT_EQ(database.actors[0].skills.size(), 3u);
  EXPECT_EQ(database.actors[0].skills[2].skill_id, 3);
  ASSERT_EQ(database.items.size(), 7u);
  EXPECT_EQ(database.items[5].skill_id, 2);
  EXPECT_EQ(database.items[6].atk_points1, 12);
  ASSERT_EQ(database.classes.size(), 2u);
  EXPECT_EQ(database.classes[1].parameters.attack, database.actors[1].parameters.attack);
  EXPECT_EQ(database.actors[1].class_id, 2);
  EXPECT_EQ(database.items[5].uses, 1);
  EXPECT_TRUE(database.items[3].half_sp_cost);
  EXPECT_EQ(database.items[2].price, 80);
  EXPECT_EQ(database.terms.shop_greeting1, "Welcome! What will it be?");
  EXPECT_EQ(database.system.inn_music.name, "Inn");
  // The soldier's battle: two Slimes and a Bat, Brina's Spark, the Hit.
  ASSERT_EQ(database.troops.size(), 1u);
  ASSERT_EQ(database.troops[0].members.size(), 3u);
  EXPECT_EQ(database.troops[0].members[2].enemy_id, 2);
  ASSERT_EQ(database.troops[0].pages.size(), 1u);
  EXPECT_TRUE(database.troops[0].pages[0].condition.flags.turn);
  EXPECT_EQ(database.troops[0].pages[0].condition.turn_b, 2);
  ASSERT_EQ(database.enemies.size(), 2u);
  EXPECT_EQ(database.enemies[1].battler_name, "Bat");
  EXPECT_EQ(database.enemies[0].actions.at(1).skill_id, 4);
  EXPECT_EQ(database.actors[1].skills.at(0).skill_id, 4);
  EXPECT_EQ(database.animations.at(0).animation_name, "hit");
  EXPECT_EQ(database.system.battletest_data.size(), 2u);
  EXPECT_EQ(tree.start.party_map_id, 1);
  EXPECT_EQ(tree.maps.size(), 3u);
  const auto village = value_of(lcf::read_lmu_xml(read_file(xml + "Map0001.nmu")), "Map0001.nmu");
  ASSERT_EQ(village.events.size(), 10u);
  const auto& greeting = village.events[0].pages.at(0).event_commands;
  ASSERT_GE(greeting.size(), 2u);
  EXPECT_EQ(greeting[1].string, "Welcome to Loam.");
  const auto garden = value_of(lcf::read_lmu_xml(read_file(xml + "Map0002.nmu")), "Map0002.nmu");
  ASSERT_EQ(garden.events.size(), 4u);
  EXPECT_EQ(garden.events[1].pages.at(0).character_name, "people");
}

// The 2003 form is the same demo with what a 2003 battle shows: the
// heroes' commands and battler animations, the battle layout, terrain 1's
// grid and the pictures of System2 and the battle sheets.
TEST(TestGames, Demo2003HoldsWhatIts2003BattleShows) {
  const std::string folder = kGames + "/demo-2003/";
  const auto database = value_of(lcf::read_ldb_xml(read_file(folder + "LOAM_RT.ndb")), "LOAM_RT.ndb");
  EXPECT_EQ(database.system.ldb_id, 2003);
  EXPECT_EQ(database.system.system2_name, "system2");
  EXPECT_EQ(database.system.menu_commands.size(), 9u);
  EXPECT_EQ(database.battlecommands.placement, 1);
  EXPECT_EQ(database.battlecommands.battle_type, 0);
  ASSERT_EQ(database.battlecommands.commands.size(), 4u);
  const std::int32_t types[] = {0, 1, 3, 4};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(database.battlecommands.commands[i].type, types[i]) << i;
  ASSERT_EQ(database.terrains.size(), 1u);
  EXPECT_EQ(database.terrains[0].grid_inclination, 12000);
  ASSERT_EQ(database.battleranimations.size(), 2u);
  for (std::size_t hero = 0; hero < 2; ++hero) {
    EXPECT_EQ(database.actors[hero].battle_commands, (std::vector<std::int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(database.classes[hero].battler_animation, static_cast<std::int32_t>(hero) + 1);
    const auto& poses = database.battleranimations[hero].poses;
    ASSERT_EQ(poses.size(), 12u);
    // The skill pose plays an animation; the others show the sheet.
    EXPECT_EQ(poses[3].animation_type, 1);
    EXPECT_EQ(poses[10].battler_name, hero == 0 ? "alex" : "brina");
  }

  struct Picture {
    const char* path;
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t first_pixel;
  };
  const Picture pictures[] = {
      {"System2/system2.png", 80, 96, 0},
      {"BattleCharSet/alex.png", 144, 48, 0xFFFF00FFu},
      {"BattleCharSet/brina.png", 144, 48, 0xFFFF00A0u},
  };
  for (const Picture& picture : pictures) {
    const auto png = test::decode_png(read_file(folder + picture.path));
    ASSERT_TRUE(png) << picture.path;
    const auto image = test::to_rgba(*png);
    EXPECT_EQ(image.width, picture.width) << picture.path;
    EXPECT_EQ(image.height, picture.height) << picture.path;
    EXPECT_EQ(image.pixels.at(0), picture.first_pixel) << picture.path;
  }
}

TEST(TestGames, EncodingIsChosenFromTheGamesOwnTexts) {
  struct Case {
    const char* folder;
    std::string encoding;
  };
  const Case cases[] = {
      {"demo-lcf", "windows-1252"},
      // The database's terms alone decide.
      {"shift-jis", "ibm-943_P15A-2003"},
      // ASCII menu terms: the map's message and the map names decide.
      {"windows-1252", "ibm-5348_P100-1997"},
      // XML texts are UTF-8.
      {"demo", "utf-8"},
  };
  for (const auto& c : cases) {
    const auto game = vfs::FileSystemView::from_filesystem(std::make_shared<vfs::NativeFs>(kGames + "/" + c.folder));
    EXPECT_EQ(choose_game_encoding(game), c.encoding) << c.folder;
  }
}

}  // namespace
}  // namespace corvalen::corpus
