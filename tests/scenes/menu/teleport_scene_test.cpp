/*
 * Opens the teleport menu scene from a request, presses buttons on it and checks both the returned
 * scene action and what changed in the game. Destinations are put into the game's targets before
 * the scene is opened, and the window then lists them. DECISION on a destination leaves a pending
 * teleport in the game state, takes the cost from an actor or an item, and pops to the map. With
 * no destination, the same button leaves the scene open. The cases run through a shared runner,
 * which hands each one a MenuScreen.
 */
#include "scenes/menu/teleport_scene.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <variant>

#include "runtime/actors/game_actor.hpp"
#include "runtime/map/game_map.hpp"
#include "runtime/party/game_party.hpp"
#include "runtime/scene/pending_teleport.hpp"
#include "runtime/state/game_state.hpp"
#include "runtime/values/game_switches.hpp"
#include "scenes/menu/menu_screen.hpp"

namespace corvalen::scenes {
namespace {

namespace actions = runtime::scene_actions;
namespace requests = runtime::scene_requests;
namespace item = corvalen::test::menu_item;
namespace skill = corvalen::test::menu_skill;
using runtime::InputButton;
using test::MenuCase;
using test::MenuScreen;
using test::pops_to_map;
using test::press;
using test::run_cases;
using test::shows;

// The cast is to a reference, so a scene of another type throws std::bad_cast here instead of
// yielding a null pointer that a test would go on to use.
TeleportScene& as_teleport(const std::unique_ptr<Scene>& scene) { return dynamic_cast<TeleportScene&>(*scene); }

TEST(TeleportScene, DestinationsAndTheirCost) {
  run_cases({
      {"no destinations: an empty window that buzzes; CANCEL leaves",
       [](MenuScreen& screen) {
         auto scene = screen.open(requests::Teleport{.user = 1, .skill_id = skill::kTeleport});
         EXPECT_EQ(as_teleport(scene).teleport_window()->item_count, 0);
         // Discards the sounds made so far, so that the comparison below sees only what the
         // DECISION press played.
         screen.take_sounds();
         EXPECT_TRUE(std::holds_alternative<actions::None>(press(screen, *scene, InputButton::DECISION)));
         EXPECT_EQ(screen.take_sounds(), std::vector<std::string>{"buzzer"});
         EXPECT_TRUE(std::holds_alternative<actions::Pop>(press(screen, *scene, InputButton::CANCEL)));
       }},
      {"labels: the map's name, else Map 0042; destination 3 at (160, 18)",
       [](MenuScreen& screen) {
         runtime::GameTargets& targets = screen.game().targets;
         screen.game().record().map_tree.maps.front().name = "Village";
         targets.set_teleport_target(screen.game().map_tree.maps.front().id, 1, 1, false, 0);
         // With the village these make four destinations, laid out in two columns 160 pixels apart
         // with rows 16 pixels apart. Index 1 (map 42) is drawn at (160, 2), and index 3 (map 44)
         // at (160, 18), the second row.
         for (const std::int32_t map : {42, 43, 44}) targets.set_teleport_target(map, 2, 2, false, 0);
         auto scene = screen.open(requests::Teleport{.user = 1, .skill_id = skill::kTeleport});
         const TeleportWindow& window = *as_teleport(scene).teleport_window();
         EXPECT_TRUE(shows(window, {"Village", 0, 2, 0}));
         EXPECT_TRUE(shows(window, {"Map 0042", 160, 2, 0}));
         EXPECT_TRUE(shows(window, {"Map 0044", 160, 18, 0}));
         EXPECT_EQ(window.index, 0);
       }},
      {"too little SP: SP 0 and the teleport still happens, switch on",
       [](MenuScreen& screen) {
         screen.game().targets.set_teleport_target(2, 9, 7, true, 17);
         // The actor has fewer points than the skill costs. The scene neither refuses nor lets the
         // value go below zero: the remaining 3 points become 0 and the teleport goes ahead.
         screen.actor(1).saved.current_sp = 3;
         auto scene = screen.open(requests::Teleport{.user = 1, .skill_id = skill::kTeleport});
         screen.take_sounds();
         EXPECT_TRUE(pops_to_map(press(screen, *scene, InputButton::DECISION)));
         EXPECT_EQ(screen.actor(1).saved.current_sp, 0);
         // The move itself is not made by the scene: it is left here for later, with the map and
         // position taken from the target set above. That target also carries switch 17, which is
         // already on once the press returns.
         EXPECT_EQ(screen.game().pending_teleport, (runtime::PendingTeleport{.map_id = 2, .x = 9, .y = 7,
                                                                             .direction = -1, .mode = 2,
                                                                             .by_main = false, .pending = true}));
         EXPECT_TRUE(screen.game().switches.get(17));
         EXPECT_EQ(screen.take_sounds(), std::vector<std::string>{"decision"});
       }},
      {"an item pays one use and nobody's SP",
       [](MenuScreen& screen) {
         screen.give(item::kWing, 2);
         screen.game().targets.set_teleport_target(2, 9, 7, false, 0);
         screen.actor(1).saved.current_sp = 20;
         // A negative user is an item id with its sign turned, while a positive one, as in the
         // other cases, is an actor id. Skill and destination are handled alike, but the payment
         // differs: the item count goes from 2 to 1, and actor 1 keeps all 20 SP.
         auto scene = screen.open(requests::Teleport{.user = -item::kWing, .skill_id = skill::kTeleport});
         EXPECT_TRUE(pops_to_map(press(screen, *scene, InputButton::DECISION)));
         EXPECT_EQ(runtime::party_item_count(screen.game().party, item::kWing), 1);
         EXPECT_EQ(screen.actor(1).saved.current_sp, 20);
       }},
      {"a boarded vehicle is left",
       [](MenuScreen& screen) {
         screen.game().targets.set_teleport_target(2, 9, 7, false, 0);
         screen.game().map.player.aboard = true;
         auto scene = screen.open(requests::Teleport{.user = 1, .skill_id = skill::kTeleport});
         EXPECT_TRUE(pops_to_map(press(screen, *scene, InputButton::DECISION)));
         EXPECT_FALSE(screen.game().map.player.aboard);
       }},
  });
}

}  // namespace
}  // namespace corvalen::scenes
