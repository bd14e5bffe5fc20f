// The tile side of passability: both layers, substitution, wall autotiles,
// tile-graphic events and the terrain flags of the vehicles.
#include "runtime/map/passability/tile_passability.hpp"

#include <gtest/gtest.h>

#include <optional>

#include "support/map/chipset_builder.hpp"
#include "support/map/map_builder.hpp"

namespace corvalen::runtime {
namespace {

using test::plain_tile;
using test::upper_tile;

// Chipset indices of the centre cell (2, 2) of a 5 x 5 map; every other
// cell keeps the builder's tiles.
constexpr std::size_t kCentreLower = 19;
// These numbers tie the passage tables to the tiles that centre_map places: plain tile 1 reads
// lower index 19, upper tile 1 reads upper index 1. Change one and the other must follow.
constexpr std::size_t kCentreUpper = 1;
constexpr std::int32_t kCentre = 2;

test::MapBuilder centre_map() {
  test::MapBuilder builder(5, 5);
  builder.lower(kCentre, kCentre, plain_tile(1)).upper(kCentre, kCentre, upper_tile(1));
  return builder;
}

struct LayerCase {
  const char* what;
  std::uint8_t upper;
  std::uint8_t lower;
  std::uint8_t mask;
  bool passes;
};

// The upper byte is asked first. Without the star bit 0x10 it decides alone; with it, the upper
// tile must still open one side of the mask, and then the lower byte is tested against the same
// mask. For 0x11 and kUp, the side bits are 0x01, which is down, so the cell blocks before the
// open lower byte 0x0F counts.
TEST(TilePassability, UpperLayerThenLowerLayer) {
  const LayerCase cases[] = {
      {"an open upper tile passes whatever lies below", 0x0F, 0x00, passage::kDown, true},
      {"a closed upper tile blocks", 0x00, 0x0F, passage::kDown, false},
      {"the upper tile needs a bit of the mask", 0x02, 0x0F, passage::kRight, false},
      {"one bit of the mask is enough", 0x02, 0x0F, passage::kLeft | passage::kRight, true},
      {"a star tile leaves the decision to the lower tile", 0x1F, 0x00, passage::kDown, false},
      {"the lower tile passes through a star tile", 0x1F, 0x01, passage::kDown, true},
      {"the lower tile needs a bit of the mask", 0x1F, 0x01, passage::kUp, false},
      {"a star tile still needs a side of the mask", 0x11, 0x0F, passage::kUp, false},
  };
  for (const LayerCase& c : cases) {
    SCOPED_TRACE(c.what);
    test::MapWorld world;
    // The passages go into the database before load, since the tile test reads the tables that
    // load puts in the map.
    test::set_upper_passage(world.database, kCentreUpper, c.upper);
    test::set_lower_passage(world.database, kCentreLower, c.lower);
    world.load(centre_map().build(), 0, 0);
    EXPECT_EQ(world.map.is_tile_passable(std::nullopt, c.mask, kCentre, kCentre, true, true, world.database), c.passes);
    // With the tile test switched off, the same cell passes whatever its bytes are.
    EXPECT_TRUE(world.map.is_tile_passable(std::nullopt, c.mask, kCentre, kCentre, true, false, world.database));
  }
}

TEST(TilePassability, CellsOutsideTheMapNeverPass) {
  test::MapWorld world;
  // Even with this scroll type the coordinates are not wrapped here: x = 5 fails rather than
  // reading x = 0, so a caller on a looping map has to wrap first.
  world.load(test::MapBuilder(5, 5).scroll_type(3).build(), 0, 0);
  for (const auto& [x, y] : {std::pair{-1, 0}, std::pair{5, 0}, std::pair{0, -1}, std::pair{0, 5}}) {
    EXPECT_FALSE(world.map.is_tile_passable(std::nullopt, passage::kSides, x, y, true, true, world.database));
  }
}

TEST(TilePassability, SubstitutionTablesPickTheChipsetIndex) {
  test::MapWorld world;
  test::set_lower_passage(world.database, 20, 0x00);
  test::set_upper_passage(world.database, 3, 0x1F);
  world.load(centre_map().build(), 0, 0);
  ASSERT_TRUE(world.map.is_tile_passable(std::nullopt, passage::kDown, kCentre, kCentre, false, true, world.database));
  // Upper index 1 reads index 3 (a star), lower index 19 reads index 20 (closed).
  world.map.map_info.upper_tiles.at(1) = 3;
  // Slot 1 stands for index 19 and the value 2 for index 20, which is closed. The star put in
  // above matters too, as an open upper tile without one would pass before the lower tile counted.
  world.map.map_info.lower_tiles.at(1) = 2;
  EXPECT_FALSE(world.map.is_tile_passable(std::nullopt, passage::kDown, kCentre, kCentre, false, true, world.database));
  // A lower tile past the substitution table keeps its index, kept to 8 bits.
  world.map.map_info.lower_tiles.resize(1);
  EXPECT_TRUE(world.map.is_tile_passable(std::nullopt, passage::kDown, kCentre, kCentre, false, true, world.database));
}

TEST(TilePassability, WallAutotilesPassOnTheirTopAndBottomEdges) {
  struct WallCase {
    std::uint8_t byte;
    std::int32_t piece;
    bool passes;
  };
  // With 0x20, neighbouring pieces on both sides of a change pin the passing runs: 19 and 20, 23
  // and 24, 32 and 33, 37 and 38. Without 0x20 piece 20 blocks, and 0x21 passes piece 0 because
  // its 0x01 already opens downward.
  const WallCase cases[] = {
      {0x20, 20, true},  {0x20, 23, true},  {0x20, 33, true},  {0x20, 37, true},  {0x20, 42, true},  {0x20, 43, true},
      {0x20, 45, true},  {0x20, 46, true},  {0x20, 0, false},  {0x20, 19, false}, {0x20, 24, false}, {0x20, 32, false},
      {0x20, 38, false}, {0x20, 44, false}, {0x20, 47, false}, {0x00, 20, false}, {0x21, 0, true},
  };
  for (const WallCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "byte " << int{c.byte} << " piece " << c.piece);
    test::MapWorld world;
    // Autotile kind 2 reads chipset index 8.
    test::set_lower_passage(world.database, 8, c.byte);
    world.load(test::MapBuilder(5, 5).lower(1, 0, test::autotile(2, c.piece)).build(), 0, 0);
    EXPECT_EQ(world.map.is_lower_tile_passable(passage::kDown, 1), c.passes);
  }
}

// A 5 x 5 map has the cells 0 to 24. Cell 25 does not fail outright but takes chipset index 0,
// which is closed here so that the fallback shows.
TEST(TilePassability, CellPastTheLowerLayerReadsIndexZero) {
  test::MapWorld world;
  test::set_lower_passage(world.database, 0, 0x00);
  world.load(test::MapBuilder(5, 5).build(), 0, 0);
  EXPECT_TRUE(world.map.is_lower_tile_passable(passage::kDown, 24));
  EXPECT_FALSE(world.map.is_lower_tile_passable(passage::kDown, 25));
}

struct VehicleCase {
  const char* what;
  VehicleKind kind;
  bool boat_pass;
  bool ship_pass;
  bool airship_pass;
  std::uint8_t upper;
  bool passes;
};

// Boats and ships need both a star upper tile and their own terrain flag, the airship its flag
// alone, even over a closed upper tile. Kind None ignores the terrain: its flags are all off and
// it passes by the open upper byte.
TEST(TilePassability, VehiclesReadTheTerrain) {
  const VehicleCase cases[] = {
      {"the boat on boat terrain under a star", VehicleKind::Boat, true, false, false, 0x1F, true},
      {"the boat needs a star upper tile", VehicleKind::Boat, true, false, false, 0x0F, false},
      {"the boat needs its own flag", VehicleKind::Boat, false, true, true, 0x1F, false},
      {"the ship on ship terrain under a star", VehicleKind::Ship, false, true, false, 0x1F, true},
      {"the ship still needs a star upper tile", VehicleKind::Ship, false, true, false, 0x0F, false},
      {"the ship needs its own flag", VehicleKind::Ship, true, false, true, 0x1F, false},
      {"the airship goes by its flag alone", VehicleKind::Airship, false, false, true, 0x00, true},
      {"the airship refused by its flag", VehicleKind::Airship, true, true, false, 0x0F, false},
      {"kind 0 walks like a character", VehicleKind::None, false, false, false, 0x0F, true},
  };
  for (const VehicleCase& c : cases) {
    SCOPED_TRACE(c.what);
    test::MapWorld world;
    lcf::Terrain& water = test::terrain_record(world.database, 2);
    water.boat_pass = c.boat_pass;
    water.ship_pass = c.ship_pass;
    water.airship_pass = c.airship_pass;
    test::set_tile_terrain(world.database, kCentreLower, 2);
    test::set_upper_passage(world.database, kCentreUpper, c.upper);
    world.load(centre_map().build(), 0, 0);
    EXPECT_EQ(world.map.is_tile_passable(CharacterRef::vehicle(c.kind), passage::kDown, kCentre, kCentre, true, true,
                                         world.database),
              c.passes);
  }
}

TEST(TilePassability, TerrainOutsideTheTableStopsVehicles) {
  test::MapWorld world;
  // The test sets up no terrain 9. The star upper tile meets the other demand of boat and ship, so
  // the refusal comes from the terrain.
  test::set_tile_terrain(world.database, kCentreLower, 9);
  test::set_upper_passage(world.database, kCentreUpper, 0x1F);
  world.load(centre_map().build(), 0, 0);
  for (const VehicleKind kind : {VehicleKind::Boat, VehicleKind::Ship, VehicleKind::Airship}) {
    EXPECT_FALSE(world.map.is_tile_passable(CharacterRef::vehicle(kind), passage::kDown, kCentre, kCentre, true, true,
                                            world.database));
  }
}

// Two events on the centre cell, set up as below-layer tile graphics.
struct TileEventWorld {
  test::MapWorld world;

  explicit TileEventWorld(std::uint8_t first_tile, std::uint8_t last_tile) {
    // The loop below gives event 0 tile 5 and event 1 tile 6, so first_tile belongs to event 0 and
    // last_tile to event 1.
    test::set_upper_passage(world.database, 5, first_tile);
    test::set_upper_passage(world.database, 6, last_tile);
    world.load(centre_map()
                   .event(test::map_event(1, kCentre, kCentre, {test::event_page(0, 0, 0)}))
                   .event(test::map_event(2, kCentre, kCentre, {test::event_page(0, 0, 0)}))
                   .build(),
               0, 0);
    // Done after load, which creates the characters. Layer 0, no sprite name, a nonzero tile
    // number and through being off are all needed for an event to count as a tile.
    for (std::size_t i = 0; i < 2; ++i) {
      GameCharacter& character = world.map.events.at(i).character;
      character.layer = 0;
      character.sprite_name.clear();
      character.sprite_id = static_cast<std::int32_t>(5 + i);
      character.through = false;
    }
  }

  bool passes(std::optional<CharacterRef> mover, std::uint8_t mask, bool check_events = true) {
    return world.map.is_tile_passable(mover, mask, kCentre, kCentre, check_events, true, world.database);
  }
};

TEST(TilePassability, LastTileEventDecides) {
  // Up passes by event 1 although event 0 is closed, and down fails because event 1 does not open
  // it.
  TileEventWorld tiles(0x00, passage::kUp);
  EXPECT_TRUE(tiles.passes(std::nullopt, passage::kUp));
  EXPECT_FALSE(tiles.passes(std::nullopt, passage::kDown));
  // The mover itself is no tile in its way: the first event decides.
  EXPECT_FALSE(tiles.passes(CharacterRef::event(1), passage::kUp));
  EXPECT_TRUE(tiles.passes(std::nullopt, passage::kDown, false));
}

TEST(TilePassability, TileEventsThatDoNotCount) {
  struct SkipCase {
    const char* what;
    void (*change)(GameCharacter&);
  };
  const SkipCase cases[] = {
      {"through", [](GameCharacter& c) { c.through = true; }},
      {"inactive", [](GameCharacter& c) { c.active = false; }},
      {"on the player's layer", [](GameCharacter& c) { c.layer = 1; }},
      {"drawn from a charset", [](GameCharacter& c) { c.sprite_name = "Hero"; }},
      {"without a tile", [](GameCharacter& c) { c.sprite_id = 0; }},
  };
  for (const SkipCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The closed tile is on the last event, so the cell opens only if the change takes that event
    // out and event 0 decides.
    TileEventWorld tiles(passage::kUp, 0x00);
    c.change(tiles.world.map.events.at(1).character);
    EXPECT_TRUE(tiles.passes(std::nullopt, passage::kUp));
  }
}

TEST(TilePassability, StarTileEventsLeaveTheDecisionToTheLayers) {
  // Event 0 is closed, so a pass shows that a star hands the decision to the map's layers and not
  // to the event before it.
  TileEventWorld tiles(0x00, passage::kStar);
  EXPECT_TRUE(tiles.passes(std::nullopt, passage::kDown));
  tiles.world.map.upper_passability.at(kCentreUpper) = 0x00;
  EXPECT_FALSE(tiles.passes(std::nullopt, passage::kDown));
}

TEST(TilePassability, BoatsAndShipsRefuseSolidTileEvents) {
  TileEventWorld tiles(0x00, passage::kSides);
  // Changed after load and still seen, because terrain is read from the database passed to each
  // call.
  lcf::Terrain& water = test::terrain_record(tiles.world.database, 1);
  water.boat_pass = true;
  water.ship_pass = true;
  // The star tile and the terrain flags suit both vehicles, so the refusal comes from the event,
  // open on all sides but without a star.
  tiles.world.map.upper_passability.at(kCentreUpper) = 0x1F;
  EXPECT_FALSE(tiles.passes(CharacterRef::vehicle(VehicleKind::Boat), passage::kDown));
  EXPECT_FALSE(tiles.passes(CharacterRef::vehicle(VehicleKind::Ship), passage::kDown));
  EXPECT_TRUE(tiles.passes(CharacterRef::vehicle(VehicleKind::Airship), passage::kDown));
  // The event now shows tile 7, made a star below, and the boat passes on the same terrain.
  tiles.world.map.events.at(1).character.sprite_id = 7;
  tiles.world.map.upper_passability.at(7) = passage::kStar;
  EXPECT_TRUE(tiles.passes(CharacterRef::vehicle(VehicleKind::Boat), passage::kDown));
}

}  // namespace
}  // namespace corvalen::runtime
