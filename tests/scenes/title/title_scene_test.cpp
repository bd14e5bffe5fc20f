/*
 * Drives the title scene through ScreenGame and checks its command list, cursor, sounds, music and
 * the action each update returns. The command names, save files and languages have to be in place
 * before start(), which builds the window and decides whether Continue is enabled. After that, a
 * test presses a key and calls update() once per step, and the cursor carries over from one step
 * to the next. The text layout and the drawn frame show the same commands from outside the scene.
 */
#include "scenes/title/title_scene.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <variant>

#include "runtime/map/game_map.hpp"
#include "runtime/state/game_state.hpp"
#include "scenes/scene_factory.hpp"
#include "scenes/screen_game.hpp"
#include "support/base/golden.hpp"
#include "vfs/discovery/game_fs.hpp"

namespace corvalen::scenes {
namespace {

namespace actions = runtime::scene_actions;
namespace requests = runtime::scene_requests;
using runtime::InputButton;
using test::ScreenGame;

// Sets three terms only. The language command has none here, yet its label reads Language in the
// test with translations.
void name_commands(const runtime::GameParts& game) {
  game.database.terms.new_game = "New Game";
  game.database.terms.load_game = "Continue";
  game.database.terms.exit_game = "Shutdown";
}

// The title started over the game.
std::unique_ptr<Scene> started_title(ScreenGame& screen) {
  name_commands(screen.game());
  auto title = create_scene(requests::Title{});
  title->start(screen.game());
  return title;
}

// A cast to a reference throws when the scene is of another type, so a wrong scene fails the test
// at once. The result refers into the scene and must not outlive it.
const TitleScene& as_title(const std::unique_ptr<Scene>& scene) { return dynamic_cast<const TitleScene&>(*scene); }

// Keeps the order in which the scene publishes its blocks. The ids are appended in step with the
// texts, so equal indices belong together.
std::vector<std::string> published_texts(const Scene& scene, std::vector<std::string>* ids = nullptr) {
  std::vector<gfx::TextLayoutBlock> blocks;
  scene.publish_text_layout(blocks);
  std::vector<std::string> texts;
  for (const auto& block : blocks) {
    texts.push_back(block.utf8_text);
    if (ids) ids->push_back(block.block_id);
  }
  return texts;
}

TEST(TitleScene, PlacesThreeCommandsOrFourWithTranslations) {
  for (const bool translated : {false, true}) {
    SCOPED_TRACE(translated);
    ScreenGame screen;
    if (translated) {
      vfs::LanguageInfo german;
      german.id = "de";
      // One language is enough to bring in the fourth command.
      screen.game().record().file_system.translation.languages.push_back(german);
    }
    auto scene = started_title(screen);
    const TitleScene& title = as_title(scene);
    ASSERT_TRUE(title.command_window().has_value());
    const CommandWindow& window = *title.command_window();
    using enum TitleCommand;
    // Language goes in before Shutdown, which moves Shutdown from index 2 to 3. Code that acts on
    // a choice therefore has to go by the kind and not by the index.
    const std::vector<TitleCommand> expected =
        translated ? std::vector{NewGame, Continue, Language, Shutdown} : std::vector{NewGame, Continue, Shutdown};
    EXPECT_EQ(title.command_kinds(), expected);
    EXPECT_EQ(window.x, (320 - window.width) / 2);
    // With translations the bottom edge may not pass 228: a window 90 high would move up to 228 -
    // 90 = 138, while one of 80 or less stays at 148.
    EXPECT_EQ(window.y, translated ? std::min(148, 228 - window.height) : 148);
    EXPECT_LE(window.y + window.height, translated ? 228 : 240);
    if (translated) {
      EXPECT_EQ(window.commands[2], "Language");
    }
  }
}

TEST(TitleScene, ContinueFollowsTheSaveFilesOfAnySlotInEitherForm) {
  struct Case {
    const char* file;  // none: no save file
    bool enabled;
  };
  // Slots 7 and 15 count and slot 16 doesn't, and both file endings are accepted. The file's
  // content is no save at all, so its presence alone enables Continue.
  for (const Case& c : {Case{nullptr, false}, Case{"Save07.nsd", true}, Case{"Save15.lsd", true},
                        Case{"Save16.lsd", false}}) {
    SCOPED_TRACE(c.file ? c.file : "no file");
    ScreenGame screen;
    if (c.file) screen.save_dir.write(c.file, "not even read");
    auto scene = started_title(screen);
    const TitleScene& title = as_title(scene);
    EXPECT_EQ(title.continue_enabled(), c.enabled);
    // The cursor starts on Continue when there is something to continue, otherwise on New Game.
    EXPECT_EQ(scene->selected_index(), c.enabled ? 1 : 0);
    EXPECT_EQ(title.command_window()->enabled[1], c.enabled);
    std::vector<std::string> ids;
    const auto texts = published_texts(*scene, &ids);
    if (c.enabled) {
      EXPECT_EQ(texts, (std::vector<std::string>{"New Game", "Continue", "Shutdown"}));
      EXPECT_EQ(ids, (std::vector<std::string>{"choice-0", "choice-1", "choice-2"}));
    } else {
      // Drawn again in grey after the others: the last block.
      EXPECT_EQ(texts, (std::vector<std::string>{"New Game", "Shutdown", "Continue"}));
      // The ids number the published blocks, not the commands: choice-2 is Continue here but
      // Shutdown when Continue is enabled.
      EXPECT_EQ(ids, (std::vector<std::string>{"choice-0", "choice-1", "choice-2"}));
    }
  }
}

TEST(TitleScene, CommandsCarryOutTheirActions) {
  ScreenGame screen;
  screen.game().database.system.title_music.name = "title-theme";
  // The save must exist before the start, or the cursor would begin on New Game and the first
  // press would start a new game.
  screen.save_dir.write("Save01.lsd", "x");
  auto scene = started_title(screen);
  EXPECT_EQ(screen.game().system.current_music.name, "title-theme");
  // Empties the recorded sounds, so the next check sees only what the key press causes.
  screen.take_sounds();

  // Continue (the cursor starts there) opens the load screen.
  screen.press({InputButton::DECISION});
  SceneAction action = scene->update(screen.game());
  ASSERT_TRUE(std::holds_alternative<actions::Push>(action));
  EXPECT_TRUE(std::holds_alternative<requests::Load>(std::get<actions::Push>(action).request));
  EXPECT_EQ(screen.take_sounds(), std::vector<std::string>{"decision"});

  // Shutdown fades the music over 800 ms and quits with 0.
  screen.press({InputButton::DOWN});
  scene->update(screen.game());
  // With the earlier calls gone, a fade found below must come from this command.
  screen.audio->calls.clear();
  screen.press({InputButton::DECISION});
  action = scene->update(screen.game());
  ASSERT_TRUE(std::holds_alternative<actions::Quit>(action));
  EXPECT_EQ(std::get<actions::Quit>(action).exit_code, 0);
  EXPECT_NE(std::ranges::find(screen.audio->calls, "fade_out_bgm 800"), screen.audio->calls.end());
  EXPECT_EQ(screen.game().system.current_music.name, "(OFF)");

  // New Game stops the music and pushes the map of a new game.
  screen.press({InputButton::DOWN});
  scene->update(screen.game());
  // Down on the last of the three commands wraps round from index 2 to 0.
  ASSERT_EQ(scene->selected_index(), 0);
  screen.audio->calls.clear();
  // Moves the player off the start column, so finding him there later proves that this press set
  // up the new game.
  screen.game().map.player.position_x = 0;
  screen.press({InputButton::DECISION});
  action = scene->update(screen.game());
  // The map is pushed here, so the title stays underneath and can be resumed. Without a title
  // screen it is replaced instead.
  ASSERT_TRUE(std::holds_alternative<actions::Push>(action));
  const auto* map = std::get_if<requests::Map>(&std::get<actions::Push>(action).request);
  ASSERT_NE(map, nullptr);
  EXPECT_FALSE(map->restore);
  EXPECT_NE(std::ranges::find(screen.audio->calls, "stop_bgm"), screen.audio->calls.end());
  EXPECT_EQ(screen.game().map.player.position_x, corvalen::test::kStateGameStartX);
}

TEST(TitleScene, DisabledContinueSoundsTheBuzzer) {
  ScreenGame screen;
  auto scene = started_title(screen);
  screen.press({InputButton::DOWN});
  scene->update(screen.game());
  // A disabled command can still be selected; it is only refused when chosen.
  ASSERT_EQ(scene->selected_index(), 1);
  screen.take_sounds();
  screen.press({InputButton::DECISION});
  EXPECT_TRUE(std::holds_alternative<actions::None>(scene->update(screen.game())));
  EXPECT_EQ(screen.take_sounds(), std::vector<std::string>{"buzzer"});
}

TEST(TitleScene, SettingsOpensAboveWithoutASound) {
  ScreenGame screen;
  auto scene = started_title(screen);
  screen.take_sounds();
  // The button works wherever the cursor stands and doesn't count as a decision, hence no sound.
  screen.press({InputButton::SETTINGS_MENU});
  const SceneAction action = scene->update(screen.game());
  ASSERT_TRUE(std::holds_alternative<actions::Push>(action));
  EXPECT_TRUE(std::holds_alternative<requests::Settings>(std::get<actions::Push>(action).request));
  EXPECT_TRUE(screen.take_sounds().empty());
}

TEST(TitleScene, ResumingRebuildsTheCommandsAndMusicByWhatLeft) {
  struct Case {
    SceneType from;
    bool rebuilt;
    bool music;
  };
  // Rebuilding looks for save files again, so the new save enables Continue. After Load or
  // ImportSave the old commands stay, and Continue remains disabled despite the save. Language
  // rebuilds the commands but leaves the music as it is.
  for (const Case& c : {Case{SceneType::Settings, true, true}, Case{SceneType::Map, true, true},
                        Case{SceneType::Language, true, false}, Case{SceneType::Load, false, false},
                        Case{SceneType::ImportSave, false, false}}) {
    SCOPED_TRACE(static_cast<int>(c.from));
    ScreenGame screen;
    screen.game().database.system.title_music.name = "title-theme";
    auto scene = started_title(screen);
    // Without this starting point, a Continue enabled later would say nothing about resume().
    ASSERT_FALSE(as_title(scene).continue_enabled());
    // A save made meanwhile, and the music stopped by the scene above.
    screen.save_dir.write("Save03.lsd", "x");
    screen.game().system.current_music.name = "(OFF)";
    scene->resume(screen.game(), c.from);
    EXPECT_EQ(as_title(scene).continue_enabled(), c.rebuilt);
    EXPECT_EQ(screen.game().system.current_music.name, c.music ? "title-theme" : "(OFF)");
  }
}

TEST(TitleScene, WithoutATitleScreenTheFirstUpdateStartsANewGame) {
  ScreenGame screen;
  screen.game().title_screen_enabled = false;
  screen.game().database.system.title_music.name = "title-theme";
  auto scene = started_title(screen);
  // The database names a title music, but start() neither plays it nor builds the commands when
  // the title screen is off. The first update needs no key press.
  EXPECT_FALSE(as_title(scene).command_window().has_value());
  EXPECT_TRUE(screen.audio->calls.empty());
  const SceneAction action = scene->update(screen.game());
  ASSERT_TRUE(std::holds_alternative<actions::Replace>(action));
  const auto* map = std::get_if<requests::Map>(&std::get<actions::Replace>(action).request);
  ASSERT_NE(map, nullptr);
  EXPECT_FALSE(map->restore);
  EXPECT_EQ(screen.game().map.player.position_x, corvalen::test::kStateGameStartX);
}

TEST(TitleScene, StretchesAPictureOfAnotherSizeOverTheScreen) {
  constexpr std::uint32_t kGreen = 0xFF00FF00;
  // Half the screen in both directions, so it must be doubled to reach the edges. The flat colour
  // stays the same when it is stretched.
  ScreenGame screen({{"Title/small.png", test::flat_png(160, 120, kGreen)}});
  screen.game().database.system.title_name = "small";
  auto scene = started_title(screen);
  ASSERT_NE(as_title(scene).title_picture(), nullptr);
  auto frame = gfx::Bitmap::create(320, 240, true);
  scene->draw(screen.game(), *frame);
  const CommandWindow& window = *as_title(scene).command_window();
  for (std::int32_t y = 0; y < 240; ++y) {
    for (std::int32_t x = 0; x < 320; ++x) {
      // Pixels under the command window are left out, since the window paints over the picture.
      // The right and bottom edges are exclusive, so the first pixel beyond the window is checked
      // again.
      const bool under_window =
          x >= window.x && x < window.x + window.width && y >= window.y && y < window.y + window.height;
      if (!under_window) {
        ASSERT_EQ(frame->pixel(x, y), kGreen) << x << ", " << y;
      }
    }
  }
}

TEST(TitleScene, DrawsTheCommandsWithContinueGreyedOut) {
  ScreenGame screen;
  auto scene = started_title(screen);
  auto frame = gfx::Bitmap::create(320, 240, true);
  scene->draw(screen.game(), *frame);
  const auto pixels = frame->pixels();
  // No save file was written, so Continue is disabled. The whole frame is compared with a stored
  // image, which also covers the cursor, the window and the grey text.
  EXPECT_TRUE(corvalen::test::matches_golden_image("scenes", "TitleCommandsWithContinueDisabled", 320, 240,
                                                   {pixels.data(), pixels.size()}));
}

}  // namespace
}  // namespace corvalen::scenes
