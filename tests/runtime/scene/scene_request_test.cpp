/*
 * Checks which scene type a request builds and which one a scene action leads to.
 */
#include <gtest/gtest.h>

#include "runtime/scene/scene_action.hpp"

namespace corvalen::runtime {
namespace {

TEST(SceneRequest, KindsAndTheScenesTheyBuild) {
  // The indexes pin the order of the alternatives, so reordering them or inserting one before
  // GameOver breaks this test.
  EXPECT_EQ(SceneRequest(scene_requests::GameOver{}).index(), 17u);
  EXPECT_EQ(SceneRequest(scene_requests::Shop{}).index(), 15u);
  EXPECT_EQ(scene_type_of(scene_requests::Shop{}), SceneType::Shop);
  EXPECT_EQ(scene_type_of(scene_requests::Battle{}), SceneType::Battle);
  EXPECT_EQ(scene_type_of(scene_requests::Logo{}), SceneType::Logo);
  EXPECT_EQ(scene_type_of(scene_requests::ImportSave{}), SceneType::ImportSave);
}

TEST(SceneAction, TheSceneAnActionLeadsTo) {
  EXPECT_EQ(scene_type_after(scene_actions::Push{scene_requests::Shop{}}), SceneType::Shop);
  EXPECT_EQ(scene_type_after(scene_actions::Replace{scene_requests::Load{}}), SceneType::Load);
  EXPECT_EQ(scene_type_after(scene_actions::PopTo{SceneType::Map}), SceneType::Map);
  EXPECT_EQ(scene_type_after(scene_actions::ReturnToTitle{}), SceneType::Title);
  // Quit and None open no scene, which Placeholder expresses; the 3 passed to Quit plays no part
  // in the result.
  EXPECT_EQ(scene_type_after(scene_actions::Quit{3}), SceneType::Placeholder);
  EXPECT_EQ(scene_type_after(scene_actions::None{}), SceneType::Placeholder);
}

}  // namespace
}  // namespace corvalen::runtime
