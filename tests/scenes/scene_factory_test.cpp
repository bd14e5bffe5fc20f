#include "scenes/scene_factory.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <utility>
#include <variant>

#include "runtime/state/game_state.hpp"
#include "scenes/stand_in_scene.hpp"

namespace corvalen::scenes {
namespace {

namespace requests = runtime::scene_requests;

// Every request kind but Battle, by its kind number.
template <std::size_t... Kinds>
std::vector<runtime::SceneRequest> every_request(std::index_sequence<Kinds...>) {
  // Expands to one request per index, each holding that alternative in its default state, so an
  // alternative must be default constructible. Battle is among them and is singled out by the test
  // below.
  return {runtime::SceneRequest(std::in_place_index<Kinds>)...};
}

TEST(SceneFactory, EveryKindGetsASceneOfItsTypeAndStandInsLeaveAtOnce) {
  runtime::GameState game;
  for (const auto& request : every_request(std::make_index_sequence<std::variant_size_v<runtime::SceneRequest>>())) {
    SCOPED_TRACE(request.index());
    auto scene = create_scene(request);
    if (std::holds_alternative<requests::Battle>(request)) {
      // The factory answers a battle request with no scene at all, so this kind must be left
      // before the pointer is used below.
      EXPECT_EQ(scene, nullptr);
      continue;
    }
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->scene_type(), runtime::scene_type_of(request));
    // The shop answers whether it made a deal: none yet.
    EXPECT_EQ(scene->shop_result(), std::holds_alternative<requests::Shop>(request) ? 0 : kNoShopResult);
    EXPECT_EQ(scene->battle_result(), kNoBattleResult);
    if (dynamic_cast<StandInScene*>(scene.get()) != nullptr) {
      scene->start(game);
      EXPECT_TRUE(std::holds_alternative<runtime::scene_actions::Pop>(scene->update(game)));
    }
  }
}

TEST(SceneFactory, GameMenusSaveAndEngineScreensAreMenuScenes) {
  const std::vector<runtime::SceneRequest> menus = {requests::Menu{},        requests::Item{},
                                                    requests::Skill{},       requests::ActorTarget{},
                                                    requests::Teleport{},    requests::Save{},
                                                    requests::Load{},
                                                    requests::Equip{},       requests::Status{},
                                                    requests::Order{},       requests::EndGame{},
                                                    requests::Shop{},        requests::NameInput{},
                                                    requests::Settings{},    requests::Language{},
                                                    requests::ImportSave{},  requests::Debug{},
                                                    requests::GameBrowser{}};
  for (const auto& request : menus) {
    SCOPED_TRACE(request.index());
    auto scene = create_scene(request);
    EXPECT_EQ(dynamic_cast<StandInScene*>(scene.get()), nullptr);
    EXPECT_TRUE(scene->is_menu_scene());
  }
  EXPECT_FALSE(create_scene(requests::Map{})->is_menu_scene());
}

TEST(SceneDefaults, TransitionsFadeThroughBlackOverSixSteps) {
  runtime::GameState game;
  // Marks one pixel of the current frame, so the checks below can tell a copy of the frame from
  // plain black.
  game.graphics.frame.set_pixel(0, 0, 0xFF0000FFu);
  auto scene = create_scene(requests::Menu{});

  scene->transition_in(game, runtime::SceneType::Map);
  // A reference to the game's transition, not a copy, so the checks after transition_out() see the
  // values that call has set.
  const gfx::Transition& transition = game.graphics.transition;
  EXPECT_EQ(transition.kind, 0);
  EXPECT_EQ(transition.frames, 6);
  // Going in starts from black and ends on the current frame; going out, below, starts from that
  // frame and is marked as erased.
  EXPECT_EQ(transition.from->pixel(0, 0), 0xFF000000u);
  EXPECT_EQ(transition.to->pixel(0, 0), 0xFF0000FFu);

  scene->transition_out(game, runtime::SceneType::Map);
  EXPECT_EQ(transition.kind, 1);
  EXPECT_EQ(transition.frames, 6);
  EXPECT_TRUE(transition.erased);
  EXPECT_EQ(transition.from->pixel(0, 0), 0xFF0000FFu);
}

}  // namespace
}  // namespace corvalen::scenes
