/*
 * Checks how the player's map sprite is taken from the party leader, and how a saved location is
 * restored onto a GamePlayer. leader_sprite looks at the first member and either copies that
 * actor's graphic or clears the player's. Restoring also goes by the leader, so the sprite stored
 * in the save is not the one shown.
 */
#include "runtime/party/party_sprite.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "lcf/database/database.hpp"
#include "runtime/actors/game_actor.hpp"
#include "runtime/base/engine_rules.hpp"

namespace corvalen::runtime {
namespace {

// Actor 1 has a database graphic (transparent), actor 2 a sprite of its
// own; the database has no record for actor 3.
struct SpriteFixture {
  lcf::Database db;
  std::vector<GameActor> actors;

  SpriteFixture() {
    db.actors.resize(2);
    db.actors[0].character_name = "Hero";
    db.actors[0].character_index = 5;
    db.actors[0].transparent = true;
    db.actors[1].character_name = "Unused";
    create_actors(actors, db, EngineLimits{}, engine_flags::kRpg2003);
    actors[1].saved.sprite_name = "Changed";
    actors[1].saved.sprite_id = 6;
    // Above the highest value expected on the player, so the copy has to be limited to 7.
    actors[1].saved.transparency = 12;
    // Added by hand after create_actors, so that actor 3 exists in the actor list but has no
    // database record.
    actors.push_back(GameActor{});
    actors.back().saved.id = 3;
  }
};

TEST(LeaderSprite, FromTheLeaderItsDatabaseRecordOrNothing) {
  SpriteFixture f;
  struct Case {
    std::vector<std::int16_t> members;
    std::string name;
    std::int32_t index, transparency;
  };
  // The database's transparent flag becomes transparency 3. If the first id names no actor, as in
  // {9, 1}, the sprite is cleared and the second member is not tried.
  for (const Case& c : std::vector<Case>{{{1, 2}, "Hero", 5, 3},
                                         {{2, 1}, "Changed", 6, 7},
                                         {{3}, "", 0, 0},
                                         {{9, 1}, "", 0, 0},
                                         {{}, "", 0, 0}}) {
    SCOPED_TRACE(c.name);
    GameParty party;
    party.party = c.members;
    GameCharacter player;
    // Old values that are not expected in the results, so a case that should clear the sprite
    // fails if it leaves them alone.
    player.sprite_name = "Old";
    player.sprite_id = 1;
    player.transparency = 1;
    leader_sprite(player, party, f.actors, f.db);
    EXPECT_EQ(player.sprite_name, c.name);
    EXPECT_EQ(player.sprite_id, c.index);
    EXPECT_EQ(player.transparency, c.transparency);
  }
}

TEST(RestorePlayerLocation, TakesTheSavedRecordWithPanRouteAndSprite) {
  SpriteFixture f;
  GameParty party;
  party.party = {1};
  lcf::SavePartyLocation saved;
  saved.map_id = 4;
  saved.position_x = 7;
  saved.pan_current_x = 1000;
  saved.pan_current_y = -200;
  // Three commands make 3 the end position of the route. It is accepted as it stands, while
  // indexes outside the range, 4 and -1, are both set to 3.
  saved.move_route.move_commands.resize(3);
  saved.sprite_name = "Saved";

  struct Case {
    std::int32_t saved_index, restored_index;
  };
  for (const Case& c : std::vector<Case>{{1, 1}, {3, 3}, {4, 3}, {-1, 3}}) {
    SCOPED_TRACE(c.saved_index);
    saved.move_route_index = c.saved_index;
    GamePlayer player;
    // Not taken from the saved record, so it must still be 5 after the restore.
    player.own_move_frequency = 5;
    restore_player_location(player, saved, party, f.actors, f.db);
    EXPECT_EQ(player.map_id, 4);
    EXPECT_EQ(player.position_x, 7);
    EXPECT_EQ(player.move_route_index, c.restored_index);
    // The smooth pan is set from the saved current pan, so the view does not start from a
    // different place.
    EXPECT_DOUBLE_EQ(player.pan_smooth_x, 1000);
    EXPECT_DOUBLE_EQ(player.pan_smooth_y, -200);
    EXPECT_EQ(player.sprite_name, "Hero");
    EXPECT_EQ(player.own_move_frequency, 5);
  }
}

}  // namespace
}  // namespace corvalen::runtime
