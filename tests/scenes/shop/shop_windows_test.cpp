/*
 * Checks the shop's windows one by one without a scene: each is made straight over the small game
 * and judged by the texts it drew, their places and colours, and for the party window by pixels.
 * The charset gives every cell a colour of its own, so one pixel tells which column and row was
 * drawn, and its top byte how opaque. Cases set up the items and actors before the window draws,
 * since it shows the game as it was at that moment.
 */
#include <gtest/gtest.h>

#include "runtime/actors/game_actor.hpp"
#include "runtime/base/game_log.hpp"
#include "scenes/shop/shop_screen.hpp"
#include "scenes/windows/shop_number.hpp"
#include "scenes/windows/shop_party.hpp"
#include "scenes/windows/shop_possession.hpp"
#include "scenes/windows/shopbuy.hpp"

namespace corvalen::scenes {
namespace {

using test::cell_colour;
using test::item::kCharm;
using test::item::kDagger;
using test::item::kPotion;
using test::item::kStone;
using test::item::kTonic;
using test::shows;
using test::ShopScreen;
using test::text_of;

ShopPartyWindow party_window(ShopScreen& screen, std::int32_t item_id) {
  ShopPartyWindow w = ShopPartyWindow::make(screen.game(), 184, 32, 136, 48);
  w.item_id = item_id;
  w.refresh(screen.game());
  return w;
}

// The charset cell drawn for member slot s, read from the middle of its
// sprite, with its opacity; 0 when nothing was drawn there.
std::uint32_t sprite_at(const ShopPartyWindow& w, std::int32_t slot) { return w.contents->pixel(32 * slot + 12, 24); }
std::uint32_t opacity_of(std::uint32_t pixel) { return pixel >> 24; }

// Four members: the small game's three and a copy of the third as actor 4.
void four_members(ShopScreen& screen) {
  const runtime::GameParts& game = screen.game();
  // A copy, not a reference: the push_back below can move the records of the vector.
  lcf::Actor fourth = game.database.actors[2];
  fourth.id = 4;
  fourth.character_index = 3;
  game.database.actors.push_back(fourth);
  // Made from the database, so the new record must be in there first.
  game.actors.push_back(runtime::GameActor::create(4, game.database, game.engine_limits, game.engine_flags));
  game.party.party = {1, 2, 3, 4};
}

// Alex wears the dagger with attack 5 as his weapon.
void arm_alex(ShopScreen& screen) {
  screen.record(kDagger).atk_points1 = 5;
  screen.actor(1).saved.equipped[0] = static_cast<std::int16_t>(kDagger);
}

TEST(ShopWindows, GoodsQuantityPartyAndPossession) {
  test::run_shop_cases({
      {"ids without an item keep their empty rows",
       [](ShopScreen& screen) {
         screen.price(kPotion, 30);
         const ShopBuyWindow w = ShopBuyWindow::make(screen.game(), 0, 32, 184, 128, {999, kPotion, -3, 0, kTonic});
         EXPECT_EQ(w.item_count, 5);
         EXPECT_EQ(w.index, 0);
         EXPECT_TRUE(shows(w, {"Potion", 0, 18, 0}));
         EXPECT_TRUE(shows(w, {"30", 156, 18, 0}));
         // Row 4, so y is 4 x 16 + 2 = 66: the two empty rows before it keep their height.
         EXPECT_TRUE(shows(w, {"Tonic", 0, 66, 0}));
         // A name and a price for each of the two real items, nothing for 999, -3 and 0.
         EXPECT_EQ(w.glyph_runs.size(), 4u);
       }},
      {"an item held at the most is greyed even when affordable",
       [](ShopScreen& screen) {
         // Far below the 500 gold, so the grey can only come from the 99 held.
         screen.price(kPotion, 1);
         screen.give(kPotion, 99);
         const ShopBuyWindow w = ShopBuyWindow::make(screen.game(), 0, 32, 184, 128, {kPotion, kTonic});
         EXPECT_EQ(text_of(w, "Potion")->colour, 3);
         EXPECT_EQ(text_of(w, "1")->colour, 3);
         EXPECT_EQ(text_of(w, "Tonic")->colour, 0);
       }},
      {"a list past the contents cap is logged and stays selectable",
       [](ShopScreen& screen) {
         std::vector<std::int32_t> goods(7'000, kPotion);
         goods.back() = kTonic;
         const std::size_t logged = screen.game().log.records().size();
         ShopBuyWindow w = ShopBuyWindow::make(screen.game(), 0, 32, 184, 128, goods);
         EXPECT_EQ(w.item_count, 7'000);
         EXPECT_EQ(w.contents->width(), 0u);
         EXPECT_EQ(screen.game().log.records().size(), logged + 1);
         // UP on the first row goes round to the last, which holds the only Tonic, so the id
         // proves that the end of the list can be reached.
         screen.hold(runtime::InputButton::UP);
         w.update(screen.game());
         EXPECT_EQ(w.selected_id(), kTonic);
       }},
      {"four members: the fourth sprite at x 96, its marker at x 112",
       [](ShopScreen& screen) {
         four_members(screen);
         const ShopPartyWindow w = party_window(screen, kCharm);
         EXPECT_EQ(w.contents->width(), 120u);
         // Index 3 starts at column 9; the standing frame is the middle one of three, column 10,
         // and row 2 is the facing.
         EXPECT_EQ(sprite_at(w, 3), cell_colour(9 + 1, 2));
         EXPECT_TRUE(shows(w, {"=", 112, 20, 0}));
         EXPECT_EQ(sprite_at(w, 0), cell_colour(1, 2));
       }},
      {"a two-weapon actor stands half transparent for a shield, without marker",
       [](ShopScreen& screen) {
         screen.record(kStone).type = 2;
         screen.actor(1).saved.two_weapon = true;
         const ShopPartyWindow w = party_window(screen, kStone);
         EXPECT_EQ(opacity_of(sprite_at(w, 0)), 128u);
         // The alpha is masked off because half transparency changes it; the colour bits must
         // still name the same cell.
         EXPECT_EQ(sprite_at(w, 0) & 0xFFFFFF, cell_colour(1, 2) & 0xFFFFFF);
         // x 16 is the marker place of slot 0 (32 x slot + 16), so no text may stand there.
         for (const test::DrawnText& t : test::drawn_texts(w)) EXPECT_NE(t.x, 16) << t.text;
         EXPECT_EQ(opacity_of(sprite_at(w, 1)), 255u);
         EXPECT_TRUE(shows(w, {"=", 48, 20, 0}));
       }},
      {"an actor who may not use the item stands half transparent",
       [](ShopScreen& screen) {
         screen.record(kPotion).actor_set = lcf::FlagSet(2);
         // Flag 0 is actor 1 and flag 1, left unset, actor 2, who is refused.
         screen.record(kPotion).actor_set.set(0, true);
         const ShopPartyWindow w = party_window(screen, kPotion);
         EXPECT_EQ(opacity_of(sprite_at(w, 0)), 255u);
         EXPECT_EQ(opacity_of(sprite_at(w, 1)), 128u);
       }},
      {"medicine walks without a marker: cells 24, 0, 24, 48 at counters 0, 15, 30, 45",
       [](ShopScreen& screen) {
         ShopPartyWindow w = party_window(screen, kPotion);
         EXPECT_TRUE(w.glyph_runs.empty());
         for (const std::uint32_t column : {1u, 0u, 1u, 2u}) {
           EXPECT_EQ(sprite_at(w, 0), cell_colour(column, 2)) << w.anim_counter;
           // Fifteen advances per step; after four steps, 60 in all, the counter is back at 0.
           for (int frame = 0; frame < 15; ++frame) w.advance(screen.game());
         }
         EXPECT_EQ(w.anim_counter, 0);
       }},
      {"markers: worn E, better +, worse -, equal =",
       [](ShopScreen& screen) {
         arm_alex(screen);
         // Makes the stone a weapon, so it is compared with the dagger in the same slot.
         screen.record(kStone).type = 1;
         const struct {
           std::int32_t item;
           std::int32_t attack;
           const char* marker;
         } rows[] = {{kDagger, 5, "E"}, {kStone, 6, "+"}, {kStone, 4, "-"}, {kStone, 5, "="}};
         for (const auto& row : rows) {
           // Alex's dagger stays at 5, so the stone with 6, 4 and 5 gives better, worse and equal.
           screen.record(row.item).atk_points1 = row.attack;
           const ShopPartyWindow w = party_window(screen, row.item);
           EXPECT_TRUE(shows(w, {row.marker, 16, 20, 0})) << row.marker;
           // Brina wears nothing: anything beats that.
           EXPECT_TRUE(shows(w, {"+", 48, 20, 0})) << row.marker;
         }
       }},
      {"a bad character index from a save draws no sprite",
       [](ShopScreen& screen) {
         screen.actor(1).saved.sprite_name = "Hero";
         // The sheet holds 4 x 2 blocks, indices 0 to 7: 8 and -1 lie just outside, the other two
         // are the ends of the type, where careless sums would overflow.
         for (const std::int32_t index : {8, -1, INT32_MAX, INT32_MIN}) {
           screen.actor(1).saved.sprite_id = index;
           const ShopPartyWindow w = party_window(screen, kPotion);
           EXPECT_EQ(sprite_at(w, 0), 0u) << index;
           EXPECT_NE(sprite_at(w, 1), 0u) << index;
         }
       }},
      {"possession: the labels alone for item 0, the counts for an item",
       [](ShopScreen& screen) {
         ShopPossessionWindow w = ShopPossessionWindow::make(screen.game(), 184, 80, 136, 48);
         w.refresh(screen.game());
         EXPECT_EQ(test::drawn_texts(w), (std::vector<test::DrawnText>{{"Owned", 0, 2, 1}, {"Worn", 0, 18, 1}}));
         arm_alex(screen);
         screen.give(kDagger, 3);
         w.show_item(screen.game(), kDagger);
         EXPECT_TRUE(shows(w, {"3", 114, 2, 0}));
         EXPECT_TRUE(shows(w, {"1", 114, 18, 0}));
       }},
      {"quantity: name, count and the total in the gold display",
       [](ShopScreen& screen) {
         ShopNumberWindow w = ShopNumberWindow::make(screen.game(), 0, 32, 184, 128);
         // At most 20, at 25 a piece; the count starts at 1, so the total is 25.
         w.set_item(screen.game(), kTonic, 20, 25);
         // The count is padded to two places, so " 1" starts at the same x 156 as a "12" would.
         // The order of the runs is checked too.
         EXPECT_EQ(test::drawn_texts(w), (std::vector<test::DrawnText>{{"Tonic", 0, 32, 0},
                                                                      {"x", 132, 32, 0},
                                                                      {" 1", 156, 32, 0},
                                                                      {"G", 162, 64, 1},
                                                                      {"25", 150, 64, 0}}));
       }},
  });
}

}  // namespace
}  // namespace corvalen::scenes
