/*
 * Checks when a CharacterSprite is visible, what key it sorts by and that drawing can leave the
 * frame untouched. The tests start from a game with one event on cell (3, 4), build a sprite from
 * an owner and a pixel offset, and call update before they read visible or sort_key. Owners are
 * given by kind and index, so a sprite can outlast or miss the character it names.
 */
#include "scenes/spriteset_map/character_sprite.hpp"

#include "runtime/map/game_map.hpp"
#include "support/game/record_owner.hpp"

#include <gtest/gtest.h>

#include <algorithm>


namespace corvalen::scenes {
namespace {

struct SpriteGame {
  SpriteGame() {
    runtime::GameEvent event;
    event.event_id = 1;
    event.character.position_x = 3;
    event.character.position_y = 4;
    event.character.sprite_id = 5;  // a tile graphic
    game.map.events.push_back(event);
  }
  corvalen::test::OwnedGame game;
};

TEST(CharacterSprite, TileCharacterWithoutAChipsetSortsButShowsNothing) {
  SpriteGame made;
  CharacterSprite sprite({CharacterOwner::Kind::Event, 0, 0}, 0, 0);
  sprite.update(made.game, {});
  EXPECT_TRUE(sprite.visible());
  EXPECT_EQ(sprite.sort_key(), character_sort_key(made.game.map.events[0].character, {}, 0, 0));
  const auto frame = gfx::Bitmap::create_filled(320, 240, 0xFF000000);
  sprite.draw(made.game, {}, {}, {}, *frame);
  EXPECT_TRUE(std::ranges::all_of(frame->pixels(), [](gfx::Pixel p) { return p == 0xFF000000; }));
}

TEST(CharacterSprite, HiddenOwners) {
  SpriteGame made;
  struct Case {
    const char* what;
    CharacterOwner owner;
  };
  // The game holds one event, so index 1 is one past the end. Both owners must end up hidden
  // without the update failing.
  const Case cases[] = {
      {"event past the list", {CharacterOwner::Kind::Event, 0, 1}},
      {"vehicle number 4", {CharacterOwner::Kind::Vehicle, 4, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CharacterSprite sprite(c.owner, 0, 0);
    sprite.update(made.game, {});
    EXPECT_FALSE(sprite.visible());
  }
  // Transparency 8 is the first fully hidden value; 7 would still be drawn.
  made.game.map.events[0].character.transparency = 8;
  CharacterSprite faded({CharacterOwner::Kind::Event, 0, 0}, 0, 0);
  faded.update(made.game, {});
  EXPECT_FALSE(faded.visible());
}

TEST(CharacterSprite, WrapCopiesSortOneMapAway) {
  SpriteGame made;
  const MapView view{.width = 20, .height = 15, .loop_x = true};
  CharacterSprite main({CharacterOwner::Kind::Event, 0, 0}, 0, 0);
  CharacterSprite right({CharacterOwner::Kind::Event, 0, 0}, 320, 0);
  main.update(made.game, view);
  right.update(made.game, view);
  // The column sits in the key from bit 16 up, so a copy 320 pixels to the right (20 cells of 16)
  // differs by exactly 320 << 16 and keeps its row and layer.
  EXPECT_EQ(right.sort_key() - main.sort_key(), std::uint64_t{320} << 16);
}

}  // namespace
}  // namespace corvalen::scenes
