/*
 * Steps the logo and game over scenes by hand: start() once, then a key press and an update(),
 * whose returned action says where the game goes next. The shared ScreenGame supplies the game
 * state, the keys and the game's files. Drawing is checked on separate frames, with exact pixel
 * comparisons for the centring, the scaling and the black background. Names in the database or the
 * saved system data are set before start(), because the music is chosen there.
 */
#include <gtest/gtest.h>

#include <variant>

#include "gfx/bitmap/bitmap.hpp"
#include "runtime/map/game_map.hpp"
#include "scenes/scene_factory.hpp"
#include "scenes/screen_game.hpp"
#include "scenes/title/logo_scene.hpp"

namespace corvalen::scenes {
namespace {

namespace actions = runtime::scene_actions;
namespace requests = runtime::scene_requests;
using runtime::InputButton;
using test::ScreenGame;

constexpr gfx::Pixel kBlack = 0xFF000000;

// Both layers have to match: the action must be a replacement, and the request inside it must be
// for the title. get_if gives null for another action, so it is tested first.
bool replaces_with_title(const SceneAction& action) {
  const auto* replace = std::get_if<actions::Replace>(&action);
  return replace && std::holds_alternative<requests::Title>(replace->request);
}

TEST(LogoScene, EndsOnTheSixtiethUpdateOrAtOnceOnDecisionOrCancel) {
  struct Case {
    const char* what;
    std::initializer_list<InputButton> keys;
    // Counts the update that ends the scene as well. The loop below starts at 1, so 60 means 59
    // updates without an action and then the replacement, and 1 skips the loop.
    int updates_to_end;
  };
  const Case cases[] = {
      {"no input", {}, 60},
      {"DECISION", {InputButton::DECISION}, 1},
      {"CANCEL", {InputButton::CANCEL}, 1},
      {"another key", {InputButton::SHIFT}, 60},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScreenGame screen;
    auto logo = create_scene(requests::Logo{});
    ASSERT_EQ(logo->scene_type(), SceneType::Logo);
    logo->start(screen.game());
    screen.press(c.keys);
    for (int i = 1; i < c.updates_to_end; ++i) {
      ASSERT_TRUE(std::holds_alternative<actions::None>(logo->update(screen.game()))) << "update " << i;
    }
    EXPECT_TRUE(replaces_with_title(logo->update(screen.game())));
  }
}

TEST(LogoScene, WithoutATitleScreenGoesStraightToANewGame) {
  ScreenGame screen;
  screen.game().title_screen_enabled = false;
  LogoScene logo;
  logo.start(screen.game());
  screen.press({InputButton::DECISION});
  // The update does more than ask for the map: it also sets up the new game, which is why the
  // player's position can be checked without running the map scene.
  const SceneAction action = logo.update(screen.game());
  const auto* replace = std::get_if<actions::Replace>(&action);
  ASSERT_NE(replace, nullptr);
  const auto* map = std::get_if<requests::Map>(&replace->request);
  ASSERT_NE(map, nullptr);
  EXPECT_FALSE(map->restore);
  // The new game stands on the start cell.
  EXPECT_EQ(screen.game().map.player.position_x, corvalen::test::kStateGameStartX);
  EXPECT_EQ(screen.game().map.player.position_y, corvalen::test::kStateGameStartY);
}

TEST(LogoScene, IsCentredOnBlackOnAWideScreen) {
  ScreenGame screen;
  screen.game().screen_width = 560;
  LogoScene logo;
  logo.start(screen.game());
  ASSERT_NE(logo.logo(), nullptr);
  EXPECT_EQ(logo.logo()->width(), 320u);
  EXPECT_EQ(logo.logo()->height(), 240u);
  // The logo keeps its 320 pixels and is centred: (560 - 320) / 2 = 120.
  EXPECT_EQ(logo.logo_x(), 120);
  EXPECT_EQ(logo.logo_y(), 0);

  auto frame = gfx::Bitmap::create(560, 240, true);
  logo.draw(screen.game(), *frame);
  // Columns 0 and 119 are the edges of the left band; 440 = 120 + 320 is the first column right of
  // the logo and 559 the last of the screen.
  for (std::int64_t y : {0, 120, 239}) {
    EXPECT_EQ(frame->pixel(0, y), kBlack);
    EXPECT_EQ(frame->pixel(119, y), kBlack);
    EXPECT_EQ(frame->pixel(440, y), kBlack);
    EXPECT_EQ(frame->pixel(559, y), kBlack);
  }
  // The logo's own pixels over black.
  auto expected = gfx::Bitmap::create_filled(320, 240, kBlack);
  // Blending the logo over black gives the right expectation even where its pixels are not fully
  // opaque; comparing with the raw logo would fail there.
  expected->blit(0, 0, *logo.logo(), {0, 0, 320, 240}, gfx::kFullOpacity, gfx::BlitMode::Normal);
  for (std::uint32_t y = 0; y < 240; ++y) {
    for (std::uint32_t x = 0; x < 320; ++x) {
      ASSERT_EQ(frame->pixel(120 + x, y), expected->pixel(x, y)) << x << ", " << y;
    }
  }
}

TEST(GameOverScene, OnlyCancelAndDecisionReturnToTheTitle) {
  struct Case {
    InputButton key;
    bool returns;
  };
  const Case cases[] = {{InputButton::CANCEL, true},  {InputButton::DECISION, true}, {InputButton::SHIFT, false},
                        {InputButton::UP, false},     {InputButton::MOUSE_LEFT, false},
                        {InputButton::SETTINGS_MENU, false}};
  // One scene runs through all the keys in turn. SHIFT comes after two keys that returned to the
  // title, so the scene must not remember an earlier result.
  ScreenGame screen;
  auto over = create_scene(requests::GameOver{});
  ASSERT_EQ(over->scene_type(), SceneType::GameOver);
  over->start(screen.game());
  for (const auto& c : cases) {
    SCOPED_TRACE(runtime::input_button_name(c.key));
    screen.press({c.key});
    EXPECT_EQ(std::holds_alternative<actions::ReturnToTitle>(over->update(screen.game())), c.returns);
  }
  screen.press({});
  EXPECT_TRUE(std::holds_alternative<actions::None>(over->update(screen.game())));
}

TEST(GameOverScene, ShrinksALargePictureToTheScreen) {
  constexpr std::uint32_t kRed = 0xFF0000FF;
  // The picture is twice the screen in both directions. A single flat colour can't change when it
  // is scaled, so any other pixel means an uncovered spot or a wrong blend.
  ScreenGame screen({{"GameOver/over.png", test::flat_png(640, 480, kRed)}});
  screen.game().database.system.gameover_name = "over";
  auto over = create_scene(requests::GameOver{});
  over->start(screen.game());
  auto frame = gfx::Bitmap::create(320, 240, true);
  over->draw(screen.game(), *frame);
  for (const gfx::Pixel pixel : frame->pixels()) ASSERT_EQ(pixel, kRed);
}

TEST(GameOverScene, PlaysTheSavedMusicElseTheDatabasesAlsoWithoutAPicture) {
  struct Case {
    const char* saved;
    const char* played;
  };
  // The database names its music in both cases, so the second one shows that the saved name takes
  // precedence.
  for (const Case& c : {Case{"", "database-over"}, Case{"saved-over", "saved-over"}}) {
    SCOPED_TRACE(c.played);
    ScreenGame screen;
    screen.game().database.system.gameover_name = "missing";
    screen.game().database.system.gameover_music.name = "database-over";
    screen.game().system.gameover_music.name = c.saved;
    auto over = create_scene(requests::GameOver{});
    over->start(screen.game());
    EXPECT_EQ(screen.game().system.current_music.name, c.played);

    // The picture named above doesn't exist, so the frame must come out black all over while the
    // music plays regardless.
    auto frame = gfx::Bitmap::create(320, 240, true);
    over->draw(screen.game(), *frame);
    for (const gfx::Pixel pixel : frame->pixels()) ASSERT_EQ(pixel, kBlack);
  }
}

}  // namespace
}  // namespace corvalen::scenes
